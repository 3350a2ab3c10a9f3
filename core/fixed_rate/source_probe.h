// What the fixed-rate cutter sees at the start of a source: its first block,
// the sync search and the header there. The cutter and `--info` both ask
// here, so the report always says what a cut would do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/mpeg/frame_probe.h"
#include "files/source_file.h"

namespace corvane {

struct SourceProbe {
    SourceOpenResult open;        // how opening went; the rest is empty unless opened
    int readError = 0;            // errno when reading or sizing the source failed
    int64_t size = -1;            // bytes of the whole source
    int32_t searched = 0;         // bytes of the first block, where the sync is sought
    std::optional<int32_t> sync;  // the first 0xFF + odd-byte pair, if any
    int32_t headerOffset = 0;     // where the header is decoded: the sync, or 0 without one
    uint8_t headerBytes[4] = {};
    int32_t headerByteCount = 0;  // bytes at headerOffset, at most 4
    HeaderProbe header;

    bool readable() const { return open.ok() && readError == 0; }
    // The length every offset of a cut is computed from; > 0 when a cut can start.
    int32_t frameLength() const { return header.decoderResult; }
    bool usable() const { return frameLength() > 0; }
    // The source's length in seconds as the cutter reckons it: the bytes
    // after the header at the frame length, at 38.28125 frames a second.
    double reckonedSeconds() const;
};

// The probe of a first block already read (`count` bytes of `block`).
SourceProbe ProbeFirstBlock(const uint8_t* block, int32_t count);

// Opens `path`, reads its first block and its size, and probes them.
SourceProbe ProbeSource(const std::string& path);

}  // namespace corvane
