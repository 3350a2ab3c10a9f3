/*
 * Writes planned parts out as cue-sheet text and, in the other direction, cuts parts planned from
 * a sheet short where that sheet places gaps. The two mirror each other: trimming leaves a hole
 * between one part's end and the next part's start, and such a hole is what the writer turns into
 * INDEX 00.
 */
#include "parts/cue_writer.h"

#include <cstdio>

namespace corvane {

namespace {

std::string Quoted(std::string text)
{
    for (char& c : text)
        if (c == '"')
            c = '\'';
    return "\"" + text + "\"";
}

// mm:ss:ff, the nearest 1/75 s to `sample`.
std::string CueTimeText(int64_t sample, int32_t rate)
{
    // Adding half the divisor rounds to nearest; doubling both sides keeps that half whole for odd
    // rates. Sample 1000 at 44100 gives (150000 + 44100) / 88200 = 2, so "00:00:02".
    const int64_t frames = (sample * CUE_FRAMES_PER_SECOND * 2 + rate) / (int64_t{rate} * 2);
    char text[32];
    // Minutes are not carried into hours, and the width is only a minimum: 100 minutes print as
    // "100".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld",
                  static_cast<long long>(frames / (60 * CUE_FRAMES_PER_SECOND)),
                  static_cast<long long>(frames / CUE_FRAMES_PER_SECOND % 60),
                  static_cast<long long>(frames % CUE_FRAMES_PER_SECOND));
    return text;
}

std::string TwoDigits(size_t number) { return (number < 10 ? "0" : "") + std::to_string(number); }

}  // namespace

std::string CueSheetText(const std::vector<PlannedPart>& parts, int32_t rate,
                         const std::string& audioFile, const std::string& title,
                         const std::string& performer)
{
    std::string text;
    if (!performer.empty())
        text += "PERFORMER " + Quoted(performer) + "\n";
    if (!title.empty())
        text += "TITLE " + Quoted(title) + "\n";
    text += "FILE " + Quoted(audioFile) + " MP3\n";
    for (size_t i = 0; i < parts.size(); ++i) {
        const PlannedPart& part = parts[i];
        text += "  TRACK " + TwoDigits(i + 1) + " AUDIO\n";
        if (!part.title.empty())
            text += "    TITLE " + Quoted(part.title) + "\n";
        if (!part.performer.empty() && part.performer != performer)
            text += "    PERFORMER " + Quoted(part.performer) + "\n";
        // Parts that touch or overlap get no INDEX 00, only a real hole does.
        if (i > 0 && parts[i - 1].endSample < part.startSample)
            text += "    INDEX 00 " + CueTimeText(parts[i - 1].endSample, rate) + "\n";
        text += "    INDEX 01 " + CueTimeText(part.startSample, rate) + "\n";
    }
    return text;
}

void EndPartsAtGaps(const CueSheet& sheet, int32_t rate, std::vector<PlannedPart>& parts)
{
    // Part i is paired with track i + 1 by position, so the parts must still be in track order.
    // The last part keeps its end.
    for (size_t i = 0; i + 1 < parts.size() && i + 1 < sheet.tracks.size(); ++i) {
        const int64_t gap = sheet.tracks[i + 1].gapFrames;
        if (gap < 0)
            continue;
        const int64_t end = CueFramesToSamples(gap, rate);
        // Strict on both sides, so a part is never emptied or lengthened.
        if (end > parts[i].startSample && end < parts[i].endSample)
            parts[i].endSample = end;
    }
}

}  // namespace corvane
