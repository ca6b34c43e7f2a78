// Writes the program icon, as app/AppIcon.cpp draws it, into PNG files for
// the installation: icon-pngs OUTDIR SIZE... makes OUTDIR/tarvello-SIZE.png.
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "app/AppIcon.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon-pngs OUTDIR SIZE...\n");
        return 2;
    }
    // A build's output stays quiet: the platform's start-up notes are dropped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "icon-pngs: %s\n", text.toLocal8Bit().constData());
    });
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString path = folder + QStringLiteral("/tarvello-%1.png").arg(size);
        if (size < 1 || !CAppIcon::Pixmap(size).save(path, "PNG")) {
            std::fprintf(stderr, "icon-pngs: cannot write %s\n", path.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
