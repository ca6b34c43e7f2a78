#pragma once

#include "window/TarvelloWindow.h"

// What a test sets up or looks at directly inside the window, where no user
// operation reaches in one step: the run, the mouse state, the shared state.
struct WindowTestAccess {
    static CWindowCore& Core(CTarvelloWindow& w) { return w.m_core; }
    static CTrainingRun& Run(CTarvelloWindow& w) { return w.m_core.m_run; }
    static WindowMouseState& Mouse(CTarvelloWindow& w) { return w.m_core.m_mouse; }
};
