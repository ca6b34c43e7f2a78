/*
 * Starts the command-line trainer: it picks the interface language from the arguments and the
 * program folder, installs it, then hands the arguments and standard streams to RunCli, whose
 * result becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/Catalogue.h"
#include "app/PngWriter.h"
#include "cli/CliCommands.h"
#include "data/HistoryFile.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const Language language = StartLanguage(args, GetProgramFolder(), &error);
    // A language error stops the run with status 2 before any command runs, while a failed install
    // below only prints a warning.
    if (!error.empty()) {
        std::cerr << "tarvello-cli: " << error << "\n";
        return 2;
    }
    if (std::string problem; !InstallLanguage(language, GetProgramFolder(), &problem))
        std::cerr << "tarvello-cli: " << problem << "\n";
    return RunCli(args, std::cin, std::cout, std::cerr, WritePng);
}
