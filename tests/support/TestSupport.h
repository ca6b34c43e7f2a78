#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/BarRecord.h"
#include "data/HistoryHeader.h"
#include "window/WindowPort.h"

// A temporary folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return m_path; }  // without a trailing "/"
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// A history file with the given symbol and bars; `tail` extra bytes are
// appended (a partial record).
void WriteHst(const std::string& path, const std::string& symbol,
              const std::vector<BarRecord>& bars, std::size_t tail = 0);
std::vector<BarRecord> MakeBars(std::size_t count, double base = 1.2);
// Appends a one-minute bar at `time` that opens at the close before it (the
// first at its own close) and spans its open, `high` and `low`.
void AddMinute(std::vector<BarRecord>* bars, std::int64_t time, double high, double low,
               double close);
// `minutes` of EURUSD imported as the trainer's history in `dir`/history/;
// that folder (ending in "/").
std::string ImportEurUsd(const TempDir& dir, const std::vector<BarRecord>& minutes);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// A settings file in `programFolder` that chose the classic replay, for the
// tests of its bar-by-bar rules (a window starts in true time otherwise);
// an existing file is left as it is.
void ChooseClassicReplay(const std::string& programFolder);

// A port that answers from scripts and records what the window asks for.
class FakePort : public CWindowPort {
public:
    void MessageBox(const std::string& text) override;
    std::optional<std::string> ChooseOpenFile(const std::string& filter,
                                              const std::string& defaultExt) override;
    void PostToUi(std::function<void()> call) override;
    void StateChanged(unsigned changes) override { m_nChanges |= changes; }
    void EndDialog(int result) override { m_nEndResult = result; }
    bool IsBalanceCurveVisible() const override { return m_bCurveVisible; }
    void ShowBalanceCurve(bool show) override { m_bCurveVisible = show; }
    void ShowHelp(const std::string& text) override { m_arrHelp.push_back(text); }
    void ShowPopupMenu(int resource, int, int) override { m_arrMenus.push_back(resource); }

    bool DoModalIndicateProperty(CIndicatePropertyData& data) override {
        ++m_nPropertyDialogs;
        return m_onIndicateProperty ? m_onIndicateProperty(data) : true;
    }
    bool DoModalLineProperty(LineSettings& settings) override {
        ++m_nLineDialogs;
        return m_onLineProperty ? m_onLineProperty(settings) : false;
    }

    std::optional<int> ChooseRow(const std::string& title, const std::vector<std::string>& columns,
                                 const std::vector<std::vector<std::string>>& rows) override {
        m_arrChooserRows = rows;
        return m_onChooseRow ? m_onChooseRow(rows) : CWindowPort::ChooseRow(title, columns, rows);
    }

    std::optional<int> AskChoice(const std::string& text,
                                 const std::vector<std::string>& choices) override {
        m_arrQuestions.push_back(text);
        m_arrChoices = choices;
        return m_choice;
    }

    // Runs the queued hand-offs on the calling thread; returns how many ran.
    int Drain();

    std::vector<std::string> m_arrMessages;
    std::vector<std::string> m_arrFilters;
    std::deque<std::optional<std::string>> m_queueFiles;  // answers of the file dialog
    unsigned m_nChanges = 0;
    int m_nEndResult = -1;
    bool m_bCurveVisible = false;
    std::vector<std::string> m_arrHelp;
    std::vector<int> m_arrMenus;                          // popup menus shown, by resource
    std::function<void(const std::string&)> m_onMessage;  // runs inside the "modal" box
    std::function<bool(CIndicatePropertyData&)> m_onIndicateProperty;  // answers the dialog
    int m_nPropertyDialogs = 0;
    std::vector<std::vector<std::string>> m_arrChooserRows;  // the last list offered
    std::function<std::optional<int>(const std::vector<std::vector<std::string>>&)> m_onChooseRow;
    std::function<bool(LineSettings&)> m_onLineProperty;  // answers the line dialog
    int m_nLineDialogs = 0;
    std::vector<std::string> m_arrQuestions;  // AskChoice's texts, its last buttons
    std::vector<std::string> m_arrChoices;
    std::optional<int> m_choice;  // the button pressed

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_posted;
};

// A scripted session on the history folder `history` (ending in "/"): what
// it printed.
std::string RunScript(const std::string& history, const std::string& script);

// The true-time bars of `period` that the one-minute records up to `clock`
// make with the day start `dayStart` (its number), by their start: what a chart
// in true time must show. *last, when given, is the last record taken (null
// when none is).
std::map<std::int64_t, BarRecord> TrueTimeBarsOf(const std::vector<BarRecord>& minutes,
                                                 std::int64_t clock, int period, int dayStart,
                                                 const BarRecord** last = nullptr);

// A saved run as a program from before the review of the trades wrote it:
// read back without the orders' tickets and excursions, the equity points
// and the notes, and written again (in the oldest version that holds the
// rest).
std::string WithoutReview(const std::string& runFile);
