// The main window's controls, built from the window's template, and their
// mirroring of the logic's state: buttons, labels, combos, statistics
// boxes and the order table (the toolbar and the menus are in
// TarvelloDlgToolBar.cpp).
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "app/AccountLine.h"
#include "app/DialogUnits.h"
#include "app/ListAdvertisementView.h"
#include "app/OrderListMenu.h"
#include "app/QtCanvas.h"
#include "app/QtText.h"
#include "app/StatusLine.h"
#include "app/TarvelloDlg.h"
#include "app/ToolbarImages.h"
#include "data/BarTime.h"
#include "trade/OrderTable.h"

namespace {

using W = CTarvelloWindow;

// One push button of the window's template: its control id, the translation context and source
// text, and a geometry that DluRect turns into pixels.
struct ButtonTemplate {
    int id;
    const char* context;  // where the catalogue has its text
    const char* text;
    int x, y, w, h;
};

// In template order, which is also the tab order.
constexpr ButtonTemplate kButtons[] = {
    {W::IDOK, "CTarvelloWindow", W::kOkCaption, 569, 14, 50, 14},
    {W::IDCANCEL, "CTarvelloWindow", W::kCancelCaption, 569, 29, 50, 14},
    {W::ID_HELP, "CTarvelloWindow", W::kHelpCaption, 569, 44, 50, 14},
    {W::IDC_BUY, "CTarvelloDlg", "&Buy", 159, 24, 50, 14},
    {W::IDC_SELL, "CTarvelloDlg", "&Sell", 215, 24, 50, 14},
    {W::IDC_CLOSE_ORDER, "CTarvelloDlg", "&Close", 215, 41, 50, 14},
    {W::IDC_LOAD_HISTORY, "CTarvelloDlg", QT_TRANSLATE_NOOP("CTarvelloDlg", "载入历史数据"), 14, 41,
     56, 14},
    {W::IDC_NEXT_BAR, "CTarvelloDlg", QT_TRANSLATE_NOOP("CTarvelloDlg", "下根K线"), 85, 42, 50, 14},
    {W::IDC_RETRAIN, "CTarvelloDlg", QT_TRANSLATE_NOOP("CTarvelloDlg", "重新训练"), 85, 25, 50, 14},
    {W::IDC_BALANCE_CURVE, "CTarvelloDlg", QT_TRANSLATE_NOOP("CTarvelloDlg", "资金曲线"), 517, 24,
     47, 17},
};

// A label has only a top-left corner; its size comes from its own sizeHint.
struct LabelTemplate {
    const char* text;
    int x, y;
};

constexpr LabelTemplate kCurrencyLabel{QT_TRANSLATE_NOOP("CTarvelloDlg", "货币"), 7, 27};
constexpr LabelTemplate kLotsLabel{QT_TRANSLATE_NOOP("CTarvelloDlg", "手数"), 142, 47};

// One read-only statistics box of the template together with the label placed to its left.
struct StatTemplate {
    int id;
    int x, y, w, h;
    LabelTemplate label;
};

constexpr StatTemplate kStats[] = {
    {W::IDC_TOTAL_MONEY, 302, 25, 40, 14, {QT_TRANSLATE_NOOP("CTarvelloDlg", "总金额"), 269, 29}},
    {W::IDC_TOTAL_PROFIT, 302, 41, 40, 14, {QT_TRANSLATE_NOOP("CTarvelloDlg", "总盈亏"), 269, 45}},
    {W::IDC_FLOAT_PROFIT,
     385,
     43,
     40,
     14,
     {QT_TRANSLATE_NOOP("CTarvelloDlg", "浮动盈亏"), 351, 47}},
    {W::IDC_PROFIT_RATE, 385, 25, 40, 14, {QT_TRANSLATE_NOOP("CTarvelloDlg", "盈利率"), 355, 27}},
    {W::IDC_WIN_ORDERS,
     479,
     27,
     34,
     14,
     {QT_TRANSLATE_NOOP("CTarvelloDlg", "盈利单数量"), 434, 29}},
    {W::IDC_LOSS_ORDERS,
     479,
     44,
     34,
     14,
     {QT_TRANSLATE_NOOP("CTarvelloDlg", "亏损单数量"), 433, 47}},
};

// For example, id 1000 gives the object name "id1000", by which tests look the control up.
QString IdName(int id) {
    return QStringLiteral("id%1").arg(id);
}

}  // namespace

// Buttons are created in kButtons order so that creation order gives the tab order. Each known id
// is wired to its handler in the logic. OK and Cancel go through accept and reject, so closing
// takes the logic's path. Meant to run once, as the template would otherwise be built twice.
void CTarvelloDlg::CreateControls() {
    for (const ButtonTemplate& t : kButtons) {
        auto* button = new QPushButton(QCoreApplication::translate(t.context, t.text), this);
        button->setObjectName(IdName(t.id));
        button->setGeometry(DluRect(t.x, t.y, t.w, t.h));
        switch (t.id) {
            case W::IDOK:
                button->setDefault(true);
                connect(button, &QPushButton::clicked, this, &CTarvelloDlg::accept);
                break;
            case W::IDCANCEL:
                connect(button, &QPushButton::clicked, this, &CTarvelloDlg::reject);
                break;
            case W::IDC_LOAD_HISTORY:
                connect(button, &QPushButton::clicked, this,
                        [this] { m_logic.Files().OnLoadHistory(); });
                break;
            case W::IDC_NEXT_BAR:
                connect(button, &QPushButton::clicked, this,
                        [this] { m_logic.Replay().OnNextBar(); });
                break;
            case W::ID_HELP:
                connect(button, &QPushButton::clicked, this, [this] { m_logic.OnHelp(); });
                break;
            case W::IDC_BUY:
                connect(button, &QPushButton::clicked, this, [this] { m_logic.Desk().OnBuy(); });
                break;
            case W::IDC_SELL:
                connect(button, &QPushButton::clicked, this, [this] { m_logic.Desk().OnSell(); });
                break;
            case W::IDC_CLOSE_ORDER:
                connect(button, &QPushButton::clicked, this,
                        [this] { m_logic.Desk().OnCloseOrder(); });
                break;
            case W::IDC_RETRAIN:
                connect(button, &QPushButton::clicked, this,
                        [this] { m_logic.Desk().OnRetrain(); });
                break;
            case W::IDC_BALANCE_CURVE:
                connect(button, &QPushButton::clicked, this, [this] { m_logic.OnBalanceCurve(); });
                break;
            default:
                break;
        }
    }

    // Labels fill their background, so they hide the background picture behind their text.
    auto addLabel = [this](const LabelTemplate& t) {
        auto* label = new QLabel(tr(t.text), this);
        // Named by the text as written, in any language.
        label->setObjectName(QStringLiteral("label_") + QString::fromUtf8(t.text));
        label->setAutoFillBackground(true);
        label->move(DluRect(t.x, t.y, 0, 0).topLeft());
        label->resize(label->sizeHint());
    };
    // The combo keeps its natural height, and the template's height only sets how many items the
    // drop-down shows. For example, 120 pixels of template, a 22-pixel combo and 15-pixel items
    // give (120 - 22) / 15 = 6 items, never fewer than 1.
    auto addCombo = [this](int id, int x, int y, int w, int dropHeight) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(IdName(id));
        combo->setEditable(true);
        // A typed text is only the edit field's, never a new item, and it is
        // not completed from the items.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        const QRect r = DluRect(x, y, w, dropHeight);
        combo->setGeometry(r.x(), r.y(), r.width(), combo->sizeHint().height());
        // The template's height is that of the dropped-down combo.
        const int itemHeight = combo->fontMetrics().height() + 2;
        combo->setMaxVisibleItems(std::max(1, (r.height() - combo->height()) / itemHeight));
        return combo;
    };

    // ConnectCombo is connected before OnSelchangeCurrency. Qt calls slots in connection order, so
    // the model already holds the new selection when the replay reacts to it.
    m_pComboCurrency = addCombo(W::IDC_CURRENCY, 29, 25, 48, 74);
    ConnectCombo(m_pComboCurrency, m_logic.CurrencyBox());
    // A new pair rebuilds the chart around the cursor.
    connect(m_pComboCurrency, &QComboBox::activated, this,
            [this](int index) { m_logic.Replay().OnSelchangeCurrency(index); });
    addLabel(kCurrencyLabel);
    m_pComboLots = addCombo(W::IDC_LOTS, 162, 43, 48, 78);
    ConnectCombo(m_pComboLots, m_logic.LotsBox());
    addLabel(kLotsLabel);

    // The boxes are kept by control id in m_mapStatBoxes, so the figures can be written into them
    // later.
    for (const StatTemplate& t : kStats) {
        auto* box = new QLineEdit(this);
        box->setObjectName(IdName(t.id));
        box->setReadOnly(true);
        box->setGeometry(DluRect(t.x, t.y, t.w, t.h));
        // Read-only boxes take the dialog colour like the labels.
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, QtCanvas::ToQColor(W::kDialogColor));
        box->setPalette(pal);
        m_mapStatBoxes[t.id] = box;
    }
    // Labels are created after all the boxes, so they do not come between the boxes in the tab
    // order.
    for (const StatTemplate& t : kStats) addLabel(t.label);

    // The order list as a table with a header; a row is selected whole.
    m_pListOrder = new QTableWidget(0, static_cast<int>(order_table::Columns().size()), this);
    m_pListOrder->setObjectName(IdName(W::IDC_ORDER_LIST));
    m_pListOrder->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A right click on the list must not bring up the window's menu.
    m_pListOrder->setContextMenuPolicy(Qt::PreventContextMenu);
    m_pListOrder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pListOrder->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pListOrder->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pListOrder->setShowGrid(false);
    m_pListOrder->setWordWrap(false);
    m_pListOrder->verticalHeader()->hide();
    // The row height is the font height plus 4 pixels, because the vertical header is hidden and
    // sets no height of its own.
    m_pListOrder->verticalHeader()->setDefaultSectionSize(m_pListOrder->fontMetrics().height() + 4);
    m_pListOrder->horizontalHeader()->setHighlightSections(false);
    m_pListOrder->horizontalHeader()->setStretchLastSection(false);
    {
        QStringList headers;
        for (const std::string& column : order_table::Columns()) headers << ToQString(column);
        m_pListOrder->setHorizontalHeaderLabels(headers);
        // Wide enough for a date and time, a price, a profit.
        const QFontMetrics m = m_pListOrder->fontMetrics();
        // Only five sample widths exist; every column past the fifth uses the last one.
        const int widths[] = {m.horizontalAdvance(QStringLiteral("0000-00-00 00:00")),
                              m.horizontalAdvance(QStringLiteral("Sell Limit")),
                              m.horizontalAdvance(QStringLiteral("00.00")),
                              m.horizontalAdvance(QStringLiteral("EURUSD")),
                              m.horizontalAdvance(QStringLiteral("0.000000"))};
        // The header's own font (often bold) measures its labels.
        const QFontMetrics h = m_pListOrder->horizontalHeader()->fontMetrics();
        for (int c = 0; c < m_pListOrder->columnCount(); ++c) {
            // Each column is the wider of its sample and its header label plus 8, then 16 more.
            // For example, a 90-pixel sample under a 40-pixel label gives 106.
            const int text =
                std::max(c < 5 ? widths[c] : widths[4], h.horizontalAdvance(headers[c]) + 8);
            m_pListOrder->setColumnWidth(c, text + 16);
        }
    }
    // An entry order's row selects no open order.
    connect(m_pListOrder, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // Rows at or past m_nShownOpenRows are entry orders, so -1 is passed for them.
        m_logic.Desk().FollowOrderRow(row < m_nShownOpenRows ? row : -1);
    });
    m_pOrderListMenu = new COrderListMenu(m_pListOrder, m_logic);
    // The advertisement view shows the logic's AdList model directly.
    m_pListAdvertisement = new CListAdvertisementView(m_logic.Online().AdList(), this);
    m_pListAdvertisement->setObjectName(IdName(W::IDC_AD_LIST));
    m_pStatusLine = new CStatusLine(this);
    m_pAccountLine = new CAccountLine(this, m_logic);

    m_pActionAbout = new QAction(WindowText(W::kAboutMenuText), this);
    m_pActionAbout->setObjectName(QStringLiteral("actionAbout"));
    connect(m_pActionAbout, &QAction::triggered, this, &CTarvelloDlg::ShowAboutBox);
}

// The model is captured by reference, so it must outlive the combo's connections.
void CTarvelloDlg::ConnectCombo(QComboBox* combo, CComboModel& model) {
    connect(combo, &QComboBox::activated, this, [this, &model](int index) {
        model.SetCurSel(index);
        // A choice from the list: the keys are the replay's again.
        setFocus();
    });
    // textEdited fires only for typing, not for setEditText. Because of that, MirrorCombo writing
    // the text back does not echo into the model, even though its signal blocker covers only the
    // combo and not its line edit.
    connect(combo->lineEdit(), &QLineEdit::textEdited, this,
            [&model](const QString& text) { model.SetEditText(text.toStdString()); });
}

void CTarvelloDlg::MirrorOrderList() {
    // Blocking the table's signals keeps setCurrentCell and the refill from reaching
    // FollowOrderRow, which is meant to react to the user's clicks only.
    const QSignalBlocker blocker(m_pListOrder);
    const CListBoxOrder& list = m_logic.Run().Account().List();
    const auto& rows = list.Rows();
    const auto& orders = list.Orders();
    const std::vector<PendingOrder>& pending = m_logic.Run().Account().Pending();
    const int open = static_cast<int>(rows.size());
    // An entry order's row chosen stays chosen while it is there.
    const int chosenPending = m_pListOrder->currentRow() - m_nShownOpenRows;
    m_nShownOpenRows = open;
    // The first column names the zone its times are shown in, which can change.
    const QString timeHeader = ToQString(order_table::Columns().front());
    if (QTableWidgetItem* header = m_pListOrder->horizontalHeaderItem(0);
        header && header->text() != timeHeader) {
        header->setText(timeHeader);
        const int wide =
            m_pListOrder->horizontalHeader()->fontMetrics().horizontalAdvance(timeHeader) + 24;
        if (m_pListOrder->columnWidth(0) < wide) m_pListOrder->setColumnWidth(0, wide);
    }
    // Existing items are reused. setCells creates the missing ones and sets the text only when it
    // differs.
    m_pListOrder->setRowCount(open + static_cast<int>(pending.size()));
    auto setCells = [this](int r, const std::vector<std::string>& cells) {
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            QTableWidgetItem* item = m_pListOrder->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_pListOrder->setItem(r, c, item);
            }
            const QString text = ToQString(cells[c]);
            if (item->text() != text) item->setText(text);
            // Only columns 2 and 4 onwards are right-aligned; columns 0, 1 and 3 stay
            // left-aligned.
            if (c >= 2 && c != 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The colour and tooltip are cleared, so a row that held an entry order before loses
            // its blue text and its tip.
            item->setForeground(QBrush());
            item->setToolTip(QString());
        }
    };
    for (int r = 0; r < open; ++r) {
        // Orders line up with rows only when both lists are the same size. Otherwise the cells are
        // taken from the row text alone and the profit is not coloured.
        const bool known = orders.size() == rows.size();
        const std::vector<std::string> cells =
            known
                ? order_table::Cells(orders[r], m_logic.Run().IsExact(), m_logic.Replay().IsBlind())
                : order_table::CellsOfRow(rows[r], m_logic.Replay().IsBlind());
        setCells(r, cells);
        if (known)
            m_pListOrder->item(r, static_cast<int>(cells.size()) - 1)
                ->setForeground(orders[r].fprofit >= 0.0 ? QColor(0, 128, 0) : QColor(192, 0, 0));
        // The row's own text, as scripts and saved runs hold it.
        m_pListOrder->item(r, 0)->setData(Qt::UserRole, ToQString(rows[r]));
    }
    for (int k = 0; k < static_cast<int>(pending.size()); ++k) {
        const PendingOrder& p = pending[static_cast<std::size_t>(k)];
        const int r = open + k;
        setCells(r,
                 order_table::PendingCells(p, m_logic.Run().IsExact(), m_logic.Replay().IsBlind()));
        // Entry-order rows carry an empty row text.
        m_pListOrder->item(r, 0)->setData(Qt::UserRole, QString());
        // A non-negative nExpiry is shown as the expiry bar time. Any negative one means the order
        // stays until it is cancelled.
        const QString tip =
            (p.nExpiry >= 0 ? tr("挂单，有效至 %1 (UTC)")
                                  .arg(ToQString(ShownBarTime(static_cast<std::int32_t>(p.nExpiry),
                                                              m_logic.Replay().IsBlind())))
                            : tr("挂单，撤销前一直有效")) +
            tr("；右键可撤销，在图表上拖动它的线可改价");
        for (int c = 0; c < m_pListOrder->columnCount(); ++c) {
            m_pListOrder->item(r, c)->setForeground(QColor(0, 90, 200));
            m_pListOrder->item(r, c)->setToolTip(tip);
        }
    }
    // The list's own selection comes first. Otherwise the entry order chosen before is chosen
    // again if its index still exists, and failing both, nothing is current.
    const int sel = list.GetCurSel();
    if (sel >= 0)
        m_pListOrder->setCurrentCell(sel, 0);
    else if (chosenPending >= 0 && chosenPending < static_cast<int>(pending.size()))
        m_pListOrder->setCurrentCell(open + chosenPending, 0);
    else
        m_pListOrder->setCurrentCell(-1, -1);
}

// Items are replaced only when the texts differ, which leaves an unchanged list alone. The edit
// text is written after setCurrentIndex because choosing an item also replaces the edit text.
void CTarvelloDlg::MirrorCombo(QComboBox* combo, const CComboModel& model) {
    const QSignalBlocker blocker(combo);
    QStringList items;
    for (const std::string& item : model.Items()) items.append(ToQString(item));
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown.append(combo->itemText(i));
    if (shown != items) {
        combo->clear();
        combo->addItems(items);
    }
    combo->setCurrentIndex(model.GetCurSel());
    const QString edit = ToQString(model.GetEditText());
    if (combo->currentText() != edit) combo->setEditText(edit);
}

// The rectangles come from the logic's layout. Negative widths and heights are clamped to 0.
void CTarvelloDlg::PlaceLists() {
    auto place = [](QWidget* widget, const Rect& r) {
        widget->setGeometry(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
    };
    place(m_pListOrder, m_logic.Layout().rcOrderList);
    place(m_pListAdvertisement, m_logic.Layout().rcAdList);
    // Folded away while it holds no item: the chart has its width.
    m_pListAdvertisement->setVisible(m_logic.Layout().bAdList);
    // The account's figures at the status line's right end; the events
    // have the rest.
    const Rect& row = m_logic.Layout().rcStatus;
    // The number Place returns, less 4, becomes the status line's right edge, never left of the
    // row's start. For example, 600 leaves the events the pixels up to 596.
    const int account = m_pAccountLine->Place(
        QRect(row.left, row.top, std::max(0, row.Width()), std::max(0, row.Height())));
    place(m_pStatusLine, Rect{row.left, row.top, std::max(row.left, account - 4), row.bottom});
}

void CTarvelloDlg::UpdateAccountLine() {
    // The width is taken before Update, so a change in the figures' size shows up against it.
    const int width = m_pAccountLine->width();
    m_pAccountLine->Update();
    // Wider or narrower figures move the line's start.
    if (m_pAccountLine->sizeHint().width() != width) PlaceLists();
}

void CTarvelloDlg::EventsHappened(const std::vector<MoveEvent>& events, bool blind) {
    // Events are forwarded with the blind flag, which the status line uses when showing them.
    m_pStatusLine->Add(events, blind);
}
