// What only the tests reach of ui/app/cutter_app.h: how the command line names the first source.
// The program's own code includes ui/app/cutter_app.h alone.
#pragma once

#include "ui/app/cutter_app.h"

namespace corvane {

// The file `corvane FILE` names (the program's arguments without its own
// name): the first argument that is not an option, or the first after "--",
// as an absolute path; empty when there is none.
// A cue sheet (a name ending in .cue) is not the source: `corvane FILE
// SHEET.cue` names both, in either order.
wxString StartupSourceArgument(const wxArrayString& args);
// The first argument naming a cue sheet, as an absolute path; empty when none does.
wxString StartupCueArgument(const wxArrayString& args);

}  // namespace corvane
