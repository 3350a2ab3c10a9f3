/*
 * Copies the bytes after argv[0] unchanged, taking them as UTF-8 already.
 */
#include "cli/program_args.h"

namespace corvane {

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace corvane
