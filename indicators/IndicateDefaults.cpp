/*
 * Turns a kind's descriptor, looked up by number in the kinds table, into the counts, names and
 * presets the commands use, and builds an indicator from the dialog's texts. For a number with no
 * kind, each function returns a neutral value: 0 counts, false, "?", empty defaults, or an
 * indicator that carries only its type.
 */
#include "indicators/IndicateDefaults.h"

#include <cstdlib>

#include "indicators/IndicateKinds.h"

int IndicateParamCount(int type) {
    const IndicateKind* kind = FindIndicateKind(type);
    return kind ? kind->IntParamCount() : 0;
}

int IndicateRealParamCount(int type) {
    const IndicateKind* kind = FindIndicateKind(type);
    return kind ? kind->RealParamCount() : 0;
}

bool UsesAppliedPrice(int type) {
    const IndicateKind* kind = FindIndicateKind(type);
    return kind && kind->bAppliedPrice;
}

IndicateDefaults DefaultsOf(int type) {
    IndicateDefaults d;
    const IndicateKind* kind = FindIndicateKind(type);
    if (!kind) return d;
    for (const IndicateParam& p : kind->params) d.parTexts.push_back(p.preset);
    // A negative preset makes the dialog keep its current choice; in the defaults it becomes
    // choice 0.
    d.option = kind->nOptionPreset < 0 ? 0 : kind->nOptionPreset;
    d.applyTo = kind->nApplyPreset;
    for (const IndicateLineSetting& line : kind->lines) {
        d.colors.push_back(line.color);
        d.styles.push_back(line.style);
        d.widths.push_back(line.width);
    }
    return d;
}

const char* IndicateTypeName(int type) {
    const IndicateKind* kind = FindIndicateKind(type);
    return kind ? kind->name : "?";
}

int IndicateTypeFromName(const std::string& name) {
    return IndicateKindNamed(name);
}

CIndicate BuildIndicate(int type, const std::vector<std::string>& parTexts, int option, int applyTo,
                        const std::vector<Color>& colors, const std::vector<int>& styles,
                        const std::vector<int>& widths) {
    CIndicate ind;
    ind.m_nType = type;
    const IndicateKind* kind = FindIndicateKind(type);
    if (!kind) return ind;
    ind.m_bOwnPane = kind->OwnPane() ? 1 : 0;
    // The indicator gets one colour, style and width for each of the kind's lines. A missing entry
    // falls back to yellow, style 0 and width 1. Extra entries are ignored, so the arrays always
    // match the kind's line count.
    for (std::size_t k = 0; k < kind->lines.size(); ++k) {
        ind.m_arrColor.push_back(k < colors.size() ? colors[k] : RGB(255, 255, 0));
        ind.m_arrStyle.push_back(k < styles.size() ? styles[k] : 0);
        ind.m_arrWidth.push_back(k < widths.size() ? widths[k] : 1);
    }
    // Field k of the dialog is the kind's parameter k.
    for (std::size_t k = 0; k < kind->params.size(); ++k) {
        // A field past the given texts parses as empty text, which gives 0.
        const char* text = k < parTexts.size() ? parTexts[k].c_str() : "";
        // Real and integer parameters go to separate arrays in parameter order. An index into
        // m_arrRealParam is therefore the rank among the real parameters, not k.
        if (kind->params[k].bReal)
            ind.m_arrRealParam.push_back(std::atof(text));
        else
            ind.m_arrParam.push_back(std::atoi(text));
    }
    // Only kinds with a method list carry an option. Others leave m_arrOption empty, which
    // DisplayOf reads as choice 0.
    if (!kind->choices.empty()) ind.m_arrOption.push_back(option);
    if (kind->bAppliedPrice) ind.m_nApplyTo = applyTo;
    return ind;
}
