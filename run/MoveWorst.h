#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

// The worst price each open order (by its ticket) met over the minutes of
// the move being settled, on its valuation side: the lowest for a Buy, the
// highest for a Sell. The move's equity low values the orders there.
class CMoveWorst {
public:
    void Clear() { m_worst.clear(); }
    void Meet(std::int32_t ticket, int direction, double price) {
        const auto [it, fresh] = m_worst.emplace(ticket, price);
        if (!fresh)
            it->second = direction > 0 ? std::min(it->second, price) : std::max(it->second, price);
    }
    std::optional<double> Of(std::int32_t ticket) const {
        const auto it = m_worst.find(ticket);
        return it == m_worst.end() ? std::nullopt : std::optional<double>(it->second);
    }

private:
    std::map<std::int32_t, double> m_worst;
};
