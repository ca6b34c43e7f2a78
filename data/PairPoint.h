#pragma once

#include <optional>
#include <string>
#include <string_view>

// A pair's point: the unit its profits, spreads, trailing stops and typed
// levels count in. It belongs to the pair, not to a price, so that a move
// across 100.000 of USDJPY or across 10.0000 of USDSEK is counted in one
// unit from start to end.

// The point a pair's name settles, nullopt for a name that settles none.
// The name starts with two currency codes, in any case and with any suffix
// ("USDJPY.micro", "eurusdm"): 0.01 when the second is the yen or the
// forint, 0.0001 for other currencies that are quoted to four places
// (USD, EUR, GBP, CHF, SEK, NOK, ...). Gold (XAU) against such a currency
// counts in 0.01, silver (XAG) in 0.001.
std::optional<double> PointOfName(std::string_view symbol);

// The point of a pair whose name settles none (an index, a currency quoted
// in many units, a metal such as platinum): the unit of the fifth digit of
// `level`, a price typical of its history, counting its whole digits and a
// leading "0" below 1: 0.0001 below 10, 0.001 from 10, 0.1 at 1,900, 1 at
// 15,000. The level is taken once (HistoryPoint below), so that the point
// does not move with the price.
double PointOfLevel(double level);

// PointOfName, else PointOfLevel(level).
double PairPoint(std::string_view symbol, double level);

// The classic count of points of a price: the price to six decimals (as
// "%f" gives it) cut to whole points, computed in integers so that 1.1 is
// 11000 points of 0.0001 and not 10999.
long long PointsOf(double price, double point);

// Decimals a price of the pair is shown with: one below the point (EURUSD
// 1.12345, USDJPY 99.929, an index of point 1 15000.5).
int PriceDecimals(double point);
// The price with the pair's decimals; "" for none (0 or below).
std::string QuotePrice(double price, double point);
// The point itself as text: "0.0001", "0.01", "1".
std::string PointText(double point);
// The price on whole points, as levels are typed.
double RoundToPoints(double price, double point);
// `price` moved by `points` points.
double AddPoints(double price, double points, double point);

// The point of pair `symbol` in `historyFolder` (ending in "/"). From the
// name where it settles one; otherwise the point kept in the file
// "<symbol>.point" beside the pair's period files. A pair without that file
// gets it from the median close of its monthly bars, and it is written
// there, so that months imported later before or after the history do not
// change it (the file may also be edited by hand: one positive number). A
// pair without bars gets PointOfLevel(`fallbackLevel`) and nothing is
// written.
double HistoryPoint(const std::string& historyFolder, const std::string& symbol,
                    double fallbackLevel = 0.0);
// Whether a file name in a pair's folder is that point file (or one being
// written): not one of the pair's period files.
bool IsPointFileName(const std::string& name);
