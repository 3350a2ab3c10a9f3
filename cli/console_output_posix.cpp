#include "cli/console_output.h"

namespace corvane {

// A POSIX terminal takes UTF-8 as it is.
void PrepareConsoleOutput() {}

}  // namespace corvane
