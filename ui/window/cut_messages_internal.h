// What only the tests reach of ui/window/cut_messages.h: the reason sentence inside CutFailedText.
// The program's own code includes ui/window/cut_messages.h alone.
#pragma once

#include "ui/window/cut_messages.h"

namespace corvane {

// One sentence on why a cut ended with `result`, from the reason and the
// system's error number behind it; empty for Ok.
wxString FailureReason(CutResult result, int systemError);

// The line under it when the system refused something: its reason, in the
// window's words for the common ones ("原因：磁盘空间不足") and the system's
// text for the rest; empty when the system gave no error.
wxString FailureCause(CutResult result, int systemError);

}  // namespace corvane
