/*
 * Asks for a UTC date and time to replay forward to. It reads its starting value from, and returns
 * its result in, the same "yyyy-MM-dd HH:mm" form.
 */
#include "app/GotoDlg.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/QtCanvas.h"

namespace {

const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm");

}  // namespace

CGotoDlg::CGotoDlg(const std::string& initial, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("跳到日期"));
    setFont(QtCanvas::DefaultFont());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("回放前进到这个时间(UTC)或之后的第一根K线:"), this));
    m_pEdit = new QDateTimeEdit(this);
    m_pEdit->setObjectName(QStringLiteral("gotoDateTime"));
    m_pEdit->setTimeSpec(Qt::UTC);
    m_pEdit->setDisplayFormat(kFormat);
    m_pEdit->setCalendarPopup(true);
    QDateTime start = QDateTime::fromString(QString::fromStdString(initial), kFormat);
    // The parsed wall time is taken as UTC, so the local zone does not shift it.
    start.setTimeSpec(Qt::UTC);
    // An empty or unparsable start becomes midnight UTC on the current local date.
    if (!start.isValid()) start = QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC);
    m_pEdit->setDateTime(start);
    layout->addWidget(m_pEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::string CGotoDlg::Value() const {
    // Converted to UTC before formatting, so the result is in the same zone and form as the input
    // string.
    return m_pEdit->dateTime().toUTC().toString(kFormat).toStdString();
}
