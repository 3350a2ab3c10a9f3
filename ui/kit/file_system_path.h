// A path as the window holds it, in the bytes the files layer opens it by.
#pragma once

#include <string>

#include <wx/string.h>

namespace corvane {

// UTF-8 on Windows (the files layer opens names through the wide calls);
// the file system's own encoding elsewhere.
std::string FileSystemPath(const wxString& path);

}  // namespace corvane
