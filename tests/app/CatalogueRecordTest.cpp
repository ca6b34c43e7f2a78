// A catalogue is loaded only when it is the file the build recorded beside
// it; a damaged one is refused with a line saying so, and the texts stay as
// written (QTranslator would crash on some damaged files instead).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "OffscreenTestMain.h"
#include "app/Catalogue.h"

namespace {

// Path of the catalogue the build produced. Every case copies it, with the ".sum" record beside
// it, into a temporary folder and damages only that copy.
const QString kBuilt = QStringLiteral(TARVELLO_BUILD_DIR "/translations/tarvello_en.qm");

// The built catalogue and its record copied into `folder`, then damaged.
enum class Damage { kNone, kByteFlipped, kLastByteFlipped, kCut, kGrown, kNoRecord, kBadRecord };

// Returns false when a copy, open, removal or write fails, so the caller's QVERIFY stops before
// InstallLanguage sees a half-made folder. kNone, kNoRecord and kBadRecord return inside the
// switch and leave the catalogue's bytes alone. The other four change the bytes in memory and fall
// through to rewrite the file.
bool CopyCatalogue(const QString& folder, Damage damage) {
    QDir().mkpath(folder);
    const QString qm = folder + "/tarvello_en.qm";
    // QFile::copy will not replace an existing file, so each call needs a fresh folder; both
    // callers make a new QTemporaryDir for this.
    if (!QFile::copy(kBuilt, qm) || !QFile::copy(kBuilt + ".sum", qm + ".sum")) return false;
    QFile file(qm);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = file.readAll();
    switch (damage) {
        case Damage::kNone:
            return true;
        case Damage::kByteFlipped:
            // Flipping the lowest bit of the middle byte keeps the size, so only the checksum can
            // tell the files apart. This row expects "checksum" in the refusal.
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
            break;
        case Damage::kLastByteFlipped:
            // The size stays the same, but the top bit of the very last byte flips, so a check
            // that stops short of the end would let this copy through.
            bytes[bytes.size() - 1] = char(bytes.back() ^ 0x80);
            break;
        case Damage::kCut:
            // One byte fewer changes the size, which the refusal is expected to name.
            bytes.chop(1);
            break;
        case Damage::kGrown:
            bytes.append('\0');
            break;
        case Damage::kNoRecord:
            return QFile::remove(qm + ".sum");
        // Only the record is overwritten, with text that is not a record; the catalogue itself is
        // the intact copy.
        case Damage::kBadRecord: {
            QFile record(qm + ".sum");
            return record.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   record.write("not a record\n") > 0;
        }
    }
    // Emptying and rewinding before the write is needed because the changed array can be shorter
    // than the file. With kCut, writing over the old contents would leave the old last byte in
    // place.
    file.resize(0);
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

}  // namespace

// cleanup runs after every test function and data row, so a catalogue installed by one case cannot
// change the texts the next case checks.
class TestCatalogueRecord : public QObject {
    Q_OBJECT

private slots:
    void theRecordedCatalogueLoadsBesideTheProgramAndInstalled();
    void aCatalogueThatDiffersFromItsRecordIsRefused_data();
    void aCatalogueThatDiffersFromItsRecordIsRefused();
    void cleanup() { RemoveLanguage(); }
};

void TestCatalogueRecord::theRecordedCatalogueLoadsBesideTheProgramAndInstalled() {
    const std::string source = "确定";
    for (const bool installed : {false, true}) {
        QTemporaryDir dir;
        // A build keeps its catalogues in translations/ beside the program;
        // an installation in share/tarvello/translations beside bin/.
        const QString program = dir.path() + (installed ? "/usr/bin" : "");
        QDir().mkpath(program);
        QVERIFY(CopyCatalogue(installed ? dir.path() + "/usr/share/tarvello/translations"
                                        : dir.path() + "/translations",
                              Damage::kNone));
        std::string problem;
        QVERIFY2(
            InstallLanguage(Language::English, QFile::encodeName(program).toStdString(), &problem),
            problem.c_str());
        QVERIFY(problem.empty());
        // A translation that differs from the source shows that Tr is served by the installed
        // catalogue.
        QVERIFY(Tr("CTarvelloWindow", "确定") != source);
        // Removed inside the loop so the installed-layout pass proves its own lookup rather than
        // reusing the first pass's catalogue.
        RemoveLanguage();
    }
    // Without any catalogue it is said to be missing.
    QTemporaryDir empty;
    std::string problem;
    QVERIFY(!InstallLanguage(Language::English, QFile::encodeName(empty.path()).toStdString(),
                             &problem));
    QVERIFY2(QString::fromStdString(problem).contains("missing"), problem.c_str());
}

// Each row pairs a damage with a word the refusal must contain, besides "refused" and the file
// name.
void TestCatalogueRecord::aCatalogueThatDiffersFromItsRecordIsRefused_data() {
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("says");
    QTest::newRow("one byte flipped") << int(Damage::kByteFlipped) << "checksum";
    QTest::newRow("last byte flipped") << int(Damage::kLastByteFlipped) << "checksum";
    QTest::newRow("one byte short") << int(Damage::kCut) << "size";
    QTest::newRow("one byte more") << int(Damage::kGrown) << "size";
    QTest::newRow("no record") << int(Damage::kNoRecord) << "no record";
    QTest::newRow("a bad record") << int(Damage::kBadRecord) << "not a record";
}

void TestCatalogueRecord::aCatalogueThatDiffersFromItsRecordIsRefused() {
    QFETCH(int, damage);
    QFETCH(QString, says);
    QTemporaryDir dir;
    // The damaged copy sits in translations/ directly under the folder passed as the program's,
    // which is the build layout.
    QVERIFY(CopyCatalogue(dir.path() + "/translations", Damage(damage)));
    std::string problem;
    QVERIFY(
        !InstallLanguage(Language::English, QFile::encodeName(dir.path()).toStdString(), &problem));
    const QString text = QString::fromStdString(problem);
    QVERIFY2(text.contains("refused") && text.contains("tarvello_en.qm") && text.contains(says),
             problem.c_str());
    // The program's texts and Qt's stay as written.
    QCOMPARE(Tr("CTarvelloWindow", "确定"), std::string("确定"));
    // Qt's own lookup also returns the source, so the refused catalogue was not left installed as
    // a translator.
    QCOMPARE(QCoreApplication::translate("CTarvelloWindow", "确定"), QStringLiteral("确定"));
}

TARVELLO_OFFSCREEN_TEST_MAIN(TestCatalogueRecord)
#include "CatalogueRecordTest.moc"
