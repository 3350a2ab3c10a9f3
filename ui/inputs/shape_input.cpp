#include "ui/inputs/shape_input.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "job/shape_values.h"
#include "res/ui_texts.h"
#include "ui/kit/ui_text.h"

namespace corvane {

namespace {

// A field's text as the parser takes it: blanks trimmed, and the minus sign
// a typeset "−3.0" (or a full-width one) carries made a hyphen.
std::string Plain(wxString text)
{
    text.Trim(true).Trim(false);
    text.Replace(wxString::FromUTF8("−"), "-");
    text.Replace(wxString::FromUTF8("－"), "-");
    return text.utf8_string();
}

const char* NameOf(ShapeValue which)
{
    switch (which) {
    case ShapeValue::FadeIn:
        return FADE_IN_NAME;
    case ShapeValue::FadeOut:
        return FADE_OUT_NAME;
    case ShapeValue::Gain:
        return GAIN_NAME;
    case ShapeValue::Loudness:
        break;
    }
    return LOUDNESS_NAME;
}

// One field: none when empty; the prompt for a value it cannot take.
wxString ReadValue(ShapeValue which, const wxString& text, std::optional<double>& value)
{
    value.reset();
    const std::string plain = Plain(text);
    if (plain.empty() && which != ShapeValue::Loudness)
        return {};
    double number = 0;
    switch (ParseShapeValue(which, plain, number)) {
    case ShapeProblem::None:
        value = number;
        return {};
    case ShapeProblem::NotANumber:
        return wxString::Format(UiText(SHAPE_NOT_A_NUMBER), UiText(NameOf(which)), text);
    case ShapeProblem::NegativeFade:
        return wxString::Format(UiText(SHAPE_NEGATIVE_FADE), UiText(NameOf(which)));
    case ShapeProblem::GainBeyondField:
        return UiText(SHAPE_GAIN_BEYOND);
    default:
        return UiText(SHAPE_LOUDNESS_RANGE);
    }
}

}  // namespace

wxString ReadShaping(const ShapeTexts& texts, CutJob& job)
{
    std::optional<double> fadeIn, fadeOut, gain, loudness;
    for (const wxString& prompt :
         {ReadValue(ShapeValue::FadeIn, texts.fadeIn, fadeIn),
          ReadValue(ShapeValue::FadeOut, texts.fadeOut, fadeOut),
          texts.loudness ? ReadValue(ShapeValue::Loudness, texts.loudnessTarget, loudness)
                         : ReadValue(ShapeValue::Gain, texts.gain, gain)}) {
        if (!prompt.empty())
            return prompt;
    }
    CutJob shaped = job;
    shaped.fadeInSeconds = fadeIn.value_or(0);
    shaped.fadeOutSeconds = fadeOut.value_or(0);
    // A gain of 0 dB asks for nothing: the cut stays as the plain one.
    shaped.gainDb = gain && *gain != 0 ? gain : std::nullopt;
    shaped.loudnessLufs = loudness;
    const ShapeProblem problem = CheckJobShaping(shaped);
    if (problem == ShapeProblem::FadeInLongerThanCut ||
        problem == ShapeProblem::FadeOutLongerThanCut) {
        const bool in = problem == ShapeProblem::FadeInLongerThanCut;
        return wxString::Format(UiText(SHAPE_FADE_TOO_LONG),
                                UiText(in ? FADE_IN_NAME : FADE_OUT_NAME),
                                in ? shaped.fadeInSeconds : shaped.fadeOutSeconds,
                                double(job.endMs - job.startMs) / 1000.0);
    }
    job = shaped;
    return {};
}

FadeLengths ReadFades(const ShapeTexts& texts)
{
    const auto ms = [](const wxString& text) -> int64_t {
        std::optional<double> seconds;
        if (!ReadValue(ShapeValue::FadeIn, text, seconds).empty() || !seconds)
            return 0;
        // A fade longer than any audio is drawn to the stretch's other end anyway.
        return std::llround(std::min(*seconds, 1e9) * 1000);
    };
    return {ms(texts.fadeIn), ms(texts.fadeOut)};
}

}  // namespace corvane
