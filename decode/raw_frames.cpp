/*
 * Feeds a run of MP3 frames to libmpg123 in one piece and files each decoded frame's float samples
 * in a slot picked by the decoder's own frame number. A frame that yields nothing leaves a silent
 * slot, which is tolerated before the kept tail but is an error inside it. `out` is cleared first
 * and filled last, so it is empty after a failure.
 */
#include "decode/raw_frames.h"

#include <mpg123.h>

#include <cstring>
#include <memory>

namespace corvane {

namespace {

struct HandleCloser {
    void operator()(mpg123_handle* handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

bool LibraryReady()
{
    // A function-local static: mpg123_init runs on the first call, and later calls reuse its
    // result, a failure included.
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

}  // namespace

bool DecodeRawFrames(const std::vector<uint8_t>& bytes, int64_t frames, int64_t keep,
                     int32_t samplesPerFrame, int32_t channels, std::vector<float>& out,
                     std::string& error)
{
    out.clear();
    int status = MPG123_OK;
    if (!LibraryReady()) {
        error = "the MP3 decoder cannot start";
        return false;
    }
    std::unique_ptr<mpg123_handle, HandleCloser> handle(mpg123_new(nullptr, &status));
    if (!handle) {
        error = std::string("the MP3 decoder cannot start: ") + mpg123_plain_strerror(status);
        return false;
    }
    mpg123_handle* h = handle.get();
    // Every sample as decoded: no delay or padding dropped, no frame skipped
    // ahead of the first, and one output format throughout.
    if (mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0) != MPG123_OK ||
        mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_IGNORE_INFOFRAME, 0) != MPG123_OK ||
        mpg123_format_none(h) != MPG123_OK ||
        mpg123_format2(h, 0, channels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_FLOAT_32) !=
            MPG123_OK ||
        mpg123_open_feed(h) != MPG123_OK ||
        mpg123_feed(h, bytes.data(), bytes.size()) != MPG123_OK) {
        error = std::string("the MP3 decoder cannot start: ") + mpg123_strerror(h);
        return false;
    }
    // Each frame's samples by its number, so that a frame the decoder drops
    // for want of its reservoir leaves its place empty rather than moving
    // the ones after it.
    const size_t frameFloats = static_cast<size_t>(samplesPerFrame) * static_cast<size_t>(channels);
    // With 1152 samples and 2 channels a slot is 2304 floats, so frame 3 starts at float 6912.
    std::vector<float> all(static_cast<size_t>(frames) * frameFloats, 0.0f);
    std::vector<bool> got(static_cast<size_t>(frames), false);
    for (;;) {
        off_t number = 0;
        unsigned char* audio = nullptr;
        size_t size = 0;
        status = mpg123_decode_frame(h, &number, &audio, &size);
        if (status == MPG123_NEW_FORMAT)
            continue;
        // All the input was fed at the start, so a wish for more means the end.
        if (status == MPG123_NEED_MORE || status == MPG123_DONE)
            break;
        if (status != MPG123_OK) {
            error = std::string("the MP3 decoder failed: ") + mpg123_strerror(h);
            return false;
        }
        // The copy below relies on these checks to stay inside its slot; a frame skipped here
        // counts as not decoded.
        if (number < 0 || number >= frames || size != frameFloats * sizeof(float))
            continue;
        std::memcpy(all.data() + static_cast<size_t>(number) * frameFloats, audio, size);
        got[static_cast<size_t>(number)] = true;
    }
    // With 10 frames and `keep` 3 this looks at 7, 8 and 9. `keep` must not exceed `frames`, as k
    // indexes `got` directly.
    for (int64_t k = frames - keep; k < frames; ++k)
        if (!got[static_cast<size_t>(k)]) {
            error = "the decoder gave no samples for a frame at a seam";
            return false;
        }
    out.assign(all.end() - static_cast<std::ptrdiff_t>(keep * static_cast<int64_t>(frameFloats)),
               all.end());
    return true;
}

}  // namespace corvane
