// What the window remembers between runs: the exact mode's check box, the
// shaping row under it, the folders last used by the open and save dialogs and
// the language chosen in the window's menu. They live in the
// user's config folder ($XDG_CONFIG_HOME/corvane/corvane.conf, ~/.config without it).
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

#include "ui/inputs/ring_presets.h"
#include "ui/inputs/shape_input.h"

namespace corvane {

// Makes that file the application's wxConfig. Until this is called (or a
// test sets a config of its own) nothing is read or written.
void UseUserSettings();

bool ReadExactMode();
void WriteExactMode(bool on);

// The shaping row as last left; `defaults` for what was never written.
ShapeTexts ReadShapeTexts(const ShapeTexts& defaults);
void WriteShapeTexts(const ShapeTexts& texts);

// The window's language as its menu last set it: "zh_CN", "zh_TW" or "en",
// or "" to follow the system's (also for what was never written or is none
// of those).
std::string ReadUiLanguage();
void WriteUiLanguage(const std::string& language);

// The ring-tone presets the user kept, in the order kept, and the one
// chosen last (empty: none).
std::vector<RingPreset> ReadUserPresets();
void WriteUserPreset(const RingPreset& preset);
wxString ReadChosenPreset();
void WriteChosenPreset(const wxString& name);

enum class FolderKind { Open, Save };

// The folder last used; empty when none was, or it is gone.
wxString ReadLastFolder(FolderKind kind);
void WriteLastFolder(FolderKind kind, const wxString& folder);

}  // namespace corvane
