/*
 * Keeps a bounded stack of run states: pushing drops the oldest beyond kMostSteps, and popping
 * takes the newest.
 */
#include "desk/StepHistory.h"

#include <utility>

void CStepHistory::Push(CRunState state) {
    if (Count() >= kMostSteps) m_arrStates.pop_front();
    m_arrStates.push_back(std::move(state));
}

CRunState CStepHistory::Pop() {
    CRunState state = std::move(m_arrStates.back());
    m_arrStates.pop_back();
    return state;
}
