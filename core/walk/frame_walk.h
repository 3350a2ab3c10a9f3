// The walk over a source's MPEG audio frames: leading ID3v2 tags stepped
// over, every frame by its own length, damage and junk left behind by a
// resynchronisation that trusts only a header followed by more like it, and
// the walk's end at the trailing tags. It reads a file or bytes in memory
// (files/byte_source.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/mpeg/frame_probe.h"
#include "core/mpeg/trailing_tags.h"
#include "core/mpeg/xing_frame.h"
#include "files/byte_source.h"

namespace corvane {

// The kind every frame of a stream shares, fixed by its first frame.
struct StreamKind {
    HeaderProbe first;  // the first frame's header (the Xing/Info/VBRI frame's, when there is one)
    int32_t freeLength = 0;  // free format: every frame's length without padding
};

// Where a source's parts lie, as a walk finds them: the same for the walk
// and for a report that outlives it.
struct StreamLayout {
    int64_t size = 0;
    int32_t leadingTagCount = 0;
    int64_t leadingTagBytes = 0;
    std::vector<TrailingTag> trailingTags;
    // Where the audio ends: the first trailing tag, or a tag met in the walk.
    int64_t audioEnd = 0;
    // Bytes between the leading tags and the first frame, and skipped later.
    int64_t leadingJunk = 0;
    int64_t skippedBytes = 0;
    int32_t resyncCount = 0;
    // Bytes of a last frame cut short by the file's end (never walked).
    int64_t truncatedBytes = 0;
};

struct WalkFrame {
    int64_t offset = 0;
    int32_t length = 0;  // padding included
    HeaderProbe header;
    const uint8_t* bytes = nullptr;  // the frame's bytes, valid until the walk moves on
};

enum class WalkStep { Frame, End, ReadFailed };

// Most frames one run holds.
constexpr int32_t WALK_RUN_MOST = 512;

// Frames back to back that repeat the headers already probed, taken at once.
struct WalkRun {
    int64_t offset = 0;              // the first frame's
    const uint8_t* bytes = nullptr;  // its bytes, the others' after them; valid as WalkFrame's
    int32_t count = 0;
    int64_t size = 0;  // all their bytes
    int32_t lengths[WALK_RUN_MOST];
    // Each frame's probe, valid as its bytes.
    const HeaderProbe* headers[WALK_RUN_MOST];
    // Frame `k` (from 0) whose bytes start `at` bytes into the run.
    WalkFrame Frame(int32_t k, int64_t at) const
    {
        WalkFrame frame;
        frame.offset = offset + at;
        frame.length = lengths[k];
        frame.bytes = bytes + at;
        frame.header = *headers[k];
        return frame;
    }
};

class FrameWalker {
public:
    // Reads `source` from wherever it stands; the walk seeks as it needs.
    explicit FrameWalker(std::FILE* source);
    // Reads `source`, which must outlive the walker: a file or bytes in memory.
    explicit FrameWalker(ByteSource& source);
    FrameWalker(const FrameWalker&) = delete;
    FrameWalker& operator=(const FrameWalker&) = delete;

    // Sizes the source, finds its trailing and leading tags and its first
    // frame. False only when reading failed (systemError() says why);
    // found() then tells whether there is a frame stream at all.
    bool Open();
    bool found() const { return m_found; }
    // The next audio frame (the Xing/Info/VBRI frame is never one).
    WalkStep Next(WalkFrame& frame);
    // The next frames, up to `most` and none starting at or past `before`,
    // as long as each is one Next would give without a check of its own
    // (see KnownFrame): a long walk's common case, at a fraction of the
    // cost. False, with nothing taken, when the next frame is not such.
    bool NextRun(WalkRun& run, int32_t most, int64_t before);
    // Whether the frames walked so far differ in bitrate.
    bool variableBitrate() const { return m_variableBitrate; }
    // `hook(context)` runs just before the buffer's bytes move or are
    // replaced, while every frame pointer the walk gave out is still good.
    void SetBeforeBufferMoves(void (*hook)(void* context), void* context)
    {
        m_beforeMove = hook;
        m_beforeMoveContext = context;
    }

    int systemError() const { return m_systemError; }
    const StreamKind& kind() const { return m_kind; }
    // The Xing/Info/VBRI frame ahead of the audio, if any, and where it lies.
    const XingFrameInfo& xingFrame() const { return m_xingFrame; }
    int64_t xingFrameOffset() const { return m_tagFrameOffset; }
    int32_t tagFrameLength() const { return m_tagFrameLength; }
    const StreamLayout& layout() const { return m_layout; }

private:
    const uint8_t* At(int64_t offset, int32_t want, int32_t& available);
    int32_t Candidate(int64_t offset, const StreamKind* kind, HeaderProbe& header);
    HeaderProbe ProbeStated(const uint8_t* data);
    bool KnownFrame(WalkFrame& frame);
    WalkStep Step(WalkFrame& frame);
    bool Confirmed(int64_t offset, int32_t length, const HeaderProbe& header);
    int64_t Resync(int64_t from, const StreamKind* kind);
    bool TagAt(int64_t offset);
    bool FramesRunThroughTags(int64_t offset, const StreamKind& kind);
    bool FindTrailingTags();
    bool Fail(int error);

    struct KnownHeader {
        bool valid = false;
        uint32_t bytes = 0;
        HeaderProbe probe;
        // Of the stream's kind and stating its bitrate: KnownFrame takes it.
        bool usable = false;
    };
    // The last header probed for each bitrate, padding bit and mode
    // extension: the bits that change from frame to frame of a stream, a
    // joint stereo or variable-rate one too.
    static constexpr int KNOWN_HEADER_SLOTS = 128;
    static int KnownSlot(const uint8_t* data)
    {
        return (data[2] >> 4) << 3 | ((data[2] >> 1) & 1) << 2 | ((data[3] >> 4) & 3);
    }
    bool Usable(const HeaderProbe& probe) const;
    KnownHeader m_knownHeaders[KNOWN_HEADER_SLOTS];

    std::unique_ptr<FileByteSource> m_file;  // the source, when given as a stream
    ByteSource* m_source;
    std::vector<uint8_t> m_buffer;
    void (*m_beforeMove)(void* context) = nullptr;
    void* m_beforeMoveContext = nullptr;
    int64_t m_bufferStart = 0;
    int32_t m_bufferCount = 0;
    bool m_readFailed = false;
    int m_systemError = 0;

    bool m_found = false;
    int32_t m_firstBitrate = -1;
    bool m_variableBitrate = false;
    StreamLayout m_layout;
    int64_t m_next = 0;
    StreamKind m_kind;
    XingFrameInfo m_xingFrame;
    int64_t m_tagFrameOffset = -1;
    int32_t m_tagFrameLength = 0;
};

// The length without padding of the free-format frame at `data`, as a walk
// fixes it for its stream: the shortest at which two more free-format frames
// of its kind follow, or one follows and then the audio ends (`reachesEnd`:
// `count` runs to it); 0 when there is none. Reads no byte at or beyond `count`.
int32_t MeasureFreeLength(const uint8_t* data, int32_t count, bool reachesEnd);

// What a walk over a whole source sees, for reports.
struct StreamSurvey {
    bool readable = false;  // false: opening or reading failed
    int systemError = 0;
    bool found = false;
    StreamKind kind;
    int64_t frames = 0;
    int64_t audioBytes = 0;  // bytes of the audio frames
    bool variableBitrate = false;
    XingFrameInfo xingFrame;
    StreamLayout layout;
    int64_t firstFrameOffset = -1;  // the first audio frame
};

// Walks every frame of the open `source`, or of a file or bytes in memory.
StreamSurvey SurveyStream(std::FILE* source);
StreamSurvey SurveyStream(ByteSource& source);

// A sentence on what was found when there is no frame stream, e.g. "ID3v2
// tag of 2.3 MB, then no MPEG audio frames".
std::string DescribeMissingAudio(int64_t size, int64_t leadingTagBytes, int32_t leadingTagCount);

}  // namespace corvane
