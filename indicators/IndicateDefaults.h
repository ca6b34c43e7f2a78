#pragma once

#include <string>
#include <vector>

#include "indicators/Indicate.h"

// What the add commands preset for a kind: parameter texts, option, applied
// price and line settings; and the shape every kind is built with.
struct IndicateDefaults {
    std::vector<std::string> parTexts;
    int option = 0;
    int applyTo = 0;
    std::vector<Color> colors;
    std::vector<int> styles;
    std::vector<int> widths;
};

IndicateDefaults DefaultsOf(int type);

// The integer parameters a kind is built with.
int IndicateParamCount(int type);

// The real parameters a kind is built with: BOLLIN's deviation, SAR's step
// and maximum.
int IndicateRealParamCount(int type);

// Kinds that read the applied price (the others use high, low and close).
bool UsesAppliedPrice(int type);

// The number of a kind's name ("MA", "RSI"), or -1; and the name of a kind
// ("?" for none).
int IndicateTypeFromName(const std::string& name);
const char* IndicateTypeName(int type);

// Builds an indicator the way the add and property commands do from the
// dialog's texts: each field of the kind's parameters with atoi, or atof for
// a real one (BOLLIN's deviation, SAR's step and maximum), the option for a
// kind with a method list, the applied price for the kinds that use one.
CIndicate BuildIndicate(int type, const std::vector<std::string>& parTexts, int option, int applyTo,
                        const std::vector<Color>& colors, const std::vector<int>& styles,
                        const std::vector<int>& widths);
