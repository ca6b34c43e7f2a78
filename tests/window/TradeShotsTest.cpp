/*
 * Checks that a replayed trading session saves one chart image for each order entry and each exit.
 * It also checks that those images follow the run when it is saved, cleared and loaded, and that
 * run-history rotation carries each run's image folder with it. The fixture builds a one-symbol M1
 * history, opens the window on it and installs a shot writer that paints into a recording canvas.
 * That writer stores each file's own name as its content and logs the image names in m_arrShots.
 * The tests drive the desk and replay controls, then compare m_arrShots and the folder listings
 * with the names they expect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "desk/RunHistory.h"
#include "platform/Files.h"
#include "platform/RecordingCanvas.h"
#include "support/TestSupport.h"
#include "window/TarvelloWindow.h"

namespace {

namespace fs = std::filesystem;

// Returns the bare names of the entries directly inside a folder, or an empty set when the folder
// is missing, so a test can assert both that a folder was removed and that it holds exactly a
// given set.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

void WriteFile(const std::string& path, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller goes on.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty string, since the stream fails before the first read.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A GBPUSD history of flat M1 bars at the given prices, replayed in M1,
// with a shot writer that paints into a recording canvas and writes the
// file's own name into each file.
class TradeShotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Equal open, high, low and close make each bar a single price, so the prices named in
        // Trade() can be read straight off this list, e.g. bar 3 at 1.1960 is where the Sell Stop
        // at 1.1970 fills.
        const std::vector<double> closes{1.2000, 1.1975, 1.1990, 1.1960,
                                         1.2010, 1.2030, 1.2040, 1.2050};
        std::vector<BarRecord> bars;
        for (std::size_t i = 0; i < closes.size(); ++i) {
            BarRecord b;
            b.time = 1104537600 + static_cast<int>(i) * 60;
            b.open = b.low = b.high = b.close = closes[i];
            bars.push_back(b);
        }
        WriteHst(m_dir / "g.hst", "GBPUSD", bars);
        files::CreateFolder(m_dir / "history");
        // The import must succeed before the window is created on the same folder; ASSERT ends
        // SetUp otherwise.
        ASSERT_EQ(BuildPeriodFiles(m_dir / "g.hst", m_dir.Path() + "/history/", nullptr, {}, 0,
                                   CZone(), ImportChoices{.replace = true})
                      .status,
                  ImportResult::Status::kOk);
        ChooseClassicReplay(m_dir.Path());
        m_wnd = std::make_unique<CTarvelloWindow>(m_port, m_dir.Path() + "/");
        // The paint callback must draw at least one call and the thumbnail must be narrower than
        // the full image. Each file's content is its own name, so reading a copy later shows which
        // shot ended up where.
        m_wnd->Review().SetShotWriter(
            [this](int width, int height, const PaintFn& paint, const std::string& path,
                   const std::string& thumbPath, int thumbWidth, std::string*) {
                RecordingCanvas canvas(width, height);
                paint(canvas);
                EXPECT_FALSE(canvas.Calls().empty());
                EXPECT_GT(thumbWidth, 0);
                EXPECT_LT(thumbWidth, width);
                WriteFile(path, fs::path(path).filename().string());
                WriteFile(thumbPath, fs::path(thumbPath).filename().string());
                m_arrShots.push_back(fs::path(path).filename().string());
                return true;
            },
            m_dir.Path() + "/data/shots/");
        m_wnd->OnInitDialog();
        m_wnd->LayoutControls(939, 766);
        m_wnd->Replay().OnPeriod(period::M1);
        const auto& items = m_wnd->LotsBox().Items();
        // Picks the "1" entry by its text, so every order the tests open is one lot.
        m_wnd->LotsBox().SetCurSel(
            static_cast<int>(std::find(items.begin(), items.end(), "1") - items.begin()));
    }
    // A market Buy closed by hand, a Sell Stop filled and stopped, a Buy
    // closed in two parts.
    void Trade() {
        m_wnd->Desk().OnBuy();  // ticket 1 at 1.2000
        m_wnd->Replay().OnNextBar();
        m_wnd->Desk().SelectOrderRow(0);
        m_wnd->Desk().OnCloseOrder();
        m_wnd->Replay().OnNextBar();  // 1.1990
        m_wnd->Desk().SetNextStops(1.2000, 0.0);
        ASSERT_TRUE(m_wnd->Desk().PlacePending(PendingType::kSellStop, 1.1970, -1));
        m_wnd->Replay().OnNextBar();  // 1.1960: filled, ticket 2
        m_wnd->Replay().OnNextBar();  // 1.2010: stopped
        m_wnd->Desk().OnBuy();        // ticket 3
        m_wnd->Replay().OnNextBar();
        m_wnd->Desk().SelectOrderRow(0);
        // Half of ticket 3 is closed here and the rest a bar later, so its two exit records have
        // different close times and therefore different file names.
        ASSERT_TRUE(m_wnd->Desk().ClosePart(0.5));
        m_wnd->Replay().OnNextBar();
        m_wnd->Desk().SelectOrderRow(0);
        m_wnd->Desk().OnCloseOrder();
    }

    TempDir m_dir;
    FakePort m_port;
    std::unique_ptr<CTarvelloWindow> m_wnd;
    // Full-size image names in the order the writer was called; thumbnails are not logged.
    std::vector<std::string> m_arrShots;
};

TEST_F(TradeShotsTest, EveryEntryAndExitHasItsShotAndTheyTravelWithTheRun) {
    Trade();
    const COrder& book = m_wnd->Run().Account().Book();
    // Three tickets give four history records, because the partial close of ticket 3 adds its own
    // record before the final close.
    ASSERT_EQ(book.GetHstOrderCount(), 4);
    const auto& closed = book.HstOrders();
    std::vector<std::int32_t> tickets;
    std::vector<std::int32_t> reasons;
    for (int i = 0; i < 4; ++i) {
        tickets.push_back(closed[static_cast<std::size_t>(i)].nTicket);
        reasons.push_back(closed[static_cast<std::size_t>(i)].nCloseReason);
    }
    ASSERT_EQ(tickets, (std::vector<std::int32_t>{1, 2, 3, 3}));
    ASSERT_EQ(reasons, (std::vector<std::int32_t>{OrderRecord::kByClose, OrderRecord::kByStopLoss,
                                                  OrderRecord::kByPartial, OrderRecord::kByClose}));
    // Entry shots are named by ticket alone and exit shots by ticket and close time, e.g. exit(1)
    // is "exit-2-<close time>.png" for the stopped Sell.
    std::vector<std::string> expected{"entry-1.png"};
    const auto exit = [&](int i) {
        const OrderRecord& r = closed[static_cast<std::size_t>(i)];
        return "exit-" + std::to_string(r.nTicket) + "-" + std::to_string(r.nCloseTime) + ".png";
    };
    expected.insert(expected.end(),
                    {exit(0), "entry-2.png", exit(1), "entry-3.png", exit(2), exit(3)});
    // Once each, in the order they happened.
    EXPECT_EQ(m_arrShots, expected);

    const std::string live = m_wnd->Review().ShotFolder();
    ASSERT_FALSE(live.empty());
    std::set<std::string> files;
    for (const std::string& name : expected) {
        files.insert(name);
        // Each image has a thumbnail named by swapping ".png" for ".thumb.png", e.g. "entry-1.png"
        // gives "entry-1.thumb.png".
        files.insert(name.substr(0, name.size() - 4) + ".thumb.png");
    }
    EXPECT_EQ(FilesIn(live), files);
    const std::int32_t stopTime = closed[1].nCloseTime;
    const std::string stopShot = exit(1);
    // A close time of 0 returns the entry shot and an order's close time returns its exit shot; a
    // ticket with no shot gives an empty string.
    EXPECT_EQ(m_wnd->Review().ShotFile(2, 0, true), live + "entry-2.thumb.png");
    EXPECT_EQ(m_wnd->Review().ShotFile(2, stopTime, false), live + exit(1));
    EXPECT_EQ(m_wnd->Review().ShotFile(9, 0, false), "");

    // Saved: beside the run, replacing what a run saved there had.
    const std::string path = m_dir / "run.tvrun";
    // A stale file from an earlier save shows that saving replaces the folder's content rather
    // than adding to it.
    fs::create_directories(path + ".shots");
    WriteFile(path + ".shots/entry-7.png", "old");
    ASSERT_TRUE(m_wnd->Files().SaveRun(path));
    EXPECT_EQ(FilesIn(path + ".shots/"), files);
    // Content equal to the name proves the copy holds the stop-loss exit image itself.
    EXPECT_EQ(ReadFile(path + ".shots/" + stopShot), stopShot);

    // A new run starts with none; loading the saved one brings them back in
    // a working folder of its own, and takes no shot of its old trades.
    m_wnd->Desk().OnRetrain();
    // A retrain deletes the live shot folder together with the run's trades.
    EXPECT_FALSE(fs::exists(live));
    EXPECT_EQ(m_wnd->Review().ShotFile(1, 0, false), "");
    ASSERT_TRUE(m_wnd->Files().LoadRun(path));
    // The count is taken after loading, so the checks below see only shots taken afterwards.
    const std::size_t shots = m_arrShots.size();
    EXPECT_NE(m_wnd->Review().ShotFolder(), live);
    EXPECT_EQ(FilesIn(m_wnd->Review().ShotFolder()), files);
    EXPECT_EQ(ReadFile(m_wnd->Review().ShotFile(2, stopTime, false)), stopShot);
    // Stepping a bar on a loaded run takes no shot of the trades it restored; the new Sell below
    // is the only one.
    m_wnd->Replay().OnNextBar();
    EXPECT_EQ(m_arrShots.size(), shots);
    m_wnd->Desk().OnSell();
    EXPECT_EQ(m_arrShots.size(), shots + 1);
}

TEST_F(TradeShotsTest, AStepBackTakesNoShotAndATicketThatComesAgainIsShotAgain) {
    m_wnd->Replay().OnNextBar();
    m_wnd->Desk().OnBuy();
    m_wnd->Replay().OnNextBar();
    m_wnd->Desk().SelectOrderRow(0);
    m_wnd->Desk().OnCloseOrder();
    // One entry shot and one exit shot.
    ASSERT_EQ(m_arrShots.size(), 2u);
    // Back over the close (the trade is open again), then over the open
    // (it is gone): nothing is shot.
    ASSERT_TRUE(m_wnd->Replay().OnStepBack());
    ASSERT_EQ(m_wnd->Run().Account().Book().GetOpenOrderCount(), 1);
    ASSERT_TRUE(m_wnd->Replay().OnStepBack());
    // After stepping back over the open, the account hands out ticket 1 again, so the Sell reuses
    // that ticket and "entry-1.png" is logged a second time.
    ASSERT_EQ(m_wnd->Run().Account().NextTicket(), 1);
    EXPECT_EQ(m_arrShots.size(), 2u);
    m_wnd->Desk().OnSell();
    EXPECT_EQ(m_arrShots.back(), "entry-1.png");
    EXPECT_EQ(m_arrShots.size(), 3u);
}

// Each kept run's shots move with it, the oldest's go with it, and a run
// pushed without shots has none (not the ones of the run it replaced).
TEST(RunRotation, ShotsFoldersMoveWithTheirRuns) {
    TempDir dir;
    const std::string folder = dir.Path() + "/";
    // Twelve runs are pushed, each with its own shots folder; run 10's folder is created empty.
    for (int i = 0; i < 12; ++i) {
        const std::string shots = dir / ("live" + std::to_string(i));
        fs::create_directories(shots);
        if (i != 10) WriteFile(shots + "/entry-1.png", "run " + std::to_string(i));
        std::string error;
        ASSERT_TRUE(run_history::Push(folder, "run " + std::to_string(i), &error, {}, shots))
            << error;
    }
    // Slot k holds run 11 − k, newest first; slot 1 therefore holds run 10, whose empty folder is
    // not kept beside it.
    for (int k = 0; k < run_history::kKept; ++k) {
        const std::string run = run_history::PathOf(folder, k);
        const std::string shots = run_history::ShotsOf(run);
        ASSERT_EQ(ReadFile(run), "run " + std::to_string(11 - k));
        if (k == 1) {
            EXPECT_FALSE(fs::exists(shots));
        } else {
            EXPECT_EQ(ReadFile(shots + "entry-1.png"), ReadFile(run)) << k;
        }
    }
    std::set<std::string> expected;
    for (int k = 0; k < run_history::kKept; ++k) {
        expected.insert(fs::path(run_history::PathOf(folder, k)).filename().string());
        if (k != 1)
            expected.insert(fs::path(run_history::PathOf(folder, k)).filename().string() +
                            ".shots");
    }
    std::set<std::string> kept;
    // The prefix test keeps only the rotated run files and their ".shots" folders, since the live
    // folders of this test sit in the same directory.
    for (const std::string& name : FilesIn(folder))
        if (name.rfind("last-run", 0) == 0) kept.insert(name);
    // The two oldest runs' folders went with them; nothing is left behind.
    EXPECT_EQ(kept, expected);
}

}  // namespace
