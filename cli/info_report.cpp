#include "cli/info_report.h"

#include "cli/header_words.h"
#include "cli/time_text.h"
#include "core/block_buffer.h"
#include "core/file_kind.h"
#include "core/file_seek.h"
#include "core/frame_header.h"
#include "core/segment_cutter.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iomanip>

namespace {

// What the cutter reads of a source before it decides anything.
struct SourceStart {
    int64_t size = 0;
    uint8_t block[BLOCK_SIZE] = {};
    int32_t count = 0;
};

bool ReadSourceStart(const std::string& path, SourceStart& start, std::string& error)
{
    // The cutter refuses these too; opening a FIFO would wait for a writer.
    if (IsNonRegularFile(path)) {
        error = "the source is not a regular file: " + path;
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open the source: " + path + ": " + std::strerror(errno);
        return false;
    }
    start.count = static_cast<int32_t>(std::fread(start.block, 1, BLOCK_SIZE, file));
    bool ok = !std::ferror(file);
    if (!ok) {
        error = "cannot read the source: " + path + ": " + std::strerror(errno);
    } else if (SeekFile(file, 0, SEEK_END) != 0 || (start.size = TellFile(file)) < 0) {
        error = "cannot find the size of the source: " + path + ": " + std::strerror(errno);
        ok = false;
    }
    std::fclose(file);
    return ok;
}

// "key:" aligned to one column; an empty value leaves no trailing blanks.
void Line(std::ostream& out, const char* key, const std::string& value)
{
    const std::string label = std::string(key) + ":";
    if (value.empty()) {
        out << label << '\n';
        return;
    }
    out << std::left << std::setw(18) << label << value << '\n';
}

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

bool HasSyncPairAtZero(const SourceStart& start)
{
    return start.count >= 2 && start.block[0] == 0xFF && (start.block[1] & 0x01) != 0;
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
std::string NoLengthReason(const FrameHeader& header, int32_t available, int32_t syncOffset,
                           int32_t length)
{
    if (available < 4) {
        return "fewer than 4 bytes at offset " + std::to_string(syncOffset);
    }
    if (header.versionKind == 0) {
        return "no MPEG frame header at offset " + std::to_string(syncOffset);
    }
    if (header.layer == 0) {
        return "reserved layer";
    }
    if (header.bitrateIndex == 15) {
        return "forbidden bitrate index";
    }
    if (header.bitrateIndex == 0) {
        return "free format, and no frame length confirmed within " +
               SearchedBytes(syncOffset + available);
    }
    if (length < 0) {
        return "reserved sample rate";
    }
    return "no usable header";
}

void WriteHeader(std::ostream& out, const FrameHeader& header)
{
    Line(out, "MPEG version", DescribeMpegVersion(header));
    Line(out, "layer", DescribeLayer(header));
    Line(out, "bitrate", DescribeBitrate(header));
    Line(out, "sample rate", DescribeSampleRate(header));
    Line(out, "CRC", header.protection == 0 ? "yes" : "no");
    Line(out, "padding", header.padding != 0 ? "yes" : "no");
}

void WriteLength(std::ostream& out, int32_t length, int32_t syncOffset, int64_t size)
{
    const double bytesPerSecond = length * FRAMES_PER_SECOND;
    char perSecond[64];
    std::snprintf(perSecond, sizeof perSecond, "%.2f (%" PRId32 " bytes x %.5f frames)",
                  bytesPerSecond, length, FRAMES_PER_SECOND);
    Line(out, "frame length", std::to_string(length) + " bytes (padding never counted)");
    Line(out, "bytes per second", perSecond);
    const auto seconds =
        static_cast<int64_t>(static_cast<double>(size - syncOffset) / bytesPerSecond);
    Line(out, "length", "about " + FormatTimeText(seconds) + " by the cutter's reckoning");
}

void WriteTag(std::ostream& out, const std::string& path)
{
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
    Line(out, "  genre", std::to_string(tag->genre));
}

}  // namespace

bool WriteInfoReport(const std::string& path, std::ostream& out, std::string& error)
{
    SourceStart start;
    if (!ReadSourceStart(path, start, error)) {
        return false;
    }
    Line(out, "source", path);
    Line(out, "size", std::to_string(start.size) + " bytes");

    // The same search and decode the cutter runs on its first block.
    const int32_t syncOffset = FindFrameSync(start.block, start.count);
    if (syncOffset > 0 || HasSyncPairAtZero(start)) {
        Line(out, "first sync", "offset " + std::to_string(syncOffset));
    } else {
        Line(out, "first sync",
             "none in " + SearchedBytes(start.count) + "; the cutter tries offset 0");
    }
    const int32_t available = start.count - syncOffset;
    FrameHeader header{};
    const int32_t length =
        DecodeFrameHeader(start.block + syncOffset, static_cast<uint32_t>(available), header);
    Line(
        out, "header bytes",
        available > 0 ? HexBytes(start.block + syncOffset, available < 4 ? available : 4) : "none");
    if (header.versionKind != 0) {
        WriteHeader(out, header);
    }

    bool ok = length > 0;
    if (ok) {
        WriteLength(out, length, syncOffset, start.size);
    } else {
        const std::string reason = NoLengthReason(header, available, syncOffset, length);
        Line(out, "frame length", "none: " + reason + "; a cut would fail");
        error = "no usable MPEG frame at the start (" + reason + "): " + path;
    }
    WriteTag(out, path);
    return ok;
}
