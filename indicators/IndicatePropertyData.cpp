/*
 * Carries the indicator property dialog's values between an indicator kind and the dialog, and
 * lays that dialog out for each kind. Preset fills the shared CIndicatePropertyData from a kind's
 * defaults, and PresetFrom fills it from an existing CIndicate. Build turns the edited texts and
 * list choices back into a CIndicate through BuildIndicate. ArrangeIndicateDialog takes each of
 * the ten rows' captions, visibility and place, and the dialog size, from the kind's dialog shape,
 * and PlacePair splits one row into label and control pixels.
 */
#include "indicators/IndicatePropertyData.h"

#include <algorithm>
#include <cstdio>

#include "indicators/IndicateDefaults.h"
#include "indicators/IndicateKinds.h"
#include "platform/Format.h"
#include "platform/Translate.h"

// These are only marked for translation here; the style list shows them through Tr, in this order.
const std::array<const char*, 6> kLineStyleNames = {
    TrNoop("IndicatePropertyData", "实线"),     TrNoop("IndicatePropertyData", "虚线"),
    TrNoop("IndicatePropertyData", "点线"),     TrNoop("IndicatePropertyData", "虚点线"),
    TrNoop("IndicatePropertyData", "虚双点线"), TrNoop("IndicatePropertyData", "无线")};
const std::array<const char*, 6> kLineWidthNames = {"0", "1", "2", "3", "4", "5"};
const std::array<const char*, 7> kAppliedPriceNames = {"Close", "Open", "High", "Low",
                                                       "HL/2",  "HL/3", "HL/4"};

// An unknown type gives an empty list, as does a kind with no choices.
std::vector<std::string> IndicateMethodNames(int type) {
    std::vector<std::string> names;
    if (const IndicateKind* kind = FindIndicateKind(type))
        for (const IndicateChoice& choice : kind->choices) names.push_back(choice.text);
    return names;
}

// m_nType is set before the lookup, so an unknown type still becomes the dialog's type while every
// other value stays as it was.
void CIndicatePropertyData::Preset(int type) {
    m_nType = type;
    const IndicateKind* kind = FindIndicateKind(type);
    if (!kind) return;
    const IndicateDefaults d = DefaultsOf(type);
    for (std::size_t k = 0; k < d.parTexts.size() && k < 5; ++k) m_strPar[k] = d.parTexts[k];
    // What a kind does not preset keeps what the previous use left (KDJ
    // presets neither the choice nor the applied price, RSI no choice).
    if (kind->nOptionPreset >= 0) m_nOption = kind->nOptionPreset;
    if (kind->bAppliedPrice) m_nApplyTo = d.applyTo;
    // Styles and widths are read at the colour's index, so each default colour brings its own
    // style and width.
    for (std::size_t k = 0; k < d.colors.size() && k < 3; ++k) {
        m_clrLine[k] = d.colors[k];
        m_nStyle[k] = d.styles[k];
        m_nWidth[k] = d.widths[k];
    }
}

// Line groups past the indicator's colours keep their previous values; a missing style reads as 0
// and a missing width as 1.
void CIndicatePropertyData::PresetFrom(const CIndicate& ind) {
    m_nType = ind.m_nType;
    for (std::size_t k = 0; k < ind.m_arrColor.size() && k < 3; ++k) {
        m_clrLine[k] = ind.m_arrColor[k];
        m_nStyle[k] = k < ind.m_arrStyle.size() ? ind.m_arrStyle[k] : 0;
        m_nWidth[k] = k < ind.m_arrWidth.size() ? ind.m_arrWidth[k] : 1;
    }
    const IndicateKind* kind = FindIndicateKind(ind.m_nType);
    if (kind) {
        // Short and exact for the usual numbers ("1.7", "2", "2.25", "0.02").
        const auto real = [](double v) {
            char text[64];
            std::snprintf(text, sizeof text, "%g", v);
            return std::string(text);
        };
        // The kind's parameters mix integers and reals, which the indicator keeps in two arrays,
        // so two counters walk those arrays apart. For parameters int, int, real the texts come
        // from m_arrParam[0], m_arrParam[1] and m_arrRealParam[0]. A value the indicator lacks
        // leaves its text unchanged.
        std::size_t ints = 0, reals = 0;
        for (std::size_t k = 0; k < kind->params.size() && k < 5; ++k) {
            if (kind->params[k].bReal) {
                if (reals < ind.m_arrRealParam.size())
                    m_strPar[k] = real(ind.m_arrRealParam[reals]);
                ++reals;
            } else {
                if (ints < ind.m_arrParam.size())
                    m_strPar[k] = std::to_string(ind.m_arrParam[ints]);
                ++ints;
            }
        }
        if (!kind->choices.empty() && !ind.m_arrOption.empty()) m_nOption = ind.m_arrOption[0];
    }
    // The applied price is copied even when the kind is unknown.
    m_nApplyTo = ind.m_nApplyTo;
}

CIndicate CIndicatePropertyData::Build() const {
    // All five texts and all three line groups go to BuildIndicate, whatever the kind uses.
    std::vector<std::string> texts(std::begin(m_strPar), std::end(m_strPar));
    std::vector<Color> colors(std::begin(m_clrLine), std::end(m_clrLine));
    std::vector<int> styles(std::begin(m_nStyle), std::end(m_nStyle));
    std::vector<int> widths(std::begin(m_nWidth), std::end(m_nWidth));
    return BuildIndicate(m_nType, texts, m_nOption, m_nApplyTo, colors, styles, widths);
}

namespace {

IndicateDialogRow Row(const IndicateRowPlace& place, std::vector<std::string> captions) {
    return IndicateDialogRow{true, place.x, place.y, place.w, std::move(captions)};
}

// For "MA" this gives "MA Color", "MA Line Stytle" and "MA Line Width"; an empty name drops the
// prefix and its space.
std::vector<std::string> LineCaptions(const std::string& name, bool lineWord = true) {
    const std::string prefix = name.empty() ? "" : name + " ";
    return {prefix + "Color", prefix + (lineWord ? "Line " : "") + "Stytle",
            prefix + (lineWord ? "Line " : "") + "Width"};
}

}  // namespace

IndicateDialogLayout ArrangeIndicateDialog(int type) {
    // Every row starts hidden, because IndicateDialogRow's visible defaults to false; only the
    // kind's own rows are replaced below by visible ones.
    IndicateDialogLayout l;
    // Hidden rows keep their resource captions.
    for (int i = 0; i < 5; ++i) l.rows[i].captions = {"par" + std::to_string(i + 1) + ":"};
    l.rows[5].captions = {"ApplyTo"};
    l.rows[6].captions = {"MA Method"};
    for (int i = 0; i < 3; ++i) {
        l.rows[7 + i].captions = {
            FormatString(Tr("IndicatePropertyData", "颜色%d").c_str(), i + 1),
            FormatString(Tr("IndicatePropertyData", "线条形状%d").c_str(), i + 1),
            FormatString(Tr("IndicatePropertyData", "线条粗细%d").c_str(), i + 1)};
    }
    const IndicateKind* kind = FindIndicateKind(type);
    // An unknown kind leaves all rows hidden and the size at 0 by 0.
    if (!kind) return l;
    const IndicateDialogShape& shape = kind->dialog;
    // Only the parameter captions go through Tr here; the method caption and ApplyTo are shown as
    // given.
    for (std::size_t k = 0; k < kind->params.size() && k < 5; ++k)
        l.rows[k] = Row(shape.params[k], {Tr("IndicatePropertyData", kind->params[k].caption)});
    if (kind->bAppliedPrice) l.rows[5] = Row(shape.apply, {"ApplyTo"});
    if (!kind->choices.empty()) l.rows[6] = Row(shape.method, {kind->choiceCaption});
    for (std::size_t k = 0; k < kind->lines.size() && k < 3; ++k) {
        const std::string title = kind->lines[k].title;
        // The one line of a kind: "Line Color", "Line Stytle", "Line Width".
        l.rows[7 + k] =
            Row(shape.lines[k], title.empty() ? LineCaptions("Line", false) : LineCaptions(title));
    }
    l.width = shape.width;
    l.height = shape.height;
    return l;
}

PlacedPair PlacePair(int x, int y, int w, int textWidth, int textHeight, int controlHeight) {
    const int h = std::max(textHeight, controlHeight);
    // With x 20, y 10, w 200, a 50 by 14 text and a control height of 22, the label stands at (20,
    // 14) and is 50 wide, and the control stands at (72, 10) and is 148 wide, both 22 high.
    return PlacedPair{x, y + 4, textWidth, x + 2 + textWidth, y, w - textWidth - 2, h};
}
