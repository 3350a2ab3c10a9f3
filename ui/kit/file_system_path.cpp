/*
 * Converts a path to narrow bytes, giving an empty string when the conversion yields no data.
 */
#include "ui/kit/file_system_path.h"

namespace corvane {

std::string FileSystemPath(const wxString& path)
{
#ifdef __WXMSW__
    return path.utf8_string();
#else
    const wxCharBuffer bytes = path.fn_str();
    return bytes.data() ? std::string(bytes.data(), bytes.length()) : std::string();
#endif
}

}  // namespace corvane
