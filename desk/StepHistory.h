#pragma once

#include <memory>
#include <vector>

#include "desk/RunState.h"

// The states of the run kept before each replay step (RunScope::kStep),
// newest last; step back takes the newest. Unlimited: a state without new
// closed orders or curve points shares those lists with the one before it
// (it is taken so).
class CStepHistory {
public:
    void Push(CRunState state);
    bool Empty() const { return m_arrStates.empty(); }
    int Count() const { return static_cast<int>(m_arrStates.size()); }
    // Removes and returns the newest state; call only when not Empty.
    CRunState Pop();
    const CRunState& Newest() const { return m_arrStates.back(); }
    void Clear() { m_arrStates.clear(); }

private:
    std::vector<CRunState> m_arrStates;
};
