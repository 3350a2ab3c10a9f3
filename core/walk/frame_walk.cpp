#include "core/walk/frame_walk.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/mpeg/byte_order.h"
#include "core/mpeg/id3v2_skip.h"

namespace corvane {

namespace {

// Bytes one look at the source may need at once: a frame and the headers of
// the two after it, free format included.
constexpr int32_t LOOKAHEAD = 64 * 1024;
constexpr int32_t BUFFER_SIZE = 1024 * 1024 + LOOKAHEAD;
// Headers after a candidate that must agree with it before a walk trusts it.
constexpr int32_t CONFIRMING_HEADERS = 2;
// More trailing tags than any file carries: a guard against a loop.
constexpr int32_t MAX_TRAILING_TAGS = 16;

bool SameKind(const HeaderProbe& a, const HeaderProbe& b)
{
    return a.version == b.version && a.layer == b.layer && a.sampleRateHz == b.sampleRateHz;
}

// Four bytes probed alone that make a free-format header of a real version,
// layer and sample rate (its length is the walk's to measure).
bool UsableFreeHeader(const HeaderProbe& header)
{
    return header.status == HeaderStatus::FreeFormatUnconfirmed && header.sampleRateHz != 0 &&
           header.version != MpegVersion::Reserved;
}

// "2.3 MB", "512 KB" or "700 bytes".
std::string SizeText(int64_t bytes)
{
    char text[32];
    if (bytes >= 1000 * 1000)
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    else if (bytes >= 1000)
        std::snprintf(text, sizeof text, "%lld KB", static_cast<long long>(bytes / 1000));
    else
        std::snprintf(text, sizeof text, "%lld bytes", static_cast<long long>(bytes));
    return text;
}

}  // namespace

int32_t MeasureFreeLength(const uint8_t* data, int32_t count, bool reachesEnd)
{
    if (count < 4)
        return 0;
    const HeaderProbe first = ProbeHeader(data, 4);
    if (!UsableFreeHeader(first))
        return 0;
    const int32_t slot = PaddingSlot(first.layer);
    // A free-format header of the first frame's kind at `at`.
    const auto followerAt = [&](int32_t at) {
        if (at + 4 > count || data[at] != 0xFF)
            return false;
        const HeaderProbe next = ProbeHeader(data + at, 4);
        return UsableFreeHeader(next) && SameKind(next, first);
    };
    for (int32_t length = FREE_FORMAT_MIN_GAP; length <= FREE_FORMAT_MAX_SPAN; ++length) {
        int32_t at = length + (first.fields.padding ? slot : 0);
        if (at > count)
            break;
        bool confirmed = false;
        for (int32_t i = 0; i < CONFIRMING_HEADERS; ++i) {
            // The audio's end confirms a length only after one follower has:
            // a lone free-format header (a damaged one, say) sizes nothing,
            // as decoders, which size free format by the next header, agree.
            if (at == count && reachesEnd && i > 0) {
                confirmed = true;
                break;
            }
            if (!followerAt(at))
                break;
            at += length + (((data[at + 2] >> 1) & 1) != 0 ? slot : 0);
            confirmed = i + 1 == CONFIRMING_HEADERS;
        }
        if (confirmed)
            return length;
    }
    return 0;
}

FrameWalker::FrameWalker(std::FILE* source)
    : m_file(std::make_unique<FileByteSource>(source)),
      m_source(m_file.get()),
      m_buffer(BUFFER_SIZE)
{
}

FrameWalker::FrameWalker(ByteSource& source) : m_source(&source), m_buffer(BUFFER_SIZE) {}

bool FrameWalker::Fail(int error)
{
    m_readFailed = true;
    m_systemError = error;
    return false;
}

// Makes [offset, offset + want) readable from the buffer, as far as the audio
// reaches, reading on from where the buffer ends (or seeking for a jump).
const uint8_t* FrameWalker::At(int64_t offset, int32_t want, int32_t& available)
{
    const int64_t limit = m_layout.audioEnd;
    const int64_t wanted = offset + want < limit ? offset + want : limit;
    available = 0;
    if (offset >= limit || m_readFailed)
        return nullptr;
    const int64_t bufferEnd = m_bufferStart + m_bufferCount;
    if (offset < m_bufferStart || wanted > bufferEnd) {
        if (m_beforeMove)
            m_beforeMove(m_beforeMoveContext);
        // Keep what is still ahead, then fill the rest of the buffer.
        int32_t kept = 0;
        if (offset >= m_bufferStart && offset < bufferEnd) {
            kept = static_cast<int32_t>(bufferEnd - offset);
            std::memmove(m_buffer.data(), m_buffer.data() + (offset - m_bufferStart),
                         static_cast<size_t>(kept));
        }
        m_bufferStart = offset;
        m_bufferCount = kept;
        const int64_t readFrom = offset + kept;
        const int64_t room = BUFFER_SIZE - kept;
        const int64_t left = limit - readFrom;
        const size_t ask = static_cast<size_t>(left < room ? left : room);
        const ReadResult got = m_source->Read(readFrom, m_buffer.data() + kept, ask);
        if (!got.ok()) {
            Fail(got.systemError);
            return nullptr;
        }
        m_bufferCount += static_cast<int32_t>(got.count);
    }
    const int64_t reach = m_bufferStart + m_bufferCount;
    available = static_cast<int32_t>((wanted < reach ? wanted : reach) - offset);
    return m_buffer.data() + (offset - m_bufferStart);
}

// The length (padding included) of a frame whose header is at `offset`, 0 when
// there is none; with `kind`, only a frame of that kind counts. A free-format
// length is measured once, at the stream's first free-format frame, and every
// later one takes it, as decoders do: so a frame's length never hangs on what
// happens to follow it, and a cut's copied frames read back at their lengths.
int32_t FrameWalker::Candidate(int64_t offset, const StreamKind* kind, HeaderProbe& header)
{
    int32_t available = 0;
    const uint8_t* data = At(offset, LOOKAHEAD, available);
    if (available < 4 || data[0] != 0xFF)
        return 0;
    const bool freeFormat = (data[2] >> 4) == 0;
    // A free-format length is the walk's own measure, never the decoder's search.
    header = freeFormat ? ProbeHeader(data, 4) : ProbeStated(data);
    if (freeFormat) {
        if (!UsableFreeHeader(header) || (kind && !SameKind(header, kind->first)))
            return 0;
        const int32_t length =
            kind && kind->freeLength > 0
                ? kind->freeLength
                : MeasureFreeLength(data, available, offset + available >= m_layout.audioEnd);
        if (length == 0)
            return 0;
        header.frameLength = length;
        header.paddingBytes = header.fields.padding ? PaddingSlot(header.layer) : 0;
        header.status = HeaderStatus::Ok;
        return header.totalLength();
    }
    if (!header.ok() || (kind && !SameKind(header, kind->first)))
        return 0;
    return header.totalLength();
}

// A header's probe by its four bytes, which alone decide it when it states
// its bitrate: a stream repeats a few headers over and over.
HeaderProbe FrameWalker::ProbeStated(const uint8_t* data)
{
    const uint32_t bytes = BigEndian32(data);
    KnownHeader& known = m_knownHeaders[KnownSlot(data)];
    if (!known.valid || known.bytes != bytes) {
        known.probe = ProbeHeader(data, 4);
        known.bytes = bytes;
        known.valid = true;
        known.usable = m_found && Usable(known.probe);
    }
    return known.probe;
}

bool FrameWalker::Usable(const HeaderProbe& probe) const
{
    return probe.ok() && SameKind(probe, m_kind.first) && probe.fields.bitrateIndex != 0;
}

// Whether the frame at `offset` is followed by more frames of its kind, or by
// the end of the audio.
bool FrameWalker::Confirmed(int64_t offset, int32_t length, const HeaderProbe& header)
{
    StreamKind kind;
    kind.first = header;
    kind.freeLength = header.fields.bitrateIndex == 0 ? header.frameLength : 0;
    int64_t at = offset;
    int64_t next = offset + length;
    for (int32_t i = 0; i < CONFIRMING_HEADERS; ++i) {
        if (next > m_layout.audioEnd)
            return FramesRunThroughTags(at, kind);
        if (next == m_layout.audioEnd)
            return true;
        if (TagAt(next))
            return true;
        HeaderProbe following;
        const int32_t step = Candidate(next, &kind, following);
        if (step == 0)
            return false;
        at = next;
        next += step;
    }
    return true;
}

// The first trusted frame at or after `from`, or -1.
int64_t FrameWalker::Resync(int64_t from, const StreamKind* kind)
{
    int64_t offset = from;
    while (offset < m_layout.audioEnd) {
        int32_t available = 0;
        const uint8_t* data = At(offset, LOOKAHEAD, available);
        if (available < 4)
            return -1;
        const void* hit = std::memchr(data, 0xFF, static_cast<size_t>(available - 3));
        if (!hit) {
            offset += available - 3;
            continue;
        }
        offset += static_cast<const uint8_t*>(hit) - data;
        HeaderProbe header;
        const int32_t length = Candidate(offset, kind, header);
        if (length > 0 && Confirmed(offset, length, header))
            return offset;
        ++offset;
    }
    return -1;
}

// A tag where a frame was due: the audio ends there.
bool FrameWalker::TagAt(int64_t offset)
{
    int32_t available = 0;
    const uint8_t* data = At(offset, 11, available);
    // A frame's sync byte starts none of them.
    if (available == 0 || data[0] == 0xFF)
        return false;
    if (available >= ID3V2_HEADER_SIZE && Id3v2SizeFromHeader(data, available) > 0)
        return true;
    if (available >= 8 && std::memcmp(data, "APETAGEX", 8) == 0)
        return true;
    if (available >= 11 && std::memcmp(data, "LYRICSBEGIN", 11) == 0)
        return true;
    return available >= 3 && std::memcmp(data, "TAG", 3) == 0 &&
           m_layout.audioEnd - offset <= ID3V1_SIZE;
}

// Whether frames from `offset` on run exactly to the end of a trailing tag
// found from the file's end; then what read as that tag (and any inside it)
// is frame bytes, and the audio ends there. A cut's last frames may hold
// "TAG" 128 bytes before its end where the source had them mid-stream.
bool FrameWalker::FramesRunThroughTags(int64_t offset, const StreamKind& kind)
{
    const int64_t audioEnd = m_layout.audioEnd;
    // Ends of the tags, innermost first, and tried so: the nearest end the
    // frames reach is where they stop (a real tag may follow the false one).
    std::vector<int64_t> ends;
    int64_t end = audioEnd;
    for (size_t i = m_layout.trailingTags.size(); i-- > 0;) {
        end += m_layout.trailingTags[i].size;
        ends.push_back(end);
    }
    for (size_t k = 0; k < ends.size(); ++k) {
        m_layout.audioEnd = ends[k];
        int64_t at = offset;
        HeaderProbe header;
        int32_t length = 0;
        while (at < m_layout.audioEnd && (length = Candidate(at, &kind, header)) > 0)
            at += length;
        if (m_readFailed)
            return false;
        if (at == m_layout.audioEnd) {
            m_layout.trailingTags.resize(m_layout.trailingTags.size() - (k + 1));
            return true;
        }
    }
    m_layout.audioEnd = audioEnd;
    return false;
}

bool FrameWalker::FindTrailingTags()
{
    m_layout.audioEnd = m_layout.size;
    for (int32_t i = 0; i < MAX_TRAILING_TAGS && m_layout.audioEnd > 0; ++i) {
        uint8_t tail[TRAILING_TAG_PROBE_SIZE];
        const int32_t count = static_cast<int32_t>(m_layout.audioEnd < TRAILING_TAG_PROBE_SIZE
                                                       ? m_layout.audioEnd
                                                       : TRAILING_TAG_PROBE_SIZE);
        const ReadResult read =
            m_source->Read(m_layout.audioEnd - count, tail, static_cast<size_t>(count));
        if (!read.ok())
            return Fail(read.systemError);
        // The file ended before its size said it would.
        if (read.count != static_cast<size_t>(count))
            return Fail(EIO);
        const TrailingTag tag = FindTrailingTag(tail, count, m_layout.audioEnd);
        if (tag.kind == TrailingTagKind::None)
            break;
        m_layout.trailingTags.push_back(tag);
        m_layout.audioEnd -= tag.size;
    }
    return true;
}

bool FrameWalker::Open()
{
    if (const int error = m_source->Size(m_layout.size))
        return Fail(error);
    if (!FindTrailingTags())
        return false;

    int64_t offset = 0;
    for (;;) {
        int32_t available = 0;
        const uint8_t* data = At(offset, ID3V2_HEADER_SIZE, available);
        const int64_t tag = data ? Id3v2SizeFromHeader(data, available) : 0;
        if (tag == 0)
            break;
        ++m_layout.leadingTagCount;
        m_layout.leadingTagBytes += tag;
        offset += tag;
    }
    if (m_readFailed)
        return false;

    const int64_t first = Resync(offset, nullptr);
    if (m_readFailed)
        return false;
    if (first < 0)
        return true;
    m_found = true;
    m_layout.leadingJunk = first - offset;
    HeaderProbe header;
    int32_t length = Candidate(first, nullptr, header);
    m_kind.first = header;
    m_kind.freeLength = header.fields.bitrateIndex == 0 ? header.frameLength : 0;
    m_next = first;

    // Headers probed before the stream's kind was known are judged by it now.
    for (KnownHeader& known : m_knownHeaders)
        known.usable = known.valid && Usable(known.probe);

    int32_t available = 0;
    const uint8_t* data = At(first, length, available);
    if (data && available == length) {
        const XingFrameInfo info = ReadXingFrame(data, length, header);
        if (info.kind != XingFrameKind::None) {
            m_xingFrame = info;
            m_tagFrameOffset = first;
            m_tagFrameLength = length;
            m_next = first + length;
        }
    }
    return !m_readFailed;
}

// The common step, taken without the checks below when it cannot change
// their answer: the next frame lies whole in the buffer, ends within the
// audio and repeats a header already probed, which is of the stream's kind
// and states its bitrate (so starts no tag and needs no measuring).
bool FrameWalker::KnownFrame(WalkFrame& frame)
{
    const int64_t offset = m_next;
    const int64_t bufferEnd = m_bufferStart + m_bufferCount;
    if (offset < m_bufferStart || offset + 4 > bufferEnd)
        return false;
    const uint8_t* data = m_buffer.data() + (offset - m_bufferStart);
    const KnownHeader& known = m_knownHeaders[KnownSlot(data)];
    if (!known.usable || known.bytes != BigEndian32(data))
        return false;
    const int32_t length = known.probe.totalLength();
    if (offset + length > m_layout.audioEnd || offset + length > bufferEnd)
        return false;
    frame.bytes = data;
    frame.offset = offset;
    frame.length = length;
    frame.header = known.probe;
    m_next = offset + length;
    return true;
}

bool FrameWalker::NextRun(WalkRun& run, int32_t most, int64_t before)
{
    if (!m_found || m_readFailed || m_firstBitrate < 0 || most <= 0)
        return false;
    const int64_t bufferEnd = m_bufferStart + m_bufferCount;
    const int64_t end = bufferEnd < m_layout.audioEnd ? bufferEnd : m_layout.audioEnd;
    int64_t offset = m_next;
    if (offset < m_bufferStart)
        return false;
    const uint8_t* data = m_buffer.data() + (offset - m_bufferStart);
    run.offset = offset;
    run.bytes = data;
    int32_t count = 0;
    // KnownFrame's checks, frame after frame.
    while (count < most && offset < before && offset + 4 <= end) {
        const KnownHeader& known = m_knownHeaders[KnownSlot(data)];
        const int32_t length = known.probe.totalLength();
        if (!known.usable || known.bytes != BigEndian32(data) || offset + length > end)
            break;
        m_variableBitrate = m_variableBitrate || known.probe.fields.bitrateIndex != m_firstBitrate;
        run.headers[count] = &known.probe;
        run.lengths[count++] = length;
        offset += length;
        data += length;
    }
    run.count = count;
    run.size = offset - run.offset;
    m_next = offset;
    return count > 0;
}

WalkStep FrameWalker::Next(WalkFrame& frame)
{
    const WalkStep step = Step(frame);
    if (step == WalkStep::Frame) {
        const int32_t bitrate = frame.header.fields.bitrateIndex;
        if (m_firstBitrate < 0)
            m_firstBitrate = bitrate;
        m_variableBitrate = m_variableBitrate || bitrate != m_firstBitrate;
    }
    return step;
}

WalkStep FrameWalker::Step(WalkFrame& frame)
{
    if (!m_found || m_readFailed)
        return m_readFailed ? WalkStep::ReadFailed : WalkStep::End;
    if (KnownFrame(frame))
        return WalkStep::Frame;
    int64_t offset = m_next;
    for (;;) {
        if (offset >= m_layout.audioEnd)
            return WalkStep::End;
        if (TagAt(offset)) {
            m_layout.audioEnd = offset;
            return WalkStep::End;
        }
        HeaderProbe header;
        const int32_t length = Candidate(offset, &m_kind, header);
        if (m_readFailed)
            return WalkStep::ReadFailed;
        if (length > 0) {
            if (offset + length > m_layout.audioEnd && FramesRunThroughTags(offset, m_kind))
                continue;
            if (m_readFailed)
                return WalkStep::ReadFailed;
            if (offset + length > m_layout.audioEnd) {
                m_layout.truncatedBytes = m_layout.audioEnd - offset;
                m_next = m_layout.audioEnd;
                return WalkStep::End;
            }
            if (m_kind.freeLength == 0 && header.fields.bitrateIndex == 0)
                m_kind.freeLength = header.frameLength;
            int32_t available = 0;
            frame.bytes = At(offset, length, available);
            if (available < length)
                return m_readFailed ? WalkStep::ReadFailed : WalkStep::End;
            frame.offset = offset;
            frame.length = length;
            frame.header = header;
            m_next = offset + length;
            return WalkStep::Frame;
        }
        const int64_t found = Resync(offset + 1, &m_kind);
        if (m_readFailed)
            return WalkStep::ReadFailed;
        if (found < 0) {
            m_layout.skippedBytes += m_layout.audioEnd - offset;
            m_next = m_layout.audioEnd;
            return WalkStep::End;
        }
        m_layout.skippedBytes += found - offset;
        ++m_layout.resyncCount;
        offset = found;
    }
}

StreamSurvey SurveyStream(std::FILE* source)
{
    FileByteSource file(source);
    return SurveyStream(file);
}

StreamSurvey SurveyStream(ByteSource& source)
{
    StreamSurvey survey;
    FrameWalker walker(source);
    const bool opened = walker.Open();
    survey.layout = walker.layout();
    if (!opened) {
        survey.systemError = walker.systemError();
        return survey;
    }
    survey.found = walker.found();
    survey.kind = walker.kind();
    survey.xingFrame = walker.xingFrame();
    WalkFrame frame;
    WalkStep step;
    WalkRun run;
    for (;;) {
        if (walker.NextRun(run, WALK_RUN_MOST, survey.layout.size)) {
            survey.frames += run.count;
            survey.audioBytes += run.size;
            continue;
        }
        if ((step = walker.Next(frame)) != WalkStep::Frame)
            break;
        if (survey.frames == 0)
            survey.firstFrameOffset = frame.offset;
        ++survey.frames;
        survey.audioBytes += frame.length;
    }
    survey.variableBitrate = walker.variableBitrate();
    survey.layout = walker.layout();
    if (step == WalkStep::ReadFailed) {
        survey.systemError = walker.systemError();
        return survey;
    }
    survey.readable = true;
    survey.kind = walker.kind();
    return survey;
}

std::string DescribeMissingAudio(int64_t size, int64_t leadingTagBytes, int32_t leadingTagCount)
{
    if (size == 0)
        return "the file is empty";
    if (leadingTagCount == 0)
        return "no MPEG audio frames in " + SizeText(size);
    const std::string tags =
        leadingTagCount == 1
            ? "ID3v2 tag of " + SizeText(leadingTagBytes)
            : std::to_string(leadingTagCount) + " ID3v2 tags of " + SizeText(leadingTagBytes);
    if (leadingTagBytes >= size)
        return tags + ", and nothing after it";
    return tags + ", then no MPEG audio frames";
}

}  // namespace corvane
