/*
 * A modal editor for a drawing object's LineSettings: a colour button plus style and width lists
 * built from the same name arrays as the indicator dialog. DoModal fills the controls from the
 * given settings through OnInitDialog, runs the dialog and copies m_settings back only on OK. The
 * colour is written into m_settings as soon as it is chosen, and the lists are read only in OnOK.
 */
#include "app/DlgLineProperty.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/MyButton.h"
#include "app/QtCanvas.h"
#include "indicators/IndicatePropertyData.h"
#include "platform/Translate.h"

namespace {

template <std::size_t N>
QComboBox* MakeList(QWidget* parent, const char* name, const std::array<const char*, N>& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromUtf8(name));
    // The line styles' names are in the catalogue; the widths are numbers.
    for (const char* item : items)
        combo->addItem(QString::fromStdString(Tr("IndicatePropertyData", item)));
    return combo;
}

}  // namespace

CDlgLineProperty::CDlgLineProperty(QWidget* owner) : QDialog(owner) {
    setWindowTitle(tr("线条属性"));
    setFont(QtCanvas::DefaultFont());
    setModal(true);
    m_btnColor = new CMyButton(this);
    m_btnColor->setObjectName(QStringLiteral("lineColor"));
    m_btnColor->setMinimumSize(80, 20);
    // The same lists, in the same order, as the indicator dialog's lines.
    m_comboStyle = MakeList(this, "lineStyle", kLineStyleNames);
    m_comboWidth = MakeList(this, "lineWidth", kLineWidthNames);
    auto* form = new QFormLayout;
    form->addRow(tr("颜色"), m_btnColor);
    form->addRow(tr("线条形状"), m_comboStyle);
    form->addRow(tr("线条粗细"), m_comboWidth);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(m_btnColor, &QPushButton::clicked, this, &CDlgLineProperty::OnColor);
    // OK goes through OnOK so the lists are stored before accepting. Cancel rejects directly.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgLineProperty::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // QColorDialog returns an invalid colour on Cancel, and that maps to nullopt. Otherwise the
    // channels are repacked with RGB.
    m_chooseColor = [this](Color initial) -> std::optional<Color> {
        const QColor chosen = QColorDialog::getColor(
            QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)), this);
        if (!chosen.isValid()) return std::nullopt;
        return RGB(chosen.red(), chosen.green(), chosen.blue());
    };
}

bool CDlgLineProperty::DoModal(LineSettings& settings) {
    OnInitDialog(settings);
    // Like the indicator dialog: 100 pixels right and down from the owner's
    // client area.
    if (QWidget* owner = parentWidget()) move(owner->mapToGlobal(QPoint(100, 100)));
    // On Cancel a colour chosen during the visit lives only in m_settings, which the next
    // OnInitDialog overwrites.
    if (exec() != QDialog::Accepted) return false;
    settings = m_settings;
    return true;
}

void CDlgLineProperty::OnInitDialog(const LineSettings& settings) {
    m_settings = settings;
    m_btnColor->SetColor(settings.clrLine);
    // The lists are filled once, in the constructor, so only the selection changes between
    // openings.
    m_comboStyle->setCurrentIndex(settings.nStyle);
    m_comboWidth->setCurrentIndex(settings.nWidth);
}

void CDlgLineProperty::OnColor() {
    if (const std::optional<Color> chosen = m_chooseColor(m_settings.clrLine)) {
        // Stored at once, but it reaches the caller only if the dialog is then accepted.
        m_settings.clrLine = *chosen;
        m_btnColor->SetColor(*chosen);
    }
}

void CDlgLineProperty::OnOK() {
    // A list with nothing selected keeps the value it was opened with.
    if (m_comboStyle->currentIndex() >= 0) m_settings.nStyle = m_comboStyle->currentIndex();
    if (m_comboWidth->currentIndex() >= 0) m_settings.nWidth = m_comboWidth->currentIndex();
    accept();
}
