/*
 * Turns fixed preset texts into shaping-row values, and a preset's length text into an end time
 * counted from a given start.
 */
#include "ui/inputs/ring_presets.h"

#include <cmath>

#include "res/ui_texts.h"

namespace corvane {

std::vector<RingPreset> BuiltInPresets()
{
    const auto preset = [](const char* name, const char* length, const char* fadeIn,
                           const char* fadeOut, const char* loudness) {
        RingPreset p;
        p.name = wxString::FromUTF8(name);
        p.lengthSeconds = length;
        p.shape.fadeIn = fadeIn;
        p.shape.fadeOut = fadeOut;
        p.shape.loudness = *loudness != '\0';
        // Empty loudness text switches the target off, yet its field still gets the default.
        p.shape.loudnessTarget = *loudness ? loudness : LOUDNESS_DEFAULT;
        return p;
    };
    return {
        preset(PRESET_RING_TONE, "30", "1.0", "2.0", "-14"),
        preset(PRESET_NOTIFICATION, "5", "", "0.5", ""),
        preset(PRESET_ALARM, "60", "5.0", "", ""),
    };
}

std::optional<int64_t> PresetEndMs(const RingPreset& preset, int64_t startMs)
{
    double seconds = 0;
    // The negated comparison also turns away NaN; the upper bound keeps the rounding below within
    // 64 bits.
    if (!preset.lengthSeconds.ToCDouble(&seconds) || !(seconds > 0) || seconds > 1e7)
        return std::nullopt;
    return startMs + std::llround(seconds * 1000);
}

}  // namespace corvane
