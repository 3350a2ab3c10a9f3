#include "core/join/seam_plan.h"

#include <algorithm>

#include "core/mpeg/xing_frame.h"

namespace corvane {

namespace {

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }
// The frame boundary nearest `raw` (the later one at a tie).
int64_t NearestBoundary(int64_t raw, int64_t spf) { return FloorDiv(raw + spf / 2, spf) * spf; }

void AddRun(JoinPlan& plan, JoinRunKind kind, int64_t firstFrame, int64_t frames, int32_t source,
            int64_t sourceFrame)
{
    if (frames <= 0)
        return;
    if (!plan.runs.empty()) {
        JoinRun& last = plan.runs.back();
        const bool follows = last.firstFrame + last.frames == firstFrame;
        if (follows && kind == JoinRunKind::Encode && last.kind == kind) {
            last.frames += frames;
            return;
        }
        if (follows && kind == JoinRunKind::Copy && last.kind == kind && last.source == source &&
            last.sourceFrame + last.frames == sourceFrame) {
            last.frames += frames;
            return;
        }
    }
    JoinRun run;
    run.kind = kind;
    run.firstFrame = firstFrame;
    run.frames = frames;
    run.source = source;
    run.sourceFrame = sourceFrame;
    plan.runs.push_back(run);
}

bool ValidPiece(const std::vector<JoinSource>& sources, const JoinPiece& piece, int64_t spf)
{
    if (piece.source < 0 || piece.source >= static_cast<int32_t>(sources.size()))
        return false;
    const JoinSource& source = sources[static_cast<size_t>(piece.source)];
    return piece.start >= 0 && piece.end > piece.start &&
           (source.skip + piece.end - 1) / spf < source.frames;
}

// The frames a source piece starting at raw `rawStart` copies from: its
// first wanted one less the priming frames, which the delay covers.
int64_t FirstCopied(int64_t rawStart, const JoinSettings& settings)
{
    const int64_t firstWanted = rawStart / settings.samplesPerFrame;
    return firstWanted - std::min<int64_t>(settings.primingFrames, firstWanted);
}

// The pieces as the copy of whole frames keeps them: every seam on the
// frame boundary nearest to it.
void PlanFrameSeams(JoinPlan& plan, const std::vector<JoinSource>& sources,
                    const std::vector<JoinPiece>& pieces, const JoinSettings& settings)
{
    const int64_t spf = settings.samplesPerFrame;
    int64_t next = 1;  // the silent frame comes first
    for (size_t k = 0; k < pieces.size(); ++k) {
        const JoinPiece& piece = pieces[k];
        const int64_t skip = sources[static_cast<size_t>(piece.source)].skip;
        const bool first = plan.pieces.empty();
        const bool last = k + 1 == pieces.size();
        int64_t rawStart = piece.start + skip;
        int64_t rawEnd = piece.end + skip;
        PlacedPiece placed;
        placed.source = piece.source;
        if (!first) {
            const int64_t rounded = NearestBoundary(rawStart, spf);
            placed.shiftStart = rounded - rawStart;
            rawStart = rounded;
        }
        if (!last) {
            const int64_t rounded = NearestBoundary(rawEnd, spf);
            placed.shiftEnd = rounded - rawEnd;
            rawEnd = rounded;
        }
        if (rawEnd <= rawStart)
            continue;  // shorter than half a frame: its seam rounds it away
        const int64_t copyFrom = first ? FirstCopied(rawStart, settings) : rawStart / spf;
        const int64_t copyTo = CeilDiv(rawEnd, spf);
        placed.rawStart = rawStart;
        placed.length = rawEnd - rawStart;
        placed.at = (next - copyFrom) * spf + rawStart;
        if (first)
            plan.delay = placed.at - DECODER_DELAY;
        AddRun(plan, JoinRunKind::Copy, next, copyTo - copyFrom, piece.source, copyFrom);
        next += copyTo - copyFrom;
        plan.pieces.push_back(placed);
    }
    plan.frames = next;
}

void PlanEncodedSeams(JoinPlan& plan, const std::vector<JoinSource>& sources,
                      const std::vector<JoinPiece>& pieces, const JoinSettings& settings)
{
    const int64_t spf = settings.samplesPerFrame;
    const JoinPiece& head = pieces.front();
    const int64_t headStart = head.start + sources[static_cast<size_t>(head.source)].skip;
    // The anchored piece whose frames are being copied: its source, where its
    // copy starts in the new stream, and how far its grid lies from its source's.
    int32_t anchorSource = head.source;
    int64_t copyFrom = 1;
    int64_t anchorShift = (copyFrom - FirstCopied(headStart, settings)) * spf;
    int64_t windowStart = -1;  // the first frame of the seam frames being planned, if any
    int64_t windowReach = 0;   // where they must reach, for every seam they hold

    PlacedPiece placed;
    placed.source = head.source;
    placed.rawStart = headStart;
    placed.length = head.end - head.start;
    placed.at = headStart + anchorShift;
    plan.delay = placed.at - DECODER_DELAY;
    plan.pieces.push_back(placed);

    const auto marginOf = [&](size_t seam) {
        return settings.margin + (seam < settings.widen.size() ? settings.widen[seam] * spf : 0);
    };
    for (size_t k = 0; k + 1 < pieces.size(); ++k) {
        const int64_t seam = plan.pieces.back().at + plan.pieces.back().length;
        const int64_t margin = marginOf(k);
        // The seam frames start where every seam they hold needs them to, but
        // never before the anchored piece's first copied frame.
        const int64_t reachBack = FloorDiv(seam - margin, spf);
        if (windowStart < 0) {
            windowReach = 0;
            windowStart = std::max(reachBack, copyFrom);
        } else {
            windowStart = std::max(std::min(windowStart, reachBack), copyFrom);
        }
        // A seam that needs more room than the anchored piece's copied frames
        // leave takes them all, and reaches into the seam frames and copied
        // frames before them, as far back as it needs.
        while (reachBack < windowStart && plan.runs.back().kind != JoinRunKind::Silent) {
            JoinRun& before = plan.runs.back();
            if (before.kind == JoinRunKind::Encode) {
                windowStart = before.firstFrame;
                plan.runs.pop_back();
                continue;
            }
            const int64_t keep = std::max<int64_t>(0, reachBack - before.firstFrame);
            windowStart = before.firstFrame + keep;
            before.frames = keep;
            if (keep > 0)
                break;
            plan.runs.pop_back();
        }
        copyFrom = std::min(copyFrom, windowStart);
        const JoinPiece& piece = pieces[k + 1];
        const int64_t rawStart = piece.start + sources[static_cast<size_t>(piece.source)].skip;
        const int64_t length = piece.end - piece.start;
        // Anchored on its grid, the piece starts `shift` samples off what was asked.
        const int64_t gridShift = NearestBoundary(seam - rawStart, spf);
        const int64_t shift = seam - gridShift - rawStart;
        const int64_t anchoredLength = length - shift;
        windowReach = std::max(windowReach, seam + margin);
        const int64_t copyStart = CeilDiv(windowReach, spf);
        const bool lastPiece = k + 2 == pieces.size();
        const int64_t copyEnd = lastPiece ? CeilDiv(seam + anchoredLength, spf)
                                          : FloorDiv(seam + anchoredLength - marginOf(k + 1), spf);
        PlacedPiece next;
        next.source = piece.source;
        next.at = seam;
        if (anchoredLength > 0 && copyStart < copyEnd) {
            next.rawStart = rawStart + shift;
            next.length = anchoredLength;
            next.shiftStart = shift;
            AddRun(plan, JoinRunKind::Copy, copyFrom, windowStart - copyFrom, anchorSource,
                   (copyFrom * spf - anchorShift) / spf);
            AddRun(plan, JoinRunKind::Encode, windowStart, copyStart - windowStart, 0, 0);
            windowStart = -1;
            copyFrom = copyStart;
            anchorShift = gridShift;
            anchorSource = piece.source;
        } else {
            // Too short to hold a copied frame: encoded whole, on its sample.
            next.rawStart = rawStart;
            next.length = length;
        }
        plan.pieces.push_back(next);
    }
    const PlacedPiece& tail = plan.pieces.back();
    const int64_t end = CeilDiv(tail.at + tail.length, spf);
    const int64_t copyTo = windowStart < 0 ? end : windowStart;
    AddRun(plan, JoinRunKind::Copy, copyFrom, copyTo - copyFrom, anchorSource,
           (copyFrom * spf - anchorShift) / spf);
    AddRun(plan, JoinRunKind::Encode, copyTo, end - copyTo, 0, 0);
    plan.frames = end;
}

}  // namespace

JoinPlan PlanJoin(const std::vector<JoinSource>& sources, const std::vector<JoinPiece>& pieces,
                  const JoinSettings& settings)
{
    JoinPlan plan;
    const int64_t spf = settings.samplesPerFrame;
    if (pieces.empty()) {
        plan.result = JoinPlanResult::Empty;
        return plan;
    }
    for (const JoinPiece& piece : pieces)
        if (!ValidPiece(sources, piece, spf)) {
            plan.result = JoinPlanResult::BadPiece;
            return plan;
        }
    plan.runs.push_back(JoinRun{JoinRunKind::Silent, 0, 1, 0, 0});
    if (settings.frameSeams)
        PlanFrameSeams(plan, sources, pieces, settings);
    else
        PlanEncodedSeams(plan, sources, pieces, settings);
    for (const PlacedPiece& piece : plan.pieces)
        plan.length += piece.length;
    if (plan.length <= 0) {
        plan.result = JoinPlanResult::Empty;
        return plan;
    }
    plan.padding = plan.frames * spf - plan.delay - plan.length;
    return plan;
}

}  // namespace corvane
