/*
 * Declares the command ids of the trainer's toolbar and a table of its buttons. Each button has an
 * id, a text and a tooltip, both marked with TrNoop under "TrainerCommands" for later lookup
 * through Tr, and a flag for whether it toggles.
 */
#pragma once

#include <array>

#include "platform/Translate.h"

// Command ids of the trainer's own toolbar, beside the window's.
enum TrainerCommandId : int {
    // The ids run consecutively from 33001; each must stay unique among the window's commands.
    ID_TRAINER_HONEST = 33001,
    ID_TRAINER_BACK = 33002,
    ID_TRAINER_PLAY = 33003,
    ID_TRAINER_SLOWER = 33004,
    ID_TRAINER_FASTER = 33005,
    ID_TRAINER_GOTO = 33006,
    ID_TRAINER_CROSSHAIR = 33007,
    ID_TRAINER_LAYOUT = 33008,
    ID_TRAINER_MAGNET = 33009,
};

// The text and the tooltip are shown through Tr("TrainerCommands", ...).
struct TrainerButton {
    int id;
    const char* text;
    const char* tooltip;
    // True for buttons that stay pressed while their mode is on, such as honest replay, auto-play,
    // the crosshair and the magnet.
    bool checkable;
};

// The array's size must match the entries. Fewer initializers would leave trailing buttons zeroed,
// with id 0 and null texts; more do not compile.
constexpr std::array<TrainerButton, 9> kTrainerButtons = {{
    {ID_TRAINER_HONEST, TrNoop("TrainerCommands", "诚实"),
     TrNoop("TrainerCommands", "诚实回放：图表、指标和订单只用已回放的分钟，不显示未来价格"), true},
    {ID_TRAINER_BACK, TrNoop("TrainerCommands", "后退"),
     TrNoop("TrainerCommands", "后退一步，撤销这一步之后的交易 (←, Backspace)"), false},
    {ID_TRAINER_PLAY, TrNoop("TrainerCommands", "播放"),
     TrNoop("TrainerCommands", "自动播放/暂停 (P)"), true},
    {ID_TRAINER_SLOWER, TrNoop("TrainerCommands", "慢"),
     TrNoop("TrainerCommands", "减慢播放速度 (-)"), false},
    {ID_TRAINER_FASTER, TrNoop("TrainerCommands", "快"),
     TrNoop("TrainerCommands", "加快播放速度 (+)"), false},
    {ID_TRAINER_GOTO, TrNoop("TrainerCommands", "跳转"),
     TrNoop("TrainerCommands", "跳到日期和时间 (G)"), false},
    {ID_TRAINER_CROSSHAIR, TrNoop("TrainerCommands", "十字"),
     TrNoop("TrainerCommands", "十字光标 (X)"), true},
    {ID_TRAINER_LAYOUT, TrNoop("TrainerCommands", "图表"),
     TrNoop("TrainerCommands", "图表布局：一个、左右两个、2×2四个，轮流切换"), false},
    {ID_TRAINER_MAGNET, TrNoop("TrainerCommands", "磁铁"),
     TrNoop("TrainerCommands",
            "磁铁：画线的端点吸附到K线的开盘、最高、最低或收盘价；按住Ctrl时相反"),
     true},
}};
