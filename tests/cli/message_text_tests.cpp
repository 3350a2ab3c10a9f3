// Messages stay one line of printable text whatever the names in them hold.
#include <gtest/gtest.h>

#include <string>

#include "cli/message_text.h"
#include "tests/support/case_name.h"

using namespace corvane;

namespace {

using namespace std::string_literals;

// The texts are std::string because a case may hold a zero byte: "\x01\x7F\x00z"s keeps all four
// bytes, where a const char* would end before the \x00.
struct LineCase {
    const char* name;
    std::string text;
    std::string line;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class OneLine : public testing::TestWithParam<LineCase> {};

TEST_P(OneLine, EscapesControlCharactersOnly)
{
    EXPECT_EQ(OneLineText(GetParam().text), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OneLine,
    testing::Values(LineCase{"PlainStaysAsItIs", "song 1.mp3", "song 1.mp3"},
                    LineCase{"ChineseStaysAsItIs", "铃声.mp3", "铃声.mp3"},
                    LineCase{"NewlineAndReturn", "a\nb\r.mp3", "a\\nb\\r.mp3"},
                    LineCase{"TabAndTerminalEscape", "\t\x1B[31mred", "\\t\\e[31mred"},
                    LineCase{"OtherControlBytesInHex", "\x01\x7F\x00z"s, "\\x01\\x7F\\x00z"},
                    LineCase{"BackslashIsNoControl", "a\\b", "a\\b"}, LineCase{"Empty", "", ""}),
    fixtures::CaseName());

}  // namespace
