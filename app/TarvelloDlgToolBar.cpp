// The main window's toolbar (periods, drawing tools, zoom, chart types,
// indicators) and its popup menus, built from the window's tables, and
// their checked and enabled states mirrored from the logic.
#include <QAction>
#include <QMenu>
#include <QProxyStyle>
#include <QToolBar>
#include <QToolButton>

#include "app/QtText.h"
#include "app/TarvelloDlg.h"
#include "app/ToolbarImages.h"

namespace {

// The toolbar's buttons five pixels narrower than the style makes them, so
// that all of them stand left of the trainer's toolbar and the OK button in
// the narrowest window.
class CNarrowToolButtons : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_ToolButton) result.rwidth() -= 5;
        return result;
    }
};

}  // namespace

void CTarvelloDlg::CreateToolBar() {
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("toolbar"));
    m_pToolBar->setIconSize(QSize(CToolbarImages::kWidth, CToolbarImages::kHeight));
    m_pToolBar->setMovable(false);
    m_pToolBar->setContentsMargins(4, 4, 0, 0);
    m_pToolBar->setFocusPolicy(Qt::NoFocus);
    auto* narrow = new CNarrowToolButtons;
    narrow->setParent(m_pToolBar);
    for (const ToolbarButton& b : kToolbarButtons) {
        QAction* action = m_pToolBar->addAction(QIcon(CToolbarImages::ForCommand(b.id)), QString());
        m_pToolBar->widgetForAction(action)->setStyle(narrow);
        action->setObjectName(QStringLiteral("cmd%1").arg(b.id));
        action->setToolTip(b.tooltip ? WindowText(b.tooltip) : QString());
        const bool checkable = PeriodOfCommand(b.id) >= 0 || ToolOfCommand(b.id) >= 0 ||
                               ChartTypeOfCommand(b.id) >= 0 || b.id == ID_TOOL_SHAPES;
        action->setCheckable(checkable);
        const int id = b.id;
        connect(action, &QAction::triggered, this, [this, id] {
            if (id == ID_INDICATOR_MENU || id == ID_TOOL_SHAPES) {
                QWidget* button = m_pToolBar->widgetForAction(m_mapToolActions[id]);
                PopupMenu(Menu(id == ID_TOOL_SHAPES ? 152 : 147),
                          button->mapToGlobal(QPoint(0, button->height())));
                UpdateToolBar();
                return;
            }
            m_logic.OnCommand(id);
            UpdateToolBar();
        });
        m_mapToolActions[b.id] = action;
    }
    for (QWidget* w : m_pToolBar->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
    m_pToolBar->setGeometry(QRect(QPoint(0, 0), m_pToolBar->sizeHint()));
}

void CTarvelloDlg::CreateMenus() {
    for (const MenuDefinition& popup : PopupMenus()) {
        auto* menu = new QMenu(WindowText(popup.title), this);
        menu->setObjectName(QStringLiteral("menu%1").arg(popup.resource));
        for (const MenuItem& item : popup.items) {
            QAction* action = menu->addAction(WindowText(item.text));
            action->setObjectName(QStringLiteral("cmd%1").arg(item.id));
            // A period's item shows whether it is the one shown.
            action->setData(item.id);
            action->setCheckable(PeriodOfCommand(item.id) >= 0);
            const int id = item.id;
            connect(action, &QAction::triggered, this, [this, id] {
                m_logic.OnCommand(id);
                UpdateToolBar();
            });
        }
        m_mapMenus[popup.resource] = menu;
    }
    // The custom periods drop down from the arrow beside the last of the
    // nine, their states as the toolbar's.
    const auto mn = m_mapToolActions.find(ID_PERIOD_MN);
    if (QMenu* periods = Menu(154); periods && m_pToolBar && mn != m_mapToolActions.end()) {
        if (auto* button = qobject_cast<QToolButton*>(m_pToolBar->widgetForAction(mn->second))) {
            button->setMenu(periods);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        mn->second->setToolTip(
            WindowText(TrNoop("CTarvelloWindow", "1月；箭头：更多周期（M2至H12，诚实回放）")));
        connect(periods, &QMenu::aboutToShow, this, [this] { UpdateToolBar(); });
        m_pToolBar->setGeometry(QRect(QPoint(0, 0), m_pToolBar->sizeHint()));
    }
}

QMenu* CTarvelloDlg::Menu(int resource) const {
    auto it = m_mapMenus.find(resource);
    return it == m_mapMenus.end() ? nullptr : it->second;
}

void CTarvelloDlg::UpdateToolBar() {
    for (const auto& [id, action] : m_mapToolActions) {
        const CTarvelloWindow::CommandState state = m_logic.GetCommandState(id);
        action->setEnabled(state.enabled);
        if (action->isCheckable()) action->setChecked(state.checked);
    }
    // The custom periods' menu: the one shown checked, none to choose out of
    // true time.
    if (QMenu* periods = Menu(154))
        for (QAction* action : periods->actions()) {
            const CTarvelloWindow::CommandState state =
                m_logic.GetCommandState(action->data().toInt());
            action->setEnabled(state.enabled);
            action->setChecked(state.checked);
        }
}
