#pragma once

#include <vector>

#include "platform/Canvas.h"
#include "trade/GrowingList.h"
#include "trade/Order.h"
#include "trade/OrderRecord.h"

// The balance over the closed orders of the run: the money it started with
// (10000.0 on the classic account), then one value per closed order. The balance-curve window
// paints it.
class CBalanceCurve {
public:
    CBalanceCurve() { ResetCurve(); }

    // Adds the order's final profit to the balance and appends a point.
    virtual void AddClosedOrder(const OrderRecord& order);
    void ResetCurve(double start = kInitialMoney);
    // The whole window content for a client area of `width` x `height`,
    // drawn off-screen and copied to `dc` at (0, 0).
    void DrawCurve(Canvas& dc, int width, int height) const;

    double m_fStart = kInitialMoney;
    double m_fBalance = kInitialMoney;
    GrowingList<double> m_arrBalance;

    virtual ~CBalanceCurve() = default;
};
