#pragma once

class CTrainingRun;

// The result of the trade under the pointer, shown beside it on the chart
// it is over (chart/TradeMarkers).
namespace trade_hover {

// The pointer at client point (x, y); true when a chart's hover changed
// (the charts are then to be redrawn).
bool Move(CTrainingRun& run, int x, int y);
// The pointer left the window.
bool Leave(CTrainingRun& run);

}  // namespace trade_hover
