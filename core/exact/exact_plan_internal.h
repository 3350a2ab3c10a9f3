// What only the tests reach of core/exact/exact_plan.h: the plan for a
// stretch in milliseconds, which the program turns to samples before it
// plans (core/exact/shared_walk.h). The program's own code includes
// exact_plan.h alone.
#pragma once

#include "core/exact/exact_plan.h"

namespace corvane {

// The plan for [startMs, endMs), each to the nearest sample at the stream's
// rate: EmptyRange when the stretch holds no sample.
ExactPlan PlanExactCut(const StreamFacts& stream, int64_t startMs, int64_t endMs);

}  // namespace corvane
