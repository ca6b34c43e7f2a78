/*
 * Two modal dialogs for a trade's note and its tag list, and a self-deleting window that shows a
 * trade's screenshot. EditTradeNote and EditTradeTags read the trade's current note and tags from
 * the review control, run the dialog, and write the result back only when it is accepted. The
 * screenshot is loaded once into a QImage; the label's pixmap is rescaled from it on every resize.
 */
#include "app/TradeNoteDlg.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogParts.h"
#include "app/QtText.h"
#include "window/TarvelloWindow.h"

CTradeNoteDlg::CTradeNoteDlg(const QString& note, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("tradeNoteDialog"));
    setWindowTitle(tr("备注"));
    auto* layout = new QVBoxLayout(this);
    m_pEdit = new QPlainTextEdit(note, this);
    m_pEdit->setObjectName(QStringLiteral("tradeNoteEdit"));
    // The stretch of 1 gives the edit all the height the window gains when it is resized.
    layout->addWidget(m_pEdit, 1);
    dialog_parts::AddOkCancel(this, layout, tr("确定"), tr("取消"));
    resize(420, 240);
}

QString CTradeNoteDlg::Note() const {
    return m_pEdit->toPlainText();
}

CTradeTagsDlg::CTradeTagsDlg(const std::vector<std::string>& tags,
                             const std::vector<std::string>& offered, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("tradeTagsDialog"));
    setWindowTitle(tr("标签"));
    auto* layout = new QVBoxLayout(this);
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("tradeTagsList"));
    // The tags are listed in the order given, with no check for repeats at this point.
    for (const std::string& tag : tags) m_pList->addItem(ToQString(tag));
    layout->addWidget(m_pList, 1);
    auto* remove = new QPushButton(tr("移除所选标签"), this);
    remove->setObjectName(QStringLiteral("tradeTagsRemove"));
    layout->addWidget(remove);
    auto* row = new QHBoxLayout;
    m_pLine = new QLineEdit(this);
    m_pLine->setObjectName(QStringLiteral("tradeTagsLine"));
    m_pLine->setPlaceholderText(tr("新标签"));
    QStringList words;
    for (const std::string& tag : offered) words << ToQString(tag);
    // The completer is owned by the line; it matches anywhere in a tag regardless of case, so
    // typing "out" offers "Breakout".
    auto* completer = new QCompleter(words, m_pLine);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    m_pLine->setCompleter(completer);
    auto* add = new QPushButton(tr("添加"), this);
    add->setObjectName(QStringLiteral("tradeTagsAdd"));
    row->addWidget(m_pLine, 1);
    row->addWidget(add);
    layout->addLayout(row);
    // The OK and Cancel buttons are added before the auto-default loop below, which only reaches
    // the buttons that exist by then.
    dialog_parts::AddOkCancel(this, layout, tr("确定"), tr("取消"));
    connect(add, &QPushButton::clicked, this, &CTradeTagsDlg::AddTyped);
    connect(m_pLine, &QLineEdit::returnPressed, this, &CTradeTagsDlg::AddTyped);
    connect(remove, &QPushButton::clicked, this, &CTradeTagsDlg::RemoveSelected);
    // Enter in the line adds the tag rather than closing the dialog.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
    resize(320, 300);
}

void CTradeTagsDlg::AddTyped() {
    const QString tag = m_pLine->text().trimmed();
    m_pLine->clear();
    // The line is emptied even when its text is refused, whether blank after trimming or already
    // listed with exactly the same text.
    if (tag.isEmpty() || !m_pList->findItems(tag, Qt::MatchExactly).isEmpty()) return;
    m_pList->addItem(tag);
}

void CTradeTagsDlg::RemoveSelected() {
    // Deleting the item takes it out of the list; with no current item this deletes a null
    // pointer, which does nothing.
    delete m_pList->currentItem();
}

std::vector<std::string> CTradeTagsDlg::Tags() const {
    std::vector<std::string> tags;
    for (int i = 0; i < m_pList->count(); ++i)
        tags.push_back(m_pList->item(i)->text().toStdString());
    return tags;
}

// The image is read from the file here; it stays null when the file cannot be read, and every
// later step checks for that.
CShotViewer::CShotViewer(const QString& path, QWidget* parent) : QDialog(parent), m_image(path) {
    setObjectName(QStringLiteral("shotViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("交易截图"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pPicture = new QLabel(this);
    m_pPicture->setObjectName(QStringLiteral("shotPicture"));
    m_pPicture->setAlignment(Qt::AlignCenter);
    m_pPicture->setMinimumSize(1, 1);
    // The ignored size policy and 1 by 1 minimum keep the label's pixmap from fixing the window's
    // size, so the window can shrink and Fit scales the picture down.
    m_pPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    if (m_image.isNull()) m_pPicture->setText(tr("无法读取截图 %1").arg(path));
    layout->addWidget(m_pPicture);
    QSize size = m_image.isNull() ? QSize(400, 100) : m_image.size();
    // As large as the picture, within a window most screens show whole.
    size.scale(size.boundedTo(QSize(1200, 800)), Qt::KeepAspectRatio);
    resize(size);
}

void CShotViewer::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Fit();
}

void CShotViewer::Fit() {
    if (m_image.isNull()) return;
    // The scaling always starts from the original image, so shrinking and then enlarging the
    // window does not lose detail.
    m_pPicture->setPixmap(QPixmap::fromImage(
        m_image.scaled(m_pPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool EditTradeNote(CTarvelloWindow& logic, std::int32_t ticket, QWidget* parent) {
    CTradeNoteDlg dlg(ToQString(logic.Review().NoteOf(ticket).strNote), parent);
    if (dlg.exec() != QDialog::Accepted) return false;
    // A cancelled dialog returns false without calling SetNote; otherwise its result is returned
    // as given.
    return logic.Review().SetNote(ticket, dlg.Note().toStdString());
}

bool EditTradeTags(CTarvelloWindow& logic, std::int32_t ticket, QWidget* parent) {
    // The trade's own tags fill the list; the offered tags only feed the completer.
    CTradeTagsDlg dlg(logic.Review().NoteOf(ticket).arrTags, logic.Review().OfferedTags(), parent);
    if (dlg.exec() != QDialog::Accepted) return false;
    return logic.Review().SetTags(ticket, dlg.Tags());
}
