// The window's list of stretches as a cue sheet, and back: each stretch a
// track whose INDEX 01 is its start, a gap before it marked by INDEX 00 at
// the end of the stretch before. Times are in 1/75 s, as cue sheets have
// them. Pure text; the caller chooses the bytes (UTF-8 with a byte-order
// mark, or GBK) and writes the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parts/cue_sheet.h"
#include "parts/part_plan.h"

namespace corvane {

// The UTF-8 text of a cue sheet for `parts` (in the order of their starts)
// of the file named `audioFile` (its name alone), at `rate` samples a
// second, with the disc's `title` and `performer` when not empty. A '"' in
// a text becomes '\'': cue sheets have no way to quote one.
std::string CueSheetText(const std::vector<PlannedPart>& parts, int32_t rate,
                         const std::string& audioFile, const std::string& title,
                         const std::string& performer);

// `parts`, planned from `sheet`'s tracks end to end, each ended where the
// next track's INDEX 00 puts its gap; a gap at or before a part's start, or
// past its end, is passed over.
void EndPartsAtGaps(const CueSheet& sheet, int32_t rate, std::vector<PlannedPart>& parts);

}  // namespace corvane
