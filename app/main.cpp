#include <QApplication>
#include <cstdio>

#include "app/Catalogue.h"
#include "app/TarvelloApp.h"
#include "data/HistoryFile.h"

namespace {
CTarvelloApp theApp;
}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvello"));
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const Language language = StartLanguage(args, GetProgramFolder(), &error);
    if (!error.empty()) {
        std::fprintf(stderr, "tarvello: %s\n", error.c_str());
        return 2;
    }
    if (!InstallLanguage(language, GetProgramFolder()))
        std::fprintf(stderr,
                     language == Language::English
                         ? "tarvello: the English catalogue is missing; the texts stay Chinese\n"
                         : "tarvello: Qt's Chinese catalogue is missing (qt6-translations-l10n)\n");
    theApp.InitInstance();
    return 0;
}
