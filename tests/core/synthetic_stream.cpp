/*
 * Builds test streams in memory by laying frame headers over a background without 0xFF bytes, so a
 * sync can appear only where a header was put. PutHeader writes the headers for both frame
 * builders. FreeFormatFrames works over zeros, NumberedFrames over Filler.
 */
#include "tests/core/synthetic_stream.h"

namespace synthetic {

std::vector<uint8_t> Zeros(int32_t size)
{
    return std::vector<uint8_t>(static_cast<size_t>(size), 0x00);
}

void PutHeader(std::vector<uint8_t>& stream, int32_t at, uint8_t byte1, uint8_t byte2,
               uint8_t byte3)
{
    const uint8_t header[4] = {0xFF, byte1, byte2, byte3};
    for (int32_t i = 0; i < 4; ++i) {
        if (at + i < static_cast<int32_t>(stream.size()))
            stream[static_cast<size_t>(at + i)] = header[i];
    }
}

std::vector<uint8_t> FreeFormatFrames(int32_t size, uint8_t byte1, int32_t length,
                                      const std::vector<int>& padding, std::vector<int32_t>* starts)
{
    // Both layer bits set means Layer I: 0xFF gives 4, 0xFB gives 1.
    const int32_t slot = (byte1 & 0x06) == 0x06 ? 4 : 1;
    std::vector<uint8_t> stream = Zeros(size);
    int32_t at = 0;
    for (size_t frame = 0; at < size; ++frame) {
        const int padded = padding.empty() ? 0 : padding[frame % padding.size()];
        PutHeader(stream, at, byte1, padded ? 0x02 : 0x00);
        if (starts)
            starts->push_back(at);
        // `length` must be positive, or the loop never ends. The last frame may be cut short by
        // `size`.
        at += length + padded * slot;
    }
    return stream;
}

std::vector<uint8_t> Filler(int32_t size)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 7 + i / 127) & 0x7F);
    return bytes;
}

std::vector<uint8_t> NumberedFrames(int32_t count, uint8_t byte1, uint8_t byte2, uint8_t byte3)
{
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < count; ++i) {
        std::vector<uint8_t> frame = Filler(417);
        PutHeader(frame, 0, byte1, byte2, byte3);
        frame[4] = 0;
        // Frame 130 gets 2 here and 1 in the next byte.
        frame[5] = static_cast<uint8_t>(i & 0x7F);
        frame[6] = static_cast<uint8_t>((i >> 7) & 0x7F);
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

}  // namespace synthetic
