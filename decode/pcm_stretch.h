// Decoding a stretch of an MP3 file with libmpg123: the samples a gapless
// player plays (the encoder delay and padding that the file's LAME tag gives
// left out), from a chosen sample on, as float or 16-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct mpg123_handle_struct;

namespace corvane {

struct WalkedSource;

// Samples per channel, counted from the first sample a player plays.
struct SampleSpan {
    int64_t first = 0;
    int64_t count = -1;  // -1: to the end of the audio
};

struct PcmFormat {
    int32_t sampleRate = 0;
    int32_t channels = 0;
};

// Why a decode stopped short, for a reason to show in words of one's own.
enum class DecodeFailure {
    None,
    Unavailable,    // the decoder itself cannot start
    CannotOpen,     // the file cannot be opened
    NoAudio,        // no MPEG audio the decoder takes in it
    CannotSeek,     // the stretch's first sample cannot be found
    Corrupt,        // decoding failed part way through
    FormatChanged,  // the stream changes its sample rate or channels
};

// A stretch decoded block by block, channels interleaved. float samples are
// at full scale at ±1 and never clipped; int16_t ones are rounded and clipped.
template <typename Sample>
class StretchDecoder {
public:
    // Opens `path` (UTF-8) and finds the stretch's first sample; error()
    // says when that fails. A stretch that starts past the end is empty.
    StretchDecoder(const std::string& path, const SampleSpan& span);
    ~StretchDecoder();
    StretchDecoder(const StretchDecoder&) = delete;
    StretchDecoder& operator=(const StretchDecoder&) = delete;

    bool ok() const { return m_error.empty(); }
    // Why the file could not be opened or decoded; empty while all is well.
    const std::string& error() const { return m_error; }
    DecodeFailure failure() const { return m_failure; }
    const PcmFormat& format() const { return m_format; }
    // The samples a gapless player plays from the whole file, as the decoder
    // reckons them before decoding (from the Xing frame, else from the
    // file's size); -1 when it cannot tell.
    int64_t length() const;

    // Decodes up to `frames` sample frames (one sample of each channel) into
    // `out`. Returns how many it gave: fewer only at the stretch's end, 0
    // there or after an error.
    size_t Read(Sample* out, size_t frames);

private:
    void Fail(DecodeFailure failure, const std::string& what);

    mpg123_handle_struct* m_handle = nullptr;
    PcmFormat m_format;
    int64_t m_left = 0;                      // sample frames still to give; -1 up to the end
    std::unique_ptr<WalkedSource> m_walked;  // what the library reads, when not the file
    std::string m_error;
    DecodeFailure m_failure = DecodeFailure::None;
};

extern template class StretchDecoder<float>;
extern template class StretchDecoder<int16_t>;

// A whole stretch at once.
template <typename Sample>
struct PcmStretch {
    PcmFormat format;
    std::vector<Sample> samples;  // channels interleaved
    std::string error;            // empty when decoded
};

template <typename Sample>
PcmStretch<Sample> DecodeStretch(const std::string& path, const SampleSpan& span);

extern template PcmStretch<float> DecodeStretch(const std::string&, const SampleSpan&);
extern template PcmStretch<int16_t> DecodeStretch(const std::string&, const SampleSpan&);

}  // namespace corvane
