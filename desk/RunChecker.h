#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desk/RunCheck.h"
#include "desk/RunState.h"

// The rules a saved run's values keep, field by field. Walks the run in the
// order the file holds it, line by line, and keeps the first value that
// breaks a rule.
class CRunChecker {
public:
    CRunChecker(const CRunBounds& bounds, bool exactLots);

    // The shortest text that reads back as `v`.
    static std::string Num(double v);
    // A value as a message shows it: printable, cut at a character boundary.
    static std::string Shown(const std::string& text);

    void NextLine() { ++m_line; }
    const std::optional<RunFault>& Fault() const { return m_fault; }

    void Fail(const std::string& field, const std::string& value, const std::string& rule);
    void Require(bool ok, const std::string& field, const std::string& value,
                 const std::string& rule);

    void Price(const std::string& field, double v);
    void Level(const std::string& field, double v);
    void Money(const std::string& field, double v);
    void Time(const std::string& field, std::int32_t t);
    void Count(const std::string& field, long long v, long long hi);

    void CurrentBar(const BarRecord& b);

    void Order(const OrderRecord& o, bool open);

    // A target lies on the other side of the stop: above it for a Buy.
    void Sides(const std::string& field, int direction, double sl, double tp);

    void Imported(const std::string& field, const std::string& symbol);

    void Symbol(const std::string& field, const std::string& symbol);

    // A chart's indicators and drawing objects, each count on a line of its
    // own before them.
    void Objects(const std::vector<CRunState::Indicator>& indicators,
                 const std::vector<CRunState::Drawing>& lines);

    void Lots(const std::string& field, double v);

    void Pending(const PendingOrder& p);

    void Indicator(const CRunState::Indicator& ind);

    void Drawing(const CRunState::Drawing& line);

private:
    const CRunBounds& m_bounds;
    const bool m_bExactLots;
    std::int64_t m_nEarliest = 0;
    int m_line = 0;
    std::optional<RunFault> m_fault;
};
