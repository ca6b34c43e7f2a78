#pragma once

#include <deque>

#include "desk/RunState.h"

// The states of the run kept before each replay step (RunScope::kStep),
// newest last; step back takes the newest. The last kMostSteps are kept, the
// oldest let go as a new one comes: step back goes no further back than
// that, as at the start of a replay. A state shares the closed orders, the
// curve's points and the removed entry orders with the states around it
// (trade/GrowingList.h), so a state costs what the step can change, not
// what the journal holds.
class CStepHistory {
public:
    static constexpr int kMostSteps = 2000;

    void Push(CRunState state);
    bool Empty() const { return m_arrStates.empty(); }
    int Count() const { return static_cast<int>(m_arrStates.size()); }
    // Removes and returns the newest state; call only when not Empty.
    CRunState Pop();
    void Clear() { m_arrStates.clear(); }

private:
    std::deque<CRunState> m_arrStates;
};
