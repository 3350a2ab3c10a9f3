// Which way a stretch of bytes is copied between two files: through this
// process in large chunks, or inside the kernel with copy_file_range.
#pragma once

#include <cstdint>

namespace corvane {

enum class CopyMethod {
    ReadWrite,  // read and write in large chunks, as dd does
    Splice,     // splice through a pipe: one copy in the kernel, not two
    Kernel,     // copy_file_range, where the file server copies for us
};

// The method for a source and a target on filesystems of these types (see
// files/filesystem_type.h), where Linux's splice and copy_file_range are
// there to choose from. Pure, so that the rule is tested by a table.
CopyMethod CopyMethodFor(uint32_t sourceFilesystem, uint32_t targetFilesystem);

// The method for the files open as these descriptors; read/write when their
// filesystems cannot be told, as on systems without statfs, which have
// neither splice nor copy_file_range.
CopyMethod ChooseCopyMethod(int source, int target);

}  // namespace corvane
