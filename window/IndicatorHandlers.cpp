// The indicator commands of the main window: add, change, delete.
#include "platform/Translate.h"
#include "window/TarvelloWindow.h"

namespace {

constexpr const char* kNoSymbol = TrNoop("CTarvelloWindow", "请选择货币或者载入货币历史数据！");

}  // namespace

void CChartControl::OnAddIndicator(int type) {
    // The own-pane kinds stop silently at four panes, before any dialog.
    if (CIndicate::OwnPaneOf(type) && m_run.OwnPanes() >= CTrainingRun::kMaxOwnPanes) return;
    m_core.m_dlgIndicateProperty.Preset(type);
    if (!m_port.DoModalIndicateProperty(m_core.m_dlgIndicateProperty)) return;
    AddIndicator(m_core.m_dlgIndicateProperty.Build());
}

bool CChartControl::AddIndicator(const CIndicate& built) {
    switch (m_run.AddIndicator(built)) {
        case CTrainingRun::IndicatorStatus::kDone:
            m_core.RedrawChart();
            return true;
        case CTrainingRun::IndicatorStatus::kNoPair:
            m_port.MessageBox(Tr("CTarvelloWindow", kNoSymbol));
            return false;
        default:
            return false;
    }
}

void CChartControl::OnIndicatorProperty() {
    // The chosen indicator may be gone (deleted, all deleted, retrained).
    const int index = m_core.m_mouse.nCurIndicator;
    if (index < 0 || index >= m_run.Chart().GetIndicateCount()) return;
    m_core.m_dlgIndicateProperty.PresetFrom(m_run.Chart().GetIndicate(index));
    if (!m_port.DoModalIndicateProperty(m_core.m_dlgIndicateProperty)) return;
    // Rebuilt from the dialog: the kind stays, everything else is as typed.
    // The dialog is modal, but a worker's hand-off may have changed the list.
    switch (m_run.ChangeIndicator(index, m_core.m_dlgIndicateProperty.Build())) {
        case CTrainingRun::IndicatorStatus::kDone:
            m_core.RedrawChart();
            break;
        case CTrainingRun::IndicatorStatus::kNoPair:
            m_port.MessageBox(Tr("CTarvelloWindow", kNoSymbol));
            break;
        default:
            break;
    }
}

void CChartControl::OnDeleteIndicator() {
    if (!m_run.RemoveIndicator(m_core.m_mouse.nCurIndicator)) return;
    m_core.m_mouse.nCurIndicator = -1;
    m_core.RedrawChart();
}

void CChartControl::OnDeleteAllIndicators() {
    m_run.RemoveAllIndicators();
    m_core.m_mouse.nCurIndicator = -1;
    m_core.RedrawChart();
}

void CChartControl::OnDeleteAllIndicatorsLines() {
    m_core.Mouse().DeleteAllLines();
    OnDeleteAllIndicators();
}
