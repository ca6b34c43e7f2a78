/*
 * Converts between the chart's live indicators and drawing lines and the plain copies a CRunState
 * keeps, copying every kept field in both directions so a run can be stored and rebuilt. It also
 * gives the trading clock that a plain replay's cursor implies.
 */
#include "desk/RunState.h"

#include "trainer/ReplayClock.h"

CRunState::Indicator CRunState::Indicator::Of(const CIndicate& ind) {
    return {ind.m_nType,        ind.m_bOwnPane, ind.m_nApplyTo, ind.m_arrParam, ind.m_arrOption,
            ind.m_arrRealParam, ind.m_arrColor, ind.m_arrStyle, ind.m_arrWidth};
}

CIndicate CRunState::Indicator::Make() const {
    CIndicate ind;
    ind.m_nType = nType;
    ind.m_bOwnPane = bOwnPane;
    ind.m_nApplyTo = nApplyTo;
    ind.m_arrParam = arrParam;
    ind.m_arrOption = arrOption;
    ind.m_arrRealParam = arrRealParam;
    ind.m_arrColor = arrColor;
    ind.m_arrStyle = arrStyle;
    ind.m_arrWidth = arrWidth;
    return ind;
}

CRunState::Drawing CRunState::Drawing::Of(const CLine& line) {
    return {line.m_nLineType, line.m_nAnchorPeriod, line.m_bSelected, line.m_arrAnchor,
            line.m_arrHandle, line.GetSettings(),   line.m_strText};
}

CLine CRunState::Drawing::Make() const {
    CLine line;
    line.m_nLineType = nType;
    line.m_nAnchorPeriod = nPeriod;
    line.m_bSelected = bSelected;
    line.m_arrAnchor = arrAnchor;
    line.m_arrHandle = arrHandle;
    line.SetSettings(settings);
    line.m_strText = strText;
    return line;
}

// EncodeRun compares nTradeMinute with this to decide whether a version 8 "trade" line is needed.
// DecodeRun uses it to fill in the trading clock of a file without one.
int ImpliedTradeMinute(const CRunState& run) {
    return CReplayClock::LastRecordOf(run.nIndex, run.nPeriod);
}
