#pragma once

// The indicator menu's add commands by the ids they have always had, which
// the kind table must keep.
enum IndicatorCommandId : int {
    ID_ADD_MA = 32811,
    ID_ADD_KDJ = 32812,
    ID_ADD_MACD = 32815,
    ID_ADD_RSI = 32813,
    ID_ADD_BOLLIN = 32821,
    ID_ADD_MAX = 32822,
    ID_ADD_MIN = 32823,
    ID_ADD_ATR = 32851,
    ID_ADD_CCI = 32852,
    ID_ADD_ADX = 32853,
    ID_ADD_SAR = 32854,
    ID_ADD_STOCH = 32855,
    ID_ADD_WPR = 32856,
};
