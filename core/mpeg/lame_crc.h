// The CRC-16 that LAME stores in its tag: polynomial 0x8005, bit-reflected
// (0xA001), starting from 0, for the music data and for the tag itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvane {

// `crc` carried on over `size` more bytes; start a new sum with 0. Folds the
// bytes with carry-less multiplication where the processor has it.
uint16_t LameCrc16(uint16_t crc, const uint8_t* data, size_t size);

}  // namespace corvane
