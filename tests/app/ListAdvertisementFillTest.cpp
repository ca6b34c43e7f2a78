// The advertisement view takes a whole downloaded file in one insertion of
// rows, at most the list's cap of them.
#include <QTemporaryDir>

#include "OffscreenTestMain.h"
#include "app/ListAdvertisementView.h"
#include "net/ListAdvertisement.h"

namespace {

bool WriteAdFile(const QString& path, int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "[T" + QByteArray::number(i) + "][http://a.example/" + QByteArray::number(i) +
                "][0][2000000000]";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

}  // namespace

class TestListAdvertisementFill : public QObject {
    Q_OBJECT

private slots:
    void aHugeFileBecomesTheCappedRowsInOneInsertion();
};

void TestListAdvertisementFill::aHugeFileBecomesTheCappedRowsInOneInsertion() {
    QTemporaryDir dir;
    CListAdvertisement list;
    list.m_strLocalFile = QFile::encodeName(dir.filePath("money.mon")).toStdString();
    CListAdvertisementView view(list, nullptr);
    view.resize(180, 400);
    view.show();
    int insertions = 0, rowsInserted = 0;
    connect(view.model(), &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex&, int first, int last) {
                ++insertions;
                rowsInserted += last - first + 1;
            });

    QVERIFY(WriteAdFile(dir.filePath("money.mon"), 30000));
    QVERIFY(list.LoadFromFile());
    QCOMPARE(insertions, 1);
    QCOMPARE(rowsInserted, int(kMaxAdvertisementItems));
    QCOMPARE(view.count(), int(kMaxAdvertisementItems));
    QCOMPARE(view.item(0)->text(), QStringLiteral("T0"));
    QCOMPARE(view.item(view.count() - 1)->text(), QStringLiteral("T1999"));
    // The rows lay out and paint as before.
    QVERIFY(!view.viewport()->grab().isNull());

    // The next file takes the place of the rows, again in one insertion.
    QVERIFY(WriteAdFile(dir.filePath("money.mon"), 3));
    QVERIFY(list.LoadFromFile());
    QCOMPARE(insertions, 2);
    QCOMPARE(view.count(), 3);
    QCOMPARE(view.item(2)->text(), QStringLiteral("T2"));
}

TARVELLO_OFFSCREEN_TEST_MAIN(TestListAdvertisementFill)
#include "ListAdvertisementFillTest.moc"
