// The command line of corvane-cut, parsed into what the program is to do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class CliMode { Cut, Info, Help, Version };

struct CliOptions {
    CliMode mode = CliMode::Cut;
    std::string source;
    std::string target;
    int32_t startSeconds = 0;
    int32_t endSeconds = 0;
    // --exact: the exact engine, and START and END to the millisecond.
    bool exact = false;
    int64_t startMs = 0;
    int64_t endMs = 0;
    // -v/--verbose: one line on what a cut wrote.
    bool verbose = false;
    bool noTag = false;
    // UTF-8, as typed.
    std::string title;
    std::string artist;
    std::string album;
    std::string comment;
};

// Parses the arguments after the program name. Options may stand anywhere
// before "--"; "--opt=value" and "--opt value" are both accepted; a later
// option of the same kind wins. --help and --version end the parse at once.
// Returns false with a one-line reason in `error` on a usage error.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options, std::string& error);

// The --help text.
const char* CliUsageText();
