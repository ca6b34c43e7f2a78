#include "app/StatusLine.h"

#include "app/QtText.h"
#include "data/BarTime.h"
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
    }
    return {};
}

void CStatusLine::Add(const std::vector<MoveEvent>& events, bool blind) {
    for (const MoveEvent& e : events)
        m_texts.prepend(ToQString(
            MoveEventText(e, KindText(e.kind).toStdString(), ShownBarTime(e.nTime, blind))));
    while (m_texts.size() > kShown) m_texts.removeLast();
    setText(m_texts.join(QStringLiteral("    ")));
}

void CStatusLine::Clear() {
    m_texts.clear();
    setText({});
}
