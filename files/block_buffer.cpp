#include "files/block_buffer.h"

uint8_t BlockBuffer[BLOCK_SIZE];
