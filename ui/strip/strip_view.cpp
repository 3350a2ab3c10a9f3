/*
 * Maps milliseconds to pixels for the stretch in view, and picks and snaps the two points on it.
 * The view is a first time and a scale; zooming, scrolling and a new width or closest zoom change
 * these and end in Keep, which brings them back in range. PointNear finds the point under a press,
 * and SnapPoint the time it may move to.
 */
#include "ui/strip/strip_view.h"

#include <algorithm>
#include <cmath>

namespace corvane {

void StripView::SetWidth(int pixels)
{
    // Asked before the width changes, since Whole depends on it: a whole view stays whole, a
    // zoomed one keeps its scale where Keep allows.
    const bool whole = !zoomed();
    m_width = std::max(1, pixels);
    if (whole)
        m_msPerPixel = Whole();
    Keep();
}

void StripView::SetDuration(double ms)
{
    m_duration = std::max(0.0, ms);
    m_first = 0;
    m_msPerPixel = Whole();
}

void StripView::SetFinest(double msPerPixel)
{
    m_finest = msPerPixel > 0 ? msPerPixel : 1;
    Keep();
}

bool StripView::zoomed() const { return m_msPerPixel < Whole() * (1 - 1e-9); }

// Without audio the scale is 1, so that XOf does not divide by zero.
double StripView::Whole() const { return m_duration > 0 ? m_duration / m_width : 1; }

void StripView::ZoomAround(double x, double factor)
{
    if (factor <= 0)
        return;
    // The time under x is read at the old scale, and the new scale is bounded before m_first is
    // worked out from it. At 10 ms a pixel from 0, x = 500 is 5000 ms; a factor of 2 gives 5 ms a
    // pixel and a start of 2500 ms.
    const double at = MsAt(x);
    m_msPerPixel /= factor;
    Keep();
    m_first = at - x * m_msPerPixel;
    Keep();
}

void StripView::ScrollTo(double ms)
{
    m_first = ms;
    Keep();
}

void StripView::Keep()
{
    const double whole = Whole();
    // Short audio shown whole may already be finer than m_finest; the min keeps clamp's lower
    // bound from passing its upper one.
    m_msPerPixel = std::clamp(m_msPerPixel, std::min(m_finest, whole), whole);
    m_first = std::clamp(m_first, 0.0, std::max(0.0, m_duration - visibleMs()));
}

std::optional<StripPoint> PointNear(double x, std::optional<double> startX,
                                    std::optional<double> endX, double reach)
{
    // A missing point is infinitely far, so it loses to the other, and two missing ones give none.
    const double toStart = startX ? std::fabs(x - *startX) : HUGE_VAL;
    const double toEnd = endX ? std::fabs(x - *endX) : HUGE_VAL;
    if (std::min(toStart, toEnd) > reach)
        return std::nullopt;
    // Points on top of each other: the end lies to the right, so a grab from
    // the right takes the end.
    if (toStart == toEnd && startX && endX)
        return x > *startX ? StripPoint::End : StripPoint::Start;
    return toStart < toEnd ? StripPoint::Start : StripPoint::End;
}

std::optional<int64_t> SnapPoint(double ms, bool exact, int64_t low, int64_t high)
{
    const int64_t unit = exact ? 1 : 1000;
    // In fixed mode the range's own ends round inwards to whole seconds.
    const int64_t first = (low + unit - 1) / unit * unit;
    const int64_t last = high / unit * unit;
    if (first > last)
        return std::nullopt;
    // With low 1500 and high 9700 in fixed mode, first is 2000 and last 9000: 2600 gives 3000,
    // while 1200 rounds to 1000 and is raised to 2000.
    const int64_t snapped = static_cast<int64_t>(std::llround(ms / unit)) * unit;
    return std::clamp(snapped, first, last);
}

}  // namespace corvane
