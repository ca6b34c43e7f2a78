// The run menu's account entries: a new run on the classic or a broker
// account, and the pairs' contract sizes, swaps and fixed rates.
#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <cstdint>
#include <random>

#include "app/DeskBar.h"
#include "app/InstrumentsDlg.h"
#include "app/NewRunDlg.h"
#include "window/TarvelloWindow.h"

// Must run after m_pNewRunAction is created; it names and connects that action, then adds the
// instruments and slippage entries at the menu's current end.
void CDeskBar::AddAccountEntries() {
    m_pNewRunAction->setObjectName(QStringLiteral("deskNewRun"));
    m_pNewRunAction->setToolTip(tr("在经典账户或经纪商账户上开始新的训练；当前训练会自动保存"));
    connect(m_pNewRunAction, &QAction::triggered, this, &CDeskBar::NewRun);
    m_pInstrumentsAction = m_pRunMenu->addAction(tr("品种设置..."));
    m_pInstrumentsAction->setObjectName(QStringLiteral("deskInstruments"));
    m_pInstrumentsAction->setToolTip(tr("各品种的合约大小、隔夜利息和固定汇率"));
    connect(m_pInstrumentsAction, &QAction::triggered, this, &CDeskBar::EditInstruments);
    m_pSlippageAction = m_pRunMenu->addAction(tr("滑点..."));
    m_pSlippageAction->setObjectName(QStringLiteral("deskSlippage"));
    m_pSlippageAction->setToolTip(tr("止损、突破挂单和强平最多差几点成交；随训练保存，重放时相同"));
    connect(m_pSlippageAction, &QAction::triggered, this, [this] {
        const std::optional<int> points = AskSlippage(m_logic.Run().Account().Book().SlipPoints());
        if (!points) return;
        // A seed of its own for each setting; the run keeps it, so that a
        // saved run fills the same.
        const std::uint64_t seed =
            (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
        m_logic.Desk().SetSlippage(*points, seed);
    });
}

// The slippage is whole points from 0 to 100; Cancel gives nullopt.
std::optional<int> CDeskBar::AskSlippage(int current) {
    bool ok = false;
    const int points = QInputDialog::getInt(
        m_pWindow, tr("滑点"), tr("止损、突破挂单和强平最多差几点成交(点)；0 为不滑点"), current, 0,
        100, 1, &ok);
    return ok ? std::optional<int>(points) : std::nullopt;
}

void CDeskBar::NewRun() {
    // A rejected dialog, or one that gives no terms, leaves the current run as it is.
    CNewRunDlg dialog(m_logic.Desk().OfferedTerms(), m_pWindow);
    if (m_execDialog(dialog) != QDialog::Accepted) return;
    if (const std::optional<AccountTerms> terms = dialog.Terms())
        m_logic.Desk().NewRun(*terms, true);
}

void CDeskBar::EditInstruments() {
    CInstrumentsDlg dialog(m_logic.CurrencyBox().Items(), m_logic.Run().Money(), m_pWindow);
    if (m_execDialog(dialog) != QDialog::Accepted) return;
    // Without changes nothing is applied. Otherwise the contract sizes, then the swaps, then the
    // fixed rates are set, one pair at a time.
    const std::optional<InstrumentChanges> changes = dialog.Changes();
    if (!changes) return;
    for (const auto& [pair, size] : changes->contracts)
        m_logic.Desk().SetContractSize(pair, size, true);
    for (const auto& [pair, swap] : changes->swaps) m_logic.Desk().SetSwap(pair, swap, true);
    for (const auto& [pair, value] : changes->rates) m_logic.Desk().SetFixedRate(pair, value, true);
}
