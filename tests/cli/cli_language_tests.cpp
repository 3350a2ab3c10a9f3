// corvane-cut in each language its catalogs hold, chosen as gettext chooses,
// and under the C locale in its own English, byte for byte.
#include "tests/support/case_name.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixtures::TempDir;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const std::string& path)
{
    const std::vector<uint8_t> bytes = fixtures::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Runs the program in `dir` with gettext's variables as `environment` sets
// them ("NAME=value" each), every other one unset.
Outcome RunIn(const TempDir& dir, const std::string& environment,
              const std::vector<std::string>& args)
{
    std::string command = "cd " + fixtures::ShellQuote(dir.path()) +
                          " && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + environment +
                          " " + fixtures::ShellQuote(CORVANE_CUT_PATH);
    for (const std::string& arg : args)
        command += " " + fixtures::ShellQuote(arg);
    command += " >" + fixtures::ShellQuote(dir.file("out.txt")) + " 2>" +
               fixtures::ShellQuote(dir.file("err.txt"));
    Outcome outcome;
    outcome.status = fixtures::RunCommand(command);
    outcome.out = ReadText(dir.file("out.txt"));
    outcome.err = ReadText(dir.file("err.txt"));
    return outcome;
}

// What the program says, in one language: the help's first line, a usage
// error, a failed cut and a failed split (their source missing; the split's
// message is made below the command line, in the job), each with its exit
// status.
struct LanguageCase {
    const char* name;
    const char* environment;
    const char* helpStart;
    const char* usageError;
    const char* failedCut;
    const char* failedSplit;
};

const LanguageCase LANGUAGE_CASES[] = {
    {"c_utf8", "LC_ALL=C.UTF-8", "Usage: corvane-cut [OPTIONS] SOURCE TARGET START END\n",
     "corvane-cut: unknown option '--bogus' (see --help)\n",
     "corvane-cut: the source file cannot be opened: missing.mp3: no such file or directory\n",
     "corvane-cut: cannot open the source: missing.mp3: no such file or directory\n"},
    // Under the C locale gettext reads no LANGUAGE.
    {"c_ignores_language", "LANGUAGE=zh_TW LANG=C",
     "Usage: corvane-cut [OPTIONS] SOURCE TARGET START END\n",
     "corvane-cut: unknown option '--bogus' (see --help)\n",
     "corvane-cut: the source file cannot be opened: missing.mp3: no such file or directory\n",
     "corvane-cut: cannot open the source: missing.mp3: no such file or directory\n"},
    {"english", "LANG=en_GB.UTF-8", "Usage: corvane-cut [OPTIONS] SOURCE TARGET START END\n",
     "corvane-cut: unknown option '--bogus' (see --help)\n",
     "corvane-cut: the source file cannot be opened: missing.mp3: no such file or directory\n",
     "corvane-cut: cannot open the source: missing.mp3: no such file or directory\n"},
    {"simplified", "LANG=zh_CN.UTF-8", "用法：corvane-cut [选项] 源文件 目标文件 起点 终点\n",
     "corvane-cut: 未知选项“--bogus”（见 --help）\n",
     "corvane-cut: 无法打开源文件：missing.mp3: no such file or directory\n",
     "corvane-cut: 无法打开源文件：missing.mp3: no such file or directory\n"},
    {"traditional", "LC_MESSAGES=zh_TW.UTF-8 LANG=en_US.UTF-8",
     "用法：corvane-cut [選項] 來源檔案 目標檔案 起點 終點\n",
     "corvane-cut: 不明的選項「--bogus」（請見 --help）\n",
     "corvane-cut: 無法開啟來源檔案：missing.mp3: no such file or directory\n",
     "corvane-cut: 無法開啟來源檔案：missing.mp3: no such file or directory\n"},
    {"hong_kong_reads_traditional", "LANGUAGE=zh_HK:en LANG=en_US.UTF-8",
     "用法：corvane-cut [選項] 來源檔案 目標檔案 起點 終點\n",
     "corvane-cut: 不明的選項「--bogus」（請見 --help）\n",
     "corvane-cut: 無法開啟來源檔案：missing.mp3: no such file or directory\n",
     "corvane-cut: 無法開啟來源檔案：missing.mp3: no such file or directory\n"},
};

class CliLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(CliLanguage, HelpUsageErrorAndFailuresInTheLanguage)
{
    const LanguageCase& c = GetParam();
    TempDir dir;
    const Outcome help = RunIn(dir, c.environment, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.substr(0, help.out.find('\n') + 1), c.helpStart);
    EXPECT_EQ(help.err, "");

    const Outcome usage = RunIn(dir, c.environment, {"--bogus", "a.mp3", "b.mp3", "1", "2"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, c.usageError);

    const Outcome failed = RunIn(dir, c.environment, {"missing.mp3", "b.mp3", "1", "2"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, c.failedCut);
    EXPECT_EQ(failed.out, "");

    const Outcome split = RunIn(dir, c.environment, {"--parts", "2", "missing.mp3"});
    EXPECT_EQ(split.status, 1);
    EXPECT_EQ(split.err, c.failedSplit);
}

INSTANTIATE_TEST_SUITE_P(Languages, CliLanguage, testing::ValuesIn(LANGUAGE_CASES),
                         fixtures::CaseName());

}  // namespace
