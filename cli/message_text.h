// Text that goes into a one-line message: file names and arguments may hold
// any byte, and a newline or a terminal escape in them must not break the
// line or reach the terminal.
#pragma once

#include <string>

namespace corvane {

// `text` with every control character (below 0x20, and 0x7F) written as an
// escape: \n, \r, \t, \e or \xNN; every other byte as it is.
std::string OneLineText(const std::string& text);

}  // namespace corvane
