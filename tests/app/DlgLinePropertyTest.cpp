/*
 * Tests the line-property dialog three ways: its style list through the translation hook, its OK
 * and Cancel handling with an injected colour chooser, and its use from the main window's menu 140
 * on a drawn vertical line, checked in a screenshot. Modal dialogs are answered by a zero-delay
 * timer queued before the blocking DoModal or menu trigger, so WhenModal must always be called
 * first. Setting m_chooseColor replaces the colour picker, so the colour button gets a fixed
 * answer without a system dialog.
 */
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "OffscreenTestMain.h"
#include "app/DlgLineProperty.h"
#include "app/MyButton.h"
#include "app/TarvelloDlg.h"
#include "data/NativeImport.h"
#include "data/SampleHistory.h"
#include "platform/Translate.h"
#include "support/WindowTestAccess.h"

namespace {

template <class T>
T* Control(QWidget* dlg, const char* name) {
    // findChild searches recursively by object name and gives null when no child of that type has
    // the name.
    return dlg->findChild<T*>(QString::fromUtf8(name));
}

QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
    return items;
}

QPushButton* Button(QWidget* dlg, QDialogButtonBox::StandardButton which) {
    // Uses the first QDialogButtonBox found in the dialog and the standard button of that role
    // inside it.
    return dlg->findChild<QDialogButtonBox*>()->button(which);
}

// Answers the next modal dialog once it is up.
void WhenModal(std::function<void(QWidget*)> act) {
    // A zero-delay timer only fires once an event loop runs, here the modal loop started by the
    // blocking call that follows, so activeModalWidget is the dialog by then.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        act(modal);
    });
}

// Pixels of `column` in exactly `color`.
int Count(const QImage& image, const QRect& column, QColor color) {
    int n = 0;
    for (int y = column.top(); y <= column.bottom(); ++y)
        for (int x = column.left(); x <= column.right(); ++x) n += image.pixelColor(x, y) == color;
    return n;
}

}  // namespace

class DlgLinePropertyTest : public QObject {
    Q_OBJECT

private slots:
    // The line styles are listed in the catalogue's language.
    void lineStylesAreTranslated() {
        // Only "实线" is mapped, and the hook is live only while the dialog is built, so the items
        // keep the text they got at construction after it is removed.
        SetTranslateHook([](const char*, const char* source) {
            return std::string(source) == "实线" ? std::string("Solid") : std::string(source);
        });
        CDlgLineProperty dialog(nullptr);
        // Cleared so later tests see untranslated text.
        SetTranslateHook(nullptr);
        auto* style = dialog.findChild<QComboBox*>(QStringLiteral("lineStyle"));
        QVERIFY(style);
        QCOMPARE(style->itemText(0), QStringLiteral("Solid"));
        QCOMPARE(style->itemText(1), QStringLiteral("虚线"));
    }
    void ChoosesColourStyleAndWidthOnlyOnOk() {
        QWidget owner;
        CDlgLineProperty dlg(&owner);
        std::vector<Color> asked;
        dlg.m_chooseColor = [&](Color initial) {
            asked.push_back(initial);
            return std::optional<Color>(RGB(0, 0, 255));
        };
        // kPenDot and width 2 both sit at index 2 of their lists, as the checks on the opened
        // dialog expect.
        const LineSettings start{RGB(255, 255, 0), kPenDot, 2};
        LineSettings settings = start;
        // The dialog opens on the object's values; Cancel after a colour, a
        // style and a width keeps them.
        WhenModal([&](QWidget* modal) {
            QCOMPARE(modal->windowTitle(), QString("线条属性"));
            auto* style = Control<QComboBox>(modal, "lineStyle");
            auto* width = Control<QComboBox>(modal, "lineWidth");
            QCOMPARE(Items(style),
                     (QStringList{"实线", "虚线", "点线", "虚点线", "虚双点线", "无线"}));
            QCOMPARE(Items(width), (QStringList{"0", "1", "2", "3", "4", "5"}));
            QCOMPARE(style->currentIndex(), 2);
            QCOMPARE(width->currentIndex(), 2);
            auto* color = Control<CMyButton>(modal, "lineColor");
            QCOMPARE(color->GetColor(), RGB(255, 255, 0));
            QTest::mouseClick(color, Qt::LeftButton);
            QCOMPARE(color->GetColor(), RGB(0, 0, 255));
            style->setCurrentIndex(4);
            width->setCurrentIndex(5);
            QTest::mouseClick(Button(modal, QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        // Cancel makes DoModal return false and leaves settings untouched, even after a colour was
        // picked inside the dialog.
        QVERIFY(!dlg.DoModal(settings));
        QCOMPARE(settings, start);
        // The chooser is called once, with the button's current colour.
        QCOMPARE(asked, std::vector<Color>{RGB(255, 255, 0)});

        // OK takes them; the colour dialog cancelled keeps the colour.
        dlg.m_chooseColor = [](Color) { return std::optional<Color>(); };
        WhenModal([&](QWidget* modal) {
            QTest::mouseClick(Control<CMyButton>(modal, "lineColor"), Qt::LeftButton);
            Control<QComboBox>(modal, "lineStyle")->setCurrentIndex(5);
            Control<QComboBox>(modal, "lineWidth")->setCurrentIndex(0);
            QCOMPARE(Button(modal, QDialogButtonBox::Ok)->text(), QString("确定"));
            QTest::mouseClick(Button(modal, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QVERIFY(dlg.DoModal(settings));
        // Style index 5 gives kPenNull and width index 0 gives 0, while the colour stays yellow.
        QCOMPARE(settings, (LineSettings{RGB(255, 255, 0), kPenNull, 0}));
    }

    // Menu 140 on a selected vertical line: its items, and "当前线条属性"
    // gives the line the colour and width chosen, as painted on screen.
    void LineMenuOpensThePropertiesOfTheChosenLine() {
        QTemporaryDir dir;
        const std::string folder = QFile::encodeName(dir.path() + "/").toStdString();
        SampleOptions sample;
        sample.bars = 240 * 150;
        std::string error;
        QVERIFY(WriteSampleHistory(folder + "s.hst", sample, &error));
        QDir(dir.path()).mkpath("history");
        // The period files are written into history/, which is created first.
        QCOMPARE(int(BuildPeriodFiles(folder + "s.hst", folder + "history/", nullptr).status),
                 int(ImportResult::Status::kOk));
        CTarvelloDlg dlg(folder);
        dlg.InitDialog();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        CTarvelloWindow& logic = dlg.Logic();
        for (int i = 0; i < 120; ++i) logic.Replay().OnNextBar();
        const std::vector<CLine>& lines = logic.Run().Chart().m_arrDrawing;
        dlg.ToolBar()->actions()[10]->trigger();  // the vertical tool
        // With the vertical tool, one click at x 300 adds exactly one line.
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(int(lines.size()), 1);
        // A double click lower on the same x still hits the vertical line and selects it.
        QTest::mouseDClick(&dlg, Qt::LeftButton, {}, QPoint(300, 330));
        QCOMPARE(lines[0].IsSelected(), 1);

        QStringList items;
        // Reads whichever popup is active 50 ms later and closes it; QTRY_COMPARE keeps polling
        // until the texts arrive.
        QTimer::singleShot(50, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions()) items.append(a->text());
                menu->close();
            }
        });
        logic.Charts().OnRButtonDown(300, 330);
        QTRY_COMPARE(items, (QStringList{"删除当前线条", "当前线条属性", "删除所有线条"}));

        // Only red turns blue, so the final blue check also proves the line started red.
        dlg.LinePropertyDialog()->m_chooseColor = [](Color initial) {
            return std::optional<Color>(initial == RGB(255, 0, 0) ? RGB(0, 0, 255) : initial);
        };
        WhenModal([](QWidget* modal) {
            QTest::mouseClick(Control<CMyButton>(modal, "lineColor"), Qt::LeftButton);
            Control<QComboBox>(modal, "lineWidth")->setCurrentIndex(3);
            QTest::mouseClick(Button(modal, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        Dlg140Action(dlg, "当前线条属性")->trigger();
        QCOMPARE(lines[0].GetSettings(), (LineSettings{RGB(0, 0, 255), kPenSolid, 3}));

        // Deselected, so that no red handle squares are left: a blue line
        // three pixels wide where the red one was (the bars may cover some).
        QTest::mouseDClick(&dlg, Qt::LeftButton, {}, QPoint(300, 330));
        QCOMPARE(lines[0].IsSelected(), 0);
        const Point at =
            WindowTestAccess::Run(logic).Chart().BarPointToPoint(lines[0].m_arrAnchor[0]);
        const QImage shot = dlg.grab().toImage();
        // Seven pixels wide, from at.x - 3 to at.x + 3 around the line, and rows 150 to 349.
        const QRect column(logic.Layout().ptChartOrigin.x + at.x - 3, 150, 7, 200);
        const int blue = Count(shot, column, QColor(0, 0, 255));
        // A three-pixel line over 100 to 200 uncovered rows gives 300 to 600 blue pixels.
        QVERIFY2(blue >= 3 * 100 && blue <= 3 * 200, qPrintable(QString::number(blue)));
        // No red means neither the old colour nor any selection handle is left.
        QCOMPARE(Count(shot, column, QColor(255, 0, 0)), 0);
    }

private:
    static QAction* Dlg140Action(CTarvelloDlg& dlg, const char* text) {
        for (QAction* a : dlg.Menu(140)->actions())
            if (a->text() == QString::fromUtf8(text)) return a;
        return nullptr;
    }
};

TARVELLO_OFFSCREEN_TEST_MAIN(DlgLinePropertyTest)
#include "DlgLinePropertyTest.moc"
