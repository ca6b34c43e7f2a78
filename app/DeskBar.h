#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>

class CAnalyticsDlg;
class CJournalDlg;
class CProgressDlg;
class COrderEntry;
class QAction;
class CTarvelloWindow;
class QDialog;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

// The desk's controls on the main window, in the strip between the trade
// panel and the chart: the stop-loss and take-profit of the next order (or,
// with "改单", of the selected row), the entry orders, the spread, exact
// profits, the commission and the risk, the journal and the saved runs
// ("保存训练", "继续训练", "继续上次训练"), a new run on a chosen account and
// the pairs' contract sizes and swaps.
class CDeskBar : public QObject {
    Q_OBJECT

public:
    CDeskBar(QDialog* window, CTarvelloWindow& logic);

    // Mirrors the levels, the spread and the exact switch; refills the
    // journal when shown.
    void Update();
    // Below the trade panel, from `preferredLeft` (right after the read-out)
    // but within the chart's width, never narrower than its controls.
    // Where the strip starts.
    int Place(int preferredLeft);
    void ShowJournal();
    void ShowAnalytics();
    void ShowProgress();

    QLineEdit* StopLoss() const { return m_pStopLoss; }
    QLineEdit* TakeProfit() const { return m_pTakeProfit; }
    QPushButton* Modify() const { return m_pModify; }
    QAction* SpreadAction() const { return m_pSpreadAction; }
    QAction* BlindAction() const { return m_pBlindAction; }
    QAction* MarkersAction() const { return m_pMarkersAction; }
    QAction* DayStartAction() const { return m_pDayStartAction; }
    QAction* DisplayZoneAction() const { return m_pDisplayZoneAction; }
    QAction* ExactAction() const { return m_pExactAction; }
    QPushButton* JournalButton() const { return m_pJournal; }
    QToolButton* RunButton() const { return m_pRun; }
    QMenu* RunMenu() const { return m_pRunMenu; }
    CJournalDlg* Journal() const { return m_pJournalDlg; }
    QPushButton* AnalyticsButton() const { return m_pAnalytics; }
    CAnalyticsDlg* Analytics() const { return m_pAnalyticsDlg; }
    QPushButton* ProgressButton() const { return m_pProgress; }
    CProgressDlg* Progress() const { return m_pProgressDlg; }
    COrderEntry* Entry() const { return m_pEntry; }
    QAction* CommissionAction() const { return m_pCommissionAction; }
    QAction* RiskAction() const { return m_pRiskAction; }

    // The file dialogs; "" when cancelled. Virtual so that tests can answer them.
    virtual QString AskSaveFile();
    virtual QString AskOpenFile();
    virtual std::optional<int> AskSpread(int current);
    virtual std::optional<int> AskSlippage(int current);
    virtual std::optional<double> AskCommission(double current);
    virtual std::optional<double> AskRiskPercent(double current);
    virtual std::optional<std::string> AskDayStart(const std::string& current);
    virtual std::optional<std::string> AskDisplayZone(const std::string& current);
    // Runs the new-run and the instruments dialogs; exec() unless replaced
    // (tests fill the dialog in and press its buttons).
    std::function<int(QDialog&)> m_execDialog;
    QAction* NewRunAction() const { return m_pNewRunAction; }
    QAction* InstrumentsAction() const { return m_pInstrumentsAction; }
    QAction* SlippageAction() const { return m_pSlippageAction; }

private:
    void LevelsEdited();
    // A run started at a date or a random day, blind training, the day start.
    void AddStartEntries();
    // One, two or four charts.
    void AddLayoutEntries();
    // The commission and the risk of an order.
    void AddCostEntries();
    // A new run on a chosen account; the pairs' contract sizes, swaps and
    // fixed rates (app/DeskBarAccount.cpp).
    void AddAccountEntries();
    void NewRun();
    void EditInstruments();

    QDialog* m_pWindow;
    CTarvelloWindow& m_logic;
    QWidget* m_pPanel;
    QLineEdit* m_pStopLoss;
    QLineEdit* m_pTakeProfit;
    QPushButton* m_pModify;
    QAction* m_pSpreadAction = nullptr;
    QAction* m_pBlindAction = nullptr;
    QAction* m_pMarkersAction = nullptr;
    QAction* m_pAskAction = nullptr;
    QAction* m_pAutoPauseAction = nullptr;
    QAction* m_pDayStartAction = nullptr;
    QAction* m_pDisplayZoneAction = nullptr;
    QAction* m_pExactAction = nullptr;
    QAction* m_pCommissionAction = nullptr;
    QAction* m_pRiskAction = nullptr;
    QAction* m_pNewRunAction = nullptr;
    QAction* m_pInstrumentsAction = nullptr;
    QAction* m_pSlippageAction = nullptr;
    COrderEntry* m_pEntry = nullptr;
    std::map<int, QAction*> m_mapLayoutActions;
    QPushButton* m_pJournal;
    QToolButton* m_pRun;
    QMenu* m_pRunMenu;
    CJournalDlg* m_pJournalDlg = nullptr;
    QPushButton* m_pAnalytics;
    CAnalyticsDlg* m_pAnalyticsDlg = nullptr;
    QPushButton* m_pProgress;
    CProgressDlg* m_pProgressDlg = nullptr;
};
