// corvane-cut --info: what each cutting engine sees in a source file.
#pragma once

#include <ostream>
#include <string>

namespace corvane {

// Writes the report on `path` to `out`: its size and ID3v1 tag; what the
// frame walk finds (tags, frames, the length a player plays); whether each
// engine can cut the file; then, under the fixed-rate engine's heading, the
// first frame sync, the header there in words and the frame length it
// would use. Returns false with a one-line reason in `error` only when the
// file cannot be read or neither engine finds MPEG audio in it (the report
// up to that point is still written).
bool WriteInfoReport(const std::string& path, std::ostream& out, std::string& error);

}  // namespace corvane
