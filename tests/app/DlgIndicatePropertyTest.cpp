/*
 * Checks the indicator property dialog on its own and when opened from the main window. For each
 * indicator kind it checks which of the ten rows show, their first captions, the dialog's size,
 * the OK and Cancel geometry and the lists' items. It also checks that OK writes back what was
 * typed and chosen, while Cancel leaves the data as it was. Controls are found by the object name
 * "id" plus their control id. WhenModal queues a handler before a modal call so the test can act
 * inside the dialog's event loop. Tests that click a colour button first replace m_chooseColor, so
 * no real colour dialog opens.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "OffscreenTestMain.h"
#include "app/DlgIndicateProperty.h"
#include "app/MyButton.h"
#include "app/TarvelloDlg.h"
#include "data/NativeImport.h"
#include "data/SampleHistory.h"
#include "indicators/IndicateDefaults.h"
#include "support/WindowTestAccess.h"

namespace {

template <class T>
T* Control(QWidget* dlg, int id) {
    return dlg->findChild<T*>(QStringLiteral("id%1").arg(id));
}

QString Caption(QWidget* dlg, int id) {
    return Control<QLabel>(dlg, id)->text();
}

QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
    return items;
}

// Answers the next modal dialog once it is up.
void WhenModal(std::function<void(QWidget*)> act) {
    // Fires only after the caller has entered the modal loop. QVERIFY fails the test if nothing is
    // modal by then.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        act(modal);
    });
}

}  // namespace

class DlgIndicatePropertyTest : public QObject {
    Q_OBJECT

private slots:
    // Columns are the kind's number, the indices (0 to 9) of the rows that must show, the first
    // label of each shown row in order, and the dialog size.
    void RowsCaptionsAndSizePerKind_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("visible");    // rows shown
        QTest::addColumn<QStringList>("captions");  // of the shown rows' first labels
        QTest::addColumn<QSize>("size");
        QTest::newRow("MA") << 0 << QList<int>{0, 5, 6, 7}
                            << QStringList{"Period", "ApplyTo", "MA Method", "Line Color"}
                            << QSize(440, 260);
        QTest::newRow("KDJ") << 1 << QList<int>{0, 1, 2, 7, 8, 9}
                             << QStringList{"RSV Period", "K Period", "D Period",
                                            "K Color",    "D Color",  "J Color"}
                             << QSize(640, 220);
        QTest::newRow("RSI") << 2 << QList<int>{0, 1, 2, 3, 5, 7, 8}
                             << QStringList{"Period",  "Level1",     "Level2",     "Level3",
                                            "ApplyTo", "Line Color", "Level Color"}
                             << QSize(580, 260);
        QTest::newRow("MACD") << 3 << QList<int>{0, 1, 2, 5, 6, 7, 8, 9}
                              << QStringList{"Fast EMA", "Slow EMA",  "MACD SMA",  "ApplyTo",
                                             "DISPLAY",  "DIF Color", "DEA Color", "MACD Color"}
                              << QSize(640, 260);
        QTest::newRow("BOLLIN") << 4 << QList<int>{0, 1, 5, 7}
                                << QStringList{"Period", "偏差", "ApplyTo", "Line Color"}
                                << QSize(440, 260);
        QTest::newRow("MAX") << 5 << QList<int>{0, 5, 7}
                             << QStringList{"Period", "ApplyTo", "Line Color"} << QSize(440, 220);
        QTest::newRow("MIN") << 6 << QList<int>{0, 5, 7}
                             << QStringList{"Period", "ApplyTo", "Line Color"} << QSize(440, 220);
        // The later kinds read high, low and close: no applied price.
        for (int type : {7, 8, 12})
            QTest::newRow(IndicateTypeName(type))
                << type << QList<int>{0, 7} << QStringList{"Period", "Line Color"}
                << QSize(440, 220);
        QTest::newRow("ADX") << 9 << QList<int>{0, 7, 8, 9}
                             << QStringList{"Period", "ADX Color", "+DI Color", "-DI Color"}
                             << QSize(640, 220);
        QTest::newRow("SAR") << 10 << QList<int>{0, 1, 7}
                             << QStringList{"Step", "Maximum", "Line Color"} << QSize(440, 220);
        QTest::newRow("STOCH") << 11 << QList<int>{0, 1, 2, 7, 8}
                               << QStringList{"%K Period", "Slowing", "%D Period", "%K Color",
                                              "%D Color"}
                               << QSize(440, 220);
        // MOM's number is looked up by name rather than written out.
        QTest::newRow("MOM") << IndicateTypeFromName("MOM") << QList<int>{0, 7}
                             << QStringList{"Period", "Line Color"} << QSize(440, 220);
    }
    void RowsCaptionsAndSizePerKind() {
        QFETCH(int, type);
        QFETCH(QList<int>, visible);
        QFETCH(QStringList, captions);
        QFETCH(QSize, size);
        QWidget owner;
        CDlgIndicateProperty dlg(&owner);
        CIndicatePropertyData data;
        data.Preset(type);
        dlg.OnInitDialog(data);
        dlg.show();
        QStringList shown;
        // All ten rows are checked, so the rows that must stay hidden are covered too.
        for (int row = 0; row < 10; ++row) {
            const auto& r = dlg.Row(row);
            const bool on = visible.contains(row);
            for (QLabel* label : r.labels) QCOMPARE(label->isVisible(), on);
            for (QWidget* control : r.controls) QCOMPARE(control->isVisible(), on);
            if (on) {
                shown.append(r.labels[0]->text());
                // The label ends where its text ends; the control follows 2 pixels on.
                const QFontMetrics metrics(QGuiApplication::font());
                QCOMPARE(r.labels[0]->width(), metrics.horizontalAdvance(r.labels[0]->text()));
                // Example: a first label at x 20 with text 50 pixels wide puts the first control
                // at x 72.
                QCOMPARE(r.controls[0]->x(), r.labels[0]->x() + r.labels[0]->width() + 2);
            }
        }
        QCOMPARE(shown, captions);
        QCOMPARE(dlg.size(), size);
        QCOMPARE(dlg.windowTitle(), QString("指标属性"));
        // OK and Cancel are 80 by 20, 30 pixels above the bottom, around the centre. For 440 by
        // 260, OK sits at (120, 230) and Cancel at (240, 230).
        QCOMPARE(Control<QPushButton>(&dlg, 1)->geometry(),
                 QRect(size.width() / 2 - 100, size.height() - 30, 80, 20));
        QCOMPARE(Control<QPushButton>(&dlg, 2)->geometry(),
                 QRect(size.width() / 2 + 20, size.height() - 30, 80, 20));
        // The lists' items; the method list only for MA and MACD.
        QCOMPARE(Items(Control<QComboBox>(&dlg, 1051)),
                 (QStringList{"实线", "虚线", "点线", "虚点线", "虚双点线", "无线"}));
        QCOMPARE(Items(Control<QComboBox>(&dlg, 1058)),
                 (QStringList{"0", "1", "2", "3", "4", "5"}));
        QCOMPARE(Items(Control<QComboBox>(&dlg, 1040)),
                 (QStringList{"Close", "Open", "High", "Low", "HL/2", "HL/3", "HL/4"}));
        // Only MA (0) and MACD (3) fill the method list; every other kind leaves it empty.
        const QStringList methods =
            type == 0 ? QStringList{"Simple Moving Average(SMA)", "Exponential Moving Average(EMA)"}
            : type == 3 ? QStringList{"DISPLAY 1", "DISPLAY 2"}
                        : QStringList{};
        QCOMPARE(Items(Control<QComboBox>(&dlg, 1072)), methods);
        // OK reads everything back; an empty method list gives -1.
        dlg.OnOK();
        // OnOK stores -1 when the method list has no items, otherwise the selected index, which is
        // the first item (0) here.
        QCOMPARE(dlg.Data().m_nOption, methods.isEmpty() ? -1 : 0);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    void RsiLevelsSideBySideBelowThePeriod() {
        QWidget owner;
        CDlgIndicateProperty dlg(&owner);
        CIndicatePropertyData data;
        data.Preset(2);
        dlg.OnInitDialog(data);
        auto* period = Control<QLineEdit>(&dlg, 1046);
        auto* l1 = Control<QLineEdit>(&dlg, 1047);
        auto* l2 = Control<QLineEdit>(&dlg, 1048);
        auto* l3 = Control<QLineEdit>(&dlg, 1049);
        QCOMPARE(Caption(&dlg, 1042), QString("Level1"));
        // The period row sits at y 20, and the three levels share one row at y 60, left to right.
        QCOMPARE(period->y(), 20);
        QCOMPARE(l1->y(), 60);
        QCOMPARE(l2->y(), 60);
        QCOMPARE(l3->y(), 60);
        QVERIFY(l1->x() < l2->x() && l2->x() < l3->x());
        QCOMPARE(Control<QLabel>(&dlg, 1043)->x(), 20 + 130);
        // The third level's right edge is at x 400.
        QCOMPARE(l3->x() + l3->width(), 20 + 260 + 120);
        // The RSI preset gives a period of 12 and a third level of 70.
        QCOMPARE(period->text(), QString("12"));
        QCOMPARE(l3->text(), QString("70"));
        // A line row stacks colour, style and width downwards.
        auto* color = Control<CMyButton>(&dlg, 1053);
        auto* style = Control<QComboBox>(&dlg, 1051);
        auto* width = Control<QComboBox>(&dlg, 1052);
        // The line row starts at y 100, and style and width each begin at or below the bottom of
        // the control above.
        QCOMPARE(color->y(), 100);
        QVERIFY(style->y() >= color->y() + color->height());
        QVERIFY(width->y() >= style->y() + style->height());
        // The RSI preset's line colour is yellow and its level colour grey.
        QCOMPARE(color->GetColor(), RGB(255, 255, 0));
        QCOMPARE(Control<CMyButton>(&dlg, 1056)->GetColor(), RGB(128, 128, 128));
        QCOMPARE(Control<QComboBox>(&dlg, 1054)->currentIndex(), 2);  // levels dotted
    }

    void TypedTextsAndColoursOnlyOnOk() {
        QWidget owner;
        CDlgIndicateProperty dlg(&owner);
        CIndicatePropertyData data;
        data.Preset(0);
        // The colour dialog: first Cancel, then blue.
        std::vector<std::optional<Color>> answers = {std::nullopt, RGB(0, 0, 255)};
        std::vector<Color> asked;  // the colour each dialog opened with
        // Each call records the colour the dialog would open with and pops the next answer;
        // nullopt stands for the colour dialog's Cancel.
        dlg.m_chooseColor = [&](Color initial) {
            asked.push_back(initial);
            auto answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
        auto* button = Control<CMyButton>(&dlg, 1053);
        // Cancel in the property dialog after a colour and a text: nothing changes.
        WhenModal([&](QWidget* modal) {
            QTest::mouseClick(Control<QPushButton>(modal, 1053), Qt::LeftButton);
            // A cancelled colour dialog leaves the button's colour unchanged.
            QCOMPARE(button->GetColor(), RGB(255, 255, 0));  // colour dialog cancelled
            QTest::mouseClick(Control<QPushButton>(modal, 1053), Qt::LeftButton);
            QCOMPARE(button->GetColor(), RGB(0, 0, 255));
            Control<QLineEdit>(modal, 1046)->setText("abc");
            QTest::mouseClick(Control<QPushButton>(modal, 2), Qt::LeftButton);
        });
        CIndicatePropertyData before = data;
        // DoModal returns false on Cancel. The blue colour and "abc" typed inside the dialog do
        // not reach data.
        QVERIFY(!dlg.DoModal(data));
        // Both colour dialogs opened with the preset yellow, because the first one's Cancel left
        // the button yellow.
        QCOMPARE(asked, (std::vector<Color>{RGB(255, 255, 0), RGB(255, 255, 0)}));
        QCOMPARE(data.m_clrLine[0], before.m_clrLine[0]);
        QCOMPARE(data.m_strPar[0], std::string("12"));
        // OK keeps what was typed and chosen; "abc" stays a text, read as 0.
        dlg.m_chooseColor = [](Color) { return std::optional<Color>(RGB(0, 200, 0)); };
        WhenModal([&](QWidget* modal) {
            QTest::mouseClick(Control<QPushButton>(modal, 1053), Qt::LeftButton);
            Control<QLineEdit>(modal, 1046)->setText("abc");
            Control<QComboBox>(modal, 1072)->setCurrentIndex(1);
            Control<QComboBox>(modal, 1051)->setCurrentIndex(4);
            Control<QComboBox>(modal, 1052)->setCurrentIndex(3);
            QTest::mouseClick(Control<QPushButton>(modal, 1), Qt::LeftButton);
        });
        // DoModal returns true on OK and copies the period text, method, style, width and colour
        // into data.
        QVERIFY(dlg.DoModal(data));
        QCOMPARE(data.m_clrLine[0], RGB(0, 200, 0));
        QCOMPARE(data.m_strPar[0], std::string("abc"));
        QCOMPARE(data.m_nOption, 1);
        QCOMPARE(data.m_nStyle[0], 4);
        QCOMPARE(data.m_nWidth[0], 3);
        const CIndicate built = data.Build();
        // Build turns the period text "abc" into the number 0, while the option keeps the chosen
        // index 1.
        QCOMPARE(built.m_arrParam, std::vector<int>{0});
        QCOMPARE(built.m_arrOption, std::vector<int>{1});
    }

    // The toolbar's menu, "Moving Average", the dialog: period 30, EMA and a
    // colour give that line; a double click on it opens its properties.
    void AddThenEditFromTheWindow() {
        QTemporaryDir dir;
        const std::string folder = QFile::encodeName(dir.path() + "/").toStdString();
        SampleOptions sample;
        sample.bars = 3000;
        std::string error;
        // Writes a 3000-bar sample history, and the next lines build its period files under
        // history/ for the window to open.
        QVERIFY(WriteSampleHistory(folder + "s.hst", sample, &error));
        QDir(dir.path()).mkpath("history");
        QCOMPARE(int(BuildPeriodFiles(folder + "s.hst", folder + "history/", nullptr).status),
                 int(ImportResult::Status::kOk));
        CTarvelloDlg dlg(folder);
        dlg.InitDialog();
        dlg.show();
        CTarvelloWindow& logic = dlg.Logic();
        logic.OnCommand(ID_PERIOD_M1);
        // After switching to M1, 200 bars are stepped so a 30-bar average has points on the chart.
        for (int i = 0; i < 200; ++i) logic.Replay().OnNextBar();
        // The window's own property dialog gets the colour stub, since that is the dialog
        // OnCommand opens.
        dlg.IndicatePropertyDialog()->m_chooseColor = [](Color) {
            return std::optional<Color>(RGB(0, 128, 255));
        };
        // Queued before OnCommand, which opens the dialog modally and returns only after OK is
        // clicked here.
        WhenModal([](QWidget* modal) {
            QCOMPARE(modal->windowTitle(), QString("指标属性"));
            Control<QLineEdit>(modal, 1046)->setText("30");
            Control<QComboBox>(modal, 1072)->setCurrentIndex(1);
            QTest::mouseClick(Control<QPushButton>(modal, 1053), Qt::LeftButton);
            QTest::mouseClick(Control<QPushButton>(modal, 1), Qt::LeftButton);
        });
        // The add command for the MA kind leads to one indicator, with the typed period, EMA as
        // option 1 and the chosen colour.
        QVERIFY(logic.OnCommand(AddCommandOfIndicateType(kIndicateMA)));
        QCOMPARE(logic.Run().Chart().GetIndicateCount(), 1);
        const CIndicate& ma = logic.Run().Chart().GetIndicate(0);
        QCOMPARE(ma.m_arrParam, std::vector<int>{30});
        QCOMPARE(ma.m_arrOption, std::vector<int>{1});
        QCOMPARE(ma.m_arrColor, std::vector<Color>{RGB(0, 128, 255)});
        QVERIFY(!ma.m_arrLine[0].empty());
        // Double click on a point of the line: the dialog shows its values.
        const BarPoint last = ma.m_arrLine[0].back();
        const Point p = WindowTestAccess::Run(logic).Chart().BarPointToPoint(last);
        // BarPointToPoint gives chart coordinates, and adding the chart origin turns them into the
        // window's coordinates for the double click.
        const int x = p.x + logic.Layout().ptChartOrigin.x,
                  y = p.y + logic.Layout().ptChartOrigin.y;
        QString shownPeriod;
        WhenModal([&](QWidget* modal) {
            shownPeriod = Control<QLineEdit>(modal, 1046)->text();
            QTest::mouseClick(Control<QPushButton>(modal, 2), Qt::LeftButton);
        });
        // A double click on the line's last point opens the dialog with that indicator's values.
        // Cancel leaves it unchanged, and indicator 0 stays the mouse's current indicator.
        logic.Charts().OnLButtonDblClk(x, y);
        QCOMPARE(shownPeriod, QString("30"));
        QCOMPARE(logic.MouseState().nCurIndicator, 0);
    }
};

TARVELLO_OFFSCREEN_TEST_MAIN(DlgIndicatePropertyTest)
#include "DlgIndicatePropertyTest.moc"
