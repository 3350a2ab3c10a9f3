#include "decode/pcm_stretch.h"

#include <mpg123.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "core/walk/frame_walk.h"
#include "files/file_seek.h"
#include "files/owned_stream.h"
#include "files/source_file.h"

namespace corvane {

namespace {

template <typename Sample>
constexpr int ENCODING = MPG123_ENC_FLOAT_32;
template <>
constexpr int ENCODING<int16_t> = MPG123_ENC_SIGNED_16;

// Sample frames a whole-stretch decode asks for at a time.
constexpr size_t BLOCK_FRAMES = 16384;

// Frames decoded and dropped ahead of a seek's target, to refill the bit
// reservoir, the overlap and the synthesis history. The reservoir alone may
// reach 255 bytes back over MPEG-2 frames of 11 bytes of main data (8 kbit/s
// at 24 kHz): 24 frames; the library's own 4 leave low-rate stretches
// wrong for their first few hundred samples.
constexpr long SEEK_PRIMING_FRAMES = 32;

// The library needs setting up once before its first handle in older versions.
bool LibraryReady()
{
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

}  // namespace

// A source read as the cut engine walks it: its Xing/Info frame and its
// audio frames back to back, without the junk, the damaged frames and the
// tags the walk steps over, and without a VBRI frame. libmpg123 (1.31) would
// play a VBRI frame as a frame of audio, with its bytes in the bit
// reservoir, where the cut engine and ffmpeg take it for the header it is;
// and its own resynchronisation over junk loses or adds samples there, so
// that its decode of such a source no longer lines up with the frames a cut
// copies.
struct WalkedSource {
    // Bytes [from, from + length) of the file, at `at` in what the library reads.
    struct Span {
        int64_t at = 0;
        int64_t from = 0;
        int64_t length = 0;
    };
    OwnedStream stream;
    std::vector<Span> spans;
    int64_t size = 0;      // the bytes the library reads
    int64_t position = 0;  // where it reads, in those bytes

    void Add(int64_t from, int64_t length)
    {
        if (!spans.empty() && spans.back().from + spans.back().length == from)
            spans.back().length += length;
        else
            spans.push_back({size, from, length});
        size += length;
    }

    static mpg123_ssize_t Read(void* handle, void* buffer, size_t count)
    {
        auto& self = *static_cast<WalkedSource*>(handle);
        auto* out = static_cast<uint8_t*>(buffer);
        size_t given = 0;
        while (given < count && self.position < self.size) {
            // The last span that starts at or before the position holds it.
            const auto span = std::prev(std::upper_bound(
                self.spans.begin(), self.spans.end(), self.position,
                [](int64_t position, const Span& each) { return position < each.at; }));
            const int64_t into = self.position - span->at;
            const size_t want = static_cast<size_t>(
                std::min<int64_t>(span->length - into, static_cast<int64_t>(count - given)));
            if (SeekFile(self.stream.get(), span->from + into, SEEK_SET) != 0)
                return given > 0 ? static_cast<mpg123_ssize_t>(given) : -1;
            const size_t got = std::fread(out + given, 1, want, self.stream.get());
            given += got;
            self.position += static_cast<int64_t>(got);
            if (got < want)
                break;
        }
        return static_cast<mpg123_ssize_t>(given);
    }

    static off_t Seek(void* handle, off_t offset, int whence)
    {
        auto& self = *static_cast<WalkedSource*>(handle);
        const int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? self.position
                                                  : self.size;
        const int64_t to = base + static_cast<int64_t>(offset);
        if (to < 0)
            return -1;
        self.position = to;
        return static_cast<off_t>(to);
    }
};

namespace {

// The source as its walk sees it, where the library would read it
// otherwise: a VBRI frame, junk or damage skipped, or audio that ends at a
// tag within the stream. Null for a source the library reads as it is, or
// one the walk cannot read (the library then says what is wrong with it).
std::unique_ptr<WalkedSource> WalkedView(const std::string& path)
{
    OwnedStream walked;
    if (!OpenSourceFile(path, walked, StreamBuffer::Stdio).ok())
        return nullptr;
    FrameWalker walker(walked.get());
    if (!walker.Open() || !walker.found())
        return nullptr;
    auto source = std::make_unique<WalkedSource>();
    if (!OpenSourceFile(path, source->stream, StreamBuffer::Stdio).ok())
        return nullptr;
    const XingFrameKind kind = walker.xingFrame().kind;
    if (kind == XingFrameKind::Xing || kind == XingFrameKind::Info)
        source->Add(walker.xingFrameOffset(), walker.tagFrameLength());
    WalkRun run;
    WalkFrame frame;
    int64_t end = 0;
    for (;;) {
        if (walker.NextRun(run, WALK_RUN_MOST, std::numeric_limits<int64_t>::max())) {
            source->Add(run.offset, run.size);
            end = run.offset + run.size;
            continue;
        }
        const WalkStep step = walker.Next(frame);
        if (step == WalkStep::ReadFailed)
            return nullptr;
        if (step == WalkStep::End)
            break;
        source->Add(frame.offset, frame.length);
        end = frame.offset + frame.length;
    }
    const StreamLayout& layout = walker.layout();
    int64_t trailing = 0;
    for (const TrailingTag& tag : layout.trailingTags)
        trailing += tag.size;
    const bool endsWithin = end + layout.truncatedBytes < layout.size - trailing;
    if (kind != XingFrameKind::Vbri && layout.leadingJunk == 0 && layout.skippedBytes == 0 &&
        layout.resyncCount == 0 && !endsWithin)
        return nullptr;
    return source;
}

}  // namespace

template <typename Sample>
StretchDecoder<Sample>::StretchDecoder(const std::string& path, const SampleSpan& span)
    : m_left(span.count < 0 ? -1 : span.count)
{
    int status = MPG123_OK;
    if (!LibraryReady() || (m_handle = mpg123_new(nullptr, &status)) == nullptr) {
        m_error = std::string("the MP3 decoder cannot start: ") + mpg123_plain_strerror(status);
        m_failure = DecodeFailure::Unavailable;
        return;
    }
    // Quiet: failures come back as errors, not as lines on the console.
    // Every rate and channel count the file has, in the one encoding asked for.
    if (mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0) != MPG123_OK ||
        mpg123_param(m_handle, MPG123_PREFRAMES, SEEK_PRIMING_FRAMES, 0) != MPG123_OK ||
        mpg123_format_none(m_handle) != MPG123_OK ||
        mpg123_format2(m_handle, 0, MPG123_MONO | MPG123_STEREO, ENCODING<Sample>) != MPG123_OK) {
        Fail(DecodeFailure::Unavailable, "the MP3 decoder cannot be set up");
        return;
    }
    m_walked = WalkedView(path);
    int opened = MPG123_ERR;
    if (!m_walked)
        opened = mpg123_open(m_handle, path.c_str());
    else if (mpg123_replace_reader_handle(m_handle, &WalkedSource::Read, &WalkedSource::Seek,
                                          nullptr) == MPG123_OK)
        opened = mpg123_open_handle(m_handle, m_walked.get());
    if (opened != MPG123_OK) {
        Fail(DecodeFailure::CannotOpen, "cannot open " + path);
        return;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK) {
        Fail(DecodeFailure::NoAudio, "no MPEG audio in " + path);
        return;
    }
    m_format.sampleRate = static_cast<int32_t>(rate);
    m_format.channels = channels;
    if (span.first <= 0)
        return;
    if (span.first > std::numeric_limits<off_t>::max()) {
        m_left = 0;
        return;
    }
    const off_t reached = mpg123_seek(m_handle, static_cast<off_t>(span.first), SEEK_SET);
    if (reached < 0) {
        Fail(DecodeFailure::CannotSeek,
             "cannot find sample " + std::to_string(span.first) + " in " + path);
        return;
    }
    // The seek stops at the end of a shorter stream.
    if (reached < span.first)
        m_left = 0;
}

template <typename Sample>
StretchDecoder<Sample>::~StretchDecoder()
{
    if (m_handle != nullptr) {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
    }
}

template <typename Sample>
void StretchDecoder<Sample>::Fail(DecodeFailure failure, const std::string& what)
{
    m_error = what + ": " + mpg123_strerror(m_handle);
    m_failure = failure;
    m_left = 0;
}

template <typename Sample>
int64_t StretchDecoder<Sample>::length() const
{
    if (m_handle == nullptr || m_format.sampleRate == 0)
        return -1;
    const off_t samples = mpg123_length(m_handle);
    return samples < 0 ? -1 : static_cast<int64_t>(samples);
}

template <typename Sample>
size_t StretchDecoder<Sample>::Read(Sample* out, size_t frames)
{
    if (!ok() || m_left == 0 || m_format.channels == 0)
        return 0;
    if (m_left > 0)
        frames = static_cast<size_t>(std::min<int64_t>(m_left, static_cast<int64_t>(frames)));
    const size_t frameBytes = sizeof(Sample) * static_cast<size_t>(m_format.channels);
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    size_t filled = 0;
    while (filled < frames * frameBytes) {
        size_t done = 0;
        const int status =
            mpg123_read(m_handle, bytes + filled, frames * frameBytes - filled, &done);
        filled += done;
        if (status == MPG123_DONE) {
            m_left = 0;
            break;
        }
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(m_handle, &rate, &channels, &encoding);
            if (rate != m_format.sampleRate || channels != m_format.channels) {
                m_error = "the stream changes its sample rate or channels";
                m_failure = DecodeFailure::FormatChanged;
                m_left = 0;
                break;
            }
        } else if (status != MPG123_OK) {
            Fail(DecodeFailure::Corrupt, "cannot decode");
            break;
        }
    }
    const size_t given = filled / frameBytes;
    if (m_left > 0)
        m_left -= static_cast<int64_t>(given);
    return given;
}

template <typename Sample>
PcmStretch<Sample> DecodeStretch(const std::string& path, const SampleSpan& span)
{
    PcmStretch<Sample> stretch;
    StretchDecoder<Sample> decoder(path, span);
    stretch.format = decoder.format();
    for (;;) {
        const size_t at = stretch.samples.size();
        stretch.samples.resize(at + BLOCK_FRAMES * static_cast<size_t>(stretch.format.channels));
        const size_t given = decoder.Read(stretch.samples.data() + at, BLOCK_FRAMES);
        stretch.samples.resize(at + given * static_cast<size_t>(stretch.format.channels));
        if (given < BLOCK_FRAMES)
            break;
    }
    stretch.error = decoder.error();
    return stretch;
}

template class StretchDecoder<float>;
template class StretchDecoder<int16_t>;
template PcmStretch<float> DecodeStretch(const std::string&, const SampleSpan&);
template PcmStretch<int16_t> DecodeStretch(const std::string&, const SampleSpan&);

}  // namespace corvane
