/*
 * Builds the fixed-size "about" dialog from an icon, a caption carrying kProgramVersion and a
 * default OK button that accepts the dialog, each placed in dialog units converted to pixels.
 */
#include "app/AboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "app/AppIcon.h"
#include "app/DialogUnits.h"
#include "app/QtCanvas.h"
#include "platform/Version.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("关于 Tarvello"));
    setFont(QtCanvas::DefaultFont());
    setFixedSize(DluToPixels(235), DluToPixels(121));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(CAppIcon::Pixmap(32));
    // Only the icon's top-left comes from dialog units; its size stays 32 by 32 pixels to match
    // the 32-pixel pixmap.
    icon->setGeometry(QRect(DluRect(11, 17, 0, 0).topLeft(), QSize(32, 32)));

    // The version the caption names.
    auto* text = new QLabel(tr("Tarvello %1.0 版").arg(kProgramVersion), this);
    text->setObjectName(QStringLiteral("text"));
    text->move(DluRect(40, 10, 0, 0).topLeft());
    // Given only a position, the caption is sized to its own text.
    text->resize(text->sizeHint());

    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("id1"));
    ok->setGeometry(DluRect(178, 7, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
