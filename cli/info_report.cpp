/*
 * Prints the --info report as aligned "key: value" lines drawn from two separate looks at the same
 * path: a probe of its start, as the fixed-rate engine sees it, and a walk over the frames of the
 * whole file, as the exact engine does. WriteInfoReport probes first and gives up before printing
 * anything if the file can't be opened or read. The walk hands its findings back in a small
 * struct, which then feeds the exact engine's verdict and the closing comparison of the two
 * lengths. Failing to find audio in one look doesn't stop the other.
 */
#include "cli/info_report.h"

#include "cli/header_words.h"
#include "cli/time_text.h"
#include "files/block_buffer.h"
#include "lang/translate.h"
#include "core/cut_result.h"
#include "core/walk/frame_walk.h"
#include "files/owned_stream.h"
#include "core/walk/played_length.h"
#include "files/source_file.h"
#include "core/fixed_rate/source_probe.h"
#include "core/walk/stream_time.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iomanip>

namespace corvane {

namespace {

// "key:" aligned to one column; an empty value leaves no trailing blanks.
void Line(std::ostream& out, const char* key, const std::string& value)
{
    // The key's indent and the colon count towards the 18 columns: "source:" has 7 characters and
    // gets 11 blanks, while "  bytes per second:" has 19 and gets just the one added blank.
    // std::left stays set on the stream afterwards; the width has to be set for each line.
    const std::string label = std::string(key) + ":";
    if (value.empty()) {
        out << label << '\n';
        return;
    }
    // A label as wide as the column still gets a blank before its value.
    out << std::left << std::setw(18) << label << (label.size() >= 18 ? " " : "") << value << '\n';
}

// The blank goes in front of every byte but the first, so FF and FB give "FF FB"; a count of 0
// gives an empty string.
std::string HexBytes(const uint8_t* bytes, int32_t count)
{
    std::string text;
    char hex[4];
    for (int32_t i = 0; i < count; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        text += (i > 0 ? " " : "") + std::string(hex);
    }
    return text;
}

// What the cutter searches: its first block, or the whole of a shorter file.
std::string SearchedBytes(int32_t count)
{
    if (count >= BLOCK_SIZE) {
        return "the first " + std::to_string(BLOCK_SIZE) + " bytes";
    }
    return "all " + std::to_string(count) + " bytes of the file";
}

// Why the decoder gave no length, in the order it tests.
std::string NoLengthReason(const SourceProbe& probe)
{
    // Used by the first two cases alone; the others speak of the header itself or of the bytes
    // searched.
    const std::string at = " at offset " + std::to_string(probe.headerOffset);
    switch (probe.header.status) {
    case HeaderStatus::TooShort:
        return "fewer than 4 bytes" + at;
    case HeaderStatus::NoSync:
        return "no MPEG frame header" + at;
    case HeaderStatus::FreeFormatUnconfirmed:
        return std::string(DescribeHeaderStatus(probe.header.status)) + " within " +
               SearchedBytes(probe.searched);
    // The remaining statuses need no offset or byte count, so their own description is the whole
    // reason.
    default:
        return DescribeHeaderStatus(probe.header.status);
    }
}

void WriteHeader(std::ostream& out, const FrameHeader& header)
{
    Line(out, "  MPEG version", DescribeMpegVersion(header));
    Line(out, "  layer", DescribeLayer(header));
    Line(out, "  bitrate", DescribeBitrate(header));
    Line(out, "  sample rate", DescribeSampleRate(header));
    // The protection bit is inverted: 0 means that a CRC follows the header.
    Line(out, "  CRC", header.protection == 0 ? "yes" : "no");
    Line(out, "  padding", header.padding != 0 ? "yes" : "no");
}

// Call it with a usable probe; WriteFixedRateView returns before this for the others, which have
// no length to reckon with.
void WriteLength(std::ostream& out, const SourceProbe& probe)
{
    const int32_t length = probe.frameLength();
    char perSecond[64];
    std::snprintf(perSecond, sizeof perSecond, "%.2f (%" PRId32 " bytes x %.5f frames)",
                  length * FRAMES_PER_SECOND, length, FRAMES_PER_SECOND);
    Line(out, "  frame length", std::to_string(length) + " bytes (padding never counted)");
    Line(out, "  bytes per second", perSecond);
    // The cast drops the fraction, so 125.9 seconds is told as 125; the "fixed-rate mode" line
    // shows the same value to the millisecond.
    const auto seconds = static_cast<int64_t>(probe.reckonedSeconds());
    Line(out, "  length", "about " + FormatTimeText(seconds) + " by the cutter's reckoning");
}

void WriteTag(std::ostream& out, const std::string& path)
{
    // Null means there is no tag to show: one line says so and the indented fields are left out.
    const std::unique_ptr<TagRecord> tag = ReadFileTag(path);
    if (!tag) {
        Line(out, "ID3v1 tag", "none");
        return;
    }
    Line(out, "ID3v1 tag", "yes");
    Line(out, "  title", TagTextForDisplay(tag->title));
    Line(out, "  artist", TagTextForDisplay(tag->artist));
    Line(out, "  album", TagTextForDisplay(tag->album));
    Line(out, "  year", TagTextForDisplay(tag->year));
    Line(out, "  comment", TagTextForDisplay(tag->comment));
    // The genre is told as its number; it isn't looked up in a table of names.
    Line(out, "  genre", std::to_string(tag->genre));
}

const char* ChannelModeText(int32_t mode)
{
    // In the order of the header's two-bit mode code; the mask below keeps the index inside these
    // four entries.
    constexpr const char* MODES[] = {"stereo", "joint stereo", "dual channel", "mono"};
    return MODES[mode & 3];
}

std::string Seconds(double seconds)
{
    // Adding a half before the cast, which cuts off the fraction, rounds to the nearest
    // millisecond for values from zero up: 1.2346 s becomes 1235.1 and then 1235.
    const auto ms = static_cast<int64_t>(seconds * 1000 + 0.5);
    return FormatTimeTextMs(ms);
}

// How the real duration was reckoned, after its sample count.
std::string PlayedLengthNote(const PlayedLength& played, int64_t frames, const XingFrameInfo& tag)
{
    // Each text opens with its own comma or semicolon because the caller puts it straight after
    // "samples"; without gapless data the sample count stands alone.
    if (!played.gapless)
        return "";
    // Tested before endMissing, so when both hold only the overlong delay is told.
    if (played.delayExceedsFrames)
        return "; the encoder delay, " + std::to_string(tag.lame.delay) +
               " samples, is longer than the " + std::to_string(played.decoded) +
               " the frames hold";
    if (played.endMissing)
        return ", encoder delay left out; the stream ends after " + std::to_string(frames) +
               " of the " + std::to_string(tag.frames) +
               " frames its header counts, so its end padding never comes";
    return ", encoder delay and padding left out";
}

// What the walk found, for the engines' lines after it.
struct WalkFindings {
    bool audio = false;  // MPEG audio frames the exact engine can cut
    // Means something only when `audio` is set; it decides between "to the sample" and "in whole
    // frames" in the exact engine's line.
    bool layer3 = false;
    double seconds = 0;   // the real duration
    std::string missing;  // why there is nothing to cut, when there is not
};

// What the exact engine's frame walk sees in the whole file.
WalkFindings WriteWalk(std::ostream& out, const std::string& path)
{
    // Every return that leaves `audio` false must fill `missing` first, since the report prints it
    // after "cannot cut this file: ".
    WalkFindings found;
    OwnedStream stream;
    // The probe's earlier success doesn't carry over to this second opening, so it can fail by
    // itself. No line is printed here; the reason shows up in the exact engine's line.
    if (!OpenSourceFile(path, stream, StreamBuffer::Stdio).ok()) {
        found.missing = "the file could not be opened again";
        return found;
    }
    const StreamSurvey survey = SurveyStream(stream.get());
    if (!survey.readable) {
        Line(out, "frame walk", "reading failed");
        found.missing = "reading the file failed";
        return found;
    }
    // The count of tags is added only above one: two tags of 4096 bytes together read "ID3v2, 4096
    // bytes in 2 tags".
    std::string leading = "none";
    if (survey.layout.leadingTagCount > 0)
        leading = "ID3v2, " + std::to_string(survey.layout.leadingTagBytes) + " bytes" +
                  (survey.layout.leadingTagCount > 1
                       ? " in " + std::to_string(survey.layout.leadingTagCount) + " tags"
                       : "");
    Line(out, "leading tags", leading);
    std::string trailing;
    for (const TrailingTag& tag : survey.layout.trailingTags)
        trailing += (trailing.empty() ? "" : ", ") +
                    std::string(DescribeTrailingTagKind(tag.kind)) + " (" +
                    std::to_string(tag.size) + " bytes)";
    Line(out, "trailing tags", trailing.empty() ? "none" : trailing);
    // A stream found without a single frame counts as no audio too. Everything below relies on
    // this, as the average bitrate divides by the time the frames last.
    if (!survey.found || survey.frames == 0) {
        found.missing = DescribeMissingAudio(survey.layout.size, survey.layout.leadingTagBytes,
                                             survey.layout.leadingTagCount);
        Line(out, "audio frames", "none: " + found.missing);
        return found;
    }
    found.audio = true;
    found.layer3 = survey.kind.first.layer == MpegLayer::LayerIII;
    const HeaderProbe& kind = survey.kind.first;
    Line(out, "audio frames",
         std::to_string(survey.frames) + " from offset " + std::to_string(survey.firstFrameOffset) +
             ", " + std::to_string(survey.audioBytes) + " bytes");
    const XingFrameInfo& tag = survey.xingFrame;
    // Works from the frames actually walked, not from the count in the Xing header, and takes the
    // encoder delay and padding from the tag where they apply.
    const PlayedLength played = ReckonPlayedLength(survey.frames, kind.samplesPerFrame,
                                                   kind.layer == MpegLayer::LayerIII, tag);
    // An unknown sample rate gives 0 seconds instead of a division by zero, and that 0 also makes
    // the average below skip its own division by the rate.
    const double seconds = kind.sampleRateHz ? double(played.played) / kind.sampleRateHz : 0.0;
    found.seconds = seconds;
    Line(out, "real duration",
         Seconds(seconds) + " (" + std::to_string(played.played) + " samples" +
             PlayedLengthNote(played, survey.frames, tag) + ")");
    // Divides by the time of all frames, not by the played length, because the audio bytes include
    // the frames that hold delay and padding. For example, 417959 bytes in 1000 frames of 1152
    // samples at 44100 Hz are 3343672 bits over 26.122 s, told as 128.0 kbit/s.
    const double averageKbps =
        seconds > 0 ? double(survey.audioBytes) * 8 /
                          (double(survey.frames) * kind.samplesPerFrame / kind.sampleRateHz) / 1000
                    : 0.0;
    char average[64];
    std::snprintf(average, sizeof average, "%s, average %.1f kbit/s",
                  survey.variableBitrate ? "VBR" : "CBR", averageKbps);
    Line(out, "bitrate mode", average);
    Line(out, "channel mode", ChannelModeText(kind.fields.mode));
    std::string xing = "none";
    // Each part is added only if the tag carries that field, so the line may be as short as "Info"
    // or as long as "Xing, 1000 frames, 417959 bytes, seek table".
    if (tag.kind != XingFrameKind::None) {
        xing = tag.kind == XingFrameKind::Xing   ? "Xing"
               : tag.kind == XingFrameKind::Info ? "Info"
                                                 : "VBRI";
        if (tag.hasFrames)
            xing += ", " + std::to_string(tag.frames) + " frames";
        if (tag.hasBytes)
            xing += ", " + std::to_string(tag.bytes) + " bytes";
        if (tag.hasToc)
            xing += ", seek table";
    }
    Line(out, "Xing/Info frame", xing);
    Line(out, "LAME tag",
         tag.lame.present
             ? std::string(tag.lame.encoder) + ", delay " + std::to_string(tag.lame.delay) +
                   ", padding " + std::to_string(tag.lame.padding)
             : "none");
    // Left out when nothing was skipped. Junk before the first frame and bytes skipped later are
    // counted apart and added here: 100 and 20 are told as 120 bytes.
    if (survey.layout.skippedBytes > 0 || survey.layout.leadingJunk > 0)
        Line(out, "junk skipped",
             std::to_string(survey.layout.leadingJunk + survey.layout.skippedBytes) + " bytes, " +
                 std::to_string(survey.layout.resyncCount) + " resynchronisations");
    return found;
}

// The fixed-rate engine's view: where its sync search lands, the header it
// decodes there and the length it reckons by.
void WriteFixedRateView(std::ostream& out, const SourceProbe& probe, const WalkFindings& walk)
{
    if (probe.sync) {
        Line(out, "  first sync", "offset " + std::to_string(*probe.sync));
    } else {
        Line(out, "  first sync",
             "none in " + SearchedBytes(probe.searched) + "; the cutter tries offset 0");
    }
    Line(out, "  header bytes",
         probe.headerByteCount > 0 ? HexBytes(probe.headerBytes, probe.headerByteCount) : "none");
    // Hangs on the decoded fields and not on the status, so a header that the engine can't use is
    // still put into words before the reason for it.
    if (probe.header.fields.versionKind != 0) {
        WriteHeader(out, probe.header.fields);
    }
    if (!probe.usable()) {
        Line(out, "  frame length", "none: " + NoLengthReason(probe) + "; a cut would fail");
        return;
    }
    WriteLength(out, probe);
    // The comparison needs both lengths; without audio from the walk, its `seconds` is merely the
    // default 0.
    if (walk.audio) {
        char reckoned[96];
        std::snprintf(reckoned, sizeof reckoned, "reckons the end, %s, as %s",
                      Seconds(walk.seconds).c_str(), Seconds(probe.reckonedSeconds()).c_str());
        Line(out, "  fixed-rate mode", reckoned);
    }
}

}  // namespace

bool WriteInfoReport(const std::string& path, std::ostream& out, std::string& error)
{
    // The very probe the cutter runs on its first block.
    const SourceProbe probe = ProbeSource(path);
    if (!probe.open.ok()) {
        // Three grades of reason: a path that isn't a regular file has its own message, a system
        // error code is put into words, and a code of 0 falls back to the description of the open
        // failure.
        error = probe.open.status == OpenStatus::NotRegularFile
                    ? Fill(Tr("the source is not a regular file: %s"), {path})
                    : Fill(Tr("cannot open the source: %s: %s"),
                           {path, probe.open.systemError != 0
                                      ? DescribeSystemError(probe.open.systemError)
                                      : DescribeOpenFailure(probe.open)});
        return false;
    }
    if (probe.readError != 0) {
        error = Fill(Tr("cannot read the source: %s: %s"),
                     {path, DescribeSystemError(probe.readError)});
        return false;
    }
    // From here on the report is written even if the function ends up returning false, so a caller
    // may have both output and an error.
    Line(out, "source", path);
    Line(out, "size", std::to_string(probe.size) + " bytes");
    WriteTag(out, path);
    const WalkFindings walk = WriteWalk(out, path);

    // Each engine on its own: whether it can cut the file, and why not.
    Line(out, "exact engine",
         walk.audio ? (walk.layer3 ? "can cut this file, to the sample"
                                   : "can cut this file, in whole frames")
                    : "cannot cut this file: " + walk.missing);
    // Empty for a usable probe. The error at the end is reached only with an unusable one, so its
    // parentheses are filled from NoLengthReason.
    const std::string reason = probe.usable() ? "" : NoLengthReason(probe);
    Line(out, "fixed-rate engine",
         probe.usable() ? "can cut this file; what it sees:"
                        : "cannot cut this file (" + reason + "); what it sees:");
    WriteFixedRateView(out, probe, walk);

    // The file is told whenever either engine can cut it.
    if (walk.audio || probe.usable())
        return true;
    // Gives the fixed-rate engine's reason alone; the walk's reason already stands in the report's
    // "exact engine" line.
    error = Fill(Tr("no usable MPEG frame at the start (%s): %s"), {reason, path});
    return false;
}

}  // namespace corvane
