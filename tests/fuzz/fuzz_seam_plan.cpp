// The join's seam planner on fuzzed frame facts and stretch lists: any
// sources (frame counts, delays), any pieces, either frame size, any margin
// and widening, frame seams or not. A plan it accepts covers the new stream
// with runs back to back from the silent frame on, copies only frames its
// sources hold, lands every piece on its source's frame grid where it copies
// it, gives every encoded seam the frames its overlap needs on both sides
// (or all there are up to the stream's start or end), encodes nothing with
// frame seams, and states a delay and padding a LAME tag holds that add up
// to the pieces' length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/join/seam_plan.h"
#include "core/mpeg/xing_frame.h"
#include "tests/fuzz/fuzz_support.h"

using namespace corvane;

namespace {

// Reads the steering bytes in turn; zeros once they run out.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint32_t Next(int bytes)
    {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | (m_at < m_size ? m_data[m_at++] : 0);
        return value;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

void CheckPlan(const std::vector<JoinSource>& sources, const std::vector<JoinPiece>& pieces,
               const JoinSettings& settings, const JoinPlan& plan)
{
    const int64_t spf = settings.samplesPerFrame;
    FUZZ_CHECK(!plan.runs.empty() && plan.runs.front().kind == JoinRunKind::Silent &&
                   plan.runs.front().frames == 1,
               "the silent frame comes first");
    int64_t next = 0;
    for (const JoinRun& run : plan.runs) {
        FUZZ_CHECK(run.firstFrame == next && run.frames > 0, "runs lie back to back");
        next += run.frames;
        FUZZ_CHECK(!settings.frameSeams || run.kind != JoinRunKind::Encode,
                   "frame seams encode nothing");
        if (run.kind != JoinRunKind::Copy)
            continue;
        FUZZ_CHECK(run.source >= 0 && run.source < static_cast<int32_t>(sources.size()),
                   "a copy names a source");
        FUZZ_CHECK(run.sourceFrame >= 0 && run.sourceFrame + run.frames <=
                                               sources[static_cast<size_t>(run.source)].frames,
                   "a copy takes frames its source holds");
    }
    FUZZ_CHECK(next == plan.frames, "the runs make up the stream");
    int64_t length = 0;
    for (const PlacedPiece& piece : plan.pieces) {
        FUZZ_CHECK(piece.length > 0, "a piece placed holds samples");
        length += piece.length;
    }
    FUZZ_CHECK(length == plan.length, "the length is the pieces'");
    FUZZ_CHECK(plan.delay >= 0 && plan.delay <= LAME_MAX_DELAY, "the delay fits the LAME tag");
    FUZZ_CHECK(plan.padding >= 0 && plan.padding <= LAME_MAX_DELAY,
               "the padding fits the LAME tag");
    FUZZ_CHECK(plan.frames * spf == plan.delay + plan.length + plan.padding,
               "delay, length and padding fill the frames");
    FUZZ_CHECK(plan.pieces.front().at == plan.delay + DECODER_DELAY,
               "the first piece starts where the delay ends");
    for (const JoinRun& run : plan.runs) {
        if (run.kind != JoinRunKind::Copy)
            continue;
        // Every piece the copy holds lies on its source's grid.
        for (const PlacedPiece& piece : plan.pieces) {
            const int64_t from = piece.at;
            const int64_t to = piece.at + piece.length;
            if (piece.source != run.source || to <= run.firstFrame * spf ||
                from >= (run.firstFrame + run.frames) * spf)
                continue;
            FUZZ_CHECK(piece.at - piece.rawStart == (run.firstFrame - run.sourceFrame) * spf,
                       "a copied piece keeps its frame grid");
        }
    }
    if (settings.frameSeams)
        return;
    for (size_t k = 1; k < plan.pieces.size(); ++k) {
        const int64_t seam = plan.pieces[k].at;
        const int64_t margin =
            settings.margin + (k - 1 < settings.widen.size() ? settings.widen[k - 1] * spf : 0);
        const JoinRun* made = nullptr;
        for (const JoinRun& run : plan.runs)
            if (run.kind == JoinRunKind::Encode && run.firstFrame * spf <= seam &&
                seam < (run.firstFrame + run.frames) * spf)
                made = &run;
        FUZZ_CHECK(made != nullptr, "every seam lies in made frames");
        FUZZ_CHECK(made->firstFrame == 1 || made->firstFrame * spf <= seam - margin,
                   "the made frames reach the margin before the seam");
        FUZZ_CHECK(made->firstFrame + made->frames == plan.frames ||
                       (made->firstFrame + made->frames) * spf >= seam + margin,
                   "the made frames reach the margin after the seam");
    }
    (void)pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    JoinSettings settings;
    const uint32_t kind = in.Next(1);
    settings.samplesPerFrame = kind & 1 ? 576 : 1152;
    settings.primingFrames = kind & 1 ? 2 : 1;
    settings.frameSeams = (kind & 2) != 0;
    settings.margin = 1 + in.Next(2) % 4096;
    std::vector<JoinSource> sources(1 + in.Next(1) % 4);
    for (JoinSource& source : sources) {
        source.frames = in.Next(2) % 400;
        source.skip = in.Next(2) % (LAME_MAX_DELAY + DECODER_DELAY + 1);
    }
    std::vector<JoinPiece> pieces(in.Next(1) % 9);
    for (JoinPiece& piece : pieces) {
        piece.source = static_cast<int32_t>(in.Next(1) % (sources.size() + 1));
        piece.start = in.Next(3) % 500000;
        piece.end = piece.start + in.Next(3) % 200000;
    }
    settings.widen.resize(in.Next(1) % 9);
    for (int32_t& widen : settings.widen)
        widen = static_cast<int32_t>(in.Next(1) % 5);
    const JoinPlan plan = PlanJoin(sources, pieces, settings);
    if (plan.ok())
        CheckPlan(sources, pieces, settings, plan);
    else
        FUZZ_CHECK(plan.runs.empty() || plan.result == JoinPlanResult::Empty,
                   "a refused plan holds no frames");
    return 0;
}
