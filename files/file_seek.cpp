/*
 * Maps 64-bit seeking and telling onto each platform's own wide calls.
 */
#include "files/file_seek.h"

#include <sys/types.h>

namespace corvane {

int SeekFile(std::FILE* stream, int64_t offset, int origin)
{
#ifdef _WIN32
    return _fseeki64(stream, offset, origin);
#else
    // With a 32-bit off_t the cast below would lose offsets from 2 GiB up.
    static_assert(sizeof(off_t) >= 8, "build with _FILE_OFFSET_BITS=64");
    return fseeko(stream, static_cast<off_t>(offset), origin);
#endif
}

int64_t TellFile(std::FILE* stream)
{
#ifdef _WIN32
    return _ftelli64(stream);
#else
    return static_cast<int64_t>(ftello(stream));
#endif
}

}  // namespace corvane
