// Outside judges of a cut: the 16-bit PCM that ffmpeg or mpg123 decodes from
// a file, each honouring the file's own gapless fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class Judge { Ffmpeg, Mpg123 };

// Interleaved samples; empty after a reported test failure when the decoder
// could not be run.
std::vector<int16_t> DecodePcm(const std::string& path, Judge judge);

// What mpg123 says while it decodes `path` (mpg123 -t): each line of a
// warning or an error; empty when it says none.
std::string Mpg123Complaints(const std::string& path);
