// The type of file system a file lies on, as statfs tells it (its f_type,
// taken as 32 bits: the field is signed on some systems), and the types the
// file layer and its tests tell apart.
#pragma once

#include <cstdint>

namespace corvane {

constexpr uint32_t EXT4_MAGIC = 0xEF53;  // also ext2 and ext3, which share it
constexpr uint32_t BTRFS_MAGIC = 0x9123683E;
constexpr uint32_t TMPFS_MAGIC = 0x01021994;
constexpr uint32_t RAMFS_MAGIC = 0x858458F6;
constexpr uint32_t NFS_MAGIC = 0x6969;
constexpr uint32_t SMB2_MAGIC = 0xFE534D42;
constexpr uint32_t CIFS_MAGIC = 0xFF534D42;

// The type of the file system under the open file `fd`; 0 when it cannot be
// told, and on systems without statfs.
uint32_t FilesystemTypeOf(int fd);

}  // namespace corvane
