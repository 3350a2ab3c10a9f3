/*
 * Plans in two stages. Each way of splitting first becomes two lists in step, the start samples
 * and the names that messages use for them; FromStarts then checks the starts and lays each part
 * up to the next one. Order, bounds and minimum length are therefore judged in one place for all
 * the ways, and the switch refuses only what is particular to one of them. After a false return
 * `parts` can still hold those laid before the fault, so the result decides whether to use them.
 */
#include "parts/part_plan.h"

#include <cstdio>

#include "lang/translate.h"

namespace corvane {

namespace {

// The 500 rounds to the nearest sample: 1 ms at 44100 is 44600 / 1000 = 44.
int64_t MsToSamples(int64_t ms, int32_t rate) { return (ms * rate + 500) / 1000; }

// "1:05.250" for messages.
std::string MsText(int64_t ms)
{
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return text;
}

std::string FrameText(int64_t frameSamples)
{
    return Fill(Tr("one frame of the source (%s samples)"), {std::to_string(frameSamples)});
}

// Parts from each start to the next, the last to the audio's end; with more
// than one, none shorter than a frame.
bool FromStarts(const std::vector<int64_t>& starts, const std::vector<std::string>& names,
                int64_t total, int64_t frameSamples, std::vector<PlannedPart>& parts,
                std::string& error)
{
    for (size_t i = 0; i < starts.size(); ++i) {
        const int64_t end = i + 1 < starts.size() ? starts[i + 1] : total;
        // The point that ends a part names it; the last part, the point it starts at.
        const std::string& ender = names[i + 1 < starts.size() ? i + 1 : i];
        // Tested first because the last part ends at `total`: past this check its end is sure to
        // lie after its start, so the next one can only fail between two points.
        if (starts[i] >= total) {
            error = Fill(Tr("%s lies at or past the audio's end"), {names[i]});
            return false;
        }
        if (end <= starts[i]) {
            error = Fill(end == starts[i]
                             ? Tr("%s repeats the point before it: the part between is empty")
                             : Tr("%s lies before the point before it"),
                         {ender});
            return false;
        }
        // A lone part is exempt, so that a source shorter than one frame can still be planned
        // whole.
        if (starts.size() > 1 && end - starts[i] < frameSamples) {
            error = Fill(Tr("%s makes part %s %s samples long, shorter than %s"),
                         {ender, std::to_string(i + 1), std::to_string(end - starts[i]),
                          FrameText(frameSamples)});
            return false;
        }
        PlannedPart part;
        part.number = static_cast<int32_t>(i + 1);
        part.startSample = starts[i];
        part.endSample = end;
        parts.push_back(part);
    }
    return true;
}

}  // namespace

int64_t CueFramesToSamples(int64_t frames, int32_t rate)
{
    // 75 is odd, so no time falls exactly halfway and adding 37 is enough to round to nearest. One
    // cue frame at 32000 is 32037 / 75 = 427, for 426.67.
    return (frames * rate + CUE_FRAMES_PER_SECOND / 2) / CUE_FRAMES_PER_SECOND;
}

bool PlanParts(const PartRequest& request, const PlanAudio& audio, std::vector<PlannedPart>& parts,
               std::string& error, std::string& note)
{
    // Only `parts` is cleared. `note` is written just when a short tail is merged, so it should
    // come in empty.
    parts.clear();
    const int64_t totalSamples = audio.samples;
    const int32_t rate = audio.rate;
    // At least 1, as the equal split divides by it.
    const int64_t frame = audio.frameSamples < 1 ? 1 : audio.frameSamples;
    if (totalSamples <= 0 || rate <= 0) {
        error = Tr("the source holds no audio");
        return false;
    }
    std::vector<int64_t> starts{0};
    std::vector<std::string> names{Tr("the start")};
    switch (request.by) {
    case PartsBy::SplitPoints:
        if (request.pointsMs.empty()) {
            error = Tr("no split points");
            return false;
        }
        for (const int64_t ms : request.pointsMs) {
            // Sample 0 is already the first start. A negative time is shown as zero, since its
            // remainders would put minus signs inside the text.
            if (ms <= 0) {
                error = Fill(Tr("split point %s leaves the first part empty"),
                             {MsText(ms < 0 ? 0 : ms)});
                return false;
            }
            starts.push_back(MsToSamples(ms, rate));
            names.push_back(Fill(Tr("split point %s"), {MsText(ms)}));
        }
        break;
    case PartsBy::EqualParts: {
        // Equal to the sample, so no part is left over: each is a frame at least.
        const int64_t most = totalSamples / frame < 1 ? 1 : totalSamples / frame;
        if (request.count < 1 || request.count > most) {
            error = Fill(Tr("%s parts: give 1 to %s"), {std::to_string(request.count),
                                                        std::to_string(most < 9999 ? most : 9999)});
            if (request.count > most)
                error += Fill(Tr(", each at least %s"), {FrameText(frame)});
            return false;
        }
        for (int32_t i = 1; i < request.count; ++i) {
            // Multiplying before dividing keeps rounding from adding up: 10 samples in 3 parts
            // start at 0, 3 and 6, with lengths 3, 3 and 4. The limit on the count above keeps
            // each part at a frame or more.
            starts.push_back(totalSamples * i / request.count);
            names.push_back(Fill(Tr("part %s"), {std::to_string(i + 1)}));
        }
        break;
    }
    case PartsBy::Every: {
        const int64_t step = MsToSamples(request.everyMs, rate);
        // A step of zero would keep the loop below from ever advancing.
        if (step <= 0) {
            error = Fill(Tr("a part length of %s holds no sample"), {MsText(request.everyMs)});
            return false;
        }
        // A step that covers the whole source passes even when under a frame, as it makes just one
        // part.
        if (step < frame && step < totalSamples) {
            error = Fill(Tr("a part length of %s is shorter than %s"),
                         {MsText(request.everyMs), FrameText(frame)});
            return false;
        }
        for (int64_t at = step; at < totalSamples; at += step) {
            starts.push_back(at);
            names.push_back(Fill(Tr("part %s"), {std::to_string(starts.size())}));
        }
        const int64_t last = totalSamples - starts.back();
        // With 88700 samples, a step of 44100 and frames of 1152, the starts are 0, 44100 and
        // 88200, leaving 500. Dropping the last start lets part 2 run on to 88700. One removal is
        // enough, because the part before is a full step, itself no shorter than a frame.
        if (starts.size() > 1 && last < frame) {
            starts.pop_back();
            names.pop_back();
            note = Fill(Tr("the last %s samples are shorter than %s: they join part %s"),
                        {std::to_string(last), FrameText(frame), std::to_string(starts.size())});
        }
        break;
    }
    case PartsBy::Silence:
        if (request.pointsSamples.empty()) {
            error = Tr("no pause long and quiet enough to split at");
            return false;
        }
        for (const int64_t sample : request.pointsSamples) {
            starts.push_back(sample);
            names.push_back(Fill(Tr("the pause at %s"), {MsText(sample * 1000 / rate)}));
        }
        break;
    case PartsBy::Cue:
        if (request.cue.tracks.empty()) {
            error = Tr("the cue sheet has no TRACK");
            return false;
        }
        // The first track may begin after sample 0, so the default start is dropped; audio before
        // that track then belongs to no part.
        starts.clear();
        names.clear();
        for (const CueTrack& track : request.cue.tracks) {
            starts.push_back(CueFramesToSamples(track.startFrames, rate));
            names.push_back(Fill(Tr("TRACK %s (line %s)"),
                                 {std::to_string(track.number), std::to_string(track.line)}));
        }
        break;
    }
    if (!FromStarts(starts, names, totalSamples, frame, parts, error))
        return false;
    // Each track gave one start and each start one part, so the same index fits both lists.
    if (request.by == PartsBy::Cue) {
        for (size_t i = 0; i < parts.size(); ++i) {
            parts[i].title = request.cue.tracks[i].title;
            parts[i].performer = request.cue.tracks[i].performer;
        }
    }
    return true;
}

}  // namespace corvane
