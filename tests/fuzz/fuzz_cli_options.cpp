// The command line: arguments split at zero bytes, parsed as corvane-cut
// parses them. A parse never crashes; what it accepts is consistent; every
// time it accepts prints and parses back to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/message_text.h"
#include "cli/time_text.h"
#include "tests/fuzz/fuzz_support.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }

    CliOptions options;
    std::string error;
    const bool ok = ParseCliOptions(args, options, error);
    FUZZ_CHECK(ok == error.empty(), "a refusal always says why, an acceptance never");
    // What corvane-cut prints of it stays one line of printable text.
    for (const char c : OneLineText(error))
        FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F,
                   "a printed reason is one line");
    if (ok && options.mode == CliMode::Cut) {
        // The exact engine takes milliseconds, the fixed-rate one whole seconds.
        if (options.exact)
            FUZZ_CHECK(options.startMs >= 0 && options.startMs < options.endMs,
                       "an accepted exact cut has END after START");
        else
            FUZZ_CHECK(options.startSeconds >= 0 && options.startSeconds < options.endSeconds,
                       "an accepted cut has END after START");
    }

    for (const std::string& arg : args) {
        int32_t seconds = -1;
        if (ParseTimeText(arg, seconds)) {
            FUZZ_CHECK(seconds >= 0, "a time is never negative");
            int32_t again = -1;
            FUZZ_CHECK(ParseTimeText(FormatTimeText(seconds), again) && again == seconds,
                       "a printed time parses back to itself");
        }
        int64_t ms = -1;
        if (ParseTimeTextMs(arg, ms)) {
            FUZZ_CHECK(ms >= 0, "a time in milliseconds is never negative");
            int64_t again = -1;
            FUZZ_CHECK(ParseTimeTextMs(FormatTimeTextMs(ms), again) && again == ms,
                       "a printed time in milliseconds parses back to itself");
        }
    }
    return 0;
}
