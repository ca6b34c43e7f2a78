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
    if (std::string problem; !InstallLanguage(language, GetProgramFolder(), &problem))
        std::fprintf(stderr, "tarvello: %s\n", problem.c_str());
    theApp.InitInstance();
    return 0;
}
