// What the Xing frame of a file a join wrote must say of it, read back.
#pragma once

#include <cstdint>
#include <string>

namespace fixtures {

// The frame counts the frames after it (`framesWritten`, as the join
// reported), its LAME tag's CRC holds, and its music CRC is that of the
// audio frames' bytes. Reported as test failures.
void ExpectXingFrameHolds(const std::string& path, int64_t framesWritten);

}  // namespace fixtures
