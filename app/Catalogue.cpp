/*
 * Installs the program's language for Qt and for the core. English loads the program's own
 * catalogue once it matches its .sum record and routes the core's lookups through it; Chinese
 * loads Qt's Chinese catalogue for Qt's own dialogs. The translators and the catalogue's bytes
 * live in file-level globals, which RemoveLanguage deletes and clears, and InstallLanguage calls
 * RemoveLanguage before anything else. StartLanguage picks the language from the command line, the
 * settings file and the environment.
 */
#include "app/Catalogue.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/Settings.h"

namespace {

// Owned here; set only after a successful load, and deleted and reset to null by RemoveLanguage.
QTranslator* g_program = nullptr;
QTranslator* g_qt = nullptr;
// The program catalogue's bytes, checked and kept for as long as the
// translator reads them.
QByteArray g_programBytes;

// The core's hook. With no English catalogue loaded it returns an empty string.
std::string Lookup(const char* context, const char* source) {
    if (!g_program) return {};
    return g_program->translate(context, source).toStdString();
}

// The catalogue at `path` when it is what the build recorded in `path`.sum
// (its size and SHA-256); empty otherwise, with the reason in *problem.
QByteArray ReadRecordedCatalogue(const QString& path, std::string* problem) {
    const std::string name = QFile::encodeName(path).toStdString();
    QFile record(path + QStringLiteral(".sum"));
    if (!record.open(QIODevice::ReadOnly)) {
        *problem = name + " has no record of its size and checksum (" + name + ".sum)";
        return {};
    }
    // The record is read up to 256 bytes with its whitespace collapsed and must split into exactly
    // two fields: a positive decimal size and a 64-character SHA-256 in hex. The hex is compared
    // in lower case, because toHex yields lower case.
    const QList<QByteArray> fields = record.read(256).simplified().split(' ');
    bool sizeRead = false;
    const qint64 size = fields.size() == 2 ? fields[0].toLongLong(&sizeRead) : -1;
    if (!sizeRead || size <= 0 || fields[1].size() != 64) {
        *problem = name + ".sum is not a record of size and checksum";
        return {};
    }
    QFile file(path);
    // The size is checked on disk before reading, so a file of the wrong size is never read in. It
    // is checked again on the bytes actually read.
    if (QFileInfo(path).size() != size || !file.open(QIODevice::ReadOnly)) {
        *problem = name + " is not the size its record gives";
        return {};
    }
    QByteArray bytes = file.readAll();
    if (bytes.size() != size ||
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() !=
            fields[1].toLower()) {
        *problem = name + " does not match its recorded checksum";
        return {};
    }
    return bytes;
}

// Beside a build's executable, or in the installed share folder. A damaged
// catalogue is never handed to the translator: QTranslator follows the
// file's own offsets and crashes on a bad one rather than refusing it.
bool LoadProgramCatalogue(QTranslator& translator, const std::string& programFolder,
                          const QString& name, std::string* problem) {
    const QString folder = QString::fromStdString(programFolder);
    std::string refused;
    // Two places are tried in order, beside the executable and then the installed share folder,
    // and the first catalogue accepted wins. Only the first refusal's reason is kept.
    for (const QString& dir : {folder + QStringLiteral("/translations"),
                               folder + QStringLiteral("/../share/tarvello/translations")}) {
        const QString path =
            QDir::cleanPath(dir + QStringLiteral("/") + name + QStringLiteral(".qm"));
        // An absent file is skipped quietly; if neither place has one, the result is the "missing"
        // message.
        if (!QFileInfo(path).isFile()) continue;
        std::string why;
        QByteArray bytes = ReadRecordedCatalogue(path, &why);
        if (bytes.isEmpty()) {
            if (refused.empty()) refused = why;
            continue;
        }
        // The bytes move into the global only after the load succeeds, so a failed load leaves the
        // previous global empty.
        if (translator.load(reinterpret_cast<const uchar*>(bytes.constData()),
                            static_cast<int>(bytes.size()), dir)) {
            g_programBytes = std::move(bytes);
            return true;
        }
        if (refused.empty()) refused = QFile::encodeName(path).toStdString() + " cannot be read";
    }
    // problem may be null, in which case the reason is dropped.
    if (problem)
        *problem = refused.empty() ? "the English catalogue is missing; the texts stay Chinese"
                                   : "the English catalogue is refused: " + refused +
                                         "; the texts stay Chinese";
    return false;
}

}  // namespace

bool InstallLanguage(Language language, const std::string& programFolder, std::string* problem) {
    RemoveLanguage();
    const bool english = language == Language::English;
    // The default locale is set before any catalogue is loaded and stays set even when the load
    // fails.
    QLocale::setDefault(english ? QLocale(QLocale::English, QLocale::UnitedStates)
                                : QLocale(QLocale::Chinese, QLocale::China));
    if (english) {
        auto* program = new QTranslator;
        if (!LoadProgramCatalogue(*program, programFolder, QStringLiteral("tarvello_en"),
                                  problem)) {
            delete program;
            return false;
        }
        g_program = program;
        SetTranslateHook(Lookup);
        // With no application object, only the core's hook is set, because installing a translator
        // needs one.
        if (QCoreApplication::instance()) QCoreApplication::installTranslator(program);
    } else if (QCoreApplication::instance()) {
        // Qt's own dialogs (file choice, colours, standard buttons).
        auto* qt = new QTranslator;
        if (qt->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            g_qt = qt;
            QCoreApplication::installTranslator(qt);
        } else {
            delete qt;
            if (problem) *problem = "Qt's Chinese catalogue is missing (qt6-translations-l10n)";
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
    g_programBytes.clear();
    // Goes back to the C locale, not to the system's.
    QLocale::setDefault(QLocale::c());
}

Language StartLanguage(std::vector<std::string>& args, const std::string& programFolder,
                       std::string* error) {
    const std::string option = TakeLanguageOption(args, error);
    const CSettings settings(CSettings::DefaultPath(programFolder));
    return ChooseLanguage(option, settings.GetString("General", "Language"), LanguageOfEnvironment());
}
