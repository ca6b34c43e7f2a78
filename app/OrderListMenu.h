#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

class CTarvelloWindow;
class QMenu;
class QPoint;
class QTableWidget;

// The order list's context menu. On an open order's row: close it, close a
// part of it, move its stop to the open price, set its trailing stop; on an
// entry order's row (after the open orders): cancel it. An open order's
// note and tags are edited from it too.
class COrderListMenu : public QObject {
    Q_OBJECT

public:
    COrderListMenu(QTableWidget* list, CTarvelloWindow& logic);

    // The menu for `row` of the list (the row is selected first); null for
    // no row. The menu lives until the next one is made.
    QMenu* MenuFor(int row);

    // The questions the entries ask, answered by dialogs unless replaced
    // (tests answer them); nullopt when cancelled.
    std::function<std::optional<double>(double held, bool exact)> m_askPartLots;
    std::function<std::optional<int>(int current)> m_askTrailPoints;
    // The note and tags dialogs (app/TradeNoteDlg.h) for the ticket.
    std::function<void(std::int32_t ticket)> m_editNote;
    std::function<void(std::int32_t ticket)> m_editTags;

private:
    std::optional<double> AskPartLots(double held, bool exact);
    std::optional<int> AskTrailPoints(int current);
    void Requested(const QPoint& pos);

    QTableWidget* m_pList;
    CTarvelloWindow& m_logic;
    QMenu* m_pMenu = nullptr;
};
