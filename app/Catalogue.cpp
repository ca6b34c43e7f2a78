#include "app/Catalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/Settings.h"

namespace {

QTranslator* g_program = nullptr;
QTranslator* g_qt = nullptr;

std::string Lookup(const char* context, const char* source) {
    if (!g_program) return {};
    return g_program->translate(context, source).toStdString();
}

// Beside a build's executable, or in the installed share folder.
bool LoadProgramCatalogue(QTranslator& translator, const std::string& programFolder,
                          const QString& name) {
    const QString folder = QString::fromStdString(programFolder);
    for (const QString& dir : {folder + QStringLiteral("/translations"),
                               folder + QStringLiteral("/../share/tarvello/translations")}) {
        if (translator.load(name, dir)) return true;
    }
    return false;
}

}  // namespace

bool InstallLanguage(Language language, const std::string& programFolder) {
    RemoveLanguage();
    const bool english = language == Language::English;
    QLocale::setDefault(english ? QLocale(QLocale::English, QLocale::UnitedStates)
                                : QLocale(QLocale::Chinese, QLocale::China));
    if (english) {
        auto* program = new QTranslator;
        if (!LoadProgramCatalogue(*program, programFolder, QStringLiteral("tarvello_en"))) {
            delete program;
            return false;
        }
        g_program = program;
        SetTranslateHook(Lookup);
        if (QCoreApplication::instance()) QCoreApplication::installTranslator(program);
    } else if (QCoreApplication::instance()) {
        // Qt's own dialogs (file choice, colours, standard buttons).
        auto* qt = new QTranslator;
        if (qt->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            g_qt = qt;
            QCoreApplication::installTranslator(qt);
        } else {
            delete qt;
            return false;
        }
    }
    return true;
}

void RemoveLanguage() {
    SetTranslateHook(nullptr);
    for (QTranslator** t : {&g_program, &g_qt}) {
        if (!*t) continue;
        if (QCoreApplication::instance()) QCoreApplication::removeTranslator(*t);
        delete *t;
        *t = nullptr;
    }
    QLocale::setDefault(QLocale::c());
}

Language StartLanguage(std::vector<std::string>& args, const std::string& programFolder,
                       std::string* error) {
    const std::string option = TakeLanguageOption(args, error);
    const CSettings settings(CSettings::DefaultPath(programFolder));
    return ChooseLanguage(option, settings.GetString("General", "Language"), LanguageOfEnvironment());
}
