/*
 * Builds the main window's popup menus and key bindings as function-local static tables, made on
 * the first call and returned by reference. The lookups scan those tables and return pointers into
 * them, so the pointers stay valid for the rest of the program. Menu 147 is the only menu built
 * from another table: it lists the indicator kinds. KeyCommandName gives each key command the word
 * a script prints for it.
 */
#include "window/Menus.h"

#include "indicators/IndicateKinds.h"
#include "platform/Translate.h"
#include "window/Commands.h"

namespace {

// The indicator kinds' add commands, as their table lists them.
std::vector<MenuItem> IndicatorMenuItems() {
    std::vector<MenuItem> items;
    // Items follow IndicateMenuOrder. Each item takes its command from IndicateAddCommand and its
    // text from the kind's menuText. Every type in that order must have a kind, because
    // FindIndicateKind's result is used without a check.
    for (int type : IndicateMenuOrder())
        items.push_back({IndicateAddCommand(type), FindIndicateKind(type)->menuText});
    return items;
}

}  // namespace

// The static is built once, so IndicatorMenuItems runs only at the first call. Menu 140's title
// "LINE" is the only title not passed through TrNoop. Menus 150 and 153 reuse the delete-all
// command ids of menus 140 and 148, so OnCommand gets the same id from either menu. The period
// labels of menu 154 are plain text and are not marked for translation.
const std::vector<MenuDefinition>& PopupMenus() {
    static const std::vector<MenuDefinition> menus = {
        {140,
         "LINE",
         {{ID_LINE_DELETE, TrNoop("CTarvelloWindow", "删除当前线条")},
          {ID_LINE_PROPERTY, TrNoop("CTarvelloWindow", "当前线条属性")},
          {ID_LINE_DELETE_ALL, TrNoop("CTarvelloWindow", "删除所有线条")}}},
        {147, TrNoop("CTarvelloWindow", "指标"), IndicatorMenuItems()},
        {148,
         TrNoop("CTarvelloWindow", "技术指标"),
         {{ID_INDICATOR_DELETE, TrNoop("CTarvelloWindow", "删除当前指标")},
          {ID_INDICATOR_PROPERTY, TrNoop("CTarvelloWindow", "当前指标属性")},
          {ID_INDICATOR_DELETE_ALL, TrNoop("CTarvelloWindow", "删除所有指标")}}},
        {150,
         TrNoop("CTarvelloWindow", "指标线条"),
         {{ID_INDICATOR_DELETE_ALL, TrNoop("CTarvelloWindow", "删除所有指标")},
          {ID_LINE_DELETE_ALL, TrNoop("CTarvelloWindow", "删除所有线条")},
          {ID_DELETE_ALL_INDICATORS_AND_LINES, TrNoop("CTarvelloWindow", "删除所有指标线条")}}},
        {152,
         TrNoop("CTarvelloWindow", "画图工具"),
         {{ID_TOOL_RECTANGLE, TrNoop("CTarvelloWindow", "矩形")},
          {ID_TOOL_TEXT, TrNoop("CTarvelloWindow", "文字标注")},
          {ID_TOOL_CHANNEL, TrNoop("CTarvelloWindow", "平行通道")},
          {ID_TOOL_RANGE, TrNoop("CTarvelloWindow", "价格区间")},
          {ID_TOOL_POSITION, TrNoop("CTarvelloWindow", "多空仓位")}}},
        {153,
         TrNoop("CTarvelloWindow", "仓位"),
         {{ID_POSITION_MARKET, TrNoop("CTarvelloWindow", "按此仓位下市价单")},
          {ID_POSITION_PENDING, TrNoop("CTarvelloWindow", "按此仓位下挂单")},
          {ID_LINE_DELETE, TrNoop("CTarvelloWindow", "删除当前线条")},
          {ID_LINE_PROPERTY, TrNoop("CTarvelloWindow", "当前线条属性")},
          {ID_LINE_DELETE_ALL, TrNoop("CTarvelloWindow", "删除所有线条")}}},
        {154,
         TrNoop("CTarvelloWindow", "更多周期"),
         {{ID_PERIOD_M2, "M2"},
          {ID_PERIOD_M3, "M3"},
          {ID_PERIOD_M10, "M10"},
          {ID_PERIOD_H2, "H2"},
          {ID_PERIOD_H3, "H3"},
          {ID_PERIOD_H6, "H6"},
          {ID_PERIOD_H8, "H8"},
          {ID_PERIOD_H12, "H12"}}},
    };
    return menus;
}

// Returns the first menu whose resource matches. The scan is linear, and the table's seven menus
// have distinct numbers.
const MenuDefinition* FindPopupMenu(int resource) {
    for (const MenuDefinition& menu : PopupMenus())
        if (menu.resource == resource) return &menu;
    return nullptr;
}

const std::vector<KeyBinding>& KeyBindings() {
    using C = KeyCommand;
    // No key appears twice, but some commands have two keys: '+' and '=' both speed play up, and
    // Left and Backspace both step back.
    static const std::vector<KeyBinding> keys = {
        {kKeySpace, "空格键", C::kNextBar},
        {'B', "B", C::kBuy},
        {'S', "S", C::kSell},
        {'C', "C", C::kCloseOrder},
        {'Z', "Z", C::kBalanceCurve},
        {kKeyDelete, "Delete", C::kDeleteLines},
        {kKeyLeft, "←", C::kStepBack},
        {kKeyBackspace, "Backspace", C::kStepBack},
        {'P', "P", C::kPlay},
        {'+', "+", C::kFaster},
        {'=', "=", C::kFaster},
        {'-', "-", C::kSlower},
        {'G', "G", C::kGotoDate},
        {'X', "X", C::kCrosshair},
        {'J', "J", C::kJournal},
        {'A', "A", C::kAnalytics},
        {kKeyShiftLeft, "Shift+←", C::kScrollBack},
        {kKeyShiftRight, "Shift+→", C::kScrollOn},
        {kKeyHome, "Home", C::kScrollHome},
        {kKeyEnd, "End", C::kScrollEnd},
    };
    return keys;
}

// Compares key codes exactly. A lowercase letter therefore finds nothing, so callers must pass
// capitals, as the header asks.
const KeyBinding* FindKey(int key) {
    for (const KeyBinding& binding : KeyBindings())
        if (binding.key == key) return &binding;
    return nullptr;
}

const char* KeyCommandName(KeyCommand command) {
    // The switch has no default, so a compiler can warn when a KeyCommand is added without a name.
    switch (command) {
        case KeyCommand::kNextBar:
            return "next-bar";
        case KeyCommand::kBuy:
            return "buy";
        case KeyCommand::kSell:
            return "sell";
        case KeyCommand::kCloseOrder:
            return "close";
        case KeyCommand::kBalanceCurve:
            return "curve";
        case KeyCommand::kDeleteLines:
            return "delete-lines";
        case KeyCommand::kStepBack:
            return "step-back";
        case KeyCommand::kPlay:
            return "play";
        case KeyCommand::kFaster:
            return "faster";
        case KeyCommand::kSlower:
            return "slower";
        case KeyCommand::kGotoDate:
            return "goto";
        case KeyCommand::kCrosshair:
            return "crosshair";
        case KeyCommand::kJournal:
            return "journal";
        case KeyCommand::kAnalytics:
            return "analytics";
        case KeyCommand::kScrollBack:
            return "scroll-back";
        case KeyCommand::kScrollOn:
            return "scroll-on";
        case KeyCommand::kScrollHome:
            return "scroll-home";
        case KeyCommand::kScrollEnd:
            return "scroll-end";
    }
    // Reached only for a value outside the enumerators, which gets an empty name.
    return "";
}
