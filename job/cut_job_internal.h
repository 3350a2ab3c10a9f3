// What only the tests reach of job/cut_job.h: a hook between writing a cut
// and checking it, where a test spoils the written file to see the check
// fail. The program's own code includes job/cut_job.h alone.
#pragma once

#include <functional>
#include <string>

#include "job/cut_job.h"

namespace corvane {

// Runs `hook` on the target of every checked cut before the check; none
// when empty.
void SetBeforeCheck(std::function<void(const std::string& target)> hook);

}  // namespace corvane
