/*
 * Starts the trainer: --help and --version are answered before any Qt object exists. Then the
 * QApplication is built, the language is chosen from the arguments and the program folder and
 * installed, and control passes to the file-scope app object's InitInstance. An error choosing the
 * language ends the program with status 2; a failed install only prints a warning.
 */
#include <QApplication>
#include <cstdio>
#include <string>

#include "app/Catalogue.h"
#include "app/TarvelloApp.h"
#include "data/HistoryFile.h"
#include "platform/Version.h"

namespace {
CTarvelloApp theApp;
}  // namespace

int main(int argc, char* argv[]) {
    // Help and the version print before any window or display is needed.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf(
                "usage: tarvello [--lang zh|en]\n"
                "  Starts the trainer; --lang chooses the language of its texts.\n"
                "  tarvello --help | --version\n");
            return 0;
        }
        if (arg == "--version") {
            std::printf("tarvello %s\n", ProgramVersionText().c_str());
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvello"));
    // Everything after the program name, so the language is chosen from the user's arguments only.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const Language language = StartLanguage(args, GetProgramFolder(), &error);
    if (!error.empty()) {
        std::fprintf(stderr, "tarvello: %s\n", error.c_str());
        return 2;
    }
    // A language that cannot be installed is reported, and the trainer still starts.
    if (std::string problem; !InstallLanguage(language, GetProgramFolder(), &problem))
        std::fprintf(stderr, "tarvello: %s\n", problem.c_str());
    theApp.InitInstance();
    return 0;
}
