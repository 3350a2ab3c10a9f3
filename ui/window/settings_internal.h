// What only the tests reach of ui/window/settings.h: where the settings file lies.
// The program's own code includes ui/window/settings.h alone.
#pragma once

#include "ui/window/settings.h"

namespace corvane {

// The file UseUserSettings reads and writes.
wxString UserSettingsPath();

}  // namespace corvane
