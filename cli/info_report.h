// corvane-cut --info: what the cutter sees at the start of a source file.
#pragma once

#include <ostream>
#include <string>

// Writes the report on `path` to `out`: the first frame sync, the header there
// in words, the frame length a cut would use, the file's size and its ID3v1
// tag. Returns false with a one-line reason in `error` when the file cannot be
// read or holds no usable frame (the report up to that point is still written).
bool WriteInfoReport(const std::string& path, std::ostream& out, std::string& error);
