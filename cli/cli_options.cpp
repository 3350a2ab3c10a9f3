#include "cli/cli_options.h"

#include "cli/time_text.h"

#include <cstddef>

namespace {

// The options that take a tag text, and where each one lands.
struct TextOption {
    const char* name;
    std::string CliOptions::*field;
};

constexpr TextOption TEXT_OPTIONS[] = {
    {"--title", &CliOptions::title},
    {"--artist", &CliOptions::artist},
    {"--album", &CliOptions::album},
    {"--comment", &CliOptions::comment},
};

const TextOption* FindTextOption(const std::string& name)
{
    for (const TextOption& option : TEXT_OPTIONS) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// The options without a value.
bool ParseFlag(const std::string& name, bool hasValue, CliOptions& options, std::string& error)
{
    CliMode mode = options.mode;
    if (name == "--help" || name == "-h") {
        mode = CliMode::Help;
    } else if (name == "--version") {
        mode = CliMode::Version;
    } else if (name == "--info") {
        mode = CliMode::Info;
    } else if (name != "--no-tag" && name != "--exact" && name != "-v" && name != "--verbose") {
        error = "unknown option '" + name + "' (see --help)";
        return false;
    }
    if (hasValue) {
        error = "option " + name + " takes no value";
        return false;
    }
    options.mode = mode;
    options.noTag = options.noTag || name == "--no-tag";
    options.exact = options.exact || name == "--exact";
    options.verbose = options.verbose || name == "-v" || name == "--verbose";
    return true;
}

bool ParseTime(const std::string& text, const char* what, int32_t& seconds, std::string& error)
{
    if (ParseTimeText(text, seconds)) {
        return true;
    }
    error = std::string("invalid ") + what + " time '" + text +
            "': expected whole seconds, M:S or H:M:S (e.g. 75, 1:15, 0:01:15)";
    if (text.find('.') != std::string::npos) {
        error += "; fractions of a second need --exact";
    }
    return false;
}

bool ParseTimeMs(const std::string& text, const char* what, int64_t& milliseconds,
                 std::string& error)
{
    if (ParseTimeTextMs(text, milliseconds)) {
        return true;
    }
    error = std::string("invalid ") + what + " time '" + text +
            "': expected seconds, M:S or H:M:S with up to three decimals (e.g. 65.25, 1:05.25, "
            "0:01:05.250)";
    return false;
}

// The times of an exact cut, to the millisecond.
bool TakeExactTimes(const std::string& startText, const std::string& endText, CliOptions& options,
                    std::string& error)
{
    if (!ParseTimeMs(startText, "start", options.startMs, error) ||
        !ParseTimeMs(endText, "end", options.endMs, error)) {
        return false;
    }
    if (options.endMs <= options.startMs) {
        error = "end time " + endText + " (" + FormatTimeTextMs(options.endMs) +
                ") is not after start time " + startText + " (" +
                FormatTimeTextMs(options.startMs) + ")";
        return false;
    }
    return true;
}

std::string CountText(size_t count)
{
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

// Checks the positional arguments against the mode and stores them.
bool TakePositionals(const std::vector<std::string>& positionals, const std::string& firstTagOption,
                     CliOptions& options, std::string& error)
{
    if (options.mode == CliMode::Info) {
        if (!firstTagOption.empty() || options.noTag) {
            error = "--info takes no tag options";
            return false;
        }
        if (options.exact || options.verbose) {
            error = std::string("--info takes no ") + (options.exact ? "--exact" : "--verbose");
            return false;
        }
        if (positionals.size() != 1) {
            error = "--info expects exactly one SOURCE, got " + CountText(positionals.size()) +
                    " (see --help)";
            return false;
        }
        options.source = positionals[0];
        return true;
    }

    if (options.verbose && !options.exact) {
        error = "--verbose needs --exact";
        return false;
    }
    if (options.noTag && !firstTagOption.empty()) {
        error = "--no-tag cannot be combined with " + firstTagOption;
        return false;
    }
    if (positionals.size() != 4) {
        error = "expected SOURCE TARGET START END, got " + CountText(positionals.size()) +
                " (see --help)";
        return false;
    }
    options.source = positionals[0];
    options.target = positionals[1];
    if (options.exact) {
        return TakeExactTimes(positionals[2], positionals[3], options, error);
    }
    if (!ParseTime(positionals[2], "start", options.startSeconds, error) ||
        !ParseTime(positionals[3], "end", options.endSeconds, error)) {
        return false;
    }
    if (options.endSeconds <= options.startSeconds) {
        error = "end time " + positionals[3] + " (" + FormatTimeText(options.endSeconds) +
                ") is not after start time " + positionals[2] + " (" +
                FormatTimeText(options.startSeconds) + ")";
        return false;
    }
    return true;
}

}  // namespace

bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options, std::string& error)
{
    options = CliOptions();
    std::vector<std::string> positionals;
    std::string firstTagOption;
    bool optionsEnded = false;

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is a file name by custom, and "-5" a (refused) time, not
        // an option: the time check then says what is wrong with it.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-' || (arg[1] >= '0' && arg[1] <= '9')) {
            positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }

        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const TextOption* option = FindTextOption(name);
        if (option == nullptr) {
            if (!ParseFlag(name, equals != std::string::npos, options, error)) {
                return false;
            }
            if (options.mode == CliMode::Help || options.mode == CliMode::Version) {
                return true;
            }
            continue;
        }
        if (equals != std::string::npos) {
            options.*(option->field) = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            options.*(option->field) = args[++i];
        } else {
            error = "option " + name + " needs a value";
            return false;
        }
        if (firstTagOption.empty()) {
            firstTagOption = name;
        }
    }
    return TakePositionals(positionals, firstTagOption, options, error);
}

const char* CliUsageText()
{
    return "Usage: corvane-cut [OPTIONS] SOURCE TARGET START END\n"
           "       corvane-cut --exact [OPTIONS] SOURCE TARGET START END\n"
           "       corvane-cut --info SOURCE\n"
           "\n"
           "Copies the stretch of the MP3 file SOURCE from START to END, byte for byte,\n"
           "into TARGET and closes it with a 128-byte ID3v1 tag. Times count from the\n"
           "first MPEG frame, at 38.28125 frames per second whatever the sample rate.\n"
           "START and END are whole seconds (75) or M:S (1:15) or H:M:S (0:01:15);\n"
           "minutes and seconds after the first part are below 60. END must be after START.\n"
           "TARGET is written atomically; a failed cut leaves it as it was.\n"
           "\n"
           "With --exact, times count in the audio's real time (each frame's samples at\n"
           "its sample rate, from the first sample a gapless player plays), START and END\n"
           "may carry up to three decimals (65.25, 1:05.25, 0:01:05.250), and the cut is\n"
           "sample-exact and click-free for Layer III (whole frames for Layers I and II).\n"
           "An END beyond the audio's end is moved to that end.\n"
           "\n"
           "Options:\n"
           "  --title TEXT     title of the new tag\n"
           "  --artist TEXT    artist of the new tag\n"
           "  --album TEXT     album of the new tag\n"
           "  --comment TEXT   comment of the new tag\n"
           "                   (UTF-8, stored as GBK, each cut to the whole characters\n"
           "                   that fit 30 bytes; fields not given stay empty; year\n"
           "                   empty, genre 0; with --exact also an ID3v2 tag first,\n"
           "                   and the source's year and genre)\n"
           "  --no-tag         write no tag at all\n"
           "  --exact          cut by real time, to the sample (see above)\n"
           "  -v, --verbose    after a cut, print the times cut and the frames written\n"
           "  --info           show what the cutter sees in SOURCE and exit\n"
           "  -h, --help       show this help and exit\n"
           "  --version        show the version and exit\n"
           "  --               end of options (for file names that begin with '-')\n"
           "\n"
           "Exit status: 0 success, 1 the cut (or --info) failed, 2 usage error.\n"
           "\n"
           "Example:\n"
           "  corvane-cut --title '铃声' song.mp3 ring.mp3 1:05 1:35\n"
           "  corvane-cut --exact -v song.mp3 ring.mp3 1:05.250 1:35.5\n";
}
