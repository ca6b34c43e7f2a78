#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "trade/Excursion.h"
#include "trade/OrderRecord.h"
#include "trade/PendingOrder.h"

// The journal of a run: every closed order in the order it was closed, with
// its points, duration and how it was closed, and the summary a trainee
// reviews the run by.
class CJournal {
public:
    struct Entry {
        int nNumber = 0;  // from 1
        OrderRecord order;
        int nPoints = 0;             // direction x (close points - open points)
        std::int64_t nDuration = 0;  // seconds from open to close
        // With exact profits: the points the profit was booked at (profit
        // over 10.0 a lot), shown with one decimal, and lots with two.
        bool bExact = false;
        double fPoints = 0.0;
        // The profit over the money at risk at entry, for a trade opened
        // with a stop.
        std::optional<double> fR;
        // How far it ran for and against the trainee before it closed.
        Excursion excursion;
        // The trainee's note and tags of the trade (desk/TradeNotes.h).
        std::string strNote;
        std::vector<std::string> arrTags;
    };
    struct Summary {
        int nTrades = 0;
        int nWins = 0;  // profit of 0.0 or more, as the win count counts them
        int nLosses = 0;
        double fNetProfit = 0.0;
        double fWinRate = 0.0;  // per cent of the trades
        double fAverageWin = 0.0;
        double fAverageLoss = 0.0;            // negative
        std::optional<double> fProfitFactor;  // none without a losing trade
        double fExpectancy = 0.0;             // net profit per trade
        double fLargestWin = 0.0;
        double fLargestLoss = 0.0;
        // Of the balance curve (initial money, then one point a trade): the
        // largest fall from a peak, in money and in per cent of that peak.
        double fMaxDrawdown = 0.0;
        double fMaxDrawdownPercent = 0.0;
        int nLongestLosingStreak = 0;
        // Of the trades opened with a stop: their average R multiple, and
        // their profit over the money they risked, in R.
        std::optional<double> fAverageR;
        std::optional<double> fExpectancyR;
        // The swap the trades were charged (paid negative), part of their
        // profits.
        double fSwap = 0.0;
    };

    // `exact`: the run counts profits to the fraction of a point; `broker`:
    // in a broker account's money, so that a trade's points come from its
    // prices.
    // `complete` adds to each entry what the records do not hold: its
    // excursions in the run's money, its note and tags.
    using CompleteFn = std::function<void(Entry&)>;
    explicit CJournal(const std::vector<OrderRecord>& closed, double initialMoney = 10000.0,
                      bool exact = false, bool broker = false, const CompleteFn& complete = {});

    const std::vector<Entry>& Entries() const { return m_arrEntries; }
    const Summary& GetSummary() const { return m_summary; }

    // The window's columns and one row's cells; with hideDate (blind
    // training) the dates of the open and close times are masked.
    static std::vector<std::string> Columns();
    static std::vector<std::string> Cells(const Entry& entry, bool hideDate = false);
    // The entry orders that left unfilled, listed apart from the trades:
    // the columns and one order's cells (its type, pair, lots, price,
    // levels, when it was placed, when and why it left).
    static std::vector<std::string> RemovedColumns();
    static std::vector<std::string> RemovedCells(const RemovedPending& removed,
                                                 bool exactLots = false, bool hideDate = false);
    // "cancelled" or "expired".
    static const char* RemovedReasonName(int reason);
    // The trade's excursions in the trainee's words: "MFE 40.0 pips (40.00,
    // 0.40R)   MAE ...   kept 50%", R and the share left out where none.
    static std::string ExcursionText(const Entry& entry);
    // One line a trade, for the scripted session.
    static std::string Line(const Entry& entry, bool hideDate = false);
    // The summary as (name, value) pairs, values as text.
    std::vector<std::pair<std::string, std::string>> Report() const;
    // The summary in the window's words, one line each.
    std::vector<std::string> ReportText() const;
    // One header row and one row a trade, RFC 4180 (CRLF, quoted as needed);
    // times in UTC, their dates masked with `hideDate` (a blind run).
    std::string Csv(bool hideDate = false) const;

    // "Close", "stop", "target" or "partial".
    static const char* ReasonName(int reason);
    // "2005-01-01T00:05:00Z".
    static std::string IsoTime(std::int64_t time, bool hideDate = false);
    // A field quoted when it holds a comma, a quote or a line break.
    static std::string CsvField(const std::string& text);

private:
    std::vector<Entry> m_arrEntries;
    Summary m_summary;
};
