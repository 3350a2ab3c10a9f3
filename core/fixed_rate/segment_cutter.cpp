#include "core/fixed_rate/segment_cutter_internal.h"

#include <cerrno>
#include <cstdio>

#include "files/block_buffer.h"
#include "files/file_seek.h"
#include "core/mpeg/frame_probe.h"
#include "files/owned_stream.h"
#include "files/read_at.h"
#include "files/source_file.h"
#include "core/fixed_rate/source_probe.h"
#include "files/stream_copy.h"
#include "files/target_file.h"

namespace corvane {

namespace {

// Hands the system's error number of a failure to the caller that asked for it.
class SystemErrorNote {
public:
    explicit SystemErrorNote(int* out) : m_out(out)
    {
        if (m_out)
            *m_out = 0;
    }
    // `error` defaults to errno as the failed call left it.
    CutResult Fail(CutResult result, int error = errno)
    {
        if (m_out)
            *m_out = error;
        return result;
    }

private:
    int* m_out;
};

bool WriteAll(std::FILE* file, const uint8_t* data, size_t count)
{
    return std::fwrite(data, 1, count, file) == count;
}

}  // namespace

int32_t FindFrameSync(const uint8_t* block, int32_t count)
{
    return FindSyncPair(block, count).value_or(0);
}

CutResult CutSegmentWithReason(const std::string& sourcePath, const std::string& targetPath,
                               int32_t startSeconds, int32_t endSeconds, const Id3v1Block* id3v1,
                               int* systemError)
{
    SystemErrorNote note(systemError);
    OwnedStream source;
    const SourceOpenResult opened = OpenSourceFile(sourcePath, source, StreamBuffer::Large);
    if (!opened.ok())
        return note.Fail(CutResult::SourceUnreadable, opened.systemError);
    // Writing over the source would empty it before it is read.
    if (SameFile(sourcePath, targetPath))
        return CutResult::TargetIsSource;

    const ReadResult first = ReadUpTo(source.get(), BlockBuffer, BLOCK_SIZE);
    if (!first.ok())
        return note.Fail(CutResult::ReadFailed, first.systemError);
    const SourceProbe probe = ProbeFirstBlock(BlockBuffer, static_cast<int32_t>(first.count));
    if (!probe.usable())
        return CutResult::NoFrame;
    const int32_t syncOffset = probe.headerOffset;
    const int32_t frameLength = probe.frameLength();

    const int64_t startOffset = FixedRateOffset(syncOffset, frameLength, startSeconds);
    const int64_t endOffset = FixedRateOffset(syncOffset, frameLength, endSeconds);
    const int64_t stretchLength = endOffset - startOffset;

    // The first block of the stretch is read before the target is touched, so
    // that a cut with nothing to copy creates no file.
    if (startOffset < 0 || SeekFile(source.get(), startOffset, SEEK_SET) != 0)
        return CutResult::NothingToCopy;
    const ReadResult block = ReadUpTo(source.get(), BlockBuffer, BLOCK_SIZE);
    if (!block.ok())
        return note.Fail(CutResult::ReadFailed, block.systemError);
    const int32_t blockCount = static_cast<int32_t>(block.count);
    if (blockCount == 0)
        return CutResult::NothingToCopy;

    TargetFile target(targetPath);
    errno = 0;
    if (!target.Open())
        return note.Fail(CutResult::TargetUnwritable);

    // The stretch begins at the first sync pair of its block.
    const int32_t blockSync = FindFrameSync(BlockBuffer, blockCount);
    const size_t firstShare = static_cast<size_t>(blockCount - blockSync);
    if (!WriteAll(target.get(), BlockBuffer + blockSync, firstShare))
        return note.Fail(CutResult::WriteFailed);
    int64_t writtenCount = static_cast<int64_t>(firstShare);

    // The second block is always read whole, however short the stretch; the
    // rest moves in large chunks, up to the stretch's end or the source's.
    const ReadResult second = ReadUpTo(source.get(), BlockBuffer, BLOCK_SIZE);
    const size_t n = second.count;
    if (n > 0) {
        if (!WriteAll(target.get(), BlockBuffer, n))
            return note.Fail(CutResult::WriteFailed);
        writtenCount += static_cast<int64_t>(n);
        if (writtenCount < stretchLength) {
            const CopyOutcome rest =
                CopyBytes(source.get(), target.get(), stretchLength - writtenCount);
            if (rest.status == CopyStatus::ReadFailed)
                return note.Fail(CutResult::ReadFailed, rest.systemError);
            if (rest.status == CopyStatus::WriteFailed)
                return note.Fail(CutResult::WriteFailed, rest.systemError);
        }
    }
    if (!second.ok())
        return note.Fail(CutResult::ReadFailed, second.systemError);

    if (id3v1 && !WriteAll(target.get(), id3v1->data(), id3v1->size()))
        return note.Fail(CutResult::WriteFailed);
    errno = 0;
    if (!target.Commit())
        return note.Fail(CutResult::WriteFailed);
    return CutResult::Ok;
}

bool CutSegment(std::string sourcePath, std::string targetPath, int32_t startSeconds,
                int32_t endSeconds, const Id3v1Block* id3v1)
{
    return CutSegmentWithReason(sourcePath, targetPath, startSeconds, endSeconds, id3v1) ==
           CutResult::Ok;
}

}  // namespace corvane
