// The exact cut of a fuzzed file at fuzzed times. A success leaves a target
// that the engine's own frame walk reads back to the frame count reported,
// whose Xing counts match what it holds, whose copied frames are all source
// frames, and which ends with the tag; a failure creates nothing; no
// temporary file is ever left; the source never changes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/exact/shared_walk.h"
#include "core/mpeg/frame_crc.h"
#include "core/walk/frame_walk.h"
#include "files/byte_source.h"
#include "core/mpeg/side_info.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"
#include "tests/fuzz/fuzz_support.h"

using namespace corvane;

namespace {

// A small ID3v2.3 tag of padding only, as a leading tag for the cut.
const std::vector<uint8_t> LEADING_TAG = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 16, 0, 0, 0,
                                          0,   0,   0,   0, 0, 0, 0, 0, 0, 0,  0, 0, 0};

int64_t MsAt(const uint8_t* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    // Mostly times inside a short file; now and then anything at all.
    return v % 8 == 0 ? static_cast<int64_t>(v) : static_cast<int64_t>((v >> 3) % 20000);
}

// A copied frame the cut silenced: a source frame's header and main data,
// side information zero but for main_data_begin, and a valid CRC.
void CheckSilencedCopy(const WalkFrame& frame, const std::vector<uint8_t>& source)
{
    FUZZ_CHECK(frame.header.layer == MpegLayer::LayerIII, "only Layer III frames are silenced");
    const int32_t area = MainDataOffset(frame.header);
    FUZZ_CHECK(area <= frame.length, "the side information lies within the frame");
    FUZZ_CHECK(fuzz::IsSourceRun(frame.bytes, 4, source), "the header is a source header");
    FUZZ_CHECK(
        fuzz::IsSourceRun(frame.bytes + area, static_cast<size_t>(frame.length - area), source),
        "the main data is the source's");
    const uint8_t* side = frame.bytes + SideInfoOffset(frame.header.crc);
    const int32_t fieldBytes = frame.header.version == MpegVersion::Mpeg1 ? 2 : 1;
    if (fieldBytes == 2)
        FUZZ_CHECK((side[1] & 0x7F) == 0, "nothing after main_data_begin");
    for (int32_t i = fieldBytes; i < SideInfoSize(frame.header.version, IsMono(frame.header)); ++i)
        FUZZ_CHECK(side[i] == 0, "the rest of the side information is zero");
    if (frame.header.crc)
        FUZZ_CHECK(
            Layer3FrameCrc(frame.bytes, frame.header) == ((frame.bytes[4] << 8) | frame.bytes[5]),
            "the CRC is written anew");
}

void CheckTarget(const std::string& target, const CutReport& report,
                 const std::vector<uint8_t>& source, bool withTag, bool withLeadingTag)
{
    const std::vector<uint8_t> written = fuzz::ReadAll(target);
    if (withLeadingTag)
        FUZZ_CHECK(written.size() >= LEADING_TAG.size() &&
                       std::equal(LEADING_TAG.begin(), LEADING_TAG.end(), written.begin()),
                   "the leading tag comes first");
    if (withTag) {
        const Id3v1Block tag = MakeCutTag("Title", "", "", "").Block();
        FUZZ_CHECK(written.size() >= 128 && std::equal(tag.begin(), tag.end(), written.end() - 128),
                   "the tag closes the file");
    }

    MemoryByteSource bytes(written.data(), written.size());
    FrameWalker walker(bytes);
    FUZZ_CHECK(walker.Open() && walker.found(), "the target holds a frame stream");
    const bool madeTagFrame = walker.xingFrame().kind != XingFrameKind::None;
    int64_t frames = 0;
    int64_t audioBytes = 0;
    WalkFrame frame;
    while (walker.Next(frame) == WalkStep::Frame) {
        // The silent frame that carries the reservoir is made; the rest are
        // copies, or copies silenced for a reservoir the source lacked.
        if (!(report.sampleExact && frames == 0) &&
            !fuzz::IsSourceRun(frame.bytes, static_cast<size_t>(frame.length), source))
            CheckSilencedCopy(frame, source);
        ++frames;
        audioBytes += frame.length;
    }
    FUZZ_CHECK(walker.layout().skippedBytes == 0 && walker.layout().resyncCount == 0,
               "no junk between frames");
    FUZZ_CHECK(frames + (madeTagFrame ? 1 : 0) == report.framesWritten,
               "the walk reads back the frame count reported");
    if (madeTagFrame) {
        const XingFrameInfo& info = walker.xingFrame();
        FUZZ_CHECK(info.frames == frames, "the Xing frame count is what the file holds");
        FUZZ_CHECK(info.bytes == audioBytes + walker.tagFrameLength(),
                   "the Xing byte count is what the file holds");
        FUZZ_CHECK(info.lame.present && info.lame.tagCrcMatches,
                   "a LAME extension with a valid CRC");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Scratch scratch;
    fuzz::Steered in;
    if (!fuzz::PrepareCutInput(scratch, data, size, 9, in))
        return 0;
    const int64_t startMs = MsAt(in.steer);
    const int64_t endMs = MsAt(in.steer + 4);
    const bool withTag = (in.steer[8] & 1) != 0;
    const bool withLeadingTag = (in.steer[8] & 2) != 0;
    const std::string source = scratch.file("in.mp3");
    const std::string target = scratch.file("out.mp3");

    const Id3v1Block tag = MakeCutTag("Title", "", "", "").Block();
    const CutReport report = CutExact(source, target, startMs, endMs, withTag ? &tag : nullptr,
                                      withLeadingTag ? &LEADING_TAG : nullptr);

    const std::vector<uint8_t> original(in.data, in.data + in.size);
    fuzz::CheckCutLeftovers(scratch, original, report.ok());
    if (!report.ok())
        return 0;
    FUZZ_CHECK(report.startSample < report.endSample, "a cut holds samples");
    CheckTarget(target, report, original, withTag, withLeadingTag);
    return 0;
}
