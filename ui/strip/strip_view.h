// The waveform strip's reckoning, apart from any drawing: which stretch of
// the audio the strip shows over its width (all of it, or zoomed around the
// pointer down to a few pixels a granule), and where a dragged or stepped
// start or end point lands in each mode.
#pragma once

#include <cstdint>
#include <optional>

namespace corvane {

class StripView {
public:
    void SetWidth(int pixels);
    // The audio's length in milliseconds; the view goes back to the whole.
    void SetDuration(double ms);
    // The closest zoom: `ms` a pixel (the whole audio is never closer).
    void SetFinest(double msPerPixel);

    double duration() const { return m_duration; }
    double firstMs() const { return m_first; }
    double msPerPixel() const { return m_msPerPixel; }
    double visibleMs() const { return m_msPerPixel * m_width; }
    // Whether less than the whole audio is shown.
    bool zoomed() const;

    double MsAt(double x) const { return m_first + x * m_msPerPixel; }
    double XOf(double ms) const { return (ms - m_first) / m_msPerPixel; }

    // Zooms in by `factor` (below 1: out) so that the time under `x` stays
    // under it, within the whole and the closest zoom.
    void ZoomAround(double x, double factor);
    // Shows the stretch that starts at `ms`, kept within the audio.
    void ScrollTo(double ms);

private:
    double Whole() const;
    void Keep();

    int m_width = 1;
    double m_duration = 0;
    double m_finest = 1;
    double m_first = 0;
    double m_msPerPixel = 1;
};

enum class StripPoint { Start, End };

// The point nearer to `x` of the two at `startX` and `endX` (either may be
// missing), if it lies within `reach` pixels.
std::optional<StripPoint> PointNear(double x, std::optional<double> startX,
                                    std::optional<double> endX, double reach);

// A point dragged to `ms`: the nearest millisecond in exact mode, the nearest
// whole second in fixed mode, kept within [low, high] (taken as whole seconds
// in fixed mode); none when no such time lies in that range.
std::optional<int64_t> SnapPoint(double ms, bool exact, int64_t low, int64_t high);

}  // namespace corvane
