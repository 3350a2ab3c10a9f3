#include "files/block_buffer.h"

namespace corvane {

uint8_t BlockBuffer[BLOCK_SIZE];

}  // namespace corvane
