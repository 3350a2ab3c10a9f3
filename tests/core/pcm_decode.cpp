/*
 * Runs a decoder through the shell and reads back the file it wrote beside the input. Both judges
 * write the same .raw name, so a second decode of one path replaces the first.
 */
#include "tests/core/pcm_decode.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/fixtures.h"

std::vector<int16_t> DecodePcm(const std::string& path, Judge judge)
{
    using fixtures::ShellQuote;
    const std::string pcm = path + ".raw";
    const std::string command =
        judge == Judge::Mpg123
            ? "mpg123 -q -s " + ShellQuote(path) + " > " + ShellQuote(pcm) + " 2>/dev/null"
            : "ffmpeg -v error -y -i " + ShellQuote(path) + " -f s16le -acodec pcm_s16le " +
                  ShellQuote(pcm);
    EXPECT_EQ(fixtures::RunCommand(command), 0) << command;
    const std::vector<uint8_t> bytes = fixtures::ReadBytes(pcm);
    // Halving drops an odd last byte; the copy takes ffmpeg's s16le bytes as they are, so the host
    // must be little-endian.
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

std::string Mpg123Complaints(const std::string& path)
{
    const std::string out = path + ".mpg123";
    fixtures::RunCommand("mpg123 -t " + fixtures::ShellQuote(path) + " > " +
                         fixtures::ShellQuote(out) + " 2>&1");
    const std::vector<uint8_t> bytes = fixtures::ReadBytes(out);
    std::string text(bytes.begin(), bytes.end()), complaints;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(begin, end - begin);
        // Words without their first letter match in either case: "arn" finds both Warning and
        // warning.
        for (const char* word : {"arn", "rror", "llegal", "big_values", "part2", "eservoir"}) {
            if (line.find(word) != std::string::npos) {
                complaints += line + "\n";
                // One match is enough: a line holding two of the words is kept once.
                break;
            }
        }
        begin = end + 1;
    }
    return complaints;
}
