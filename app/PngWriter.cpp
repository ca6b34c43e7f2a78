#include "app/PngWriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>

#include "app/QtCanvas.h"

namespace {

// Fonts need an application object; a command-line caller has none. It
// lives until the process ends: tearing it down among the static
// destructors would outlive the platform it runs on.
void EnsureApplication() {
    if (QGuiApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tarvello-cli";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

QImage Paint(int width, int height, const PaintFn& paint) {
    EnsureApplication();
    QtCanvas canvas(width, height);
    paint(canvas);
    return *canvas.Image();
}

bool Save(const QImage& image, const std::string& path, std::string* error) {
    if (image.save(QFile::decodeName(path.c_str()), "PNG")) return true;
    if (error) *error = "the PNG file could not be written";
    return false;
}

}  // namespace

bool WritePng(int width, int height, const PaintFn& paint, const std::string& path,
              std::string* error) {
    return Save(Paint(width, height, paint), path, error);
}

ShotWriterFn MakeShotWriter() {
    return [](int width, int height, const PaintFn& paint, const std::string& path,
              const std::string& thumbPath, int thumbWidth, std::string* error) {
        const QImage image = Paint(width, height, paint);
        return Save(image, path, error) &&
               Save(image.scaledToWidth(std::max(1, thumbWidth), Qt::SmoothTransformation),
                    thumbPath, error);
    };
}
