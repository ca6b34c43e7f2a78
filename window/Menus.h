#pragma once

#include <vector>

// The popup menus of the main window, by resource number, with their items'
// command ids and texts: the line menu (140), the indicator list of the
// toolbar (147), an indicator's menu (148), the chart's (150), the further
// drawing tools of the toolbar (152), a position object's (153) and the
// custom periods of the toolbar (154). The
// titles and texts are the Chinese ones, marked for translation: the view
// shows them through Tr("CTarvelloWindow", text), a script prints them as
// they stand.
struct MenuItem {
    int id;
    const char* text;
};

struct MenuDefinition {
    int resource;
    const char* title;
    std::vector<MenuItem> items;
};

const std::vector<MenuDefinition>& PopupMenus();
// nullptr when there is no such menu.
const MenuDefinition* FindPopupMenu(int resource);

// The keys of the main window, whichever of its controls has the focus, and
// what each does. Letters by their capital, with or without Shift; the
// others by the codes below.
enum KeyCode : int {
    kKeySpace = ' ',
    kKeyLeft = 0x10001,
    kKeyBackspace = 0x10002,
    kKeyDelete = 0x10003,
    kKeyShiftLeft = 0x10004,
    kKeyShiftRight = 0x10005,
    kKeyHome = 0x10006,
    kKeyEnd = 0x10007,
};

enum class KeyCommand {
    kNextBar,
    kBuy,
    kSell,
    kCloseOrder,
    kBalanceCurve,
    kDeleteLines,
    kStepBack,
    kPlay,
    kFaster,
    kSlower,
    kGotoDate,
    kCrosshair,
    kJournal,
    kAnalytics,
    kScrollBack,
    kScrollOn,
    kScrollHome,
    kScrollEnd,
};

struct KeyBinding {
    int key;
    const char* name;  // as the help names the key
    KeyCommand command;
};

const std::vector<KeyBinding>& KeyBindings();
// nullptr when the key does nothing.
const KeyBinding* FindKey(int key);
// The command's name as a script prints it ("next-bar", "buy", ...).
const char* KeyCommandName(KeyCommand command);
