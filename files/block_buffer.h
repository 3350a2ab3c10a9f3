// The one process-wide transfer buffer of the cutter and the tag code.
#pragma once

#include <cstdint>

// Bytes per read of a cut, and the size of BlockBuffer (1000, not 1024).
constexpr int32_t BLOCK_SIZE = 1000;

// Shared and unguarded: the cutter, the tag reader and the tag renderer run one
// at a time on the user-interface thread, and each fills it before reading it.
extern uint8_t BlockBuffer[BLOCK_SIZE];
