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
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}
