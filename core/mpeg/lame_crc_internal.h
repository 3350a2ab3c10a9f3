// What only the tests reach of core/mpeg/lame_crc.h: the table-only sum, judged against the folded
// one. The program's own code includes core/mpeg/lame_crc.h alone.
#pragma once

#include "core/mpeg/lame_crc.h"

namespace corvane {

// The same sum by table lookups alone, as LameCrc16 reckons it elsewhere.
uint16_t LameCrc16Portable(uint16_t crc, const uint8_t* data, size_t size);

}  // namespace corvane
