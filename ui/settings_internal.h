// What only the tests reach of ui/settings.h: where the settings file lies.
// The program's own code includes ui/settings.h alone.
#pragma once

#include "ui/settings.h"

// The file UseUserSettings reads and writes.
wxString UserSettingsPath();
