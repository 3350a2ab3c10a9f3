// The shaping row's texts read into a job without a window: what goes into
// the job, what is refused and leaves the job alone, the fades the strip
// draws, and the line "分割完成！" gains for what was applied.
#include <gtest/gtest.h>

#include <optional>

#include "ui/window/cut_messages.h"
#include "ui/inputs/shape_input.h"

using namespace corvane;

namespace {

// Decodes the literals as UTF-8 whatever the locale; a plain `const char*` conversion would go
// through the current one and could spoil the Chinese text and the typeset minus.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// A job of the stretch 2 s to 10 s, as the time fields give it.
CutJob EightSeconds()
{
    CutJob job;
    // 10000 - 2000 leaves 8000 ms, the limit the fades are held to: "8" still passes, "8.01" is
    // refused.
    job.startMs = 2000;
    job.endMs = 10000;
    return job;
}

}  // namespace

TEST(ReadShaping, PutsWhatTheRowAsksForIntoTheJob)
{
    const struct {
        const char* name;
        // In order: fade-in, fade-out, gain, whether the loudness box is ticked, loudness target.
        ShapeTexts texts;
        double fadeIn, fadeOut;
        // An empty optional means "not asked", which differs from 0.0: a typed gain of "0" must
        // come out empty, and so must a target of "-14" while its box is unticked.
        std::optional<double> gain, loudness;
    } cases[] = {
        {"an empty row asks for nothing", {}, 0, 0, std::nullopt, std::nullopt},
        {"zeros ask for nothing",
         {"0", "0.0", "0", false, "-14"},
         0,
         0,
         std::nullopt,
         std::nullopt},
        {"fades and a gain", {"2.0", "3", "-3.0", false, "-14"}, 2, 3, -3.0, std::nullopt},
        {"blanks and a typeset minus",
         {" 1.5 ", "", U("−4.5"), false, ""},
         1.5,
         0,
         -4.5,
         std::nullopt},
        {"a fade as long as the stretch", {"8", "8.0", "+6", false, ""}, 8, 8, 6.0, std::nullopt},
        {"the loudness box sets the volume, the gain field aside",
         {"", "1", "abc", true, "-14"},
         0,
         1,
         std::nullopt,
         -14.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh job for each row, so that a value left by the row before cannot pass for one
        // just read.
        CutJob job = EightSeconds();
        EXPECT_EQ(ReadShaping(c.texts, job), wxString());
        EXPECT_DOUBLE_EQ(job.fadeInSeconds, c.fadeIn);
        EXPECT_DOUBLE_EQ(job.fadeOutSeconds, c.fadeOut);
        // Exact comparison also checks presence, and holds for these values because -3.0, -4.5,
        // 6.0 and -14.0 have exact binary forms.
        EXPECT_EQ(job.gainDb, c.gain);
        EXPECT_EQ(job.loudnessLufs, c.loudness);
        EXPECT_FALSE(job.allowClip);
    }
}

TEST(ReadShaping, RefusesWhatTheCutCannotTakeAndLeavesTheJobAlone)
{
    const struct {
        ShapeTexts texts;
        // Lengths are told to one decimal, so 8.01 s against 8 s reads as "8.0" on both sides
        // though the fade is the longer.
        const char* prompt;
    } cases[] = {
        {{"2s", "", "", false, ""}, "淡入秒数应填一个数字（如 2.0 或 -3.0），而不是“2s”。"},
        {{"", "1e3", "", false, ""}, "淡出秒数应填一个数字（如 2.0 或 -3.0），而不是“1e3”。"},
        {{"-0.5", "", "", false, ""}, "淡入秒数不能小于 0。"},
        {{"8.01", "", "", false, ""}, "淡入秒数（8.0 秒）比所选时间段（8.0 秒）还长。"},
        {{"", "12", "", false, ""}, "淡出秒数（12.0 秒）比所选时间段（8.0 秒）还长。"},
        {{"", "", "-383", false, ""}, "音量只能在 -382.5 到 +382.5 dB 之间。"},
        {{"", "", "", true, "-71"}, "响度目标应在 -70 到 0 LUFS 之间（手机铃声常用 -14）。"},
        {{"", "", "", true, "0.5"}, "响度目标应在 -70 到 0 LUFS 之间（手机铃声常用 -14）。"},
        // The fields are read in their order: the first problem is told.
        {{"x", "-1", "999", false, ""}, "淡入秒数应填一个数字（如 2.0 或 -3.0），而不是“x”。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        CutJob job = EightSeconds();
        // An empty fade-in reads as 0, so in the rows where a later field is refused, a fade-in
        // stored too early would show as 0 here.
        job.fadeInSeconds = 0.25;  // stands for what was there
        EXPECT_EQ(ReadShaping(c.texts, job), U(c.prompt));
        EXPECT_DOUBLE_EQ(job.fadeInSeconds, 0.25);
        EXPECT_FALSE(job.gainDb || job.loudnessLufs);
    }
}

// No job is passed, so no stretch limits the fades, and a text that is no number or is below zero
// gives 0 in place of a prompt.
TEST(ReadFades, GivesTheStripMillisecondsOrNothing)
{
    EXPECT_EQ(ReadFades({"2.0", "0.25", "", false, ""}).inMs, 2000);
    EXPECT_EQ(ReadFades({"2.0", "0.25", "", false, ""}).outMs, 250);
    EXPECT_EQ(ReadFades({"abc", "-1", "", false, ""}).inMs, 0);
    EXPECT_EQ(ReadFades({"abc", "-1", "", false, ""}).outMs, 0);
    // About 1e16 s is 1e19 ms, past the int64_t maximum of about 9.22e18; the result is held at
    // 1e12 ms.
    EXPECT_EQ(ReadFades({"9999999999999999", "", "", false, ""}).inMs, int64_t{1000000000000})
        << "kept within what a length can hold";
}

TEST(ShapeDoneText, NamesWhatWasAppliedAsTheReportGivesIt)
{
    CutReport report;
    report.shaped = true;
    const struct {
        const char* name;
        double fadeIn, fadeOut;
        // A step is 1.5 dB: -2 gives −3.0 dB and 3 gives +4.5 dB.
        int32_t steps;
        // `volumeAsked` decides the text when the steps are 0: the volume is then told as 0.0 dB
        // if asked for and left out if not. Other steps are told either way.
        bool lowered, volumeAsked;
        const char* text;
    } cases[] = {
        {"fades to the granule, a gain in steps", 2.0029, 2.9954, -2, false, true,
         "淡入 2.0 秒、淡出 3.0 秒、音量 −3.0 dB"},
        {"one fade alone", 0, 1.4976, 0, false, false, "淡出 1.5 秒"},
        {"a gain up, lowered for the peak", 0, 0, 3, true, true,
         "音量 +4.5 dB（已调低，以免削波）"},
        {"a volume asked that came to nothing", 1.0, 0, 0, false, true, "淡入 1.0 秒、音量 0.0 dB"},
        {"a gain nobody asked for is still told", 0, 0, -1, false, false, "音量 −1.5 dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        report.fadeInSeconds = c.fadeIn;
        report.fadeOutSeconds = c.fadeOut;
        report.gainSteps = c.steps;
        report.gainLowered = c.lowered;
        EXPECT_EQ(ShapeDoneText(report, c.volumeAsked), U(c.text));
    }
    // The report still holds the last row's gain of -1 step, so the empty text must come from
    // `shaped` alone.
    report.shaped = false;
    EXPECT_EQ(ShapeDoneText(report, true), wxString()) << "a cut not shaped";
}

// The line stands between the stretch and the check.
TEST(CutDoneText, PutsTheShapeBetweenTheStretchAndTheCheck)
{
    CutReport report;
    report.sampleRate = 44100;
    // At 44100 Hz, 88200 is 2 s and 441000 is 10 s; their difference, 352800 samples, is the 8.0 s
    // of the message and the count checked.
    report.startSample = 88200;
    report.endSample = 441000;
    report.shaped = true;
    report.fadeInSeconds = 1.0;
    report.checked = true;
    report.checkedSamples = 352800;
    EXPECT_EQ(
        CutDoneText(report),
        U("分割完成！\n0:00:02.000 – 0:00:10.000（8.0 秒）\n淡入 1.0 秒\n已校验：352800 个采样"));
}
