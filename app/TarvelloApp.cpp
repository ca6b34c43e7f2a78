#include "app/TarvelloApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/AppIcon.h"
#include "app/QuitSignals.h"
#include "app/TarvelloDlg.h"
#include "net/HttpGetText.h"
#include "window/FirstStart.h"

bool CTarvelloApp::InitInstance() {
    QApplication::setWindowIcon(CAppIcon::Icon());

    // The network layer, prepared once before any window needs it.
    if (!InitHttp()) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tarvello"),
                        QCoreApplication::translate("CTarvelloApp", "Windows 通信端口初始化失败。"),
                        QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("CTarvelloApp", "确定"));
        box.exec();
        return false;
    }

    CTarvelloDlg dlg;
    // A logout or `kill` closes the window as its close box does; a signal
    // from here on waits in the pipe until the window's loop runs.
    CQuitSignals quitSignals(dlg);
    dlg.InitDialog();
    // On a screen lower than the window (1024 x 700), it starts as high as
    // the screen lets it, within its minimum, its frame included.
    if (const QScreen* screen = dlg.screen()) {
        const QRect room = screen->availableGeometry();
        const int frame = dlg.frameGeometry().height() - dlg.geometry().height();
        const int high = std::max(dlg.minimumHeight(), room.height() - std::max(frame, 0));
        if (dlg.height() > high) {
            dlg.resize(dlg.width(), high);
            dlg.move(dlg.x(), room.top());
        }
    }
    dlg.show();
    // The window is up; the probe and the online jobs run behind it.
    dlg.Logic().Online().StartConnectivityProbe();
    // A first start offers a history once the window is on the screen.
    QTimer::singleShot(0, &dlg, [&dlg] { OfferFirstHistory(dlg.Logic()); });
    dlg.exec();
    return false;
}
