/*
 * Shows a CListAdvertisement in a QListWidget whose items carry only the titles, while a delegate
 * has the list itself draw each row. The constructor points the list's m_fnRowsChanged at Mirror
 * and its m_fnOpenUrl at the desktop's URL handler, and passes every non-negative current-row
 * change to OnSelchange.
 */
#include "app/ListAdvertisementView.h"

#include <QDesktopServices>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QUrl>

#include "app/QtCanvas.h"
#include "net/ListAdvertisement.h"

namespace {

// Paints a row as the list's DrawItem does: into an image of the row's
// size that starts in the list's background, then onto the list.
class CItemDelegate : public QStyledItemDelegate {
public:
    CItemDelegate(const CListAdvertisement& list, QObject* parent)
        : QStyledItemDelegate(parent), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), CListAdvertisement::kItemHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect r = option.rect;
        // An empty rectangle returns before a zero-sized canvas is made.
        if (r.width() <= 0 || r.height() <= 0) return;
        // DrawItem draws into an off-screen canvas with its origin at 0,0, so it sees row-local
        // coordinates; the image is then copied to the row's top-left corner.
        QtCanvas row(r.width(), r.height());
        const Rect rc{0, 0, r.width(), r.height()};
        row.FillSolidRect(rc, m_list.m_brushBack);
        // The palette's active highlight colour is passed to DrawItem as an RGB value.
        const QColor caption = option.palette.color(QPalette::Active, QPalette::Highlight);
        m_list.DrawItem(row, index.row(), rc, CListAdvertisement::kDrawEntire,
                        (option.state & QStyle::State_Selected) != 0,
                        RGB(caption.red(), caption.green(), caption.blue()));
        painter->drawImage(r.topLeft(), *row.Image());
    }

private:
    const CListAdvertisement& m_list;
};

}  // namespace

CListAdvertisementView::CListAdvertisementView(CListAdvertisement& list, QWidget* parent)
    : QListWidget(parent), m_list(list) {
    setItemDelegate(new CItemDelegate(m_list, this));
    // Every row has the height kItemHeight, so the view need not measure each item.
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::PreventContextMenu);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QtCanvas::ToQColor(m_list.m_brushBack));
    setPalette(pal);
    m_list.m_fnRowsChanged = [this] { Mirror(); };
    m_list.m_fnOpenUrl = [](const std::string& link) {
        // The link is parsed in strict mode before it is handed to the desktop.
        QDesktopServices::openUrl(QUrl(QString::fromStdString(link), QUrl::StrictMode));
    };
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) m_list.OnSelchange(row);
    });
}

void CListAdvertisementView::Mirror() {
    // Blocking signals keeps clear and addItems from emitting currentRowChanged, which would call
    // OnSelchange for a row nobody chose.
    const QSignalBlocker blocker(this);
    // All rows in one insertion: the view lays them out once, not per row.
    QStringList titles;
    titles.reserve(static_cast<qsizetype>(m_list.m_arrTitle.size()));
    for (const std::string& title : m_list.m_arrTitle) titles.append(QString::fromStdString(title));
    // Clearing drops the current row as well; after a rebuild no row is selected.
    clear();
    addItems(titles);
}
