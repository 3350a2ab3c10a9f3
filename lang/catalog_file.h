// Where the compiled catalogs (po/*.po, built into corvane.mo) lie beside the
// program: <folder>/<language>/LC_MESSAGES/corvane.mo, the layout gettext and
// wxWidgets read.
#pragma once

#include <filesystem>
#include <string>

namespace corvane {

// The catalogs' domain: the name of every compiled catalog file.
inline constexpr char CATALOG_DOMAIN[] = "corvane";

// The catalog folder of the running program: "locale" beside it (the build
// tree, the Windows zip) or "../share/locale" from it (installed), the first
// that holds a catalog; empty when neither does.
std::filesystem::path CatalogFolder();

// The compiled catalog of `language` ("zh_CN", ...) in `folder`.
std::filesystem::path CatalogFile(const std::filesystem::path& folder, const std::string& language);

}  // namespace corvane
