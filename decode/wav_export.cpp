/*
 * Decodes an MP3 into a 16-bit WAVE file block by block, so its buffers do not grow with the
 * length. The decoder is opened and its length checked before the target is touched. Then the
 * samples go out behind a provisional header, which is overwritten once their total is known.
 * Failures come back as text, empty for success, and a target that was begun is removed on a
 * failure.
 */
#include "decode/wav_export.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "decode/pcm_stretch.h"
#include "files/platform_files.h"

namespace corvane {

namespace {

constexpr size_t WAV_HEADER_BYTES = 44;
constexpr uint16_t PCM_FORMAT_TAG = 1;
constexpr uint16_t BITS_PER_SAMPLE = 16;
constexpr size_t BLOCK_FRAMES = 8192;
// RIFF sizes are 32-bit.
constexpr uint64_t MAX_DATA_BYTES = std::numeric_limits<uint32_t>::max() - WAV_HEADER_BYTES;

// Shifts rather than copies, so the bytes come out the same on any host.
void PutLe16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void PutLe32(uint8_t* at, uint32_t value)
{
    PutLe16(at, static_cast<uint16_t>(value));
    PutLe16(at + 2, static_cast<uint16_t>(value >> 16));
}

std::array<uint8_t, WAV_HEADER_BYTES> WavHeader(const PcmFormat& format, uint32_t dataBytes)
{
    const auto channels = static_cast<uint16_t>(format.channels);
    const auto blockAlign = static_cast<uint16_t>(channels * BITS_PER_SAMPLE / 8);
    std::array<uint8_t, WAV_HEADER_BYTES> header{};
    std::memcpy(header.data(), "RIFF", 4);
    // RIFF leaves its first 8 bytes out of the count: 1000 bytes of data give 1036.
    PutLe32(&header[4], static_cast<uint32_t>(WAV_HEADER_BYTES - 8 + dataBytes));
    std::memcpy(&header[8], "WAVEfmt ", 8);
    PutLe32(&header[16], 16);
    PutLe16(&header[20], PCM_FORMAT_TAG);
    PutLe16(&header[22], channels);
    PutLe32(&header[24], static_cast<uint32_t>(format.sampleRate));
    PutLe32(&header[28], static_cast<uint32_t>(format.sampleRate) * blockAlign);
    PutLe16(&header[32], blockAlign);
    PutLe16(&header[34], BITS_PER_SAMPLE);
    std::memcpy(&header[36], "data", 4);
    PutLe32(&header[40], dataBytes);
    return header;
}

bool LittleEndianHost()
{
    const uint16_t probe = 1;
    uint8_t first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// A failed stdio call may leave errno at 0, which would read as success, so EIO stands in. Callers
// zero errno first so that no older error is reported.
std::string SystemReason(int error) { return std::strerror(error ? error : EIO); }

// Writes the header with a zero length first and the real one last, so a
// file cut short by a failure never claims samples it lacks.
std::string WriteWav(StretchDecoder<int16_t>& decoder, std::FILE* file)
{
    const PcmFormat format = decoder.format();
    auto header = WavHeader(format, 0);
    errno = 0;
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size())
        return "writing the preview failed: " + SystemReason(errno);
    std::vector<int16_t> block(BLOCK_FRAMES * static_cast<size_t>(format.channels));
    std::vector<uint8_t> bytes(block.size() * 2);
    const bool little = LittleEndianHost();
    uint64_t dataBytes = 0;
    for (;;) {
        const size_t frames = decoder.Read(block.data(), BLOCK_FRAMES);
        if (frames == 0)
            break;
        const size_t samples = frames * static_cast<size_t>(format.channels);
        const uint8_t* out = reinterpret_cast<const uint8_t*>(block.data());
        // A little-endian host already holds the samples in file order, so only others go through
        // `bytes`.
        if (!little) {
            for (size_t i = 0; i < samples; ++i)
                PutLe16(&bytes[2 * i], static_cast<uint16_t>(block[i]));
            out = bytes.data();
        }
        // Counted before the write, so the total still fits the header's 32-bit field when it is
        // cast below.
        dataBytes += samples * 2;
        if (dataBytes > MAX_DATA_BYTES)
            return "the preview is too long for a WAVE file";
        errno = 0;
        if (std::fwrite(out, 1, samples * 2, file) != samples * 2)
            return "writing the preview failed: " + SystemReason(errno);
    }
    // A read of 0 frames does not tell the end from a failure, so this comes before the real
    // header.
    if (!decoder.ok())
        return decoder.error();
    header = WavHeader(format, static_cast<uint32_t>(dataBytes));
    errno = 0;
    if (std::fseek(file, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), file) != header.size())
        return "writing the preview failed: " + SystemReason(errno);
    return {};
}

}  // namespace

std::string WriteGaplessWav(const std::string& mp3Path, const std::string& wavPath,
                            int64_t maxSeconds)
{
    StretchDecoder<int16_t> decoder(mp3Path, SampleSpan{});
    if (!decoder.ok())
        return decoder.error();
    const PcmFormat format = decoder.format();
    const int64_t length = decoder.length();
    // In samples per channel: 600 seconds at 44100 Hz allow 26460000.
    if (length < 0 || length > maxSeconds * format.sampleRate)
        return "the stretch is too long to preview as a WAVE file";
    const std::filesystem::path target = PathFromUtf8(wavPath);
    errno = 0;
    // Opening with "wb" empties an existing file, so the refusals above leave it as it was.
    std::FILE* file = OpenFileAt(target, "wb");
    if (!file)
        return "the preview cannot be written: " + SystemReason(errno);
    std::string why = WriteWav(decoder, file);
    errno = 0;
    // fclose writes out what is still buffered, so a full disk may show only here. An earlier
    // reason is kept.
    if (std::fclose(file) != 0 && why.empty())
        why = "writing the preview failed: " + SystemReason(errno);
    if (!why.empty()) {
        // Removed after the close, since Windows may refuse to delete an open file; a failed
        // removal does not replace the reason.
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
    }
    return why;
}

}  // namespace corvane
