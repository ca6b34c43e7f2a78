/*
 * A fixed-size help dialog whose read-only text box switches between two pages. Page 0 shows the
 * text given to SetHelp, and page 1 shows the text from BuildTrainerHelpText. The page button
 * flips between the pages and relabels itself each time, while OK and Cancel only close the
 * dialog. All geometry is written in dialog units and converted to pixels.
 */
#include "app/DlgHelp.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "app/DialogUnits.h"
#include "app/QtCanvas.h"
#include "trainer/TrainerHelp.h"
#include "window/TarvelloWindow.h"

CDlgHelp::CDlgHelp(QWidget* parent) : QDialog(parent) {
    // In the language of its pages.
    setWindowTitle(tr("帮助"));
    setFont(QtCanvas::DefaultFont());
    setFixedSize(DluToPixels(316), DluToPixels(203));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QtCanvas::ToQColor(CTarvelloWindow::kDialogColor));
    setPalette(pal);
    setAutoFillBackground(true);

    m_pEdit = new QPlainTextEdit(this);
    m_pEdit->setObjectName(QStringLiteral("id1036"));
    m_pEdit->setReadOnly(true);
    m_pEdit->setGeometry(DluRect(16, 7, 283, 173));
    // The tab stop is 4 × the width of a space × 2, so it is eight spaces wide.
    m_pEdit->setTabStopDistance(4 * m_pEdit->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2);
    // The read-only text stands on the dialog colour.
    QPalette editPal = m_pEdit->palette();
    editPal.setColor(QPalette::Base, QtCanvas::ToQColor(CTarvelloWindow::kDialogColor));
    m_pEdit->setPalette(editPal);

    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("id1"));
    ok->setGeometry(DluRect(107, 182, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("id2"));
    cancel->setGeometry(DluRect(166, 182, 50, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_pPageButton = new QPushButton(this);
    m_pPageButton->setObjectName(QStringLiteral("helpPage"));
    m_pPageButton->setGeometry(DluRect(249, 182, 50, 14));
    // 1 - m_nPage toggles between 0 and 1. m_nPage is already set by the ShowPage(0) below before
    // any click can arrive.
    connect(m_pPageButton, &QPushButton::clicked, this, [this] { ShowPage(1 - m_nPage); });
    ShowPage(0);
}

void CDlgHelp::ShowPage(int page) {
    // Any page other than 1 becomes 0, so m_nPage only ever holds 0 or 1.
    m_nPage = page == 1 ? 1 : 0;
    const std::string text = m_nPage == 0 ? m_strHelp : BuildTrainerHelpText();
    // The edit box breaks lines at CR LF.
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_pEdit->setPlainText(shown);
    m_pPageButton->setText(m_nPage == 0 ? tr("训练功能 >>") : tr("<< 帮助"));
}

void CDlgHelp::SetHelp(const std::string& text) {
    m_strHelp = text;
    // Going back to page 0 shows the new text at once, even if page 1 was open.
    ShowPage(0);
}

// Returns the text as shown, with every CR LF already reduced to LF.
QString CDlgHelp::Text() const { return m_pEdit->toPlainText(); }
