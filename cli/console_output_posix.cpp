#include "cli/console_output.h"

// A POSIX terminal takes UTF-8 as it is.
void PrepareConsoleOutput() {}
