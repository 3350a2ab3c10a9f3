// The command line's arguments, after the program's name, as UTF-8. On
// Windows they are read wide: argv holds them in the ANSI code page, where a
// Chinese title or file name has already become "??".
#pragma once

#include <string>
#include <vector>

namespace corvane {

std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace corvane
