#pragma once

namespace Platform {

// Picks the share of the window's width and height the 3D scene is drawn at, from the measured frame
// times, so a slow renderer (a software rasteriser, a weak phone) keeps its frame rate; the overlay is
// always drawn at the window's full size. Frames are judged in windows of a few. Two windows in a row
// whose mean is over the budget, or one far over it, lower the scale at once by what the pixel count
// predicts; several in a row whose mean predicts that a step up would still leave headroom raise it one
// step. After a step down no step up comes for a while. So a noisy frame time near a step does not
// make the picture flicker between two sizes. The same times always give the same scales.
class SceneScaleController {
public:
    static constexpr float MinScale = 0.5f;
    static constexpr float MaxScale = 1.0f;

    struct Tuning {
        double budgetMilliseconds = 15.0; // a window's mean over this lowers the scale
        double headroom = 0.85;           // a step up must predict at most this share of the budget
        double farOver = 1.25;            // a window's mean this many budgets over lowers it alone
        int windowFrames = 12;
        float step = 0.05f;               // scales are whole steps down from MaxScale
        int windowsToStepDown = 2;        // in a row over the budget
        int windowsToStepUp = 4;          // in a row with headroom for a step up
        int holdWindowsAfterStepDown = 8; // windows without a step up after a step down
    };

    // Starts at MaxScale. Throws Error for a tuning that cannot work (no budget, an empty window, a
    // step outside (0, 0.5]).
    SceneScaleController();
    explicit SceneScaleController(const Tuning& tuning);

    // Counts one frame's working time (not the time spent waiting for the display); returns the scale
    // for the next frame. A time that is not a finite non-negative number is ignored.
    float AddFrame(double milliseconds);
    float Scale() const { return m_Scale; }

private:
    float Snapped(float scale) const;

    Tuning m_Tuning;
    float m_Scale = MaxScale;
    double m_WindowSum = 0.0;
    int m_WindowCount = 0;
    int m_SlowWindows = 0;
    int m_FastWindows = 0;
    int m_HoldWindows = 0;
};

} // namespace Platform
