/*
 * Computes a CRC-16 that takes the low bit of each byte first, using tables built at compile time.
 * The caller passes in the running value, so data can be summed in consecutive chunks.
 */
#include "core/lame_crc.h"

#include <array>

namespace {

// This is 0x8005 with its bits reversed, which is why the register shifts right.
constexpr uint16_t POLYNOMIAL = 0xA001;
// Eight bytes per step: the music CRC runs over every byte of a cut.
constexpr int SLICES = 8;

using Tables = std::array<std::array<uint16_t, 256>, SLICES>;

constexpr Tables MakeTables()
{
    Tables t{};
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 1) ? (crc >> 1) ^ POLYNOMIAL : crc >> 1);
        t[0][i] = crc;
    }
    // Table k: a byte followed by k zero bytes.
    for (int k = 1; k < SLICES; ++k) {
        for (int i = 0; i < 256; ++i)
            t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    }
    return t;
}

constexpr Tables TABLES = MakeTables();

}  // namespace

uint16_t LameCrc16(uint16_t crc, const uint8_t* data, size_t size)
{
    while (size >= SLICES) {
        // The 16-bit register only overlaps the first two bytes. Byte 0 has seven bytes after it,
        // hence table 7, and byte 7 has none, hence table 0.
        crc = static_cast<uint16_t>(TABLES[7][(crc ^ data[0]) & 0xFF] ^
                                    TABLES[6][((crc >> 8) ^ data[1]) & 0xFF] ^ TABLES[5][data[2]] ^
                                    TABLES[4][data[3]] ^ TABLES[3][data[4]] ^ TABLES[2][data[5]] ^
                                    TABLES[1][data[6]] ^ TABLES[0][data[7]]);
        data += SLICES;
        size -= SLICES;
    }
    while (size-- > 0)
        crc = static_cast<uint16_t>((crc >> 8) ^ TABLES[0][(crc ^ *data++) & 0xFF]);
    return crc;
}
