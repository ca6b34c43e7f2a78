/*
 * Turns move events into the text of the status label. Add renders each event with its kind's text
 * from What, a time from ShownBarTime (which receives the blind flag) and MoveEventText, puts it
 * in front of m_texts, and trims the list to kShown entries. ShowFitting then joins as many of the
 * newest entries as the width holds. A resize reruns that fit, so a narrower label drops the
 * oldest entries first.
 */
#include "app/StatusLine.h"

#include <QFontMetrics>
#include <algorithm>

#include "app/QtText.h"
#include "data/BarTime.h"
#include "desk/ChallengeText.h"
#include "platform/Format.h"
#include "platform/Translate.h"

CStatusLine::CStatusLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("statusLine"));
    setTextFormat(Qt::PlainText);
    setIndent(4);
}

QString CStatusLine::KindText(MoveEvent::Kind kind) {
    switch (kind) {
        case MoveEvent::kFill:
            return ToQString(Tr("CStatusLine", "挂单成交"));
        case MoveEvent::kStop:
            return ToQString(Tr("CStatusLine", "止损"));
        case MoveEvent::kTarget:
            return ToQString(Tr("CStatusLine", "止盈"));
        case MoveEvent::kTrail:
            return ToQString(Tr("CStatusLine", "移动止损"));
        case MoveEvent::kExpiry:
            return ToQString(Tr("CStatusLine", "挂单过期"));
        case MoveEvent::kMarginCall:
            return ToQString(Tr("CStatusLine", "追加保证金通知"));
        case MoveEvent::kStopOut:
            return ToQString(Tr("CStatusLine", "强制平仓"));
        case MoveEvent::kNoMargin:
            return ToQString(Tr("CStatusLine", "保证金不足，挂单取消"));
        case MoveEvent::kBreach:
            return ToQString(Tr("CStatusLine", "挑战违规平仓"));
        case MoveEvent::kPassed:
            return ToQString(Tr("CStatusLine", "挑战通过"));
        case MoveEvent::kFailed:
            return ToQString(Tr("CStatusLine", "挑战失败"));
    }
    // Reached only by a value outside the listed kinds, which gets an empty text.
    return {};
}

QString CStatusLine::What(const MoveEvent& event) {
    if (event.kind != MoveEvent::kFailed) return KindText(event.kind);
    // The rule broken, as the panel names it.
    ChallengeRule rule = ChallengeRule::kNone;
    // A failed event carries the broken rule's name in strSymbol; no match leaves kNone, and the
    // last match wins.
    for (ChallengeRule r : {ChallengeRule::kDaily, ChallengeRule::kMax, ChallengeRule::kDays})
        if (event.strSymbol == ChallengeRuleName(r)) rule = r;
    return ToQString(FormatString(Tr("CStatusLine", "挑战失败：违反%s").c_str(),
                                  ChallengeRuleText(rule).c_str()));
}

void CStatusLine::Add(const std::vector<MoveEvent>& events, bool blind) {
    for (const MoveEvent& e : events)
        m_texts.prepend(
            ToQString(MoveEventText(e, What(e).toStdString(), ShownBarTime(e.nTime, blind))));
    while (m_texts.size() > kShown) m_texts.removeLast();
    ShowFitting();
}

void CStatusLine::Clear() {
    m_texts.clear();
    setText({});
}

void CStatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    ShowFitting();
}

void CStatusLine::ShowFitting() {
    const int room = std::max(0, contentsRect().width() - indent());
    const QFontMetrics metrics = fontMetrics();
    QString shown;
    for (const QString& text : m_texts) {
        const QString longer = shown.isEmpty() ? text : shown + QStringLiteral("    ") + text;
        // The loop stops at the first entry that does not fit, so an older entry is never shown
        // past a dropped one.
        if (metrics.horizontalAdvance(longer) > room) break;
        shown = longer;
    }
    if (shown.isEmpty() && !m_texts.isEmpty())
        shown = metrics.elidedText(m_texts.front(), Qt::ElideRight, room);
    setText(shown);
}
