// The fixed-rate cutter's transfer buffer, the one process-wide buffer left:
// every other reader and writer brings its own.
#pragma once

#include <cstdint>

namespace corvane {

// Bytes per read of a cut, and the size of BlockBuffer (1000, not 1024).
constexpr int32_t BLOCK_SIZE = 1000;

// Shared and unguarded: fixed-rate cuts run one at a time, and each fills it
// before reading it.
extern uint8_t BlockBuffer[BLOCK_SIZE];

}  // namespace corvane
