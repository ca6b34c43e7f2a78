#pragma once

#include <array>
#include <vector>

#include "chart/Line.h"
#include "chart/tools/DrawingToolTable.h"
#include "chart/types/ChartTypeTable.h"
#include "indicators/IndicateKinds.h"
#include "platform/Translate.h"

// Command ids of the toolbar and the popup menus.
enum CommandId : int {
    ID_PERIOD_M1 = 32779,
    ID_PERIOD_M5 = 32772,
    ID_PERIOD_M15 = 32774,
    ID_PERIOD_M30 = 32775,
    ID_PERIOD_H1 = 32776,
    ID_PERIOD_H4 = 32777,
    ID_PERIOD_D1 = 32780,
    ID_PERIOD_W1 = 32781,
    ID_PERIOD_MN = 32782,
    // The custom periods, in true time only.
    ID_PERIOD_M2 = 32891,
    ID_PERIOD_M3 = 32892,
    ID_PERIOD_M10 = 32893,
    ID_PERIOD_H2 = 32894,
    ID_PERIOD_H3 = 32895,
    ID_PERIOD_H6 = 32896,
    ID_PERIOD_H8 = 32897,
    ID_PERIOD_H12 = 32898,
    ID_TOOL_POINTER = 32806,
    ID_TOOL_VLINE = 32801,
    ID_TOOL_HLINE = 32802,
    ID_TOOL_TREND = 32791,
    ID_TOOL_FIBO = 32803,
    ID_ZOOM_IN = 32794,
    ID_ZOOM_OUT = 32795,
    // The classic chart types' commands, as their descriptors give them.
    ID_CHART_WESTERN = 32799,
    ID_CHART_CANDLE = 32800,
    ID_CHART_LINE = 32798,
    ID_INDICATOR_MENU = 32814,
    ID_LINE_DELETE = 32809,
    ID_LINE_PROPERTY = 32807,
    ID_LINE_DELETE_ALL = 32819,
    // The indicator menu's add commands are the kind table's
    // (indicators/IndicateKinds.cpp).
    // The drawing tools after the four lines, and the menu button they are
    // chosen from.
    ID_TOOL_SHAPES = 32860,
    ID_TOOL_RECTANGLE = 32861,
    ID_TOOL_TEXT = 32862,
    ID_TOOL_CHANNEL = 32863,
    ID_TOOL_RANGE = 32864,
    ID_TOOL_POSITION = 32865,
    // A position object's orders: at market at the current bar, or an entry
    // order at its entry; with its stop and target.
    ID_POSITION_MARKET = 32871,
    ID_POSITION_PENDING = 32872,
    ID_INDICATOR_DELETE = 32816,
    ID_INDICATOR_PROPERTY = 32817,
    ID_INDICATOR_DELETE_ALL = 32818,
    ID_DELETE_ALL_INDICATORS_AND_LINES = 32820,
};

struct ToolbarButton {
    int id;
    // nullptr: no tooltip. Marked for translation: shown through
    // Tr("CTarvelloWindow", tooltip).
    const char* tooltip;
};

// The toolbar's buttons in order: the periods, the drawing tools, the zoom,
// the chart types of their table (chart/types/), the indicators and the menu
// of the further drawing tools.
inline std::vector<ToolbarButton> MakeToolbarButtons() {
    std::vector<ToolbarButton> buttons = {
        {ID_PERIOD_M1, TrNoop("CTarvelloWindow", "1分钟")},
        {ID_PERIOD_M5, TrNoop("CTarvelloWindow", "5分钟")},
        {ID_PERIOD_M15, TrNoop("CTarvelloWindow", "15分钟")},
        {ID_PERIOD_M30, TrNoop("CTarvelloWindow", "30分钟")},
        {ID_PERIOD_H1, TrNoop("CTarvelloWindow", "1小时")},
        {ID_PERIOD_H4, TrNoop("CTarvelloWindow", "4小时")},
        {ID_PERIOD_D1, TrNoop("CTarvelloWindow", "1天")},
        {ID_PERIOD_W1, TrNoop("CTarvelloWindow", "1周")},
        {ID_PERIOD_MN, TrNoop("CTarvelloWindow", "1月")},
        {ID_TOOL_POINTER, nullptr},
        {ID_TOOL_VLINE, TrNoop("CTarvelloWindow", "垂直线")},
        {ID_TOOL_HLINE, TrNoop("CTarvelloWindow", "水平线")},
        {ID_TOOL_TREND, TrNoop("CTarvelloWindow", "趋势线")},
        {ID_TOOL_FIBO, TrNoop("CTarvelloWindow", "费波那兹线")},
        {ID_ZOOM_IN, TrNoop("CTarvelloWindow", "放大")},
        {ID_ZOOM_OUT, TrNoop("CTarvelloWindow", "缩小")},
    };
    for (const CChartType* type : ChartTypes())
        buttons.push_back({type->Command(), type->Tooltip()});
    buttons.push_back({ID_INDICATOR_MENU, TrNoop("CTarvelloWindow", "指标")});
    buttons.push_back(
        {ID_TOOL_SHAPES,
         TrNoop("CTarvelloWindow", "更多画图工具：矩形、文字、平行通道、价格区间、多空仓位")});
    return buttons;
}
inline const std::vector<ToolbarButton> kToolbarButtons = MakeToolbarButtons();

// Period index of a period command (the nine, then the custom ones), or -1.
constexpr int PeriodOfCommand(int id) {
    constexpr int ids[] = {ID_PERIOD_M1, ID_PERIOD_M5,  ID_PERIOD_M15, ID_PERIOD_M30, ID_PERIOD_H1,
                           ID_PERIOD_H4, ID_PERIOD_D1,  ID_PERIOD_W1,  ID_PERIOD_MN,  ID_PERIOD_M2,
                           ID_PERIOD_M3, ID_PERIOD_M10, ID_PERIOD_H2,  ID_PERIOD_H3,  ID_PERIOD_H6,
                           ID_PERIOD_H8, ID_PERIOD_H12};
    for (int p = 0; p < static_cast<int>(sizeof ids / sizeof ids[0]); ++p)
        if (ids[p] == id) return p;
    return -1;
}

// A toolbar button's or menu item's state as its update handler sets it.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};

// Tool mode of a tool command, or -1: the pointer or a drawing tool of
// their table (chart/tools/).
inline int ToolOfCommand(int id) {
    if (id == ID_TOOL_POINTER) return kLineToolPointer;
    const CDrawingTool* tool = FindDrawingToolOfCommand(id);
    return tool ? tool->Type() : -1;
}

// Indicator kind of an add command, or -1.
inline int IndicateTypeOfCommand(int id) { return IndicateKindOfAddCommand(id); }

// The add command of an indicator kind, or 0.
inline int AddCommandOfIndicateType(int type) { return IndicateAddCommand(type); }

// Chart type of a chart-type command, or -1.
inline int ChartTypeOfCommand(int id) {
    const CChartType* type = FindChartTypeOfCommand(id);
    return type ? type->Number() : -1;
}
