// The shape of fades and gain over a stretch's granules.
#include "core/shape/fade_shape.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/shape/gain_steps.h"
#include "tests/support/case_name.h"

using namespace corvane;

namespace {

constexpr int32_t RATE = 44100;
constexpr int32_t SILENT = SILENT_STEPS;

// Seconds of `granules` whole granules at RATE.
double Granules(int granules) { return granules * double(GRANULE_SAMPLES) / RATE; }

ShapeRequest Request(int64_t samples, int32_t lead, double fadeIn, double fadeOut, int32_t gain)
{
    ShapeRequest request;
    request.sampleRate = RATE;
    request.stretchSamples = samples;
    request.leadSamples = lead;
    request.fadeInSeconds = fadeIn;
    request.fadeOutSeconds = fadeOut;
    request.gainSteps = gain;
    return request;
}

struct ShapeCase {
    const char* name;
    ShapeRequest request;
    std::vector<int32_t> steps;  // one for each granule
    int64_t steadyBegin;
    int64_t steadyEnd;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// Each granule's amplitude is that of the fade at its centre, worked out by
// hand: 4 * log2(amplitude), rounded.
const ShapeCase SHAPES[] = {
    {"NothingAsked", Request(4 * 576, 0, 0, 0, 0), {0, 0, 0, 0}, 0, 4},
    {"GainOnly", Request(4 * 576, 0, 0, 0, -4), {-4, -4, -4, -4}, 0, 4},
    // Centres at 1/8, 3/8, 5/8 and 7/8 of the fade.
    {"FadeInOfFourGranules",
     Request(10 * 576, 0, Granules(4), 0, 0),
     {-12, -6, -3, -1, 0, 0, 0, 0, 0, 0},
     4,
     10},
    {"FadeOutOfFourGranules",
     Request(10 * 576, 0, 0, Granules(4), 0),
     {0, 0, 0, 0, 0, 0, -1, -3, -6, -12},
     0,
     6},
    {"GainOverAFadeIn", Request(6 * 576, 0, Granules(4), 0, 3), {-9, -3, 0, 2, 3, 3}, 4, 6},
    // The first granule's centre is the stretch's first sample: silence,
    // whatever the gain; then 1/4, 1/2, 3/4 of the fade.
    {"FadeInFromHalfWayIntoAGranule",
     Request(10 * 576, 288, Granules(4), 0, 5),
     {SILENT, -3, 1, 3, 5, 5, 5, 5, 5, 5, 5},
     4,
     11},
    // The last granule's centre lies past the stretch's end: silence; then
    // 564, 1140, 1716 and 2292 of 2304 samples from the end.
    {"FadeOutEndingBeforeTheLastGranulesCentre",
     Request(10 * 576 - 300, 0, 0, Granules(4), 0),
     {0, 0, 0, 0, 0, 0, -2, -4, -8, SILENT},
     0,
     5},  // granule 5 is faded by less than half a step
    // Both fades span the stretch: each scales what the other leaves.
    {"FadesThatMeet", Request(4 * 576, 0, Granules(4), Granules(4), 0), {-13, -8, -8, -13}, 4, 4},
    {"FadeInAsLongAsTheStretch", Request(2 * 576, 0, Granules(2), 0, 0), {-8, -2}, 2, 2},
};

class FadeShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(FadeShapeTest, EachGranuleTakesTheStepsOfItsCentre)
{
    const ShapeCase& c = GetParam();
    FadeShape shape;
    ASSERT_EQ(MakeFadeShape(c.request, shape), ShapeError::None);
    ASSERT_EQ(shape.granules(), int64_t(c.steps.size()));
    for (size_t granule = 0; granule < c.steps.size(); ++granule)
        EXPECT_EQ(shape.StepsAt(int64_t(granule)), c.steps[granule]) << "granule " << granule;
    EXPECT_EQ(shape.steadyBegin(), c.steadyBegin);
    EXPECT_EQ(shape.steadyEnd(), c.steadyEnd);
    // The frames that prime a decoder take the first granule's steps, and
    // anything after the end the last's.
    EXPECT_EQ(shape.StepsAt(-3), c.steps.front());
    EXPECT_EQ(shape.StepsAt(int64_t(c.steps.size()) + 2), c.steps.back());
    EXPECT_EQ(shape.plain(), c.request.fadeInSeconds == 0 && c.request.fadeOutSeconds == 0 &&
                                 c.request.gainSteps == 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FadeShapeTest, testing::ValuesIn(SHAPES), fixtures::CaseName());

TEST(FadeShape, FadeLengthsRoundToTheNearestGranule)
{
    struct Case {
        double seconds;
        int32_t rate;
        int64_t granules;
    };
    const Case cases[] = {
        {1.0, 44100, 77},    // 76.56 granules
        {0.004, 44100, 0},   // 0.31: no fade at all
        {0.0065, 44100, 0},  // 0.498
        {0.0066, 44100, 1},  // 0.505
        {2.0, 8000, 28},     // 27.8
        {3.0, 48000, 250},
    };
    for (const Case& c : cases) {
        ShapeRequest request;
        request.sampleRate = c.rate;
        request.stretchSamples = 10 * int64_t(c.rate);
        request.fadeInSeconds = c.seconds;
        request.fadeOutSeconds = c.seconds;
        FadeShape shape;
        ASSERT_EQ(MakeFadeShape(request, shape), ShapeError::None) << c.seconds;
        EXPECT_EQ(shape.fadeInGranules(), c.granules) << c.seconds << " s at " << c.rate;
        EXPECT_EQ(shape.fadeOutGranules(), c.granules) << c.seconds << " s at " << c.rate;
        // Reported as applied: whole granules.
        EXPECT_DOUBLE_EQ(shape.fadeInSeconds(), double(c.granules * 576) / c.rate);
        EXPECT_DOUBLE_EQ(shape.fadeOutSeconds(), shape.fadeInSeconds());
    }
}

TEST(FadeShape, RefusesWhatItCannotShapeAndKeepsTheShapeItHad)
{
    constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
    constexpr double INFINITE = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        ShapeRequest request;
        ShapeError error;
    };
    ShapeRequest noRate = Request(RATE, 0, 0, 0, 0);
    noRate.sampleRate = 0;
    const Case cases[] = {
        {"no rate", noRate, ShapeError::BadStretch},
        {"no samples", Request(0, 0, 0, 0, 0), ShapeError::BadStretch},
        {"lead below 0", Request(RATE, -1, 0, 0, 0), ShapeError::BadStretch},
        {"lead of a whole granule", Request(RATE, 576, 0, 0, 0), ShapeError::BadStretch},
        {"negative fade-in", Request(RATE, 0, -0.5, 0, 0), ShapeError::BadFade},
        {"fade-out not a number", Request(RATE, 0, 0, NOT_A_NUMBER, 0), ShapeError::BadFade},
        {"endless fade-in", Request(RATE, 0, INFINITE, 0, 0), ShapeError::BadFade},
        {"fade-in longer than the stretch", Request(RATE, 0, 1.01, 0, 0),
         ShapeError::FadeInTooLong},
        {"fade-out longer than the stretch", Request(RATE, 0, 0.5, 1.01, 0),
         ShapeError::FadeOutTooLong},
        {"gain above the field", Request(RATE, 0, 0, 0, MAX_GAIN_STEPS + 1), ShapeError::BadGain},
        {"gain below the field", Request(RATE, 0, 0, 0, -MAX_GAIN_STEPS - 1), ShapeError::BadGain},
        {"fades as long as the stretch", Request(RATE, 0, 1.0, 1.0, MAX_GAIN_STEPS),
         ShapeError::None},
    };
    for (const Case& c : cases) {
        FadeShape shape;
        ASSERT_EQ(MakeFadeShape(Request(3 * 576, 0, 0, 0, 7), shape), ShapeError::None);
        EXPECT_EQ(MakeFadeShape(c.request, shape), c.error) << c.name;
        if (c.error != ShapeError::None) {
            EXPECT_EQ(shape.granules(), 3) << c.name;
            EXPECT_EQ(shape.gainSteps(), 7) << c.name;
        }
    }
}

}  // namespace
