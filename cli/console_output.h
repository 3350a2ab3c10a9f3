// Standard output and error carry UTF-8. On a Windows console those bytes
// would be read in the console's code page, so there std::cout and std::cerr
// write wide text instead; files and pipes get the UTF-8 bytes everywhere.
#pragma once

namespace corvane {

// Call first thing in main(), before anything is printed.
void PrepareConsoleOutput();

}  // namespace corvane
