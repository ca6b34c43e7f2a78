#pragma once

// Sizing an order by the money it risks at its stop.

// The largest multiple of 0.1 lot whose loss at the stop (`lossPerLot`, the
// money one lot loses there) is at most `percent` per cent of `money`, no
// more than 90 lots; 0 when even 0.1 lot would lose more, or when nothing
// is lost at the stop.
double RiskSizedLots(double money, double percent, double lossPerLot);

// Whether `percent` may be the risk of an order: 0 (sizing off) up to 100.
bool IsRiskPercent(double percent);
