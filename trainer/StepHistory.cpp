/*
 * Snapshots are stacked on a vector, and Pop moves the newest out before removing it.
 */
#include "trainer/StepHistory.h"

#include <utility>

void CStepHistory::Push(CReplaySnapshot snapshot) {
    m_arrSnapshots.push_back(std::move(snapshot));
}

CReplaySnapshot CStepHistory::Pop() {
    CReplaySnapshot snapshot = std::move(m_arrSnapshots.back());
    m_arrSnapshots.pop_back();
    return snapshot;
}
