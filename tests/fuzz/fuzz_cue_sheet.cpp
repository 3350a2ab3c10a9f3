// Cue sheets, whatever bytes they hold: parsed or refused with a line that
// exists; tracks in rising order, each with INDEX 01; a plan from them laid
// end to end; and file names from their texts that every system can hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "parts/cue_sheet.h"
#include "parts/part_names.h"
#include "parts/part_plan.h"
#include "tests/fuzz/fuzz_support.h"

using namespace corvane;

namespace {

bool SafeName(const std::string& name)
{
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || std::string("/\\:*?\"<>|").find(c) != std::string::npos)
            return false;
    }
    return !name.empty() && name.back() != '.' && name.back() != ' ';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CueSheet sheet;
    CueError error;
    if (!ParseCueSheet(bytes, sheet, error)) {
        FUZZ_CHECK(!error.message.empty(), "a refusal says why");
        const int64_t lines = static_cast<int64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        FUZZ_CHECK(error.line >= 0 && error.line <= lines + 1, "the line named exists");
        return 0;
    }
    FUZZ_CHECK(!sheet.tracks.empty(), "a sheet has tracks");
    for (size_t i = 1; i < sheet.tracks.size(); ++i)
        FUZZ_CHECK(sheet.tracks[i].startFrames > sheet.tracks[i - 1].startFrames,
                   "tracks begin in rising order");

    PartRequest request;
    request.by = PartsBy::Cue;
    request.cue = sheet;
    const int64_t total = CueFramesToSamples(sheet.tracks.back().startFrames, 44100) + 1;
    std::vector<PlannedPart> parts;
    std::string planError;
    std::string note;
    // Frames of one sample: every track that starts inside the audio makes a part.
    FUZZ_CHECK(PlanParts(request, {total, 44100, 1}, parts, planError, note),
               "a parsed sheet plans");
    FUZZ_CHECK(parts.size() == sheet.tracks.size(), "a part per track");
    for (size_t i = 0; i < parts.size(); ++i) {
        FUZZ_CHECK(parts[i].startSample < parts[i].endSample, "no empty part");
        if (i > 0)
            FUZZ_CHECK(parts[i].startSample == parts[i - 1].endSample, "parts end to end");
        PartNameFields fields;
        fields.number = parts[i].number;
        fields.count = static_cast<int32_t>(parts.size());
        fields.title = parts[i].title;
        const std::string name = PartFileName("{title}", fields);
        FUZZ_CHECK(SafeName(name), "a title makes a safe file name");
    }
    return 0;
}
