// The typed view of a frame header and of a sync search: what the rest of the
// program asks, with every answer named instead of encoded in a number.
#pragma once

#include <cstdint>
#include <optional>

#include "core/mpeg/frame_header.h"

namespace corvane {

enum class MpegVersion {
    Mpeg1,
    Mpeg2,
    Mpeg25,
    Reserved,  // MPEG 2.5 sync with the ID bit set
};

enum class MpegLayer {
    Reserved,
    LayerI,
    LayerII,
    LayerIII,
};

// Why four bytes are or are not a usable header, in the order they are tested.
enum class HeaderStatus {
    Ok,
    TooShort,               // fewer than 4 bytes
    NoSync,                 // no 0xFF followed by the 0xF or 0xE nibble
    ReservedLayer,          // layer bits 00
    ForbiddenBitrate,       // bitrate index 15
    FreeFormatUnconfirmed,  // free format, and no frame length confirmed
    ReservedSampleRate,     // sample-rate index 3 (a confirmed free-format length stays)
    ReservedVersion,        // MPEG 2.5 sync with ID bit 1 (the decoder reckons it as MPEG 1)
};

struct HeaderProbe {
    HeaderStatus status = HeaderStatus::TooShort;
    FrameHeader fields{};  // valid from ReservedLayer on
    MpegVersion version = MpegVersion::Mpeg1;
    MpegLayer layer = MpegLayer::Reserved;
    bool crc = false;             // a 16-bit CRC follows the header
    int32_t bitrateKbps = 0;      // 0 for free format
    int32_t sampleRateHz = 0;     // MPEG 2.5 at its true rate
    int32_t samplesPerFrame = 0;  // 384, 576 or 1152
    int32_t frameLength = 0;      // bytes without the padding slot; > 0 when Ok
    int32_t paddingBytes = 0;     // the padding slot when the padding bit is set: 0, 1 or 4
    // DecodeFrameHeader's answer for the same bytes, kept so that it stays
    // exactly what it always was: a length, 0, or the reserved-rate negative.
    int32_t decoderResult = 0;

    bool ok() const { return status == HeaderStatus::Ok; }
    // The frame's bytes on disk, padding included: the distance to the next header.
    int32_t totalLength() const { return frameLength + paddingBytes; }
};

// The padding slot of a layer: 4 bytes in Layer I, else 1.
int32_t PaddingSlot(MpegLayer layer);

// Decodes the header at `data`; reads no byte at or beyond `available`.
HeaderProbe ProbeHeader(const uint8_t* data, uint32_t available);

// A short English phrase for a status ("reserved layer"), for messages.
const char* DescribeHeaderStatus(HeaderStatus status);

// Offset of the first 0xFF + odd-byte pair among the first `count` bytes, or
// none. The cutter treats none as offset 0.
std::optional<int32_t> FindSyncPair(const uint8_t* block, int32_t count);

}  // namespace corvane
