#pragma once

#include <cstdint>
#include <string>

// The entry orders a trainee leaves with the market: a Buy Limit below the
// ask, a Sell Limit above the bid, a Buy Stop above the ask, a Sell Stop
// below the bid. History prices are bid prices; a Buy is triggered and
// filled at the bid plus the spread, a Sell at the bid.
enum class PendingType : int { kBuyLimit = 1, kSellLimit = 2, kBuyStop = 3, kSellStop = 4 };

struct PendingOrder {
    PendingType type = PendingType::kBuyLimit;
    std::string strSymbol;
    double fLots = 0.0;
    double fPrice = 0.0;
    double fStopLoss = 0.0;     // 0.0: none
    double fTakeProfit = 0.0;   // 0.0: none
    std::int64_t nExpiry = -1;  // -1: good until cancelled
    std::int32_t nPlacedTime = 0;
    // The point of its pair, as OrderRecord::fPoint.
    double fPoint = 0.0;

    int Direction() const {
        return type == PendingType::kBuyLimit || type == PendingType::kBuyStop ? 1 : -1;
    }
    bool operator==(const PendingOrder&) const = default;
};

// "Buy Limit", "Sell Limit", "Buy Stop", "Sell Stop": the type as the
// trainee reads it.
inline const char* PendingTypeText(PendingType type) {
    switch (type) {
        case PendingType::kBuyLimit:
            return "Buy Limit";
        case PendingType::kSellLimit:
            return "Sell Limit";
        case PendingType::kBuyStop:
            return "Buy Stop";
        case PendingType::kSellStop:
            return "Sell Stop";
    }
    return "";
}

// A pending order that left the book unfilled: cancelled by the trainee,
// expired, or cancelled at its fill for want of free margin; and when.
struct RemovedPending {
    enum Reason : int { kCancelled = 1, kExpired = 2, kNoMargin = 3 };
    PendingOrder order;
    int nReason = kCancelled;
    std::int32_t nTime = 0;
    bool operator==(const RemovedPending&) const = default;
};
