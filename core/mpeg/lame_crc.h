// The CRC-16 that LAME stores in its tag: polynomial 0x8005, bit-reflected
// (0xA001), starting from 0, for the music data and for the tag itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvane {

// `crc` carried on over `size` more bytes; start a new sum with 0. Folds the
// bytes with carry-less multiplication where the processor has it.
uint16_t LameCrc16(uint16_t crc, const uint8_t* data, size_t size);

// `crc` carried on over `size` bytes whose own sum (from 0) is `next`,
// without the bytes: as LameCrc16(crc, bytes, size) gives. The sum of bytes
// [a, b) of a stream is then the sum up to b and that up to a carried over
// b - a zero bytes (LameCrc16Combine(upToA, 0, b - a) ^ upToB).
uint16_t LameCrc16Combine(uint16_t crc, uint16_t next, uint64_t size);

}  // namespace corvane
