#pragma once

#include <QLabel>
#include <QStringList>
#include <vector>

#include "desk/MoveEvents.h"

// The line along the window's bottom that says what the market did to the
// orders: the newest events first, a few of them, each with its time and
// price. A narrow line shows fewer of them.
class CStatusLine : public QLabel {
    Q_OBJECT

public:
    static constexpr int kShown = 3;

    explicit CStatusLine(QWidget* parent = nullptr);
    void Add(const std::vector<MoveEvent>& events, bool blind);
    void Clear();

    // "Stop", "Target", …: the event's kind as the trainee reads it.
    static QString KindText(MoveEvent::Kind kind);
    // The kind's text; a failed challenge's with the rule it broke.
    static QString What(const MoveEvent& event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // As many of the newest events as the line's width holds, the newest
    // one shortened when it alone is too long.
    void ShowFitting();

    QStringList m_texts;  // newest first
};
