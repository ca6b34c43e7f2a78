// One chart of a run: its bars read at the cursor, in true time as far as
// the clock, and kept up with the clock as it moves.
#include "run/ChartView.h"

#include <algorithm>

#include "chart/Line.h"
#include "data/PairPoint.h"
#include "data/Period.h"
#include "trade/Account.h"
#include "trainer/BarRange.h"
#include "trainer/ReplayClock.h"

CChartView::CChartView(std::string historyFolder, std::string symbol)
    : m_pair(std::move(historyFolder), std::move(symbol)) {
    m_chart.SetSymbol(m_pair.Symbol());
    UpdatePoint();
    // Nothing replayed, in H4.
    m_cursor.Init(-1, period::H4);
    m_chart.SetVisibleCount(m_nVisibleBars);
    m_chart.SetChartType(kChartCandle);
}

void CChartView::SetPair(CPairHistory pair, const ChartClock& clock) {
    m_pair = std::move(pair);
    m_chart.SetSymbol(m_pair.Symbol());
    UpdatePoint();
    LocateClock(clock);
}

void CChartView::UpdatePoint() {
    m_chart.SetPricePoint(m_pair.Empty() ? 0.0 : HistoryPoint(m_pair.Folder(), m_pair.Symbol()));
}

int CChartView::FilePeriod(int period, const ChartClock& clock) {
    return clock.bTrueTime ? period::Clock(period, clock.nDayStart) : period;
}

// --- the pair's minutes against the clock ---

std::int64_t CChartView::MinuteTime(int minute) const {
    BarRecord bar;
    return minute >= 0 && m_pair.Read(bar, minute, period::M1) ? bar.time : -1;
}

std::int64_t CChartView::LastMinuteTime() const {
    return MinuteTime(static_cast<int>(m_pair.Count(period::M1)) - 1);
}

PairStatus CChartView::PairAtClock(const ChartClock& clock) const {
    if (!clock.bTrueTime || clock.nTime < 0 || m_pair.Empty()) return PairStatus::kShown;
    if (m_nClockMinute < 0) return PairStatus::kStartsLater;
    return clock.nTime > LastMinuteTime() ? PairStatus::kEnded : PairStatus::kShown;
}

void CChartView::LocateClock(const ChartClock& clock) {
    m_nClockMinute = -1;
    if (clock.nTime < 0 || m_pair.Empty()) return;
    const int minutes = static_cast<int>(m_pair.Count(period::M1));
    m_nClockMinute = LastAtOrBelow(minutes, clock.nTime, [this](int i) { return MinuteTime(i); });
}

int CChartView::CursorOfClock(int period, const ChartClock& clock) const {
    if (m_nClockMinute < 0) return -1;
    if (period == period::M1) return m_nClockMinute;
    // The bar whose minutes reach past the clock's minute: the first whose
    // count of minutes up to its end is above it.
    const int file = FilePeriod(period, clock);
    const int count = static_cast<int>(m_pair.Count(file));
    const int before = LastAtOrBelow(count, m_nClockMinute, [&](int i) {
        BarRecord bar;
        return m_pair.Read(bar, i, file) ? static_cast<std::int64_t>(LastMinuteOf(bar)) : 0;
    });
    // `before` ends at or before the clock's minute: the bar after it holds
    // it, unless `before` ends exactly there.
    BarRecord bar;
    if (before >= 0 && m_pair.Read(bar, before, file) && LastMinuteOf(bar) == m_nClockMinute)
        return before;
    return std::min(before + 1, count - 1);
}

int CChartView::FirstMinuteOf(int index, int filePeriod) const {
    if (index <= 0) return 0;
    BarRecord before;
    return m_pair.Read(before, index - 1, filePeriod) ? LastMinuteOf(before) + 1 : 0;
}

bool CChartView::IsCursorBarForming(const ChartClock& clock) const {
    const int per = m_cursor.GetPeriod();
    const int cursor = m_cursor.GetIndex();
    if (!clock.bTrueTime || m_nClockMinute < 0 || cursor < 0 || per == period::M1) return false;
    BarRecord bar;
    return m_pair.Read(bar, cursor, FilePeriod(per, clock)) && m_nClockMinute < LastMinuteOf(bar);
}

std::optional<BarRecord> CChartView::FormingCursorBar(const ChartClock& clock) const {
    if (!IsCursorBarForming(clock) || m_pair.Empty()) return std::nullopt;
    return TrueTimeFormingBar(clock);
}

std::optional<BarRecord> CChartView::ClockMinuteBar(const ChartClock& clock) const {
    BarRecord minute;
    if (!IsCursorBarForming(clock) || !m_pair.Read(minute, m_nClockMinute, period::M1))
        return std::nullopt;
    return minute;
}

std::optional<BarRecord> CChartView::TrueTimeFormingBar(const ChartClock& clock) const {
    const int file = FilePeriod(m_cursor.GetPeriod(), clock);
    BarRecord whole;
    if (!m_pair.Read(whole, m_cursor.GetIndex(), file)) return std::nullopt;
    const int first = FirstMinuteOf(m_cursor.GetIndex(), file);
    const std::vector<BarRecord> minutes =
        ReadBarRange(m_pair.Folder(), Symbol(), period::M1, first, m_nClockMinute - first + 1);
    if (minutes.empty()) return std::nullopt;
    BarRecord bar = AggregateBars(minutes);
    // A true-time bar is named by its interval's start.
    bar.time = whole.time;
    return bar;
}

bool CChartView::ShownBar(int index, const ChartClock& clock, BarRecord* bar,
                          std::optional<BarRecord>* forming) const {
    const int file = FilePeriod(m_cursor.GetPeriod(), clock);
    forming->reset();
    if (index == m_cursor.GetIndex()) *forming = FormingCursorBar(clock);
    if (*forming) {
        *bar = **forming;
    } else if (!m_pair.Read(*bar, index, file)) {
        return false;
    }
    // A true-time bar's volume counts minutes; the chart shows none.
    if (period::IsClock(file)) bar->volume = 0.0;
    return true;
}

// --- the chart ---

void CChartView::Reload(const ChartClock& clock, CAccount* marking) {
    m_nScroll = 0;
    Load(clock, marking);
}

void CChartView::Rebuild(const ChartClock& clock, CAccount* marking) {
    Load(clock, marking);
}

void CChartView::Load(const ChartClock& clock, CAccount* marking) {
    m_chart.ResetChart();
    if (!clock.bListed) {
        m_cursor.ResetIndex();
        m_nScroll = 0;
        return;
    }
    m_chart.SetVisibleCount(m_nVisibleBars);
    m_nScroll = std::clamp(m_nScroll, 0, MaxScroll());
    // Nothing selected reads nothing, as no pair does.
    if (m_pair.Empty()) return;
    // The bars below value only this pair's orders.
    if (marking) marking->Book().SetMarketSymbol(Symbol());
    const int cursor = m_cursor.GetIndex();
    const int file = FilePeriod(m_cursor.GetPeriod(), clock);
    const std::optional<BarRecord> forming = FormingCursorBar(clock);
    // The newest bar shown: the cursor's, or one before it when scrolled
    // back (then a whole bar, never the one forming).
    const int newest = cursor - m_nScroll;
    if (cursor != -1) {
        const int k = std::min(m_nVisibleBars - 1, newest);
        // Counted up by AddBars, so that the chart knows each held bar's index.
        m_chart.SetLastIndex(newest - k - 1);
        // In one read; only bars the file holds: after a change of pair or
        // period the cursor may lie beyond its end.
        std::vector<BarRecord> bars =
            ReadBarRange(m_pair.Folder(), Symbol(), file, newest - k, k + 1);
        if (forming && m_nScroll == 0) {
            if (static_cast<int>(bars.size()) == k + 1)
                bars.back() = *forming;
            else
                bars.push_back(*forming);
        }
        for (BarRecord& bar : bars) {
            // A true-time bar's volume counts minutes; the chart shows none.
            if (period::IsClock(file)) bar.volume = 0.0;
            if (marking && m_nScroll == 0) marking->MarkToMarket(bar);
        }
        m_chart.AddBars(bars);
    }
    // Scrolled back, the current bar (the one trading is at) stays the
    // cursor's, and the orders are valued there.
    if (m_nScroll > 0) {
        BarRecord current;
        std::optional<BarRecord> forming2;
        if (ShownBar(cursor, clock, &current, &forming2)) {
            m_chart.RestoreLastBar(true, current);
            if (marking) marking->MarkToMarket(current);
        }
    }
    // In true time a pair with no minute at the clock has no price to trade
    // at, whatever bar the chart held before.
    if (clock.bTrueTime && m_chart.Bars().empty()) m_chart.RestoreLastBar(false, BarRecord{});
    m_chart.RecalcLayout();
    m_chart.SetLastIndex(newest);
    const BarRecord* recomputeForming = forming && m_nScroll == 0 ? &*forming : nullptr;
    UpdateIndicators([&](CIndicate& ind) {
        ind.Recompute(m_pair.Folder(), Symbol(), file, static_cast<std::uint32_t>(newest),
                      recomputeForming);
    });
    UpdateMinuteBars(clock);
}

void CChartView::Follow(const ChartClock& clock) {
    const int before = m_nClockMinute;
    LocateClock(clock);
    // Nothing of this pair passed; a chart scrolled back comes back to its
    // newest bar all the same.
    if (m_nClockMinute == before && m_nScroll == 0) return;
    const int per = m_cursor.GetPeriod();
    const int cursor = m_cursor.GetIndex();
    const int next = CursorOfClock(per, clock);
    const int file = FilePeriod(per, clock);
    const bool near = before >= 0 && cursor >= 0 && m_nScroll == 0 && !m_chart.Bars().empty() &&
                      m_chart.NewestBarIndex() == cursor && (next == cursor || next == cursor + 1);
    if (!near) {
        m_cursor.Init(next, per);
        Reload(clock, nullptr);
        return;
    }
    const std::string& folder = m_pair.Folder();
    BarRecord bar;
    std::optional<BarRecord> forming;
    if (next == cursor + 1) {
        // The bar that was forming is whole now, and a new one begins.
        if (!m_pair.Read(bar, cursor, file)) return Reload(clock, nullptr);
        if (period::IsClock(file)) bar.volume = 0.0;
        m_chart.ReplaceLastBar(bar);
        UpdateIndicators([&](CIndicate& ind) {
            ind.RecomputeLast(folder, Symbol(), file, static_cast<std::uint32_t>(cursor));
        });
        m_cursor.Advance();
        if (!ShownBar(next, clock, &bar, &forming)) return Reload(clock, nullptr);
        m_chart.AddBar(bar);
        UpdateIndicators([&](CIndicate& ind) {
            ind.Compute(folder, Symbol(), file, static_cast<std::uint32_t>(next),
                        forming ? &*forming : nullptr);
        });
        UpdateMinuteBars(clock);
        return;
    }
    // The same bar, further on.
    if (!ShownBar(cursor, clock, &bar, &forming)) return Reload(clock, nullptr);
    m_chart.ReplaceLastBar(bar);
    UpdateIndicators([&](CIndicate& ind) {
        ind.RecomputeLast(folder, Symbol(), file, static_cast<std::uint32_t>(cursor),
                          forming ? &*forming : nullptr);
    });
    UpdateMinuteBars(clock);
}

void CChartView::ChangePeriod(int per, const ChartClock& clock, CAccount* marking) {
    if (!period::IsValid(per) || (period::IsCustom(per) && !clock.bTrueTime)) return;
    const int from = FilePeriod(m_cursor.GetPeriod(), clock);
    // In true time the cursor is the bar that holds the clock.
    if (clock.bTrueTime) {
        m_cursor.Init(CursorOfClock(per, clock), per);
    } else {
        m_cursor.ChangePeriod(per);
        // Rescaled from the end of a history, the cursor can land past the
        // longer period's last bar: it stays on that bar.
        const long long last = static_cast<long long>(m_pair.Count(per)) - 1;
        if (last >= 0 && m_cursor.GetIndex() > last) m_cursor.Init(static_cast<int>(last), per);
    }
    Reload(clock, marking);
    RescaleLines(from, per, clock);
}

void CChartView::RescaleLines(int fromFilePeriod, int toPeriod, const ChartClock& clock) {
    const int to = FilePeriod(toPeriod, clock);
    if (!period::IsClock(fromFilePeriod) && !period::IsClock(to)) {
        // Counted periods: bar indices scale by the periods' lengths.
        ::RescaleLines(m_chart.m_arrDrawing, toPeriod);
        return;
    }
    // True-time bars do not scale: an anchor goes to the bar that holds the
    // time of its bar.
    if (fromFilePeriod == to) return;
    const int count = static_cast<int>(m_pair.Count(to));
    for (CLine& line : m_chart.m_arrDrawing) {
        std::vector<BarPoint> anchors;
        line.GetAnchors(anchors);
        for (BarPoint& p : anchors) {
            BarRecord bar;
            if (!m_pair.Read(bar, p.nIndex, fromFilePeriod)) continue;
            p.nIndex = std::max(0, LastAtOrBelow(count, bar.time, [&](int i) {
                                    BarRecord b;
                                    return m_pair.Read(b, i, to) ? std::int64_t{b.time} : 0;
                                }));
        }
        line.SetAnchors(anchors);
        line.m_nAnchorPeriod = toPeriod;
        std::vector<BarPoint> handles;
        line.GetHandles(handles);
        if (!handles.empty()) line.SetHandles(CLine::HandlesOf(line.GetLineType(), anchors));
    }
}

void CChartView::SetChartType(int type, int boxPoints, const ChartClock& clock) {
    m_chart.SetBoxPoints(boxPoints);
    m_chart.SetChartType(type);
    UpdateMinuteBars(clock);
    m_chart.RecalcLayout();
}

int CChartView::FirstMinuteOfBar(int index, const ChartClock& clock) const {
    const int per = m_cursor.GetPeriod();
    if (per == period::M1) return index;
    if (clock.bTrueTime) return FirstMinuteOf(index, FilePeriod(per, clock));
    return CReplayClock::FirstRecordOf(index, per);
}

void CChartView::UpdateMinuteBars(const ChartClock& clock) {
    if (!m_chart.ChartTypeInfo().FromMinutes()) return;
    std::vector<BarRecord> minutes;
    const std::vector<BarRecord>& held = m_chart.Bars();
    if (!held.empty() && !m_pair.Empty()) {
        const int per = m_cursor.GetPeriod();
        const int newest = m_chart.NewestBarIndex();
        const int oldest = newest - static_cast<int>(held.size()) + 1;
        // Nothing after the clock: in true time its minute, in the plain
        // replay the end of the newest bar, which is shown whole; scrolled
        // back, the end of the newest shown bar.
        int last = m_nScroll > 0 && per != period::M1  ? FirstMinuteOfBar(newest + 1, clock) - 1
                   : clock.bTrueTime && m_nScroll == 0 ? m_nClockMinute
                   : per == period::M1                 ? newest
                                                       : CReplayClock::LastRecordOf(newest, per);
        last = std::min(last, static_cast<int>(m_pair.Count(period::M1)) - 1);
        const int first = std::max(FirstMinuteOfBar(oldest, clock), last - kMostMinutes + 1);
        if (last >= first)
            minutes = ReadBarRange(m_pair.Folder(), Symbol(), period::M1, first, last - first + 1);
    }
    m_chart.SetMinutes(minutes);
}

void CChartView::UpdateIndicators(const std::function<void(CIndicate&)>& update) {
    // Each indicator is changed on a copy that is then stored back.
    for (int k = 0; k < m_chart.GetIndicateCount(); ++k) {
        CIndicate ind;
        ind.Assign(m_chart.GetIndicate(k));
        update(ind);
        m_chart.SetIndicate(k, ind);
    }
}

bool CChartView::PrepareIndicator(CIndicate& ind, const ChartClock& clock) const {
    // Computed for the newest shown bar, the cursor's unless scrolled back.
    const int newest = m_cursor.GetIndex() - m_nScroll;
    ind.SetMaxPoints(m_chart.GetVisibleCount());
    ind.SetCalcIndex(newest);
    if (m_pair.Empty()) return false;
    const std::optional<BarRecord> forming =
        m_nScroll == 0 ? FormingCursorBar(clock) : std::optional<BarRecord>{};
    ind.Recompute(m_pair.Folder(), Symbol(), FilePeriod(m_cursor.GetPeriod(), clock),
                  static_cast<std::uint32_t>(newest), forming ? &*forming : nullptr);
    return true;
}

int CChartView::OwnPanes() const {
    int own = 0;
    for (const CIndicate& ind : m_chart.m_arrIndicate) own += ind.m_bOwnPane;
    return own;
}

void CChartView::Clear() {
    m_chart.ResetChart();
    m_cursor.ResetIndex();
    m_nClockMinute = -1;
    m_chart.m_arrDrawing.clear();
    m_chart.RemoveAllIndicates();
}
