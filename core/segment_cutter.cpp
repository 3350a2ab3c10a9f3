#include "core/segment_cutter.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/block_buffer.h"
#include "core/file_kind.h"
#include "core/file_seek.h"
#include "core/frame_header.h"
#include "tags/tag_record.h"

namespace fs = std::filesystem;

namespace {

// Larger stdio buffers let the 1000-byte reads and writes move in big system
// calls. Static, so a cut allocates nothing and its memory stays fixed.
constexpr size_t STREAM_BUFFER_SIZE = 256 * 1024;
char SourceStreamBuffer[STREAM_BUFFER_SIZE];
char TargetStreamBuffer[STREAM_BUFFER_SIZE];

// Links followed when resolving a symlinked target, as the kernel allows.
constexpr int MAX_LINK_HOPS = 40;
// Attempts at a fresh temporary name before giving up.
constexpr int TEMP_NAME_ATTEMPTS = 16;

// Owns one stream for the length of a cut and closes it on every path.
class Stream {
public:
    Stream() = default;
    ~Stream() { Close(); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    bool Open(const std::string& path, const char* mode, char* buffer)
    {
        m_file = std::fopen(path.c_str(), mode);
        if (m_file && buffer)
            std::setvbuf(m_file, buffer, _IOFBF, STREAM_BUFFER_SIZE);
        return m_file != nullptr;
    }
    // True when everything buffered reached the file and it closed cleanly.
    bool Close()
    {
        if (!m_file)
            return true;
        const bool flushed = std::fflush(m_file) == 0;
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        return flushed && closed;
    }
    std::FILE* get() const { return m_file; }

private:
    std::FILE* m_file = nullptr;
};

// Byte offset of `seconds` after the first sync: frame length x seconds, then
// x 38.28125, in double precision, truncated toward zero. 64 bits wide, so a
// source over 2 GiB is addressed in full.
int64_t TimeToOffset(int32_t syncOffset, int32_t frameLength, int32_t seconds)
{
    const double frames = static_cast<double>(frameLength) * seconds;
    return syncOffset + static_cast<int64_t>(frames * FRAMES_PER_SECOND);
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return fs::equivalent(fs::path(a), fs::path(b), error) && !error;
}

// Whether the user may write an existing file: opened for update, which
// neither truncates nor creates it, and closed at once.
bool MayWrite(const fs::path& path)
{
    std::FILE* file = std::fopen(path.string().c_str(), "r+b");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

// The file a target name stands for: a symlink (also a dangling one) is
// followed to where it points, so that the link itself survives the cut.
fs::path ResolveTarget(const std::string& targetPath)
{
    fs::path path(targetPath);
    std::error_code error;
    for (int hop = 0; hop < MAX_LINK_HOPS && fs::is_symlink(fs::symlink_status(path, error)); ++hop) {
        const fs::path link = fs::read_symlink(path, error);
        if (error)
            break;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

// The place a cut writes to: a fresh temporary file beside a regular (or
// missing) target, renamed over it on success; or, for a device or a FIFO,
// the target itself, which must never be replaced.
class TargetFile {
public:
    explicit TargetFile(const std::string& targetPath) : m_final(ResolveTarget(targetPath)) {}
    ~TargetFile() { Discard(); }
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    bool Open()
    {
        // "" or "folder/" names no file to write.
        if (m_final.filename().empty())
            return false;
        std::error_code error;
        const fs::file_status status = fs::status(m_final, error);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            m_inPlace = true;
            return m_stream.Open(m_final.string(), "wb", TargetStreamBuffer);
        }
        // Replacing by rename needs only the folder's permission; a file the
        // user may not write must stay as it is.
        if (fs::exists(status) && !MayWrite(m_final))
            return false;
        m_keepPermissions = fs::exists(status);
        // Set-user-ID, set-group-ID and sticky bits never pass to a new file.
        m_permissions = status.permissions() &
                        ~(fs::perms::set_uid | fs::perms::set_gid | fs::perms::sticky_bit);
        KeepOwner();
        return OpenTemporary();
    }

    std::FILE* get() const { return m_stream.get(); }

    // Closes the stream and puts the result in place; false when any of it failed.
    bool Commit()
    {
        const bool closed = m_stream.Close();
        if (m_inPlace)
            return closed;
        if (!closed)
            return false;
        std::error_code error;
        GiveOwnerToTemporary();
        if (m_keepPermissions)
            fs::permissions(m_temporary, m_permissions, fs::perm_options::replace, error);
        fs::rename(m_temporary, m_final, error);
        if (error)
            return false;
        m_temporary.clear();
        return true;
    }

private:
    // Notes the owner and group of a regular target about to be replaced.
    void KeepOwner()
    {
#ifndef _WIN32
        struct stat info{};
        m_keepOwner = stat(m_final.string().c_str(), &info) == 0;
        m_owner = info.st_uid;
        m_group = info.st_gid;
#endif
    }

    // Best effort: only root may give a file away, and a failure here leaves
    // the cut's user as the owner, which is no reason to fail the cut.
    void GiveOwnerToTemporary() const
    {
#ifndef _WIN32
        if (m_keepOwner && chown(m_temporary.string().c_str(), m_owner, m_group) != 0) {
        }
#endif
    }

    bool OpenTemporary()
    {
        std::random_device entropy;
        std::mt19937 random(entropy());
        const fs::path folder = m_final.parent_path();
        // A name of fixed length: one built from the target's own name would
        // pass the file system's 255-byte limit for long target names.
        for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
            char name[32];
            std::snprintf(name, sizeof name, ".corvane-%08x.part", static_cast<unsigned>(random()));
            const fs::path candidate = folder / name;
            // "x": created here and now, never an existing file of someone else.
            if (m_stream.Open(candidate.string(), "wbx", TargetStreamBuffer)) {
                m_temporary = candidate;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    void Discard()
    {
        m_stream.Close();
        if (!m_temporary.empty()) {
            std::error_code error;
            fs::remove(m_temporary, error);
        }
    }

    fs::path m_final;
    fs::path m_temporary;
    Stream m_stream;
    bool m_inPlace = false;
    bool m_keepPermissions = false;
#ifndef _WIN32
    bool m_keepOwner = false;
    uid_t m_owner = 0;
    gid_t m_group = 0;
#endif
    fs::perms m_permissions = fs::perms::none;
};

bool WriteAll(std::FILE* file, const uint8_t* data, size_t count)
{
    return std::fwrite(data, 1, count, file) == count;
}

}  // namespace

int32_t FindFrameSync(const uint8_t* block, int32_t count)
{
    for (int32_t a = 0; a + 1 < count; ++a) {
        if (block[a] == 0xFF && (block[a + 1] & 0x01) != 0)
            return a;
    }
    return 0;
}

const char* DescribeCutResult(CutResult result)
{
    switch (result) {
    case CutResult::Ok:
        return "cut written";
    case CutResult::SourceUnreadable:
        return "the source file cannot be opened";
    case CutResult::NoFrame:
        return "no MPEG audio frame found at the start of the source";
    case CutResult::TargetIsSource:
        return "the target is the source file itself";
    case CutResult::TargetUnwritable:
        return "the target file cannot be written";
    case CutResult::NothingToCopy:
        return "nothing to copy: the start lies before the file or beyond its end";
    case CutResult::ReadFailed:
        return "reading the source failed";
    case CutResult::WriteFailed:
        return "writing the target failed";
    }
    return "unknown result";
}

CutResult CutSegmentWithReason(const std::string& sourcePath, const std::string& targetPath,
                               int32_t startSeconds, int32_t endSeconds, const TagRecord* tag)
{
    // Opening a FIFO for reading waits for a writer; devices and folders have
    // no stretch to cut.
    if (IsNonRegularFile(sourcePath))
        return CutResult::SourceUnreadable;
    Stream source;
    if (!source.Open(sourcePath, "rb", SourceStreamBuffer))
        return CutResult::SourceUnreadable;
    // Writing over the source would empty it before it is read.
    if (SameFile(sourcePath, targetPath))
        return CutResult::TargetIsSource;

    const int32_t firstCount =
        static_cast<int32_t>(std::fread(BlockBuffer, 1, BLOCK_SIZE, source.get()));
    if (std::ferror(source.get()))
        return CutResult::ReadFailed;
    const int32_t syncOffset = FindFrameSync(BlockBuffer, firstCount);
    FrameHeader header;
    const int32_t frameLength = DecodeFrameHeader(
        BlockBuffer + syncOffset, static_cast<uint32_t>(firstCount - syncOffset), header);
    if (frameLength <= 0)
        return CutResult::NoFrame;

    const int64_t startOffset = TimeToOffset(syncOffset, frameLength, startSeconds);
    const int64_t endOffset = TimeToOffset(syncOffset, frameLength, endSeconds);
    const int64_t stretchLength = endOffset - startOffset;

    // The first block of the stretch is read before the target is touched, so
    // that a cut with nothing to copy creates no file.
    if (startOffset < 0 || SeekFile(source.get(), startOffset, SEEK_SET) != 0)
        return CutResult::NothingToCopy;
    const int32_t blockCount =
        static_cast<int32_t>(std::fread(BlockBuffer, 1, BLOCK_SIZE, source.get()));
    if (std::ferror(source.get()))
        return CutResult::ReadFailed;
    if (blockCount == 0)
        return CutResult::NothingToCopy;

    TargetFile target(targetPath);
    if (!target.Open())
        return CutResult::TargetUnwritable;

    // The stretch begins at the first sync pair of its block.
    const int32_t blockSync = FindFrameSync(BlockBuffer, blockCount);
    const size_t firstShare = static_cast<size_t>(blockCount - blockSync);
    if (!WriteAll(target.get(), BlockBuffer + blockSync, firstShare))
        return CutResult::WriteFailed;
    int64_t writtenCount = static_cast<int64_t>(firstShare);

    // The second block is always read whole, however short the stretch.
    size_t n = std::fread(BlockBuffer, 1, BLOCK_SIZE, source.get());
    while (n > 0) {
        if (!WriteAll(target.get(), BlockBuffer, n))
            return CutResult::WriteFailed;
        writtenCount += static_cast<int64_t>(n);
        const int64_t next =
            writtenCount + BLOCK_SIZE <= stretchLength ? BLOCK_SIZE : stretchLength - writtenCount;
        if (next <= 0)
            break;
        n = std::fread(BlockBuffer, 1, static_cast<size_t>(next), source.get());
    }
    if (std::ferror(source.get()))
        return CutResult::ReadFailed;

    if (tag && tag->Render(BlockBuffer, TAG_SIZE)) {
        if (!WriteAll(target.get(), BlockBuffer, TAG_SIZE))
            return CutResult::WriteFailed;
    }
    if (!target.Commit())
        return CutResult::WriteFailed;
    return CutResult::Ok;
}

bool CutSegment(std::string sourcePath, std::string targetPath, int32_t startSeconds,
                int32_t endSeconds, const TagRecord* tag)
{
    return CutSegmentWithReason(sourcePath, targetPath, startSeconds, endSeconds, tag) ==
           CutResult::Ok;
}
