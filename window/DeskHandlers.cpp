// The desk's handlers of the main window: the spread, exact profits, the
// next order's levels and an open order's, the journal's export. The rules
// live in desk/ and the run; this file wires them to the window.
#include <cmath>
#include <cstdlib>

#include "desk/RiskSize.h"
#include "desk/StopRules.h"
#include "desk/TextFile.h"
#include "platform/DebugLog.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "trade/MoneyText.h"
#include "window/TarvelloWindow.h"

namespace ds = desk_settings;

// Unparsable setting strings give 0 from atof. Commission is kept only when finite and within (0,
// 1e6], and risk only when IsRiskPercent accepts it, so a bad stored value turns the feature off.
void CDeskControl::Init() {
    m_run.SetSpread(m_core.m_pSettings->GetInt(ds::kSection, ds::kSpread, 0));
    m_run.SetExact(m_core.m_pSettings->GetBool(ds::kSection, ds::kExactProfit, false));
    const double commission =
        std::atof(m_core.m_pSettings->GetString(ds::kSection, ds::kCommission, "0").c_str());
    m_run.SetCommission(
        std::isfinite(commission) && commission > 0.0 && commission <= 1e6 ? commission : 0.0);
    const double risk =
        std::atof(m_core.m_pSettings->GetString(ds::kSection, ds::kRiskPercent, "0").c_str());
    m_run.SetRiskPercent(std::isfinite(risk) && IsRiskPercent(risk) ? risk : 0.0);
    // The next order's levels are never restored from settings; every session starts with none.
    m_run.SetNextStops(0.0, 0.0);
    // The pairs' contract sizes, swaps and fixed rates; the run starts on the
    // account chosen last (the classic one until one is chosen).
    m_run.Money().SetContracts(ParseValues(
        m_core.m_pSettings->GetString(ds::kSection, ds::kContracts, ""), kMaxContractSize));
    m_run.Money().SetSwaps(ParseSwaps(m_core.m_pSettings->GetString(ds::kSection, ds::kSwaps, "")));
    m_run.Money().SetFixedRates(
        ParseValues(m_core.m_pSettings->GetString(ds::kSection, ds::kRates, ""), 1e9));
    m_run.SetAskLine(m_core.m_pSettings->GetBool(ds::kSection, ds::kAskLine, false));
    // A missing or unparsable account setting leaves the run's terms untouched.
    if (const std::optional<AccountTerms> kept =
            ParseTerms(m_core.m_pSettings->GetString(ds::kSection, ds::kAccount, "")))
        m_run.SetAccountTerms(*kept);
    m_port.StateChanged(CWindowPort::kDesk);
}

void CDeskControl::SaveDeskSettings() {
    std::string error;
    // A failed save is only logged; the run already holds the new value, so it still applies for
    // this session.
    if (!m_core.m_pSettings->Save(&error)) DebugLog("desk: settings not saved: " + error + "\n");
}

void CDeskControl::SetSpread(int points, bool remember) {
    m_run.SetSpread(points);
    if (remember) {
        // Stores m_run.Spread() rather than points, so the saved value is whatever the run kept.
        m_core.m_pSettings->SetInt(ds::kSection, ds::kSpread, m_run.Spread());
        SaveDeskSettings();
    }
    m_port.StateChanged(CWindowPort::kDesk);
}

void CDeskControl::SetCommission(double perLot, bool remember) {
    m_run.SetCommission(perLot);
    if (remember) {
        // Two decimals: a stored commission can differ from the one in use by less than 0.005
        // after a restart.
        m_core.m_pSettings->SetString(ds::kSection, ds::kCommission,
                                      FormatString("%.2f", m_run.Commission()));
        SaveDeskSettings();
    }
    m_port.StateChanged(CWindowPort::kDesk);
}

void CDeskControl::SetRiskPercent(double percent, bool remember) {
    // A percent IsRiskPercent rejects switches risk sizing off instead of being refused.
    m_run.SetRiskPercent(IsRiskPercent(percent) ? percent : 0.0);
    if (remember) {
        m_core.m_pSettings->SetString(ds::kSection, ds::kRiskPercent,
                                      FormatString("%g", m_run.RiskPercent()));
        SaveDeskSettings();
    }
    m_port.StateChanged(CWindowPort::kDesk);
}

void CDeskControl::SetExactProfit(bool on, bool remember) {
    m_run.SetExact(on);
    if (remember) {
        m_core.m_pSettings->SetBool(ds::kSection, ds::kExactProfit, on);
        SaveDeskSettings();
    }
    // The rows' lots and the floating profit count the new way.
    m_port.StateChanged(CWindowPort::kDesk | CWindowPort::kOrderList | CWindowPort::kStatistics);
}

void CDeskControl::SetNextStops(double stopLoss, double takeProfit) {
    m_run.SetNextStops(stopLoss, takeProfit);
    m_port.StateChanged(CWindowPort::kDesk);
}

bool CDeskControl::SetOrderStops(int row, double stopLoss, double takeProfit) {
    // Zero extra change flags: a done change refreshes only the order list and chart; a refused
    // one shows its message and returns false.
    return ShowTrade(m_run.SetOrderStops(row, stopLoss, takeProfit), 0);
}

void CDeskControl::ReportTrade(const CTrainingRun::TradeOutcome& outcome) {
    // Statuses not named here show no message.
    switch (outcome.status) {
        case CTrainingRun::TradeStatus::kNoOrder:
            m_port.MessageBox(Tr("CTarvelloWindow", "请先选择一个订单!"));
            break;
        case CTrainingRun::TradeStatus::kBadLevels:
            // An entry order's refusal names its fields; a market order's
            // levels are weighed against the current price.
            m_port.MessageBox(outcome.strFault.empty() ? StopFaultMessage(outcome.fault)
                                                       : outcome.strFault);
            break;
        case CTrainingRun::TradeStatus::kBadPrice:
        case CTrainingRun::TradeStatus::kBadLots:
        case CTrainingRun::TradeStatus::kNoMoney:
        case CTrainingRun::TradeStatus::kStopped:
            m_port.MessageBox(outcome.strFault);
            break;
        default:
            break;
    }
}

// Returns false only after the message naming the path and the error has been shown.
bool CDeskControl::ExportJournal(const std::string& path) {
    std::string error;
    // A blind run's export tells no date either.
    if (!text_file::WriteAtomically(path, GetJournal().Csv(m_run.IsBlind()), &error)) {
        m_port.MessageBox(FormatString(Tr("CTarvelloWindow", "导出交易日志到 %s 失败：%s").c_str(),
                                       path.c_str(), error.c_str()));
        return false;
    }
    return true;
}

std::string CDeskControl::GetStatText(int id) const {
    // Ids outside the six statistics boxes give an empty string; money figures go through
    // FormatStatDouble, order counts print as integers.
    switch (id) {
        case IDC_TOTAL_MONEY:
            return FormatStatDouble(m_run.Account().Stats().fTotalMoney);
        case IDC_TOTAL_PROFIT:
            return FormatStatDouble(m_run.Account().Stats().fTotalProfit);
        case IDC_FLOAT_PROFIT:
            return FormatStatDouble(m_run.Account().Stats().fFloatProfit);
        case IDC_PROFIT_RATE:
            return FormatStatDouble(m_run.Account().Stats().fProfitRate);
        case IDC_WIN_ORDERS:
            return FormatString("%d", m_run.Account().Stats().nWinOrders);
        case IDC_LOSS_ORDERS:
            return FormatString("%d", m_run.Account().Stats().nLossOrders);
        default:
            return "";
    }
}
