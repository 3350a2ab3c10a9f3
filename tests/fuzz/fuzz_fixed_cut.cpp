// The fixed-rate cut of a fuzzed file at fuzzed times. A success leaves a
// target of source bytes (one contiguous run) and the tag; a failure creates
// nothing; no temporary file is ever left; the source never changes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/fixed_rate/segment_cutter.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"
#include "tests/fuzz/fuzz_support.h"

using namespace corvane;

namespace {

int32_t Int32At(const uint8_t* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    // Small times are the interesting ones; keep most of them small.
    return static_cast<int32_t>(v % 4 == 0 ? v : (v >> 8) % 600);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Scratch scratch;
    fuzz::Steered in;
    if (!fuzz::PrepareCutInput(scratch, data, size, 9, in))
        return 0;
    const int32_t start = Int32At(in.steer);
    const int32_t end = Int32At(in.steer + 4);
    const bool withTag = (in.steer[8] & 1) != 0;
    const std::string source = scratch.file("in.mp3");
    const std::string target = scratch.file("out.mp3");

    const Id3v1Block tag = MakeCutTag("Title", "Artist", "", "").Block();
    const CutResult result =
        CutSegmentWithReason(source, target, start, end, withTag ? &tag : nullptr);

    const std::vector<uint8_t> original(in.data, in.data + in.size);
    fuzz::CheckCutLeftovers(scratch, original, result == CutResult::Ok);
    if (result != CutResult::Ok)
        return 0;
    std::vector<uint8_t> written = fuzz::ReadAll(target);
    if (withTag) {
        FUZZ_CHECK(written.size() >= 128, "the tag is there");
        FUZZ_CHECK(std::equal(tag.begin(), tag.end(), written.end() - 128),
                   "the tag closes the file");
        written.resize(written.size() - 128);
    }
    FUZZ_CHECK(!written.empty(), "a successful cut copies something");
    FUZZ_CHECK(fuzz::IsSourceRun(written.data(), written.size(), original),
               "the stretch is one run of source bytes");
    return 0;
}
