// Whether a target can be written, found before a byte of it is, as
// TargetFile will meet it: its folder there, a folder, and one a file can
// be made in (tried: a file made and removed at once), and its name no
// folder and no file the user may not write. A device or a FIFO, written in
// place, needs nothing of its folder.
#pragma once

#include <string>

namespace corvane {

enum class TargetFault {
    None,
    NoName,            // "" or "folder/": no file is named (EISDIR)
    FolderMissing,     // the folder does not exist (ENOENT)
    NotAFolder,        // the folder's name is a file's (ENOTDIR)
    FolderUnwritable,  // no file can be made in the folder (systemError says why)
    IsFolder,          // the target is a folder (EISDIR)
    FileUnwritable,    // an existing file the user may not write (systemError says why)
};

struct TargetCheck {
    TargetFault fault = TargetFault::None;
    int systemError = 0;  // errno behind the fault, as the write would meet it
    std::string folder;   // the folder written in, UTF-8 ("." for none given)

    bool ok() const { return fault == TargetFault::None; }
};

// Checks `targetPath` (a UTF-8 name; a symlink is followed, as TargetFile
// follows it). Makes and removes one empty file in the folder, unnamed where
// the system allows.
TargetCheck CheckTarget(const std::string& targetPath);

}  // namespace corvane
