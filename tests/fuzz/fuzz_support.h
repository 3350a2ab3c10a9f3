// What the fuzz targets share: a property check that stops the run at once
// (so libFuzzer keeps the input that broke it), UTF-8 validation, and a
// scratch folder for the targets that work on files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Aborts with `what` when `condition` is false; libFuzzer saves the input.
#define FUZZ_CHECK(condition, what) fuzz::Check((condition), (what), __FILE__, __LINE__)

namespace fuzz {

void Check(bool condition, const char* what, const char* file, int line);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool IsValidUtf8(const std::string& text);

// One scratch folder per process, emptied before each input.
class Scratch {
public:
    Scratch();
    // Removes everything the previous input left.
    void Clear() const;
    std::string file(const char* name) const;
    // Names of everything in the folder.
    std::vector<std::string> Listing() const;

private:
    std::string m_path;
};

std::vector<uint8_t> ReadAll(const std::string& path);
void WriteAll(const std::string& path, const uint8_t* data, size_t size);

// Splits the input: the first `count` bytes steer the target, the rest is data.
struct Steered {
    const uint8_t* steer;
    size_t steerSize;
    const uint8_t* data;
    size_t size;
};
Steered Split(const uint8_t* data, size_t size, size_t count);

// The input of a cut target: the scratch folder emptied, the first `count`
// bytes split off to steer, the rest written as the source, scratch "in.mp3".
// False when the input is too short to steer.
// Whether the `count` bytes at `bytes` stand somewhere in `source` as they are.
bool IsSourceRun(const uint8_t* bytes, size_t count, const std::vector<uint8_t>& source);

bool PrepareCutInput(const Scratch& scratch, const uint8_t* data, size_t size, size_t count,
                     Steered& in);

// What every cut must leave, success or not: the source "in.mp3" unchanged
// (`original`), no temporary file, and a target "out.mp3" only after success.
void CheckCutLeftovers(const Scratch& scratch, const std::vector<uint8_t>& original,
                       bool succeeded);

}  // namespace fuzz
