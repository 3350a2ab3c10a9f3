// Byte streams built by hand for the decoder and cutter tests: frame headers
// at chosen places in filler that holds no 0xFF byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace synthetic {

// Second header byte of an MPEG-1 Layer III header without CRC, and of a Layer I one.
constexpr uint8_t LAYER3 = 0xFB;
constexpr uint8_t LAYER1 = 0xFF;

// `size` zero bytes.
std::vector<uint8_t> Zeros(int32_t size);

// Writes the header FF `byte1` `byte2` `byte3` at `at`, clipped to the stream's end.
void PutHeader(std::vector<uint8_t>& stream, int32_t at, uint8_t byte1, uint8_t byte2,
               uint8_t byte3 = 0x00);

// A free-format stream (bitrate index 0) of `size` bytes whose frames are
// `length` bytes long plus the padding slot (4 in Layer I, else 1) where
// `padding` (repeated) says so. Returns the stream; `starts` gets the frame starts.
std::vector<uint8_t> FreeFormatFrames(int32_t size, uint8_t byte1, int32_t length,
                                      const std::vector<int>& padding,
                                      std::vector<int32_t>* starts = nullptr);

// `count` frames of 417 bytes in filler, each with the header FF `byte1`
// `byte2` `byte3` (128 kbit/s at 44.1 kHz: MPEG-1 Layer II FD 80 04, Layer
// III FB 90 64), byte 4 zero (a Layer III frame's main_data_begin: no frame
// reaches into another) and its number in bytes 5 and 6, seven bits each, so
// that a frame taken from the wrong place shows.
std::vector<uint8_t> NumberedFrames(int32_t count, uint8_t byte1, uint8_t byte2, uint8_t byte3);

// Bytes below 0x80 that differ from place to place, so that a copy taken
// from the wrong offset shows; no 0xFF byte, hence no sync pair.
std::vector<uint8_t> Filler(int32_t size);

}  // namespace synthetic
