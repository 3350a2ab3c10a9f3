// The ring-tone presets of the shaping row: each sets, in one step, the
// stretch's length from its start and the row's fades and volume. The
// built-in ones, and the end a preset's length gives a start.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "ui/inputs/shape_input.h"

namespace corvane {

struct RingPreset {
    wxString name;
    wxString lengthSeconds;  // as its field would hold it: "30", "0.5"
    ShapeTexts shape;
};

// 铃声 (30 s, fade in 1 s, fade out 2 s, -14 LUFS), 通知音 (5 s, fade out
// 0.5 s) and 闹钟 (60 s, fade in 5 s).
std::vector<RingPreset> BuiltInPresets();

// Where a stretch from `startMs` ends with `preset`'s length, in
// milliseconds; none for a length that is not a positive number.
std::optional<int64_t> PresetEndMs(const RingPreset& preset, int64_t startMs);

}  // namespace corvane
