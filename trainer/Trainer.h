#pragma once

#include "trainer/AutoPlay.h"

// Settings of the trainer in tarvello.ini.
namespace trainer_settings {
constexpr const char* kSection = "Trainer";
constexpr const char* kHonestReplay = "HonestReplay";
constexpr const char* kPlaySpeed = "PlaySpeed";
// The start of the true-time daily bars, "HH:MM" (UTC) or "HH:MM ZONE".
constexpr const char* kDayStart = "DayStart";
// The zone times are shown in ("UTC" when missing).
constexpr const char* kDisplayZone = "DisplayZone";
// How many charts the chart area shows: 1, 2 or 4.
constexpr const char* kCharts = "Charts";
// The box size last chosen for a chart type that takes one, in points.
constexpr const char* kBoxPoints = "BoxPoints";
// Whether auto-play pauses when the market fills, stops or expires an order.
constexpr const char* kAutoPause = "AutoPause";
// Whether the drawing tools' anchors snap to the prices of the bar under the pointer.
constexpr const char* kMagnet = "Magnet";
}  // namespace trainer_settings

// What the trainer adds to a window's view of the replay: auto-play and the
// crosshair with the pointer it follows. (Blind training is the run's.)
struct CTrainer {
    CAutoPlay m_play;
    // Auto-play pauses at a fill, stop, target, trailing exit or expiry.
    bool m_bAutoPause = true;
    // The crosshair and the time axis are switched together.
    bool m_bCrosshair = false;
    // Where the pointer was last seen (client coordinates); false once it left.
    bool m_bMouseIn = false;
    int m_nMouseX = 0;
    int m_nMouseY = 0;
};
