/*
 * Looks for the first sync pair in a source's opening block and decodes the header there.
 * ProbeSource reads that block from a path and passes it to ProbeFirstBlock, which also serves
 * callers already holding one. Only ProbeSource fills in the size, which reckonedSeconds needs.
 */
#include "core/fixed_rate/source_probe.h"

#include <cstdio>

#include "core/walk/stream_time.h"
#include "files/block_buffer.h"
#include "files/read_at.h"
#include "files/owned_stream.h"

namespace corvane {

double SourceProbe::reckonedSeconds() const
{
    return FixedRateSeconds(size - headerOffset, frameLength());
}

SourceProbe ProbeFirstBlock(const uint8_t* block, int32_t count)
{
    SourceProbe probe;
    probe.open.status = OpenStatus::Opened;
    probe.searched = count;
    probe.sync = FindSyncPair(block, count);
    probe.headerOffset = probe.sync.value_or(0);
    const int32_t available = count - probe.headerOffset;
    // A pair near the block's end leaves fewer than four bytes: at offset count - 2, two.
    probe.headerByteCount = available < 4 ? (available > 0 ? available : 0) : 4;
    for (int32_t i = 0; i < probe.headerByteCount; ++i)
        probe.headerBytes[i] = block[probe.headerOffset + i];
    probe.header = ProbeHeader(block + probe.headerOffset, static_cast<uint32_t>(available));
    return probe;
}

SourceProbe ProbeSource(const std::string& path)
{
    SourceProbe probe;
    OwnedStream stream;
    probe.open = OpenSourceFile(path, stream, StreamBuffer::Stdio);
    if (!probe.open.ok())
        return probe;

    uint8_t block[BLOCK_SIZE];
    const ReadResult read = ReadUpTo(stream.get(), block, BLOCK_SIZE);
    if (!read.ok()) {
        probe.readError = read.systemError;
        return probe;
    }
    // This replaces the whole probe, so size and readError must be set after it.
    probe = ProbeFirstBlock(block, static_cast<int32_t>(read.count));
    probe.readError = StreamSize(stream.get(), probe.size);
    return probe;
}

}  // namespace corvane
