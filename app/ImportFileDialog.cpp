/*
 * Extends Qt's non-native file dialog to import one existing file. It gives access to the name
 * field, adds an optional zone row, and checks the zone and resolves suffix-less names on accept.
 * AddZoneChoice puts a combo into the dialog's grid and hooks currentChanged to ProposeZone, which
 * relabels the auto item with the zone detected in the highlighted file. ZoneChoice maps every
 * form of the auto item to kAutoZone. accept refuses any zone ParseSourceZone rejects before doing
 * anything else.
 */
#include "app/ImportFileDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "data/SourceZone.h"

namespace {
// The file-name field of Qt's own file dialog.
const char* const kNameEdit = "fileNameEdit";
}  // namespace

CImportFileDialog::CImportFileDialog(QWidget* parent, const QStringList& filters,
                                     const QString& defaultSuffix)
    : QFileDialog(parent, tr("打开")), m_strSuffix(defaultSuffix) {
    // Only Qt's own dialog has the grid layout and the named field that TypedName and
    // AddZoneChoice look up.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilters(filters);
    if (!filters.isEmpty()) selectNameFilter(filters.first());
}

QString CImportFileDialog::TypedName() const {
    auto* edit = findChild<QLineEdit*>(kNameEdit);
    // Empty when the field is not found.
    return edit ? edit->text() : QString();
}

void CImportFileDialog::SetTypedName(const QString& name) {
    if (auto* edit = findChild<QLineEdit*>(kNameEdit)) edit->setText(name);
}

void CImportFileDialog::AddZoneChoice(const QString& zone) {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    // Does nothing without a grid, and nothing on a second call once the row exists.
    if (!grid || m_pZone) return;
    m_pZone = new QComboBox(this);
    m_pZone->setObjectName("importZone");
    m_pZone->setEditable(true);
    m_pZone->setInsertPolicy(QComboBox::NoInsert);
    // Item 0 is the auto item. Its data stays kAutoZone while ProposeZone rewrites its text.
    m_pZone->addItem(tr("自动检测"), QString::fromLatin1(kAutoZone));
    for (const char* name : {"UTC", "America/New_York", "NY+7", "Europe/London"})
        m_pZone->addItem(QString::fromLatin1(name), QString::fromLatin1(name));
    for (int h = -12; h <= 14; ++h) {
        if (h == 0) continue;
        // "%+03d:00" gives a sign and two digits, so -5 becomes "-05:00" and 3 becomes "+03:00". 0
        // is skipped because UTC is already listed.
        const QString name = QString::asprintf("%+03d:00", h);
        m_pZone->addItem(name, name);
    }
    // compare returns 0 on a match, so any case of kAutoZone looks up kAutoZone itself. Any other
    // zone is looked up as given.
    const int at = m_pZone->findData(zone.compare(QLatin1String(kAutoZone), Qt::CaseInsensitive)
                                         ? zone
                                         : QString::fromLatin1(kAutoZone));
    if (at >= 0)
        m_pZone->setCurrentIndex(at);
    else
        m_pZone->setEditText(zone);
    m_pZone->setToolTip(tr("文件中的时间所用的时区；载入后一律按UTC保存"));
    auto* label = new QLabel(tr("时区："), this);
    label->setBuddy(m_pZone);
    // The new row goes below all existing rows.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(m_pZone, row, 1);
    connect(this, &QFileDialog::currentChanged, this, &CImportFileDialog::ProposeZone);
}

void CImportFileDialog::ProposeZone(const QString& path) {
    if (!m_pZone) return;
    QString text = tr("自动检测");
    // A directory or an empty path keeps the plain auto text.
    if (QFileInfo(path).isFile()) {
        const ZoneDetection found = DetectSourceZone(QFile::encodeName(path).toStdString());
        text = found.zone ? tr("自动检测：%1").arg(QString::fromStdString(found.zone->Name()))
                          : tr("自动检测：未检测到，按UTC");
    }
    // The edit text follows the relabel only while the auto item is current and unchanged. A zone
    // the user typed is never overwritten.
    const bool autoShown =
        m_pZone->currentIndex() == 0 && m_pZone->currentText() == m_pZone->itemText(0);
    m_pZone->setItemText(0, text);
    if (autoShown) m_pZone->setEditText(text);
}

QString CImportFileDialog::ZoneChoice() const {
    if (!m_pZone) return QString();
    const QString text = m_pZone->currentText().trimmed();
    // Blank text, item 0's current text or the plain auto text all mean auto.
    if (text.isEmpty() || text == m_pZone->itemText(0) || text == tr("自动检测"))
        return QString::fromLatin1(kAutoZone);
    return text;
}

void CImportFileDialog::accept() {
    // A zone that is not one is said at once, with the dialog still open.
    if (m_pZone && !ParseSourceZone(ZoneChoice().toStdString())) {
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        tr("无法识别时区“%1”。请填写UTC、+02:00这样的时差、America/New_York"
                           "这样的时区名或NY+7。")
                            .arg(ZoneChoice()),
                        QMessageBox::Ok, this);
        box.button(QMessageBox::Ok)->setText(tr("确定"));
        box.exec();
        // Returning without the base accept keeps the dialog open for a correction.
        return;
    }
    // Qt's own default suffix is not used: it is added to any name without a
    // dot, even one that exists as typed.
    const QString typed = TypedName().trimmed();
    const QDir dir = directory();
    // Example: typed "eurusd", suffix "csv", no file named "eurusd" and no dot in the name. If
    // "eurusd.csv" exists, it replaces the typed name; otherwise the name stays. Names containing
    // a double quote are left alone.
    if (!typed.isEmpty() && !typed.contains(QLatin1Char('"')) && !m_strSuffix.isEmpty() &&
        !QFileInfo::exists(dir.filePath(typed)) && !QFileInfo(typed).fileName().contains('.')) {
        const QString withSuffix = typed + QLatin1Char('.') + m_strSuffix;
        if (QFileInfo::exists(dir.filePath(withSuffix))) SetTypedName(withSuffix);
    }
    QFileDialog::accept();
}
