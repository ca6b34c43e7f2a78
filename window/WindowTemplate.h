#pragma once

#include "platform/Canvas.h"
#include "platform/Translate.h"

// The main window's template: its control ids, its colour and its fixed
// texts. The window's logic (CTarvelloWindow) is one, so that they are named
// as its own. The texts are marked for translation and shown through
// Tr("CTarvelloWindow", text).
struct CWindowTemplate {
    // Control ids of the window's template.
    enum ControlId {
        IDOK = 1,
        IDCANCEL = 2,
        ID_HELP = 57670,
        IDC_BUY = 1001,
        IDC_LOAD_HISTORY = 1003,
        IDC_CURRENCY = 1004,
        IDC_TREE_HISTORY = 1006,
        IDC_NEXT_BAR = 1008,
        IDC_SELL = 1010,
        IDC_CLOSE_ORDER = 1011,
        IDC_ORDER_LIST = 1014,
        IDC_LOTS = 1015,
        IDC_TOTAL_MONEY = 1017,
        IDC_FLOAT_PROFIT = 1018,
        IDC_TOTAL_PROFIT = 1019,
        IDC_PROFIT_RATE = 1020,
        IDC_WIN_ORDERS = 1021,
        IDC_LOSS_ORDERS = 1022,
        IDC_RETRAIN = 1023,
        IDC_BALANCE_CURVE = 1024,
        IDC_AD_LIST = 1037,
    };

    static constexpr Color kDialogColor = RGB(128, 184, 223);
    // The captions of the buttons that close the window and open its help.
    static constexpr const char* kOkCaption = TrNoop("CTarvelloWindow", "确定");
    static constexpr const char* kCancelCaption = TrNoop("CTarvelloWindow", "取消");
    static constexpr const char* kHelpCaption = TrNoop("CTarvelloWindow", "帮助(&H)");
    static constexpr const char* kImportFilter =
        TrNoop("CTarvelloWindow",
               "外汇历史数据(*.hst)|*.hst|K线数据(*.csv *.txt)|*.csv;*.txt|All Files (*.*)|*.*||");
    static constexpr const char* kImportWaitText = TrNoop("CTarvelloWindow", "正载入数据,请稍等!");
    static constexpr const char* kAboutMenuText = TrNoop("CTarvelloWindow", "关于 Tarvello(&A)...");
};
