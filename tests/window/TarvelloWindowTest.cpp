/*
 * Tests the main window's start-up, layout, history import and period-file handling, and two small
 * parts it builds on: the worker slot and the combo model. The fixture works in a temporary
 * program folder; imports go through the real load path, with the fake port supplying the chosen
 * file and the answers, JoinImportWorker waiting for the conversion and Drain delivering the
 * worker's hand-offs as the user-interface thread would. Several tests restart the window on the
 * same folder to check what start-up rebuilds from disk, including pairs left by killed imports,
 * pipes, links and damaged period files.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "data/HistoryFile.h"
#include "data/ImportGeneration.h"
#include "data/Period.h"
#include "data/SampleHistory.h"
#include "platform/Files.h"
#include "platform/RecordingCanvas.h"
#include "support/TestSupport.h"
#include "support/WindowTestAccess.h"
#include "window/TarvelloWindow.h"

namespace {

class TarvelloWindowTest : public ::testing::Test {
protected:
    // It runs before any test body, so it covers every window a test creates.
    TarvelloWindowTest() { ChooseClassicReplay(Program()); }
    std::string Program() const { return m_dir.Path() + "/"; }
    std::string History() const { return m_dir.Path() + "/history/"; }
    // A symbol folder with `entries` files in it.
    void MakeSymbolFolder(const std::string& symbol, int entries) {
        files::CreateFolder(m_dir / "history");
        files::CreateFolder(History() + symbol);
        // Entries take the period file names in turn; from the tenth on an x is appended, so 8
        // leaves one period missing and 10 adds an extra file.
        for (int i = 0; i < entries; ++i)
            WriteFileBytes(PeriodFilePath(History(), symbol, i % 9) + (i >= 9 ? "x" : ""), "");
    }
    std::string HstFile(const std::string& name, const std::string& symbol,
                        std::size_t bars = 100) {
        std::string path = m_dir / name;
        WriteHst(path, symbol, MakeBars(bars));
        return path;
    }
    // Load pressed, the file chosen, the worker run to its end and its
    // hand-offs delivered.
    void ImportThroughWindow(CTarvelloWindow& wnd, const std::string& path) {
        // The queued path answers the file dialog that OnLoadHistory opens.
        m_port.m_queueFiles.push_back(path);
        wnd.Files().OnLoadHistory();
        wnd.Files().JoinImportWorker();
        m_port.Drain();
    }
    std::vector<std::string> Currencies(const CTarvelloWindow& wnd) const {
        return wnd.CurrencyBox().Items();
    }

    TempDir m_dir;
    FakePort m_port;
};

TEST_F(TarvelloWindowTest, StartStateOfAFreshProgram) {
    CTarvelloWindow wnd(m_port, Program());
    wnd.OnInitDialog();
    EXPECT_EQ(wnd.Caption(), "Tarvello_V6.0");
    EXPECT_EQ(wnd.HistoryFolder(), Program() + "history/");
    EXPECT_EQ(wnd.BackgroundFile(), Program() + "background.JPG");
    EXPECT_TRUE(files::IsFolder(m_dir / "history"));
    EXPECT_EQ(wnd.Run().Cursor().GetIndex(), -1);
    EXPECT_EQ(wnd.Run().Cursor().GetPeriod(), period::H4);
    // Zoom level 3 is the 120-bar level.
    EXPECT_EQ(wnd.Run().ZoomLevel(), 3);
    EXPECT_EQ(wnd.Run().VisibleBars(), 120);
    EXPECT_EQ(wnd.CurrencyBox().GetCount(), 0);
    EXPECT_EQ(wnd.GetSelectedSymbol(), "");

    const std::vector<std::string> lots = {
        "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1",  "2",  "3",  "4", "5",
        "6",   "7",   "8",   "9",   "10",  "20",  "30",  "40",  "50",  "60", "70", "80", "90"};
    EXPECT_EQ(wnd.LotsBox().Items(), lots);
    EXPECT_EQ(wnd.LotsBox().GetCurSel(), 0);

    using W = CTarvelloWindow;
    EXPECT_EQ(wnd.Desk().GetStatText(W::IDC_TOTAL_MONEY), "10000");
    for (int id : {W::IDC_TOTAL_PROFIT, W::IDC_FLOAT_PROFIT, W::IDC_PROFIT_RATE, W::IDC_WIN_ORDERS,
                   W::IDC_LOSS_ORDERS})
        EXPECT_EQ(wnd.Desk().GetStatText(id), "0") << id;
    // A profit rate applied through the account state shows as 0.975, with its decimals.
    AccountState rated = wnd.Run().Account().Take();
    rated.stats.fProfitRate = 0.975;
    WindowTestAccess::Run(wnd).Account().Apply(rated);
    EXPECT_EQ(wnd.Desk().GetStatText(W::IDC_PROFIT_RATE), "0.975");
    EXPECT_TRUE(m_port.m_arrMessages.empty());
}

TEST_F(TarvelloWindowTest, CurrencyListOffersFoldersOfExactlyNineEntries) {
    MakeSymbolFolder("USDJPY", 9);
    MakeSymbolFolder("GBPUSD", 9);
    MakeSymbolFolder("EURUSD", 8);
    MakeSymbolFolder("AUDUSD", 10);
    WriteFileBytes(History() + "loose.hst", "");
    CTarvelloWindow wnd(m_port, Program());
    wnd.OnInitDialog();
    // EURUSD has eight entries and AUDUSD ten, so only the two folders with exactly nine are
    // listed, in name order.
    EXPECT_EQ(Currencies(wnd), (std::vector<std::string>{"GBPUSD", "USDJPY"}));
    EXPECT_EQ(wnd.GetSelectedSymbol(), "GBPUSD");
    // The hidden tree mirrors the folder, entries by title.
    const auto& top = wnd.HistoryTree().Root().m_arrChildren;
    // The five top nodes are the four folders and loose.hst, which is shown without its extension.
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[4].m_strText, "loose");
    EXPECT_EQ(top[2].m_arrChildren[0].m_strText, "GBPUSDD1");
}

TEST_F(TarvelloWindowTest, LayoutFromClientSize) {
    CTarvelloWindow wnd(m_port, Program());
    struct Case {
        int w, h;
        Rect chart, orders, ads, status;
    } cases[] = {
        // The lists end above the status line, which ends inside the client area.
        {1000,
         700,
         {10, 100, 810, 542},
         {10, 547, 810, 676},
         {815, 120, 995, 676},
         {10, 680, 990, 698}},
        {939,
         766,
         {10, 100, 749, 592},
         {10, 597, 749, 742},
         {754, 120, 934, 742},
         {10, 746, 929, 764}},
        {600,
         110,
         {10, 100, 410, 100},
         {10, 105, 410, 105},
         {415, 120, 595, 120},
         {10, 90, 590, 108}},
    };
    // From the 1000 by 700 case: the status line runs from 700 - 20 to 700 - 2, the order list
    // ends 4 above it at 676, the chart is 800 wide (1000 - 200) from x = 10, and its height 442
    // is three quarters of nChartHeight 590, rounded down; the ad list runs from 5 right of the
    // chart to 5 inside the edge. At 600 by 110 the heights reach zero and the rectangles
    // collapse.
    for (const auto& c : cases) {
        wnd.LayoutControls(c.w, c.h);
        EXPECT_EQ(wnd.Layout().rcChart, c.chart) << c.w << "x" << c.h;
        EXPECT_EQ(wnd.Layout().rcOrderList, c.orders) << c.w << "x" << c.h;
        EXPECT_EQ(wnd.Layout().rcAdList, c.ads) << c.w << "x" << c.h;
        EXPECT_EQ(wnd.Layout().rcStatus, c.status) << c.w << "x" << c.h;
        EXPECT_EQ(wnd.Layout().nChartWidth, c.w - 200);
        EXPECT_EQ(wnd.Layout().nChartHeight, c.h - 110);
    }
    EXPECT_TRUE(m_port.m_nChanges & CWindowPort::kLayout);
}

TEST_F(TarvelloWindowTest, ImportListsAndSelectsBySymbolPrefix) {
    CTarvelloWindow wnd(m_port, Program());
    wnd.OnInitDialog();

    ImportThroughWindow(wnd, HstFile("a.hst", "GBPUSD"));
    EXPECT_EQ(m_port.m_arrFilters.back(),
              "外汇历史数据(*.hst)|*.hst|K线数据(*.csv *.txt)|*.csv;*.txt|All Files (*.*)|*.*||");
    // What came in is said: pair, bars, first and last time.
    EXPECT_EQ(m_port.m_arrMessages,
              (std::vector<std::string>{
                  "正载入数据,请稍等!",
                  "已载入GBPUSD：100根一分钟K线，从2005-01-01 00:00到2005-01-01 01:39(UTC)。"}));
    EXPECT_EQ(Currencies(wnd), std::vector<std::string>{"GBPUSD"});
    EXPECT_EQ(wnd.GetSelectedSymbol(), "GBPUSD");
    EXPECT_FALSE(wnd.Files().IsImporting());
    // 100 one-minute bars make 20 five-minute bars.
    EXPECT_EQ(GetBarCount(History(), "GBPUSD", period::M5), 20u);

    ImportThroughWindow(wnd, HstFile("b.hst", "GBPUSD"));  // listed already
    ImportThroughWindow(wnd, HstFile("c.hst", "gbp"));     // a prefix of GBPUSD, any case
    EXPECT_EQ(Currencies(wnd), std::vector<std::string>{"GBPUSD"});

    // With nothing selected, the EURUSD import is appended after GBPUSD rather than sorted in, and
    // it becomes the selection.
    wnd.CurrencyBox().SetCurSel(-1);
    ImportThroughWindow(wnd, HstFile("d.hst", "EURUSD"));
    EXPECT_EQ(Currencies(wnd), (std::vector<std::string>{"GBPUSD", "EURUSD"}));
    EXPECT_EQ(wnd.GetSelectedSymbol(), "EURUSD");  // the pair imported is the one shown
    EXPECT_TRUE(m_port.m_nChanges & CWindowPort::kCurrencyList);
}

TEST_F(TarvelloWindowTest, LoadDuringAnImportStartsNothing) {
    CTarvelloWindow wnd(m_port, Program());
    wnd.OnInitDialog();
    m_port.m_queueFiles.push_back(HstFile("a.hst", "GBPUSD"));
    m_port.m_queueFiles.push_back(HstFile("b.hst", "EURUSD"));
    wnd.Files().OnLoadHistory();
    // The slot stays set until the worker's hand-off has reached this thread.
    wnd.Files().OnLoadHistory();
    // The second Load still takes b.hst from the dialog and records it, but starts no worker and
    // adds no message.
    EXPECT_EQ(WindowTestAccess::Core(wnd).m_strImportFile, m_dir / "b.hst");
    EXPECT_EQ(m_port.m_arrMessages.size(), 1u);
    wnd.Files().JoinImportWorker();
    m_port.Drain();
    EXPECT_EQ(Currencies(wnd), std::vector<std::string>{"GBPUSD"});
    // No EURUSD folder shows that the recorded file was never converted.
    EXPECT_FALSE(files::Exists(History() + "EURUSD"));
    ASSERT_EQ(m_port.m_arrMessages.size(), 2u);  // the summary of the one import
    EXPECT_EQ(m_port.m_arrMessages[1].rfind("已载入GBPUSD", 0), 0u);

    m_port.m_queueFiles.push_back(std::nullopt);  // cancelled dialog
    wnd.Files().OnLoadHistory();
    EXPECT_FALSE(wnd.Files().IsImporting());
    EXPECT_EQ(m_port.m_arrMessages.size(), 2u);
}

// A file for a pair with a history: the trainee says whether it joins or
// replaces the history, and which side wins where the two differ.
TEST_F(TarvelloWindowTest, AFileForAPairWithAHistoryJoinsOrReplacesIt) {
    std::vector<BarRecord> bars = MakeBars(3000);
    WriteHst(m_dir / "old.hst", "GBPUSD",
             std::vector<BarRecord>(bars.begin(), bars.begin() + 2000));
    // bars[1500] is saved before the change, so it is the history's version of the minute that the
    // new file alters.
    const BarRecord there = bars[1500];
    bars[1500].close = bars[1500].open;  // 2005-01-02 01:00
    // The new file covers bars 1000 to 2999: 1000 minutes overlap the history, 999 equal and one
    // different, and 1000 are new.
    WriteHst(m_dir / "new.hst", "GBPUSD", std::vector<BarRecord>(bars.begin() + 1000, bars.end()));
    // One choice answers every question: 0 joins and then keeps the history's minute, giving 3000
    // minutes with that minute still at 1500; 1 replaces the history with the new file's 2000
    // minutes, where 01:00 sits at 1500 - 1000 = 500; no answer cancels after the first question
    // and changes nothing.
    struct Case {
        std::optional<int> choice;  // the button pressed in each question
        std::size_t questions;
        unsigned count;       // minutes of the pair afterwards
        int at;               // where its 01:00 is
        const char* message;  // the last one ("" for none)
        bool kept;            // the history's 01:00 stays
    } cases[] = {
        {0, 2, 3000, 1500, "已载入GBPUSD：新增1000根一分钟K线，999根原已有；现有3000根", true},
        {1, 1, 2000, 500, "已载入GBPUSD：2000根一分钟K线", false},
        {std::nullopt, 1, 2000, 1500, "", true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        FakePort port;
        CTarvelloWindow wnd(port, dir.Path() + "/");
        wnd.OnInitDialog();
        const std::string history = dir.Path() + "/history/";
        auto import = [&](const std::string& file) {
            port.m_queueFiles.push_back(file);
            wnd.Files().OnLoadHistory();
            // Up to three rounds, since a choice of side can start the worker again; the loop
            // stops as soon as no import is running.
            for (int i = 0; i < 3 && wnd.Files().IsImporting();
                 ++i) {  // again after a choice of side
                wnd.Files().JoinImportWorker();
                port.Drain();
            }
        };
        import(m_dir / "old.hst");
        port.m_arrMessages.clear();
        // The questions are not cleared between the two imports, so the expected counts show that
        // the first import, into an empty history, asked nothing.
        port.m_choice = c.choice;
        import(m_dir / "new.hst");
        ASSERT_EQ(port.m_arrQuestions.size(), c.questions);
        EXPECT_NE(port.m_arrQuestions[0].find("GBPUSD已有2000根一分钟K线"), std::string::npos);
        if (c.questions > 1) {
            EXPECT_NE(port.m_arrQuestions[1].find("有1个分钟价格不同，第一个在2005-01-02 01:00"),
                      std::string::npos)
                << port.m_arrQuestions[1];
            EXPECT_EQ(port.m_arrChoices,
                      (std::vector<std::string>{"保留已有数据", "采用新文件", "取消"}));
        }
        EXPECT_EQ(GetBarCount(history, "GBPUSD", period::M1), c.count);
        BarRecord at;
        ASSERT_TRUE(ReadBar(at, c.at, history, "GBPUSD", period::M1));
        EXPECT_EQ(at == there, c.kept);
        const std::string last = port.m_arrMessages.empty() ? "" : port.m_arrMessages.back();
        if (*c.message) {
            EXPECT_NE(last.find(c.message), std::string::npos) << last;
        } else {
            EXPECT_EQ(port.m_arrMessages, std::vector<std::string>{});  // not even the wait
        }
    }
}

TEST_F(TarvelloWindowTest, FailedImportsAreReportedAndListNothing) {
    CTarvelloWindow wnd(m_port, Program());
    wnd.OnInitDialog();
    // A slash in the symbol fails the import, and the report names the symbol.
    ImportThroughWindow(wnd, HstFile("bad.hst", "EUR/USD"));
    ASSERT_EQ(m_port.m_arrMessages.size(), 2u);
    EXPECT_NE(m_port.m_arrMessages[1].find("EUR/USD"), std::string::npos);
    EXPECT_EQ(wnd.CurrencyBox().GetCount(), 0);
    EXPECT_FALSE(wnd.Files().IsImporting());

    // An unreadable file says nothing; its empty symbol lands in an empty combo.
    ImportThroughWindow(wnd, m_dir / "missing.hst");
    // Only one message is added for the missing file, against two for the bad symbol.
    EXPECT_EQ(m_port.m_arrMessages.size(), 3u);
    EXPECT_EQ(Currencies(wnd), std::vector<std::string>{""});
    EXPECT_EQ(wnd.CurrencyBox().GetCurSel(), 0);
    EXPECT_EQ(wnd.GetSelectedSymbol(), "");
}

TEST_F(TarvelloWindowTest, ProgressReachesTheWindowThroughHandOffs) {
    CTarvelloWindow wnd(m_port, Program());
    wnd.OnInitDialog();
    m_port.m_queueFiles.push_back(HstFile("a.hst", "GBPUSD", 3000));
    wnd.Files().OnLoadHistory();
    wnd.Files().JoinImportWorker();
    EXPECT_TRUE(wnd.ProgressText().empty());  // nothing written from the worker
    m_port.Drain();
    EXPECT_TRUE(wnd.ProgressText().empty());  // cleared when the import is done
    EXPECT_TRUE(m_port.m_nChanges & CWindowPort::kProgress);

    WindowTestAccess::Core(wnd).m_strProgress = "FileSize=128Kbyte,ReadSize=88Kbyte,68%";
    RecordingCanvas canvas;
    wnd.Files().PaintProgress(canvas);
    auto calls = canvas.Calls();
    // The progress text is drawn last, at (40, 100), in black on an opaque white background.
    EXPECT_EQ(calls.back(), "TextOut 40 100 FileSize=128Kbyte,ReadSize=88Kbyte,68%");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetBkOpaque 1"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetBkColor 0xffffff"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetTextColor 0x000000"), calls.end());
}

TEST_F(TarvelloWindowTest, ClosingDuringAnImportStopsItAndKeepsTheOldFiles) {
    CTarvelloWindow wnd(m_port, Program());
    wnd.OnInitDialog();
    ImportThroughWindow(wnd, HstFile("old.hst", "EURUSD", 2000));
    std::vector<std::string> old;
    for (int per = 0; per < period::kCount; ++per)
        old.push_back(ReadFileBytes(PeriodFilePath(History(), "EURUSD", per)));

    // A million bars keep the conversion running long enough to be cancelled in the middle.
    SampleOptions big;
    big.bars = 1000000;
    std::string error;
    ASSERT_TRUE(WriteSampleHistory(m_dir / "big.hst", big, &error)) << error;
    m_port.m_queueFiles.push_back(m_dir / "big.hst");
    m_port.m_choice = 1;  // in place of the pair's history
    wnd.Files().OnLoadHistory();
    ASSERT_TRUE(wnd.Files().IsImporting());
    // Wait for the first progress hand-off: the worker is then inside the conversion.
    for (int i = 0; i < 2000 && m_port.Drain() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    wnd.OnCancel();
    EXPECT_EQ(m_port.m_nEndResult, CTarvelloWindow::IDCANCEL);
    // IsImporting is already false right after OnCancel, so the close waited for the import to
    // stop.
    EXPECT_FALSE(wnd.Files().IsImporting());
    m_port.Drain();  // stale hand-offs are ignored
    EXPECT_TRUE(wnd.ProgressText().empty());

    // Every period file of EURUSD is byte for byte as it was before the cancelled replacement.
    for (int per = 0; per < period::kCount; ++per)
        EXPECT_EQ(ReadFileBytes(PeriodFilePath(History(), "EURUSD", per)), old[per])
            << period::kNames[per];
    // The old nine and eight true-time files, no temporary.
    EXPECT_EQ(files::ListFolder(History() + "EURUSD").size(), 17u);
}

TEST_F(TarvelloWindowTest, UnwritableProgramFolderIsReportedOnce) {
    // A regular file where the history folder should be stands in for a
    // read-only program folder (root ignores permission bits).
    WriteFileBytes(m_dir / "history", "not a folder");
    CTarvelloWindow wnd(m_port, Program());
    wnd.OnInitDialog();
    // Only one message, and it names the path that could not be made a folder.
    ASSERT_EQ(m_port.m_arrMessages.size(), 1u);
    EXPECT_NE(m_port.m_arrMessages[0].find(m_dir / "history"), std::string::npos);
    EXPECT_EQ(wnd.Caption(), "Tarvello_V6.0");  // start-up went on
    EXPECT_EQ(wnd.LotsBox().GetCount(), 27);
}

// Runs `body` on a thread and fails (instead of hanging the suite) when it
// does not return; `unblock` then frees it.
void ReturnsWithin(const std::function<void()>& body, const std::function<void()>& unblock) {
    // A future from std::async blocks in its destructor, so on a timeout the body is freed by
    // unblock, and get then waits for it and passes on any exception.
    auto done = std::async(std::launch::async, body);
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "did not return";
        unblock();
    }
    done.get();
}

TEST_F(TarvelloWindowTest, PairsAreListedUnderTheirWholeNameInAnyLetterCase) {
    {
        CTarvelloWindow wnd(m_port, Program());
        wnd.OnInitDialog();
        // EURUSD.m is imported before EURUSD, whose name is a prefix of it, and the two still stay
        // separate pairs.
        ImportThroughWindow(wnd, HstFile("m.hst", "EURUSD.m", 300));
        ImportThroughWindow(wnd, HstFile("e.hst", "EURUSD", 200));
        ImportThroughWindow(wnd, HstFile("g.hst", "GBPUSD", 100));
        m_port.m_choice = 0;                                         // joined to the history
        ImportThroughWindow(wnd, HstFile("g2.hst", "gbpusd", 150));  // into GBPUSD
    }
    CTarvelloWindow wnd(m_port, Program());  // a restart
    wnd.OnInitDialog();
    // After the restart the list is sorted, and the lower-case gbpusd import has joined GBPUSD:
    // its 150 minutes cover the earlier 100, giving 150.
    EXPECT_EQ(Currencies(wnd), (std::vector<std::string>{"EURUSD", "EURUSD.m", "GBPUSD"}));
    EXPECT_EQ(GetBarCount(History(), "GBPUSD", period::M1), 150u);
    const std::size_t messages = m_port.m_arrMessages.size();
    wnd.Replay().OnSelchangeCurrency(1);
    wnd.Replay().OnPeriod(period::M1);
    // The switch to M1 puts the cursor at bar 0 and this step at bar 1, read from EURUSD.m's own
    // file rather than EURUSD's.
    wnd.Replay().OnNextBar();
    EXPECT_EQ(m_port.m_arrMessages.size(), messages);  // no "已经到结尾!"
    ASSERT_TRUE(wnd.Run().Chart().HasLastBar());
    BarRecord first;
    ASSERT_TRUE(ReadBar(first, 1, History(), "EURUSD.m", period::M1));
    EXPECT_EQ(wnd.Run().Chart().GetLastBar(), first);
}

TEST_F(TarvelloWindowTest, KilledImportsAreFinishedOrUndoneBeforeTheListIsBuilt) {
    MakeSymbolFolder("GBPUSD", 9);
    MakeSymbolFolder("USDJPY", 0);
    // The suffix a killed import left; NewImportId below gives the suffix of a running one.
    const std::string dead = ".part-99999999-7-1";
    // GBPUSD: killed half way through its install; USDJPY: killed in its
    // first import before the install, leaving nine temporaries.
    WriteFileBytes(History() + "GBPUSD/GBPUSD" + dead + ".commit", "");
    for (int per = 0; per < period::kCount; ++per) {
        const std::string target = PeriodFilePath(History(), "GBPUSD", per);
        // Hard links keep each current file under the .old name, and periods 4 and up already have
        // their new version written.
        ASSERT_EQ(::link(target.c_str(), (target + dead + ".old").c_str()), 0);
        if (per >= 4) WriteFileBytes(target + dead, "new " + std::to_string(per));
        WriteFileBytes(PeriodFilePath(History(), "USDJPY", per) + dead, "unfinished");
    }
    // A running import's temporaries beside a complete pair are not counted.
    MakeSymbolFolder("EURUSD", 9);
    for (int per = 0; per < period::kCount; ++per)
        WriteFileBytes(PeriodFilePath(History(), "EURUSD", per) + NewImportId(), "");

    CTarvelloWindow wnd(m_port, Program());
    wnd.OnInitDialog();
    // GBPUSD is finished from its commit marker, USDJPY's temporaries are removed for want of one
    // so it drops out, and EURUSD keeps its running import's nine temporaries beside its nine
    // files.
    EXPECT_EQ(Currencies(wnd), (std::vector<std::string>{"EURUSD", "GBPUSD"}));
    // Only the nine period files remain: the commit marker, the .old links and the temporaries are
    // gone.
    EXPECT_EQ(files::ListFolder(History() + "GBPUSD").size(), 9u);
    for (int per = 4; per < period::kCount; ++per)
        EXPECT_EQ(ReadFileBytes(PeriodFilePath(History(), "GBPUSD", per)),
                  "new " + std::to_string(per));
    EXPECT_TRUE(files::ListFolder(History() + "USDJPY").empty());
    EXPECT_EQ(files::ListFolder(History() + "EURUSD").size(), 18u);
}

TEST_F(TarvelloWindowTest, NamedPipesNeitherBlockTheImportNorTheReplay) {
    // A pipe as the source: refused with a message, and closing returns.
    ASSERT_EQ(::mkfifo((m_dir / "pipe.hst").c_str(), 0600), 0);
    // Opening the write end without blocking lets a reader stuck in open on the FIFO go on, and
    // closing it gives that reader end of file.
    auto unblockPipe = [&](const std::string& path) {
        return [path] {
            int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        };
    };
    {
        CTarvelloWindow wnd(m_port, Program());
        wnd.OnInitDialog();
        // ReturnsWithin turns a blocking open on the pipe into a test failure instead of a hung
        // suite.
        ReturnsWithin([&] { ImportThroughWindow(wnd, m_dir / "pipe.hst"); },
                      unblockPipe(m_dir / "pipe.hst"));
        ASSERT_EQ(m_port.m_arrMessages.size(), 2u);
        EXPECT_NE(m_port.m_arrMessages[1].find("不是普通文件"), std::string::npos);
        EXPECT_EQ(wnd.CurrencyBox().GetCount(), 0);
        ReturnsWithin([&] { wnd.OnCancel(); }, unblockPipe(m_dir / "pipe.hst"));
    }
    // A pipe as a period file: the pair reads as having no bars there, the
    // step names the file, and the next import replaces it.
    MakeSymbolFolder("GBPUSD", 9);
    const std::string h4 = PeriodFilePath(History(), "GBPUSD", period::H4);
    ::unlink(h4.c_str());
    ASSERT_EQ(::mkfifo(h4.c_str(), 0600), 0);
    CTarvelloWindow wnd(m_port, Program());
    wnd.OnInitDialog();
    ASSERT_EQ(Currencies(wnd), std::vector<std::string>{"GBPUSD"});
    m_port.m_arrMessages.clear();
    ReturnsWithin([&] { wnd.Replay().OnNextBar(); }, unblockPipe(h4));
    ASSERT_EQ(m_port.m_arrMessages.size(), 1u);
    EXPECT_EQ(m_port.m_arrMessages[0], "无法使用GBPUSD的H4周期文件 " + h4 +
                                           "：它不是普通文件（设备、管道或套接字）。"
                                           "请重新载入这个货币的历史数据。");
    ReturnsWithin([&] { ImportThroughWindow(wnd, HstFile("g.hst", "GBPUSD", 2400)); },
                  unblockPipe(h4));
    // 2400 minutes make 10 H4 bars of 240, so the FIFO was replaced by a real file.
    EXPECT_EQ(GetBarCount(History(), "GBPUSD", period::H4), 10u);
}

TEST_F(TarvelloWindowTest, UnusablePeriodFilesAreNamedWhenChosen) {
    const std::string m1 = PeriodFilePath(History(), "GBPUSD", period::M1);
    const std::string m5 = PeriodFilePath(History(), "GBPUSD", period::M5);
    // Each case spoils either the M1 or the M5 file of a freshly imported GBPUSD; the expected
    // message quotes the file's fault, and an empty fault means no message at all.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;
        const char* fault;  // "" for a file that can be read
    } cases[] = {
        {"a folder", [](const std::string& p) { files::CreateFolder(p); }, "它是一个文件夹"},
        {"a link to a device",
         [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
         "它不是普通文件（设备、管道或套接字）"},
        {"missing", [](const std::string&) {}, "文件不存在"},
        {"cut in its header", [](const std::string& p) { WriteFileBytes(p, "HST"); },
         "文件只有3字节，文件头需要148字节"},
        {"a header and no bar",
         [](const std::string& p) { WriteFileBytes(p, std::string(148, '\0')); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& bad : {m1, m5}) {
            // Removing the history lets every case start from a fresh import that asks no question
            // about an existing pair.
            std::filesystem::remove_all(m_dir / "history");
            CTarvelloWindow wnd(m_port, Program());
            wnd.OnInitDialog();
            ImportThroughWindow(wnd, HstFile("g.hst", "GBPUSD", 2400));
            std::filesystem::remove(bad);
            c.spoil(bad);
            const std::string named = std::string("无法使用GBPUSD的") + (bad == m1 ? "M1" : "M5") +
                                      "周期文件 " + bad + "：" + c.fault +
                                      "。请重新载入这个货币的历史数据。";
            const std::vector<std::string> expected =
                *c.fault ? std::vector<std::string>{named} : std::vector<std::string>{};
            // The pair chosen: its period (H4) and its minutes.
            m_port.m_arrMessages.clear();
            wnd.Replay().OnSelchangeCurrency(0);
            // Choosing the pair reads its M1 file, so only a spoiled M1 is reported here; a
            // spoiled M5 shows up only once that period is chosen.
            EXPECT_EQ(m_port.m_arrMessages, bad == m1 ? expected : std::vector<std::string>{});
            // The period chosen, and a step in it.
            m_port.m_arrMessages.clear();
            wnd.Replay().OnPeriod(bad == m1 ? period::M1 : period::M5);
            EXPECT_EQ(m_port.m_arrMessages, expected);
            m_port.m_arrMessages.clear();
            wnd.Replay().OnNextBar();
            // A readable header with no bars is no fault, so the step just reports the end.
            EXPECT_EQ(m_port.m_arrMessages,
                      *c.fault ? expected : std::vector<std::string>{"已经到结尾!"});
        }
    }
}

TEST_F(TarvelloWindowTest, LinksInTheHistoryFolderDoNotMakeTheScanEndless) {
    MakeSymbolFolder("EURUSD", 9);
    // Two links back to the history folder would make a scan that follows them loop forever.
    ASSERT_EQ(::symlink("..", (History() + "EURUSD/a").c_str()), 0);
    ASSERT_EQ(::symlink("..", (History() + "EURUSD/b").c_str()), 0);
    // A pair folder linked in from elsewhere is a pair.
    files::CreateFolder(m_dir / "elsewhere");
    files::CreateFolder(m_dir / "elsewhere/GBPUSD");
    for (int per = 0; per < period::kCount; ++per)
        WriteFileBytes(
            m_dir / ("elsewhere/GBPUSD/GBPUSD" + std::string(period::kNames[per]) + ".hst"), "");
    ASSERT_EQ(::symlink((m_dir / "elsewhere/GBPUSD").c_str(), (History() + "GBPUSD").c_str()), 0);

    // Run on another thread so that an endless scan ends the process through _Exit instead of
    // hanging the suite, which waiting in the future's destructor would do.
    auto done = std::async(std::launch::async, [&] {
        CTarvelloWindow wnd(m_port, Program());
        wnd.OnInitDialog();
        return std::make_pair(Currencies(wnd), wnd.HistoryTree().Root().m_arrChildren);
    });
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        std::fprintf(stderr, "the scan of a linked loop did not end\n");
        std::_Exit(1);
    }
    auto [listed, top] = done.get();
    EXPECT_EQ(listed, std::vector<std::string>{"GBPUSD"});  // EURUSD holds 11 entries
    ASSERT_EQ(top.size(), 2u);
    // The nine period files and the two links make EURUSD's eleven entries; link a is listed but
    // not entered.
    ASSERT_EQ(top[0].m_arrChildren.size(), 11u);
    EXPECT_EQ(top[0].m_arrChildren[9].m_strText, "a");
    EXPECT_TRUE(top[0].m_arrChildren[9].m_arrChildren.empty());
}

TEST(WorkerSlot, ALeftBehindWorkerReachesNothing) {
    auto release = std::make_shared<std::promise<void>>();
    auto passed = std::make_shared<std::promise<bool>>();
    auto gone = release->get_future().share();
    CWorkerSlot slot;
    // The worker ignores its stop token while blocked on the future, so the slot cannot end it.
    ASSERT_TRUE(slot.StartGated([gone, passed](std::stop_token, CWorkerGate& gate) {
        gone.wait();  // stuck in a "system call": the stop request is not seen
        passed->set_value(gate.Pass([] {}));
    }));
    auto result = passed->get_future();
    // Release waits 50 ms, then gives up on the worker, returns false and leaves the slot empty.
    EXPECT_FALSE(slot.Release(std::chrono::milliseconds(50)));
    EXPECT_FALSE(slot.IsSet());
    release->set_value();
    EXPECT_FALSE(result.get());  // the gate was closed when the slot let go

    // A worker that ends in time is joined, and its hand-offs passed until then.
    std::atomic<int> sent{0};
    // The same slot takes a new worker after giving up the first.
    ASSERT_TRUE(slot.StartGated([&](std::stop_token stop, CWorkerGate& gate) {
        while (!stop.stop_requested()) gate.Pass([&] { ++sent; });
    }));
    while (sent == 0) std::this_thread::yield();
    // Release asks the worker to stop; it leaves its loop in time and is joined, so Release
    // returns true.
    EXPECT_TRUE(slot.Release());
}

TEST(ComboModel, CaseInsensitivePrefixSearch) {
    CComboModel combo;
    // An empty combo finds nothing, even for the empty prefix.
    EXPECT_EQ(combo.FindString(-1, ""), -1);
    combo.AddString("GBPUSD");
    combo.AddString("EURUSD");
    combo.AddString("eurjpy");
    // FindString looks for a case-insensitive prefix after the given index and wraps past the end:
    // from 1, EUR first meets eurjpy at 2; from 2 it wraps round to EURUSD at 1; USD is only a
    // suffix, so it finds nothing.
    struct Case {
        int after;
        const char* prefix;
        int expected;
    } cases[] = {{-1, "", 0},     {-1, "eur", 1},      {1, "EUR", 2},  {2, "eur", 1},
                 {-1, "EURJ", 2}, {-1, "GBPUSDX", -1}, {-1, "USD", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(combo.FindString(c.after, c.prefix), c.expected) << c.after << " " << c.prefix;
    combo.SetCurSel(1);
    EXPECT_EQ(combo.GetEditText(), "EURUSD");
    // Setting the edit text drops the selection.
    combo.SetEditText("0.35");
    EXPECT_EQ(combo.GetCurSel(), -1);
}

}  // namespace
