/*
 * Shared test helpers: a temporary folder that removes itself, writers of .hst files and of
 * synthetic minute bars, and whole-file reads and writes. A fake platform port records messages
 * and chosen filters and queues posted calls until they are drained. Other helpers feed a script
 * to a command session, build expected clock-aligned bars from minutes, blank the review data of a
 * saved run, and import EURUSD in one step.
 */
#include "support/TestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cli/Session.h"
#include "data/ClockBars.h"
#include "data/NativeImport.h"
#include "desk/SavedRun.h"
#include "platform/Files.h"

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tarvello-XXXXXX").string();
    // mkdtemp replaces the X's in place, so m_path takes the created name; failure throws.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner rights are added back on the top folder before removal. Errors go into ec, so the
    // destructor never throws.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

void WriteHst(const std::string& path, const std::string& symbol,
              const std::vector<BarRecord>& bars, std::size_t tail) {
    HistoryHeader header;
    for (std::size_t i = 0; i < header.bytes.size(); ++i)
        header.bytes[i] = static_cast<unsigned char>(i * 7 + 3);  // recognisable filler
    header.SetSymbol(symbol);
    header.SetPeriod(1);
    std::string bytes(header.bytes.begin(), header.bytes.end());
    for (const auto& bar : bars) {
        unsigned char raw[BarRecord::kSize];
        bar.Encode(raw);
        bytes.append(reinterpret_cast<char*>(raw), sizeof raw);
    }
    // tail extra bytes follow the last bar.
    bytes.append(tail, '\x5a');
    WriteFileBytes(path, bytes);
}

std::vector<BarRecord> MakeBars(std::size_t count, double base) {
    std::vector<BarRecord> bars;
    for (std::size_t i = 0; i < count; ++i) {
        BarRecord b;
        // Minutes one apart from a fixed start; wave repeats every 101 bars and stays between 0
        // and 0.0100.
        b.time = 1104537600 + static_cast<int>(i) * 60;
        double wave = static_cast<double>((i * 37) % 101) / 10000.0;
        b.open = base + wave;
        b.close = base + wave + ((i % 3) - 1) * 0.0002;
        // Low sits 0.0001 to 0.0005 below the body and high 0.0001 to 0.0007 above it, so each bar
        // contains its open and close.
        b.low = std::min(b.open, b.close) - 0.0001 * static_cast<double>(1 + i % 5);
        b.high = std::max(b.open, b.close) + 0.0001 * static_cast<double>(1 + i % 7);
        b.volume = static_cast<double>(10 + i % 13);
        bars.push_back(b);
    }
    return bars;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open and a failed write both throw.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void ChooseClassicReplay(const std::string& programFolder) {
    const std::string path = programFolder + "/tarvello.ini";
    // An existing ini is left as it is.
    if (!files::Exists(path)) WriteFileBytes(path, "[Trainer]\nHonestReplay=0\n");
}

void FakePort::MessageBox(const std::string& text) {
    m_arrMessages.push_back(text);
    // The callback runs after the message is recorded.
    if (m_onMessage) m_onMessage(text);
}

std::optional<std::string> FakePort::ChooseOpenFile(const std::string& filter, const std::string&) {
    m_arrFilters.push_back(filter);
    // Returns queued files in order, and nullopt once the queue is empty.
    if (m_queueFiles.empty()) return std::nullopt;
    auto answer = m_queueFiles.front();
    m_queueFiles.pop_front();
    return answer;
}

void FakePort::PostToUi(std::function<void()> call) {
    std::lock_guard lock(m_mutex);
    m_posted.push_back(std::move(call));
}

// Each call runs outside the lock, so it may post more; those run in the same drain, and the count
// includes them.
int FakePort::Drain() {
    int ran = 0;
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(m_mutex);
            if (m_posted.empty()) break;
            call = std::move(m_posted.front());
            m_posted.pop_front();
        }
        call();
        ++ran;
    }
    return ran;
}

std::string RunScript(const std::string& history, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    // Runs with no image writer.
    RunSession(history, in, out, ImageWriterFn{});
    return out.str();
}

std::map<std::int64_t, BarRecord> TrueTimeBarsOf(const std::vector<BarRecord>& minutes,
                                                 std::int64_t clock, int period, int dayStart,
                                                 const BarRecord** last) {
    std::map<std::int64_t, BarRecord> bars;
    if (last) *last = nullptr;
    for (const BarRecord& m : minutes) {
        // Minutes must be in time order: the first one later than clock ends the scan.
        if (m.time > clock) break;
        // last points into minutes, at the last minute not after clock, or is nullptr if there is
        // none.
        if (last) *last = &m;
        const std::int64_t start = ClockBarStart(m.time, period, dayStart);
        // A bar's first minute seeds it, open and volume included, and its time is set to the
        // bar's start; later minutes widen low and high and move close.
        auto [it, fresh] = bars.try_emplace(start, m);
        if (fresh) {
            it->second.time = static_cast<std::int32_t>(start);
        } else {
            it->second.low = std::min(it->second.low, m.low);
            it->second.high = std::max(it->second.high, m.high);
            it->second.close = m.close;
        }
    }
    return bars;
}

std::string WithoutReview(const std::string& runFile) {
    CRunState run;
    int version = 0;
    // A file that cannot be decoded comes back unchanged.
    if (DecodeRun(runFile, &run, &version) != RunFileError::kNone) return runFile;
    AccountState& a = run.account;
    // Tickets, the equity curve, best and worst prices and notes are reset, so two runs that
    // differ only in these encode the same.
    a.nNextTicket = 1;
    a.arrEquity.clear();
    for (OrderRecord& o : a.arrOpenOrders) o.nTicket = 0, o.fBestPrice = o.fWorstPrice = 0.0;
    std::vector<OrderRecord> closed = a.arrHstOrders.ToVector();
    for (OrderRecord& o : closed) o.nTicket = 0, o.fBestPrice = o.fWorstPrice = 0.0;
    a.arrHstOrders = GrowingList<OrderRecord>(closed);
    run.notes.Clear();
    return EncodeRun(run);
}

void AddMinute(std::vector<BarRecord>* bars, std::int64_t time, double high, double low,
               double close) {
    BarRecord b;
    b.time = static_cast<std::int32_t>(time);
    // Open follows the previous close, or the close itself on the first bar; high and low widen to
    // contain it.
    b.open = bars->empty() ? close : bars->back().close;
    b.high = std::max(high, b.open);
    b.low = std::min(low, b.open);
    b.close = close;
    b.volume = 1;
    bars->push_back(b);
}

std::string ImportEurUsd(const TempDir& dir, const std::vector<BarRecord>& minutes) {
    WriteHst(dir / "eu.hst", "EURUSD", minutes);
    files::CreateFolder(dir / "history");
    const std::string history = dir.Path() + "/history/";
    // Throws if the import fails; the returned folder ends in a slash.
    if (BuildPeriodFiles(dir / "eu.hst", history, nullptr).status != ImportResult::Status::kOk)
        throw std::runtime_error("the test history did not import");
    return history;
}
