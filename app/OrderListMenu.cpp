/*
 * Builds the order list's right-click menu and carries out its entries. The constructor routes the
 * list's context-menu signal to Requested and fills the four public callbacks with dialog-backed
 * defaults. Requested turns the click into a row and pops up whatever MenuFor builds. Rows count
 * the open orders first and the entry orders after them. Each action reaches the desk through the
 * window logic only when it is triggered.
 */
#include "app/OrderListMenu.h"

#include <QInputDialog>
#include <QMenu>
#include <QTableWidget>

#include "app/QtText.h"
#include "app/TradeNoteDlg.h"
#include "trade/LotSize.h"
#include "window/TarvelloWindow.h"

// Parented to the list, so Qt deletes this object together with the list.
COrderListMenu::COrderListMenu(QTableWidget* list, CTarvelloWindow& logic)
    : QObject(list), m_pList(list), m_logic(logic) {
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pList, &QWidget::customContextMenuRequested, this, &COrderListMenu::Requested);
    // Defaults only: the members are public, so a caller may swap them after construction.
    m_askPartLots = [this](double held, bool exact) { return AskPartLots(held, exact); };
    m_askTrailPoints = [this](int current) { return AskTrailPoints(current); };
    m_editNote = [this](std::int32_t ticket) { EditTradeNote(m_logic, ticket, m_pList->window()); };
    m_editTags = [this](std::int32_t ticket) { EditTradeTags(m_logic, ticket, m_pList->window()); };
}

// rowAt gives -1 below the last row; MenuFor then returns null and nothing pops up.
void COrderListMenu::Requested(const QPoint& pos) {
    if (QMenu* menu = MenuFor(m_pList->rowAt(pos.y())))
        menu->popup(m_pList->viewport()->mapToGlobal(pos));
}

QMenu* COrderListMenu::MenuFor(int row) {
    const int open = m_logic.Run().Account().Book().GetOpenOrderCount();
    const int pending = static_cast<int>(m_logic.Run().Account().Pending().size());
    // With 3 open and 2 entry orders, rows 0–2 are open orders, rows 3–4 are entry orders, and row
    // 5 or -1 gets no menu.
    if (row < 0 || row >= open + pending) return nullptr;
    // The row is selected before the menu appears; the close entries pass no row of their own.
    m_pList->setCurrentCell(row, 0);
    // Only one menu lives at a time, so a pointer from an earlier call dangles once this runs.
    delete m_pMenu;
    m_pMenu = new QMenu(m_pList);
    m_pMenu->setObjectName(QStringLiteral("orderListMenu"));
    // Each action gets an object name for lookup. Its connection uses this object as context, so
    // it ends when this object goes.
    auto add = [this](const char* name, const QString& text, const QString& tip, auto call) {
        QAction* action = m_pMenu->addAction(text);
        action->setObjectName(QString::fromUtf8(name));
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, call);
    };
    m_pMenu->setToolTipsVisible(true);
    if (row >= open) {
        // Index into the pending list: row 4 with 3 open orders gives k = 1.
        const int k = row - open;
        add("orderCancel", tr("撤销挂单"), tr("撤掉这张挂单；它不计入任何统计"),
            [this, k] { m_logic.Desk().CancelPending(k); });
        return m_pMenu;
    }
    add("orderClose", tr("平仓"), tr("按当前价平掉整张订单"),
        [this] { m_logic.Desk().OnCloseOrder(); });
    add("orderClosePart", tr("部分平仓..."), tr("平掉这张订单的一部分手数，其余仍持有"),
        [this, row] {
            // The order is read when the entry is clicked, not when the menu was built.
            const OrderRecord order = m_logic.Run().Account().Book().GetOpenOrder(row);
            if (const std::optional<double> lots =
                    m_askPartLots(order.fOrderSize, m_logic.Run().IsExact()))
                m_logic.Desk().ClosePart(*lots);
        });
    add("orderBreakEven", tr("保本(止损移到开仓价)"), tr("把这张订单的止损移到它的开仓价"),
        [this, row] { m_logic.Desk().BreakEven(row); });
    add("orderTrail", tr("跟踪止损..."),
        tr("每分钟把止损跟到最高价(卖单为最低价)外这么多点，只进不退"), [this, row] {
            const OrderRecord order = m_logic.Run().Account().Book().GetOpenOrder(row);
            if (const std::optional<int> points = m_askTrailPoints(order.nTrailPoints))
                m_logic.Desk().SetTrail(row, *points);
        });
    // Note and tags are offered only when the review knows a ticket for this open row.
    if (const std::optional<std::int32_t> ticket = m_logic.Review().TicketOfOpen(row)) {
        m_pMenu->addSeparator();
        add("orderNote", tr("备注..."), tr("写下这笔交易的备注"),
            [this, t = *ticket] { m_editNote(t); });
        add("orderTags", tr("标签..."), tr("给这笔交易加上或去掉标签"),
            [this, t = *ticket] { m_editTags(t); });
    }
    return m_pMenu;
}

std::optional<double> COrderListMenu::AskPartLots(double held, bool exact) {
    bool ok = false;
    // With step s the dialog runs from s to held − s, so this entry never closes the whole order.
    const double step = exact ? kMinExactLots : kMinLots;
    const double lots = QInputDialog::getDouble(
        m_pList->window(), tr("部分平仓"),
        tr("平掉多少手 (订单共 %1 手)").arg(ToQString(LotText(held, exact))), step, step,
        held - step, exact ? 2 : 1, &ok, Qt::WindowFlags(), step);
    // As typed: the dialog's number at the decimals it shows.
    return ok ? std::optional<double>(QString::number(lots, 'f', exact ? 2 : 1).toDouble())
              : std::nullopt;
}

// Starts at the order's current setting; the range 0 to 100000 takes whole points only.
std::optional<int> COrderListMenu::AskTrailPoints(int current) {
    bool ok = false;
    const int points =
        QInputDialog::getInt(m_pList->window(), tr("跟踪止损"),
                             tr("跟踪止损的点数 (0 为关)：买单的止损跟到每分钟最高价减这么多点"),
                             current, 0, 100000, 1, &ok);
    return ok ? std::optional<int>(points) : std::nullopt;
}
