#include "core/mpeg/lame_crc_internal.h"

#include <array>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define CORVANE_CLMUL_CRC 1
#include <immintrin.h>
#endif

namespace corvane {

namespace {

constexpr uint16_t POLYNOMIAL = 0xA001;
// Eight bytes per step where there is no carry-less multiply.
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

#if CORVANE_CLMUL_CRC

// Folding. Sixteen bytes loaded little-endian hold a piece of the message as
// a polynomial with bit i the coefficient of x^(127 - i), the bit order this
// CRC reads in. A piece V followed by D more bits of message is worth
// V * x^D mod P, a product of at most 81 bits that is added into the piece D
// bits on; what is left at the end is 16 bytes of the same CRC as all before.

// x^16 + x^15 + x^2 + 1, with bit i the coefficient of x^i.
constexpr uint32_t POLYNOMIAL_NORMAL = 0x18005;

// x^n mod P, with bit i the coefficient of x^i.
constexpr uint32_t PowerModP(int n)
{
    uint32_t r = 1;
    for (int i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x10000)
            r ^= POLYNOMIAL_NORMAL;
    }
    return r;
}

// The 64-bit multiplier worth x^n: x * (x^(n-1) mod P), which has no x^0 term,
// placed so that bit j is the coefficient of x^(64 - j). Multiplied by a
// 64-bit half (bit j the coefficient of x^(63 - j)), it lands with bit m the
// coefficient of x^(127 - m), as the pieces are held.
constexpr uint64_t Multiplier(int n)
{
    const uint64_t k = uint64_t{PowerModP(n - 1)} << 1;
    uint64_t placed = 0;
    for (int i = 1; i <= 16; ++i) {
        if ((k >> i) & 1)
            placed |= uint64_t{1} << (64 - i);
    }
    return placed;
}

// Pieces in flight in the main loop, and the bits between one and the next
// of its lane.
constexpr int LANES = 4;
constexpr int LANE_STRIDE_BITS = LANES * 128;
// Below this, folding saves nothing.
constexpr size_t FOLD_MINIMUM = 2 * LANES * 16;

struct FoldBy {
    uint64_t first;  // for the piece's first 64 bits: worth x^(D + 64)
    uint64_t last;   // for its last 64 bits: worth x^D
};

constexpr FoldBy FOLD_LANE = {Multiplier(LANE_STRIDE_BITS + 64), Multiplier(LANE_STRIDE_BITS)};
// With 256-bit registers, each holding two pieces: twice the stride.
constexpr int WIDE_STRIDE_BITS = 2 * LANE_STRIDE_BITS;
constexpr size_t WIDE_MINIMUM = 2 * FOLD_MINIMUM;
constexpr FoldBy FOLD_WIDE = {Multiplier(WIDE_STRIDE_BITS + 64), Multiplier(WIDE_STRIDE_BITS)};
constexpr FoldBy FOLD_NEXT = {Multiplier(128 + 64), Multiplier(128)};

__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i piece, __m128i by)
{
    // The register's low half holds the piece's first 64 bits, and `by`'s low
    // half the multiplier for them.
    return _mm_xor_si128(_mm_clmulepi64_si128(piece, by, 0x00),
                         _mm_clmulepi64_si128(piece, by, 0x11));
}

__attribute__((target("pclmul,sse2"))) inline __m128i Load(const uint8_t* data)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
}

// The 16-byte steps left after the lanes, then the last bytes by table.
__attribute__((target("pclmul,sse2"))) uint16_t FinishFolding(__m128i piece, const uint8_t* data,
                                                              size_t size)
{
    const __m128i byNext = _mm_set_epi64x(static_cast<long long>(FOLD_NEXT.last),
                                          static_cast<long long>(FOLD_NEXT.first));
    while (size >= 16) {
        piece = _mm_xor_si128(Fold(piece, byNext), Load(data));
        data += 16;
        size -= 16;
    }
    alignas(16) uint8_t rest[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(rest), piece);
    return LameCrc16Portable(LameCrc16Portable(0, rest, sizeof rest), data, size);
}

__attribute__((target("pclmul,sse2"))) uint16_t FoldedCrc(uint16_t crc, const uint8_t* data,
                                                          size_t size)
{
    const __m128i byLane = _mm_set_epi64x(static_cast<long long>(FOLD_LANE.last),
                                          static_cast<long long>(FOLD_LANE.first));
    const __m128i byNext = _mm_set_epi64x(static_cast<long long>(FOLD_NEXT.last),
                                          static_cast<long long>(FOLD_NEXT.first));
    __m128i lane[LANES];
    for (int i = 0; i < LANES; ++i)
        lane[i] = Load(data + 16 * i);
    // A running sum enters as its bytes added to the first two.
    lane[0] = _mm_xor_si128(lane[0], _mm_cvtsi32_si128(crc));
    data += 16 * LANES;
    size -= 16 * LANES;
    while (size >= 16 * LANES) {
        for (int i = 0; i < LANES; ++i)
            lane[i] = _mm_xor_si128(Fold(lane[i], byLane), Load(data + 16 * i));
        data += 16 * LANES;
        size -= 16 * LANES;
    }
    __m128i piece = lane[0];
    for (int i = 1; i < LANES; ++i)
        piece = _mm_xor_si128(Fold(piece, byNext), lane[i]);
    return FinishFolding(piece, data, size);
}

// Twice the bytes a step: the same lanes in 256-bit registers.
__attribute__((target("avx2,vpclmulqdq,pclmul"))) uint16_t WideFoldedCrc(uint16_t crc,
                                                                         const uint8_t* data,
                                                                         size_t size)
{
    const __m256i byLane = _mm256_set_epi64x(
        static_cast<long long>(FOLD_WIDE.last), static_cast<long long>(FOLD_WIDE.first),
        static_cast<long long>(FOLD_WIDE.last), static_cast<long long>(FOLD_WIDE.first));
    const __m128i byNext = _mm_set_epi64x(static_cast<long long>(FOLD_NEXT.last),
                                          static_cast<long long>(FOLD_NEXT.first));
    constexpr size_t STEP = 32 * LANES;
    __m256i lane[LANES];
    for (int i = 0; i < LANES; ++i)
        lane[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32 * i));
    lane[0] = _mm256_xor_si256(lane[0], _mm256_set_epi64x(0, 0, 0, crc));
    data += STEP;
    size -= STEP;
    while (size >= STEP) {
        for (int i = 0; i < LANES; ++i) {
            const __m256i folded =
                _mm256_xor_si256(_mm256_clmulepi64_epi128(lane[i], byLane, 0x00),
                                 _mm256_clmulepi64_epi128(lane[i], byLane, 0x11));
            lane[i] = _mm256_xor_si256(
                folded, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32 * i)));
        }
        data += STEP;
        size -= STEP;
    }
    // Each register's low half comes before its high half.
    __m128i piece = _mm256_castsi256_si128(lane[0]);
    piece = _mm_xor_si128(Fold(piece, byNext), _mm256_extracti128_si256(lane[0], 1));
    for (int i = 1; i < LANES; ++i) {
        piece = _mm_xor_si128(Fold(piece, byNext), _mm256_castsi256_si128(lane[i]));
        piece = _mm_xor_si128(Fold(piece, byNext), _mm256_extracti128_si256(lane[i], 1));
    }
    return FinishFolding(piece, data, size);
}

bool HasCarrylessMultiply()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    return has;
}

bool HasWideCarrylessMultiply()
{
    static const bool has = HasCarrylessMultiply() && __builtin_cpu_supports("avx2") &&
                            __builtin_cpu_supports("vpclmulqdq");
    return has;
}

#endif

}  // namespace

uint16_t LameCrc16Portable(uint16_t crc, const uint8_t* data, size_t size)
{
    while (size >= SLICES) {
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

namespace {

// A linear map of the 16-bit sum: column i is the image of bit i.
using SumMap = std::array<uint16_t, 16>;

uint16_t Apply(const SumMap& map, uint16_t crc)
{
    uint16_t image = 0;
    for (int i = 0; crc != 0; ++i, crc >>= 1)
        if (crc & 1)
            image ^= map[static_cast<size_t>(i)];
    return image;
}

SumMap Twice(const SumMap& map)
{
    SumMap squared;
    for (size_t i = 0; i < squared.size(); ++i)
        squared[i] = Apply(map, map[i]);
    return squared;
}

}  // namespace

// A sum carried over zero bytes is linear in the sum: the map for one zero
// byte, squared for 2, 4, 8, ... bytes, applied for each bit of the count.
uint16_t LameCrc16Combine(uint16_t crc, uint16_t next, uint64_t size)
{
    SumMap map;
    const uint8_t zero = 0;
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = LameCrc16Portable(static_cast<uint16_t>(1u << i), &zero, 1);
    for (; size != 0 && crc != 0; size >>= 1) {
        if (size & 1)
            crc = Apply(map, crc);
        map = Twice(map);
    }
    return static_cast<uint16_t>(crc ^ next);
}

uint16_t LameCrc16(uint16_t crc, const uint8_t* data, size_t size)
{
#if CORVANE_CLMUL_CRC
    if (size >= WIDE_MINIMUM && HasWideCarrylessMultiply())
        return WideFoldedCrc(crc, data, size);
    if (size >= FOLD_MINIMUM && HasCarrylessMultiply())
        return FoldedCrc(crc, data, size);
#endif
    return LameCrc16Portable(crc, data, size);
}

}  // namespace corvane
