// What only the tests reach of ui/cut_messages.h: the reason sentence inside CutFailedText.
// The program's own code includes ui/cut_messages.h alone.
#pragma once

#include "ui/cut_messages.h"

// One sentence on why a cut ended with `result`, from the reason and the
// system's error number behind it; empty for Ok.
wxString FailureReason(CutResult result, int systemError);
