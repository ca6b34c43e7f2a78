/*
 * A modal editor for CIndicatePropertyData: five parameter edits, an applied-price list, a method
 * list and three line rows of colour, style and width. The constructor creates every control once
 * and groups them into ten rows in m_rows. DoModal calls OnInitDialog, which copies the data,
 * fills the controls and lets ArrangeIndicateDialog decide for the indicator type which rows show,
 * what they say and where they sit. A chosen colour goes into m_data at once, and OnOK copies the
 * lists and edits into m_data. DoModal hands m_data back only when the dialog is accepted.
 */
#include "app/DlgIndicateProperty.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "app/MyButton.h"
#include "platform/Translate.h"

namespace {

// Added to every row position from ArrangeIndicateDialog before placing.
constexpr int kMargin = 20;

QLabel* MakeLabel(QWidget* parent, int id, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("id%1").arg(id));
    return label;
}

template <class T>
T* Named(T* widget, int id) {
    widget->setObjectName(QStringLiteral("id%1").arg(id));
    return widget;
}

void Fill(QComboBox* combo, const std::vector<std::string>& items, int selected) {
    // OnInitDialog refills the same combos on every DoModal, so without clearing, the items would
    // pile up.
    combo->clear();
    for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
    // A selection outside the list leaves nothing selected, as a list does.
    combo->setCurrentIndex(selected >= 0 && selected < combo->count() ? selected : -1);
}

template <std::size_t N>
std::vector<std::string> Items(const std::array<const char*, N>& names) {
    // The line styles' names are in the catalogue; the rest are shown as they are.
    std::vector<std::string> items;
    for (const char* name : names) items.push_back(Tr("IndicatePropertyData", name));
    return items;
}

}  // namespace

CDlgIndicateProperty::CDlgIndicateProperty(QWidget* owner) : QDialog(owner) {
    setWindowTitle(tr("指标属性"));
    setModal(true);
    // Rows 0 to 4 each pair a label with a parameter edit. The "parN:" captions stay only until
    // ArrangeControls supplies captions of its own.
    for (int i = 0; i < 5; ++i) {
        const std::string caption = "par" + std::to_string(i + 1) + ":";
        m_editPar[i] = Named(new QLineEdit(this), 1046 + i);
        m_rows[i] = {{MakeLabel(this, 1041 + i, QString::fromStdString(caption))}, {m_editPar[i]}};
    }
    m_comboApplyTo = Named(new QComboBox(this), 1040);
    m_rows[5] = {{MakeLabel(this, 1069, QStringLiteral("ApplyTo"))}, {m_comboApplyTo}};
    m_comboMethod = Named(new QComboBox(this), 1072);
    m_rows[6] = {{MakeLabel(this, 1071, QStringLiteral("MA Method"))}, {m_comboMethod}};
    for (int k = 0; k < 3; ++k) {
        const int base = 1060 + 3 * k;  // labels 1060.., 1063.., 1066..
        const QString n = QString::number(k + 1);
        m_btnColor[k] = Named(new CMyButton(this), 1053 + 3 * k);
        m_btnColor[k]->setText(QStringLiteral("color") + n);
        m_comboStyle[k] = Named(new QComboBox(this), 1051 + 3 * k);
        m_comboWidth[k] = Named(new QComboBox(this), 1052 + 3 * k);
        // Rows 7 to 9 hold three label and control pairs each, matched by position. PlaceRow
        // relies on this matching.
        m_rows[7 + k] = {{MakeLabel(this, base, tr("颜色%1").arg(n)),
                          MakeLabel(this, base + 1, tr("线条形状%1").arg(n)),
                          MakeLabel(this, base + 2, tr("线条粗细%1").arg(n))},
                         {m_btnColor[k], m_comboStyle[k], m_comboWidth[k]}};
        // k is captured by value, so each button edits its own line's colour.
        connect(m_btnColor[k], &QPushButton::clicked, this, [this, k] { OnColor(k); });
    }
    m_btnOK = Named(new QPushButton(QStringLiteral("OK"), this), 1);
    m_btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), 2);
    m_btnOK->setDefault(true);
    connect(m_btnOK, &QPushButton::clicked, this, &CDlgIndicateProperty::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Converts between Color and QColor through the RGB macros. QColorDialog returns an invalid
    // colour on Cancel, and that becomes nullopt.
    m_chooseColor = [this](Color initial) -> std::optional<Color> {
        const QColor chosen = QColorDialog::getColor(
            QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)), this);
        if (!chosen.isValid()) return std::nullopt;
        return RGB(chosen.red(), chosen.green(), chosen.blue());
    };
}

bool CDlgIndicateProperty::DoModal(CIndicatePropertyData& data) {
    // Fills the controls and fixes the size before the dialog moves and appears.
    OnInitDialog(data);
    // The dialog opens at the owner's client area and moves 100 pixels right
    // and down from there.
    if (QWidget* owner = parentWidget()) move(owner->mapToGlobal(QPoint(100, 100)));
    if (exec() != QDialog::Accepted) return false;
    // On Cancel m_data is not copied back, so any colours chosen during the visit are dropped as
    // well.
    data = m_data;
    return true;
}

void CDlgIndicateProperty::OnInitDialog(const CIndicatePropertyData& data) {
    m_data = data;
    for (int i = 0; i < 5; ++i) m_editPar[i]->setText(QString::fromStdString(m_data.m_strPar[i]));
    for (int k = 0; k < 3; ++k) {
        m_btnColor[k]->SetColor(m_data.m_clrLine[k]);
        Fill(m_comboStyle[k], Items(kLineStyleNames), m_data.m_nStyle[k]);
        Fill(m_comboWidth[k], Items(kLineWidthNames), m_data.m_nWidth[k]);
    }
    Fill(m_comboApplyTo, Items(kAppliedPriceNames), m_data.m_nApplyTo);
    // The method names depend on m_nType, so this list differs from one indicator type to the
    // next. An empty list leaves index -1.
    Fill(m_comboMethod, IndicateMethodNames(m_data.m_nType), m_data.m_nOption);
    ArrangeControls();
}

void CDlgIndicateProperty::OnColor(int line) {
    // A cancelled colour dialog leaves both m_data and the button unchanged.
    if (const std::optional<Color> chosen = m_chooseColor(m_data.m_clrLine[line])) {
        m_data.m_clrLine[line] = *chosen;
        m_btnColor[line]->SetColor(*chosen);
    }
}

void CDlgIndicateProperty::OnOK() {
    for (int k = 0; k < 3; ++k) {
        // currentIndex() is -1 when nothing is selected, for example after Fill was given an index
        // outside its list, and -1 is stored as it is.
        m_data.m_nStyle[k] = m_comboStyle[k]->currentIndex();
        m_data.m_nWidth[k] = m_comboWidth[k]->currentIndex();
    }
    m_data.m_nApplyTo = m_comboApplyTo->currentIndex();
    m_data.m_nOption = m_comboMethod->currentIndex();  // -1 when the list is empty
    // The parameter texts are stored exactly as typed, with no trimming or checking.
    for (int i = 0; i < 5; ++i) m_data.m_strPar[i] = m_editPar[i]->text().toStdString();
    accept();
}

void CDlgIndicateProperty::ArrangeControls() {
    const IndicateDialogLayout layout = ArrangeIndicateDialog(m_data.m_nType);
    // Exactly ten rows: 0 to 4 are parameters, 5 is apply-to, 6 is the method and 7 to 9 are the
    // lines. layout.rows needs at least ten entries.
    for (int row = 0; row < 10; ++row) {
        const IndicateDialogRow& r = layout.rows[row];
        RowControls& c = m_rows[row];
        // Only as many captions as both sides have are applied. Any label without a caption keeps
        // its earlier text.
        for (std::size_t i = 0; i < c.labels.size() && i < r.captions.size(); ++i)
            c.labels[i]->setText(QString::fromStdString(r.captions[i]));
        for (QLabel* label : c.labels) label->setVisible(r.visible);
        for (QWidget* control : c.controls) control->setVisible(r.visible);
        // A hidden row is not placed and keeps its earlier geometry.
        if (r.visible) PlaceRow(row, kMargin + r.x, kMargin + r.y, r.w);
    }
    // The window manager adds its frame around this client size.
    setFixedSize(layout.width, layout.height);
    const int w = layout.width, h = layout.height;
    // Both buttons are 80×20 and sit 30 px above the bottom, 40 px apart around the centre. For a
    // width of 400, OK starts at x 100 and Cancel at x 220.
    m_btnOK->setGeometry(w / 2 - 100, h - 30, 80, 20);
    m_btnCancel->setGeometry(w / 2 + 20, h - 30, 80, 20);
}

void CDlgIndicateProperty::PlaceRow(int row, int x, int y, int w) {
    // Label widths come from their text in the screen's default font.
    const QFontMetrics metrics(QGuiApplication::font());
    RowControls& c = m_rows[row];
    for (std::size_t i = 0; i < c.labels.size(); ++i) {
        QLabel* label = c.labels[i];
        QWidget* control = c.controls[i];
        // PlacePair gets the row's origin and width, the label's text width, the font's line
        // height and the control's preferred height. It returns both rectangles with one shared
        // height.
        const PlacedPair p = PlacePair(x, y, w, metrics.horizontalAdvance(label->text()),
                                       metrics.height(), control->sizeHint().height());
        label->setGeometry(p.labelX, p.labelY, p.labelW, p.height);
        control->setGeometry(p.controlX, p.controlY, p.controlW, p.height);
        y += p.height;  // a line row stacks its colour, style and width pairs
    }
}
