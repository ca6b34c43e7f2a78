/*
 * Edits each pair's contract size and swap rates, plus a table of fixed rates, starting from a
 * CMoney and a list of pairs. The constructor records each row's shown texts in m_shownPairs and
 * the rates in m_shownRates. Changes compares the edited cells with these and returns only what
 * differs, or nullopt with a fault text. accept runs Changes and, when it fails, shows the fault
 * line and keeps the dialog open.
 */
#include "app/InstrumentsDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <set>

#include "app/DialogParts.h"
#include "app/QtCanvas.h"
#include "app/QtText.h"
#include "trade/MoneyText.h"

namespace {

QString NumberText(double v) {
    // Up to 12 significant digits, so 100000 gives "100000" and 0.1 gives "0.1".
    return QString::number(v, 'g', 12);
}

QString CellText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text().trimmed() : QString();
}

// A pair's name on the left, a number on the right.
QTableWidgetItem* Cell(const QString& text, bool editable, bool number) {
    auto* item = new QTableWidgetItem(text);
    // Clears only the editable flag and keeps the others.
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return item;
}

QTableWidget* Table(int rows, const QStringList& headers, QWidget* parent) {
    auto* table = new QTableWidget(rows, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    return table;
}

std::optional<double> ParseCell(const QString& text) {
    return ParseNumber(text.toStdString());
}

void FitColumns(QTableWidget* table) {
    table->resizeColumnsToContents();
    for (int c = 0; c < table->columnCount(); ++c)
        table->setColumnWidth(c, std::max(table->columnWidth(c) + 12, 90));
}

}  // namespace

CInstrumentsDlg::CInstrumentsDlg(const std::vector<std::string>& pairs, const CMoney& money,
                                 QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("品种设置"));
    setFont(QtCanvas::DefaultFont());
    auto* layout = new QVBoxLayout(this);
    auto note = [&](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    };
    note(tr("经纪商账户按合约大小计盈亏；隔夜利息按点每手每晚计，负数为支付，正数为收取"));

    // The set merges duplicates and sorts the names. Only the given pairs are upper-cased; names
    // from money are used as stored.
    std::set<std::string> names;
    for (const std::string& pair : pairs) names.insert(ToQString(pair).toUpper().toStdString());
    for (const auto& [pair, size] : money.Contracts()) names.insert(pair);
    for (const auto& [pair, swap] : money.Swaps()) names.insert(pair);
    m_pPairs = Table(static_cast<int>(names.size()),
                     {tr("品种"), tr("合约大小"), tr("多头隔夜利息"), tr("空头隔夜利息")}, this);
    m_pPairs->setObjectName(QStringLiteral("instrumentsPairs"));
    int row = 0;
    for (const std::string& pair : names) {
        const SwapRates swap = money.SwapOf(pair);
        const QStringList texts = {ToQString(pair), NumberText(money.ContractSize(pair)),
                                   NumberText(swap.fLong), NumberText(swap.fShort)};
        for (int c = 0; c < texts.size(); ++c)
            m_pPairs->setItem(row, c, Cell(texts[c], c != kPair, c != kPair));
        // Row r of m_shownPairs matches table row r, and Changes indexes by that.
        m_shownPairs.push_back(texts);
        ++row;
    }
    FitColumns(m_pPairs);
    layout->addWidget(m_pPairs, 1);

    note(tr("固定汇率：没有导入的品种能换算账户货币时使用；汇率填0或留空即删除"));
    m_shownRates = money.FixedRates();
    // One extra blank row is left for adding a rate.
    m_pRates = Table(static_cast<int>(m_shownRates.size()) + 1, {tr("品种"), tr("汇率")}, this);
    m_pRates->setObjectName(QStringLiteral("instrumentsRates"));
    row = 0;
    for (const auto& [pair, value] : m_shownRates) {
        m_pRates->setItem(row, 0, Cell(ToQString(pair), true, false));
        m_pRates->setItem(row, 1, Cell(NumberText(value), true, true));
        ++row;
    }
    FitColumns(m_pRates);
    // Caps the height at the header plus about four rows; further rows scroll.
    m_pRates->setMaximumHeight(m_pRates->horizontalHeader()->sizeHint().height() +
                               4 * m_pRates->verticalHeader()->defaultSectionSize() + 4);
    layout->addWidget(m_pRates);

    m_pFault = dialog_parts::AddFaultLine(this, layout, QStringLiteral("instrumentsFault"));
    dialog_parts::AddOkCancel(this, layout, tr("确定"), tr("取消"));
    int width = 0;
    for (int c = 0; c < m_pPairs->columnCount(); ++c) width += m_pPairs->columnWidth(c);
    // Wide enough for every pairs column plus 60 px, and never below 480 × 460.
    resize(std::max(width + 60, 480), 460);
}

std::optional<InstrumentChanges> CInstrumentsDlg::Changes(QString* fault) const {
    auto refuse = [fault](const QString& text) {
        if (fault) *fault = text;
        return std::nullopt;
    };
    InstrumentChanges changes;
    for (int r = 0; r < m_pPairs->rowCount(); ++r) {
        const QStringList& shown = m_shownPairs[static_cast<std::size_t>(r)];
        const std::string pair = shown[kPair].toStdString();
        double values[4] = {};
        for (int c = kContract; c <= kShort; ++c) {
            const QString text = CellText(m_pPairs, r, c);
            const std::optional<double> v = ParseCell(text);
            // A contract size must lie in (0, kMaxContractSize]. Each swap must lie within
            // ±kMaxSwapPoints.
            const bool fits = v && (c == kContract ? *v > 0.0 && *v <= kMaxContractSize
                                                   : std::abs(*v) <= kMaxSwapPoints);
            // The first unusable cell stops the check and names its pair, its column header and
            // its text.
            if (!fits)
                return refuse(
                    tr("%1 的“%2”不可用：“%3”")
                        .arg(shown[kPair], m_pPairs->horizontalHeaderItem(c)->text(), text));
            values[c] = *v;
        }
        // The trimmed text is compared, not the number, so retyping "100000" as "1e5" counts as a
        // change.
        if (CellText(m_pPairs, r, kContract) != shown[kContract])
            changes.contracts[pair] = values[kContract];
        if (CellText(m_pPairs, r, kLong) != shown[kLong] ||
            CellText(m_pPairs, r, kShort) != shown[kShort])
            changes.swaps[pair] = SwapRates{values[kLong], values[kShort]};
    }
    std::map<std::string, double> rates;
    for (int r = 0; r < m_pRates->rowCount(); ++r) {
        const QString name = CellText(m_pRates, r, 0).toUpper();
        const QString text = CellText(m_pRates, r, 1);
        // Fully blank rows, including the extra row, are skipped.
        if (name.isEmpty() && text.isEmpty()) continue;
        if (!IsPairName(name.toStdString()))
            return refuse(tr("固定汇率第%1行：“%2”不是品种名").arg(r + 1).arg(name));
        // A name with an empty rate counts as 0, which deletes that rate.
        const std::optional<double> v = text.isEmpty() ? 0.0 : ParseCell(text);
        if (!v || *v < 0.0) return refuse(tr("固定汇率 %1 不可用：“%2”").arg(name, text));
        // If a name appears twice, the later row wins.
        rates[name.toStdString()] = *v;
    }
    // A new pair with rate 0 is not reported. An existing pair is reported only when its value
    // differs.
    for (const auto& [pair, value] : rates)
        if (auto it = m_shownRates.find(pair);
            it == m_shownRates.end() ? value != 0.0 : it->second != value)
            changes.rates[pair] = value;
    // A shown rate whose row was cleared or renamed is reported as 0, that is, deleted.
    for (const auto& [pair, value] : m_shownRates)
        if (!rates.count(pair)) changes.rates[pair] = 0.0;
    return changes;
}

void CInstrumentsDlg::accept() {
    QString fault;
    if (!Changes(&fault)) {
        m_pFault->setText(fault);
        m_pFault->show();
        return;
    }
    QDialog::accept();
}
