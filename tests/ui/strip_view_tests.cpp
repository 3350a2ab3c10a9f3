// The waveform strip's reckoning without a window: the stretch it shows and
// its zoom, which point a press takes, and where a dragged point lands in
// each mode.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/strip/strip_view.h"

using namespace corvane;

namespace {

// A minute over 600 pixels, zoomable to 0.5 ms a pixel.
StripView MinuteView()
{
    StripView view;
    view.SetWidth(600);
    view.SetDuration(60000);
    view.SetFinest(0.5);
    return view;
}

}  // namespace

TEST(StripView, ShowsTheWholeUntilZoomedAroundThePointer)
{
    StripView view = MinuteView();
    EXPECT_FALSE(view.zoomed());
    EXPECT_DOUBLE_EQ(view.MsAt(0), 0);
    EXPECT_DOUBLE_EQ(view.MsAt(600), 60000);
    EXPECT_DOUBLE_EQ(view.XOf(15000), 150);

    // Two notches in at x 150 (15 s): the time under the pointer stays there.
    view.ZoomAround(150, 4);
    EXPECT_TRUE(view.zoomed());
    EXPECT_DOUBLE_EQ(view.visibleMs(), 15000);
    EXPECT_DOUBLE_EQ(view.MsAt(150), 15000);
    EXPECT_DOUBLE_EQ(view.firstMs(), 11250);

    // Out again from the right half: the view stops at 0 rather than showing
    // time before it (13.25 s under x 500 would put 0 at x 235).
    view.ScrollTo(750);
    view.ZoomAround(500, 0.5);
    EXPECT_DOUBLE_EQ(view.msPerPixel(), 50);
    EXPECT_DOUBLE_EQ(view.firstMs(), 0);
    // And at the end, at the audio's end.
    view.ScrollTo(1e9);
    EXPECT_DOUBLE_EQ(view.firstMs() + view.visibleMs(), 60000);
    view.ScrollTo(-5);
    EXPECT_DOUBLE_EQ(view.firstMs(), 0);

    // Out beyond the whole is the whole; in beyond the finest is the finest.
    view.ZoomAround(300, 1.0 / 1000);
    EXPECT_FALSE(view.zoomed());
    EXPECT_DOUBLE_EQ(view.msPerPixel(), 100);
    view.ZoomAround(300, 1e9);
    EXPECT_DOUBLE_EQ(view.msPerPixel(), 0.5);
    EXPECT_NEAR(view.MsAt(300), 30000, 1e-6);
}

TEST(StripView, KeepsTheWholeWhenResizedAndStartsWholeForNewAudio)
{
    StripView view = MinuteView();
    view.SetWidth(300);
    EXPECT_FALSE(view.zoomed());
    EXPECT_DOUBLE_EQ(view.MsAt(300), 60000);

    view.ZoomAround(0, 2);
    view.SetDuration(10000);
    EXPECT_FALSE(view.zoomed());
    EXPECT_DOUBLE_EQ(view.MsAt(300), 10000);

    // Audio shorter than the finest zoom's width is shown whole, never closer.
    view.SetDuration(100);
    view.ZoomAround(0, 10);
    EXPECT_FALSE(view.zoomed());
}

TEST(PointNear, TakesTheNearerPointWithinReach)
{
    struct Case {
        const char* what;
        double x;
        std::optional<double> start, end;
        std::optional<StripPoint> expected;
    };
    const Case cases[] = {
        {"on the start", 100, 100, 300, StripPoint::Start},
        {"within reach of the end", 296, 100, 300, StripPoint::End},
        {"out of reach of both", 200, 100, 300, std::nullopt},
        {"nearer the end of two close ones", 104, 100, 106, StripPoint::End},
        {"on top of each other, from the left", 99, 100, 100, StripPoint::Start},
        {"on top of each other, from the right", 101, 100, 100, StripPoint::End},
        {"no end", 103, 100, std::nullopt, StripPoint::Start},
        {"no points", 100, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointNear(c.x, c.start, c.end, 5), c.expected) << c.what;
}

TEST(SnapPoint, ToTheMillisecondExactlyAndToTheSecondOtherwise)
{
    struct Case {
        const char* what;
        double ms;
        bool exact;
        int64_t low, high;
        std::optional<int64_t> expected;
    };
    const Case cases[] = {
        {"exact: nearest millisecond", 5499.6, true, 0, 60000, 5500},
        {"fixed: nearest second", 5499.6, false, 0, 60000, 5000},
        {"fixed: half a second rounds up", 5500, false, 0, 60000, 6000},
        {"before the start of the audio", -300, true, 0, 60000, 0},
        {"past the range", 70000, true, 0, 60000, 60000},
        {"fixed: the range's ends round inwards", 100, false, 1, 60000, 1000},
        {"fixed: an end short of a whole second", 9900, false, 0, 9500, 9000},
        {"fixed: no whole second in the range", 1500, false, 1200, 1800, std::nullopt},
        {"exact: a range of one millisecond", 10, true, 7, 7, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapPoint(c.ms, c.exact, c.low, c.high), c.expected) << c.what;
}
