// The drawing tools' magnet: the switch, remembered in the settings like the
// trainer's other switches (the snapping itself is chart/Magnet).
#include "platform/DebugLog.h"
#include "trainer/Trainer.h"
#include "window/TarvelloWindow.h"

namespace ts = trainer_settings;

void CChartControl::SetMagnet(bool on, bool remember) {
    m_core.m_chartMouse.SetMagnet(on);
    if (remember) {
        m_core.m_pSettings->SetBool(ts::kSection, ts::kMagnet, on);
        std::string error;
        if (!m_core.m_pSettings->Save(&error))
            DebugLog("trainer: settings not saved: " + error + "\n");
    }
    m_port.StateChanged(CWindowPort::kTrainer);
}
