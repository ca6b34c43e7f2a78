// The catalogues against the sources: every text a user can read has its
// translation, no entry is left over, and a translation keeps its source's
// placeholders in order (a lost or swapped %s would print garbage or crash).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "OffscreenTestMain.h"
#include "app/Catalogue.h"

namespace {

struct Entry {
    QString context, source, translation, type;
};

QList<Entry> ReadCatalogue(const QString& path) {
    QList<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return entries;
    QXmlStreamReader xml(&file);
    QString context;
    Entry e;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            e = Entry{context, {}, {}, {}};
        } else if (xml.name() == u"source") {
            e.source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            e.type = xml.attributes().value("type").toString();
            e.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            entries.append(e);
        }
    }
    return entries;
}

// printf conversions (%d, %.1f, %llu, %s) and Qt's %1..%99, in order; %% is text.
QStringList Placeholders(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral(R"(%%|%[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z|j|t|L)?[diouxXeEfgGcsp]|%\d{1,2})"));
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QString m = it.next().captured();
        if (m != "%%") found.append(m);
    }
    return found;
}

}  // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void everyTextTranslatedAndNoneLeftOver();
    void englishReachesTheCoreAndChineseStaysAsWritten();
};

void TestCatalogue::everyTextTranslatedAndNoneLeftOver() {
    const QStringList options = QString(TARVELLO_LUPDATE_OPTIONS).split('|');
    const QStringList folders = QString(TARVELLO_TEXT_FOLDERS).split('|');
    for (const QString& ts : QString(TARVELLO_TS_FILES).split('|')) {
        // lupdate merges the sources into a copy, marking what is new as
        // unfinished and what no source uses any more as vanished.
        QTemporaryDir dir;
        const QString copy = dir.filePath(QFileInfo(ts).fileName());
        QVERIFY(QFile::copy(ts, copy));
        QProcess lupdate;
        lupdate.setWorkingDirectory(TARVELLO_SOURCE_DIR);
        lupdate.start(TARVELLO_LUPDATE, options + folders + QStringList{"-ts", copy});
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);

        const QList<Entry> entries = ReadCatalogue(copy);
        QVERIFY2(entries.size() > 100, qPrintable(ts));
        QStringList missing, unused, mismatched;
        for (const Entry& e : entries) {
            const QString where = e.context + ": " + e.source;
            if (e.type == "vanished" || e.type == "obsolete")
                unused.append(where);
            else if (e.type == "unfinished" || e.translation.isEmpty())
                missing.append(where);
            else if (Placeholders(e.source) != Placeholders(e.translation))
                mismatched.append(where + " -> " + e.translation);
        }
        QVERIFY2(missing.isEmpty(), qPrintable("no translation in " + ts + ":\n" + missing.join('\n')));
        QVERIFY2(unused.isEmpty(), qPrintable("unused in " + ts + ":\n" + unused.join('\n')));
        QVERIFY2(mismatched.isEmpty(),
                 qPrintable("placeholders differ in " + ts + ":\n" + mismatched.join('\n')));
    }
}

void TestCatalogue::englishReachesTheCoreAndChineseStaysAsWritten() {
    const std::string source = "确定";
    QVERIFY(InstallLanguage(Language::English, TARVELLO_BUILD_DIR));
    const std::string english = Tr("CTarvelloWindow", "确定");
    QVERIFY2(english != source, english.c_str());
    QCOMPARE(QCoreApplication::translate("CTarvelloWindow", "确定").toStdString(), english);
    // A text the catalogue lacks comes back as written.
    QCOMPARE(Tr("CTarvelloWindow", "没有这条"), std::string("没有这条"));

    QVERIFY(InstallLanguage(Language::Chinese, TARVELLO_BUILD_DIR));
    QCOMPARE(Tr("CTarvelloWindow", "确定"), source);
    RemoveLanguage();
}

TARVELLO_OFFSCREEN_TEST_MAIN(TestCatalogue)
#include "CatalogueTest.moc"
