// The account's handlers of the main window: a new run on the classic or a
// broker account, and the contract sizes, swaps and fixed rates set per
// pair, with the settings that remember them.
#include "platform/DebugLog.h"
#include "trade/MoneyText.h"
#include "window/TarvelloWindow.h"

namespace ds = desk_settings;

namespace {

// Broker terms with every other field at its default, offered when no account terms are kept in
// the settings.
AccountTerms DefaultBrokerTerms() {
    AccountTerms terms;
    terms.bBroker = true;
    return terms;
}

}  // namespace

void CDeskControl::NewRun(const AccountTerms& terms, bool remember) {
    // Terms for which AccountTermsFault reports anything are ignored: no run ends and nothing is
    // saved.
    if (!AccountTermsFault(terms).empty()) return;
    // The run that is left stays among the saved ones, and in the record.
    m_window.Skill().EndRun(RunEnd::kClosed);
    // The old run is ended and saved before the new terms are set, so it is saved with its own
    // terms.
    m_window.Files().SaveLastRun();
    m_run.SetAccountTerms(terms);
    m_window.Skill().BeginRun(false);
    if (remember) {
        m_core.m_pSettings->SetString(ds::kSection, ds::kAccount, TermsText(terms));
        SaveDeskSettings();
    }
    // Auto-play stops, and nCurLine -1 clears the chosen drawing object before the views are
    // refreshed.
    m_core.StopPlay();
    m_core.m_mouse.nCurLine = -1;
    m_port.StateChanged(CWindowPort::kStatistics | CWindowPort::kOrderList |
                        CWindowPort::kBalanceCurve | CWindowPort::kDesk);
    m_core.RedrawChart();
}

AccountTerms CDeskControl::OfferedTerms() const {
    const std::optional<AccountTerms> kept =
        ParseTerms(m_core.m_pSettings->GetString(ds::kSection, ds::kAccount, ""));
    // Falls back to the broker defaults when the setting is missing or does not parse.
    return kept ? *kept : DefaultBrokerTerms();
}

void CDeskControl::SetContractSize(const std::string& symbol, double size, bool remember) {
    // The size must lie in (0, kMaxContractSize]. NaN fails both comparisons and is rejected too.
    if (!IsPairName(symbol) || !(size > 0.0 && size <= kMaxContractSize)) return;
    m_run.Money().SetContractSize(symbol, size);
    if (remember) {
        m_core.m_pSettings->SetString(ds::kSection, ds::kContracts,
                                      ValuesText(m_run.Money().Contracts()));
        SaveDeskSettings();
    }
    // A new contract size changes the money figures, so the run is revalued before the desk, order
    // list and statistics are refreshed.
    m_run.Revalue();
    m_port.StateChanged(CWindowPort::kDesk | CWindowPort::kOrderList | CWindowPort::kStatistics);
}

void CDeskControl::SetSwap(const std::string& symbol, SwapRates rates, bool remember) {
    if (!IsPairName(symbol)) return;
    m_run.Money().SetSwap(symbol, rates);
    if (remember) {
        m_core.m_pSettings->SetString(ds::kSection, ds::kSwaps, SwapsText(m_run.Money().Swaps()));
        SaveDeskSettings();
    }
    // A swap change refreshes only the desk; nothing is revalued here.
    m_port.StateChanged(CWindowPort::kDesk);
}

void CDeskControl::SetFixedRate(const std::string& pair, double value, bool remember) {
    // Rejects negatives and NaN; zero is accepted.
    if (!IsPairName(pair) || !(value >= 0.0)) return;
    m_run.Money().SetFixedRate(pair, value);
    if (remember) {
        m_core.m_pSettings->SetString(ds::kSection, ds::kRates,
                                      ValuesText(m_run.Money().FixedRates()));
        SaveDeskSettings();
    }
    m_run.Revalue();
    m_port.StateChanged(CWindowPort::kDesk | CWindowPort::kOrderList | CWindowPort::kStatistics);
}

void CDeskControl::SetSlippage(int points, std::uint64_t seed) {
    m_run.SetSlippage(points, seed);
    m_port.StateChanged(CWindowPort::kDesk);
}
