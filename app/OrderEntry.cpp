/*
 * Builds the pending-order strip (type combo, price, expiry and place button) and a risk-lots
 * label shown under the lots widget, and hands orders to the logic's desk. Index 0 of the type
 * combo is the market order and indices 1 to 4 map onto kTypes, so Type() is the one place that
 * reads the combo. TypeChosen seeds an empty price from the last bar's close and, like a price
 * edit, calls Update, which enables the pending fields only for a pending type and shows the
 * risk-sized lots of the order the strip would give next. PlaceOrder checks price and expiry
 * before calling PlacePending.
 */
#include "app/OrderEntry.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "app/QtText.h"
#include "app/TarvelloDlg.h"
#include "data/BarTime.h"
#include "trade/LotSize.h"
#include "trade/Order.h"
#include "window/TarvelloWindow.h"

namespace {

// The order must match the items added after the market entry, since Type() maps combo index i to
// kTypes[i - 1].
constexpr PendingType kTypes[] = {PendingType::kBuyLimit, PendingType::kSellLimit,
                                  PendingType::kBuyStop, PendingType::kSellStop};

}  // namespace

COrderEntry::COrderEntry(QWidget* window, const QFont& font, QWidget* lots, CTarvelloWindow& logic)
    : QObject(window), m_logic(logic), m_pLots(lots) {
    m_pPanel = new QWidget(window);
    m_pPanel->setObjectName(QStringLiteral("deskEntry"));
    m_pPanel->setFont(font);
    auto* grid = new QGridLayout(m_pPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(3);
    QWidget* panel = m_pPanel;
    m_pType = new QComboBox(panel);
    m_pType->setObjectName(QStringLiteral("deskOrderType"));
    m_pType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pType->setMinimumContentsLength(4);
    m_pType->addItem(tr("市价"));
    for (PendingType type : kTypes) m_pType->addItem(QString::fromUtf8(PendingTypeText(type)));
    m_pType->setToolTip(
        tr("下一张订单的类型：市价单按 Buy 或 Sell 在当前K线成交；"
           "挂单按“挂单”放下，回放到它的价格才成交"));
    grid->addWidget(m_pType, 0, 0, 1, 2);

    m_pPrice = new QLineEdit(panel);
    m_pPrice->setObjectName(QStringLiteral("deskEntryPrice"));
    m_pPrice->setPlaceholderText(tr("价格"));
    // The validator bounds what can be typed; PlaceOrder still rejects a price that does not parse
    // or is not above 0.
    m_pPrice->setValidator(new QDoubleValidator(0.0, 1e9, 6, m_pPrice));
    m_pPrice->setTextMargins(1, 0, 1, 0);
    // Not fixed: the grid gives it the width the expiry field leaves beside
    // the button, room for a price of any pair (1.12345, 147.123).
    m_pPrice->setMinimumWidth(m_pPrice->fontMetrics().horizontalAdvance(QStringLiteral("0.0000")) +
                              6);
    // Both text fields select their whole text when they gain the focus, through eventFilter.
    m_pPrice->installEventFilter(this);
    m_pPrice->setToolTip(
        tr("挂单的价格：Buy Limit 低于买价，Sell Limit 高于卖价，"
           "Buy Stop 高于买价，Sell Stop 低于卖价；在图表上可拖动挂单线改价"));
    grid->addWidget(m_pPrice, 1, 0);

    m_pExpiry = new QLineEdit(panel);
    m_pExpiry->setObjectName(QStringLiteral("deskExpiry"));
    m_pExpiry->setPlaceholderText(tr("有效期"));
    m_pExpiry->setTextMargins(1, 0, 1, 0);
    m_pExpiry->setMinimumWidth(
        m_pExpiry->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00")) + 6);
    m_pExpiry->setToolTip(
        tr("挂单的有效期 (UTC, YYYY-MM-DD HH:MM)：到时未成交就撤掉；空着则一直有效"));
    // A date is typed with '-' and a blank, which are the replay's keys
    // elsewhere: while it has the focus, this field keeps every key typed.
    m_pExpiry->setProperty(kKeepsTypedKeys, true);
    m_pExpiry->installEventFilter(this);
    grid->addWidget(m_pExpiry, 2, 0, 1, 2);

    m_pPlace = new QPushButton(tr("挂单"), panel);
    m_pPlace->setObjectName(QStringLiteral("deskPlace"));
    m_pPlace->setToolTip(tr("按所选类型、价格和有效期放下挂单；手数、止损和止盈与市价单相同"));
    m_pPlace->setFixedWidth(m_pPlace->fontMetrics().horizontalAdvance(m_pPlace->text()) + 14);
    // A click on the button leaves the focus where it was.
    m_pPlace->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(m_pPlace, 1, 1);

    // A child of the window rather than of the panel; Update sizes it, moves it under the lots
    // widget and shows or hides it.
    m_pRiskLots = new QLabel(window);
    m_pRiskLots->setObjectName(QStringLiteral("deskRiskLots"));
    m_pRiskLots->setAutoFillBackground(true);
    m_pRiskLots->setFont(font);
    m_pRiskLots->setToolTip(tr(
        "按风险比例算出的下一张订单的手数：到止损的亏损不超过总金额的这一比例 (训练菜单中设定)"));
    m_pRiskLots->hide();

    // activated fires only on a user's choice, not on setCurrentIndex.
    connect(m_pType, &QComboBox::activated, this, &COrderEntry::TypeChosen);
    // textEdited ignores setText, so TypeChosen calls Update itself after filling the price.
    connect(m_pPrice, &QLineEdit::textEdited, this, &COrderEntry::Update);
    connect(m_pPlace, &QPushButton::clicked, this, &COrderEntry::PlaceOrder);
    connect(m_pPrice, &QLineEdit::returnPressed, this, &COrderEntry::PlaceOrder);
    connect(m_pExpiry, &QLineEdit::returnPressed, this, &COrderEntry::PlaceOrder);
}

void COrderEntry::Place(int left, int top, int right) {
    const QSize hint = m_pPanel->sizeHint();
    const int width =
        std::max(m_pPanel->minimumSizeHint().width(), std::min(hint.width(), right - left));
    m_pPanel->setGeometry(left, top, width, hint.height());
    m_pPanel->raise();
}

bool COrderEntry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            // After the click that gave the focus, which would place the caret.
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    // The event is never consumed; the field still handles it normally.
    return QObject::eventFilter(watched, event);
}

std::optional<PendingType> COrderEntry::Type() const {
    const int index = m_pType->currentIndex();
    // Index 0 (market) and -1 (nothing chosen) both give nullopt.
    if (index <= 0 || index > static_cast<int>(std::size(kTypes))) return std::nullopt;
    return kTypes[index - 1];
}

void COrderEntry::TypeChosen() {
    // A price to start from: the market's.
    if (Type() && m_pPrice->text().trimmed().isEmpty() && m_logic.Run().Chart().HasLastBar())
        m_pPrice->setText(ToQString(
            QuotePrice(m_logic.Run().Chart().GetLastBar().close, m_logic.Run().PricePoint())));
    Update();
}

bool COrderEntry::PlaceOrder() {
    const std::optional<PendingType> type = Type();
    if (!type) return false;
    bool ok = false;
    const double price = m_pPrice->text().trimmed().toDouble(&ok);
    // The negated comparison also rejects NaN, and 0 or a negative price.
    if (!ok || !(price > 0.0)) {
        m_logic.Port().MessageBox(tr("请填写挂单的价格").toStdString());
        return false;
    }
    // -1 stands for no expiry when the field is blank.
    std::int64_t expiry = -1;
    const QStringList parts =
        m_pExpiry->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // simplified collapses runs of blanks, so the text must be exactly a date and a time; a blank
    // field gives no parts and keeps -1, while one part or three fail with the message.
    if (!parts.isEmpty() && (parts.size() != 2 || !ParseBarTime(parts[0].toStdString(),
                                                                parts[1].toStdString(), &expiry))) {
        m_logic.Port().MessageBox(
            tr("有效期的格式应为 YYYY-MM-DD HH:MM (UTC)，或者空着").toStdString());
        return false;
    }
    // A refusal from PlacePending returns false here with no message of this dialog's own.
    if (!m_logic.Desk().PlacePending(*type, price, expiry)) return false;
    // The keys are the replay's again.
    if (QWidget* focus = m_pPanel->focusWidget()) focus->clearFocus();
    return true;
}

void COrderEntry::Update() {
    const std::optional<PendingType> type = Type();
    m_pPrice->setEnabled(type.has_value());
    m_pExpiry->setEnabled(type.has_value());
    m_pPlace->setEnabled(type.has_value());
    // The sized lots of the order the strip would give next.
    int direction = 0;
    double price = 0.0;
    if (type) {
        PendingOrder order;
        order.type = *type;
        direction = order.Direction();
        bool ok = false;
        price = m_pPrice->text().trimmed().toDouble(&ok);
        if (!ok) price = 0.0;
    }
    // No sized lots hides the label.
    const std::optional<double> lots = m_logic.Run().SizedLots(direction, price);
    if (!lots) {
        m_pRiskLots->hide();
        return;
    }
    const QString percent = QString::number(m_logic.Run().RiskPercent(), 'g', 6);
    // Below kMinLots the label shows no lot count, in red instead of blue.
    m_pRiskLots->setText(*lots >= kMinLots
                             ? tr("风险%1%: %2 手").arg(percent, ToQString(LotText(*lots, false)))
                             : tr("风险%1%: 不足0.1手").arg(percent));
    QPalette palette = m_pRiskLots->palette();
    palette.setColor(QPalette::WindowText,
                     *lots >= kMinLots ? QColor(0, 0, 160) : QColor(192, 0, 0));
    m_pRiskLots->setPalette(palette);
    // Sized to its new text, placed 2 pixels under the lots widget's bottom edge, and raised above
    // its siblings.
    m_pRiskLots->resize(m_pRiskLots->sizeHint());
    m_pRiskLots->move(m_pLots->x(), m_pLots->geometry().bottom() + 2);
    m_pRiskLots->show();
    m_pRiskLots->raise();
}
