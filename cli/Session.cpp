/*
 * Runs a text script against a CTarvelloWindow that has no real window behind it. RunSession
 * builds one CSession, optionally points its record file at recordPath, and feeds it the input
 * stream. The session wires a CHeadlessPort's callbacks so that message boxes, opened popups and
 * order events become output lines, then initialises the window and sets its defaults. Run splits
 * each line into words and hands them to Execute, which tries its own commands and the command
 * groups in a fixed order; the first one that claims the words handles them. The port is drained
 * after every line, and a malformed command never stops the script: it only prints an "error:"
 * line.
 */
#include "cli/Session.h"

#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "cli/AccountCommands.h"
#include "cli/Arguments.h"
#include "cli/ChartTypeCommands.h"
#include "cli/DeskCommands.h"
#include "cli/IndicatorCommands.h"
#include "cli/LineCommands.h"
#include "cli/MarkerCommands.h"
#include "cli/OnlineCommands.h"
#include "cli/OrderCommands.h"
#include "cli/ReviewCommands.h"
#include "cli/SkillCommands.h"
#include "cli/TrainerCommands.h"
#include "cli/ViewCommands.h"
#include "data/BarTime.h"
#include "data/PairPoint.h"
#include "data/Period.h"
#include "platform/Format.h"
#include "window/HeadlessPort.h"
#include "window/Menus.h"
#include "window/TarvelloWindow.h"

namespace {

// The window's default client size: 626 x 511 dialog units at 1.5 pixels.
constexpr int kDefaultClientWidth = 626 * 3 / 2;
// Integer arithmetic: 626 * 3 / 2 gives exactly 939, while 511 * 3 / 2 gives 766 because the half
// pixel of 766.5 is truncated.
constexpr int kDefaultClientHeight = 511 * 3 / 2;

// Owns the headless port and the window it drives. m_port is declared before m_window, so it is
// already constructed when the window's initializer receives it. The image writer is held by
// reference, so it must outlive the session, which RunSession guarantees by keeping both on its
// stack.
class CSession {
public:
    // A session reads and writes no settings of the user's but those of
    // `settingsPath` when one is given.
    CSession(const std::string& historyFolder, const std::string& settingsPath, std::ostream& out,
             const ImageWriterFn& writer)
        : m_out(out), m_window(m_port, "", historyFolder, settingsPath), m_writer(writer) {
        // Message boxes become "message:" lines.
        m_port.m_onMessage = [this](const std::string& text) {
            // The output stream is captured through this, so every later message goes to the same
            // stream the session was built with.
            m_out << "message: " << text << "\n";
        };
        // Nothing is chosen from a popup: the session only says which one opened.
        m_port.m_onPopupMenu = [this](int resource) { m_out << "menu " << resource << "\n"; };
        // What the market did to the orders, as it happened.
        m_port.m_onEvents = [this](const std::vector<MoveEvent>& events, bool blind) {
            // A failed event gets its symbol appended to the event's name. In a blind run the date
            // is masked with stars and only the bar's clock is shown, so the output does not
            // reveal where in history the run is.
            for (const MoveEvent& e : events)
                m_out << "event: "
                      << MoveEventText(e,
                                       e.kind == MoveEvent::kFailed
                                           ? std::string(MoveEventName(e.kind)) + " " + e.strSymbol
                                           : MoveEventName(e.kind),
                                       blind ? "****-**-** " + FormatBarClock(e.nTime)
                                             : FormatBarTime(e.nTime))
                      << "\n";
        };
        // The dialog is initialised before its controls are laid out at the default client size,
        // so the controls exist before they are placed.
        m_window.OnInitDialog();
        m_window.LayoutControls(kDefaultClientWidth, kDefaultClientHeight);
        // A script's retrains do not push the user's saved runs aside.
        m_window.Files().SetAutoSave(false);
        // Anchors land where a script puts them until it turns the magnet on.
        m_window.Charts().SetMagnet(false, false);
        // Without a settings file every script starts in the plain replay,
        // without a spread, in whole points; a settings file given says.
        if (settingsPath.empty()) {
            m_window.Replay().SetHonestReplay(false, false);
            m_window.Desk().SetSpread(0, false);
            m_window.Desk().SetExactProfit(false, false);
        }
        // Every script starts on the classic account.
        if (m_window.Run().Terms().bBroker) m_window.Desk().NewRun(AccountTerms{}, false);
    }

    // The lambda holds its own copy of path, so the record file name stays valid after the
    // caller's string is gone.
    void RecordInto(const std::string& path) {
        m_window.Skill().SetRecordFile([path] { return path; });
    }

    // Reads until end of input. Each line is processed in full, including the port's pending work,
    // before the next line is read.
    void Run(std::istream& in) {
        std::string line;
        while (std::getline(in, line)) {
            // Removes a carriage return left by CRLF line endings, so it does not stick to the
            // last word.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::istringstream words(line);
            std::vector<std::string> args;
            for (std::string w; words >> w;) args.push_back(w);
            // A line of only blanks yields no words and is skipped. A first word starting with #
            // marks a comment line. Words from >> are never empty, so args[0][0] is always
            // readable.
            if (args.empty() || args[0][0] == '#') continue;
            Execute(args, line);
            // Drained after every command, including those that only printed an error, so
            // callbacks raised by the command are printed before the next line's output.
            m_port.Drain();
        }
    }

private:
    // Reports a problem as a line of output; nothing is thrown and the script goes on.
    void Error(const std::string& what) { m_out << "error: " << what << "\n"; }

    // Order matters: the first branch or command group that accepts the words handles them. Most
    // groups return true for any word they own, even when the words are malformed, so a later
    // group never sees that word. The two-word "print" fallback to Print and "render" come last,
    // after every group has had its chance at print subcommands.
    void Execute(const std::vector<std::string>& a, const std::string& line) {
        const std::string& cmd = a[0];
        // The name taken from the rest of the line must equal a currency box item exactly. The
        // item's index is what the replay's selection handler receives.
        if (cmd == "symbol" && a.size() >= 2) {
            // The rest of the line, so that a name with spaces can be given.
            std::string name = line.substr(line.find(a[1]));
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
            const auto& items = m_window.CurrencyBox().Items();
            for (int i = 0; i < static_cast<int>(items.size()); ++i) {
                if (items[i] == name) {
                    m_window.Replay().OnSelchangeCurrency(i);
                    return;
                }
            }
            return Error("no currency entry '" + name + "'");
        }
        // The count is first parsed in a wide range and then checked for being negative, so "next
        // -3" gets this message rather than a generic parse failure. "next 0" steps nothing.
        if (cmd == "next" && a.size() <= 2) {
            int n = 1;
            if (a.size() == 2 && (!ParseRange(a[1], -1000000000, 1000000000, &n) || n < 0))
                return Error("next takes a count of 0 or more, not '" + a[1] + "'");
            // At the end (or without a pair) the message comes once.
            for (int i = 0; i < n; ++i)
                if (!m_window.Replay().StepNextBar()) break;
            return;
        }
        // FromName gives a negative id for an unknown name. Custom periods are refused unless the
        // run keeps true time.
        if (cmd == "period" && a.size() == 2) {
            int per = period::FromName(a[1]);
            if (per < 0) return Error("unknown period '" + a[1] + "'");
            if (period::IsCustom(per) && !m_window.Run().IsHonest())
                return Error("period " + a[1] + " needs true time (honest on, or several charts)");
            m_window.Replay().OnPeriod(per);
            return;
        }
        // Each group returns true when it owns the command word. It leaves error empty on success
        // and sets it when the arguments are wrong.
        if (std::string error; RunViewCommand(m_window, a, m_out, &error)) {
            if (!error.empty()) Error(error);
            return;
        }
        if (std::string error; RunChartTypeCommand(m_window, a, m_out, &error)) {
            if (!error.empty()) Error(error);
            return;
        }
        // Example: "chartsize 800 600" sets a 810 x 700 client area with the chart at
        // (10,100)-(810,700). This matches the 10 and 100 pixel offsets added to the width and
        // height.
        if (cmd == "chartsize" && a.size() == 3) {
            int w = 0, h = 0;
            if (!ParseRange(a[1], -1000000000, 1000000000, &w) ||
                !ParseRange(a[2], -1000000000, 1000000000, &h) || w < 1 || h < 1 || w > 10000 ||
                h > 10000)
                return Error("chartsize takes a width and a height from 1 to 10000");
            // A client area that holds the chart at its usual place.
            m_window.Charts().SetChartArea(10 + w, 100 + h, Rect{10, 100, 10 + w, 100 + h});
            return;
        }
        // When the text equals a lots box entry, that entry is selected. Otherwise the selection
        // is cleared and the text is left typed in the edit field, as a user could type it.
        if (cmd == "lots" && a.size() >= 2) {
            std::string text = line.substr(line.find(a[1]));
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
            CComboModel& lots = m_window.LotsBox();
            for (int i = 0; i < lots.GetCount(); ++i) {
                if (lots.GetLBText(i) == text) {
                    lots.SetCurSel(i);
                    return;
                }
            }
            lots.SetCurSel(-1);
            lots.SetEditText(text);  // typed, matching no entry
            return;
        }
        // These bare commands are matched only with no arguments. "buy 1" falls through to the
        // later groups and ends as unknown if none claims it.
        if (a.size() == 1 && cmd == "buy") return m_window.Desk().OnBuy();
        if (a.size() == 1 && cmd == "sell") return m_window.Desk().OnSell();
        if (a.size() == 1 && cmd == "close") return m_window.Desk().OnCloseOrder();
        if (a.size() == 1 && cmd == "retrain") return m_window.Desk().OnRetrain();
        if (a.size() == 1 && cmd == "curve") return m_window.OnBalanceCurve();
        // The id must be a whole number, and OnCommand must report that it handled it. Either
        // failure gives the same error.
        if (cmd == "command" && a.size() == 2) {
            // Any toolbar or menu command by its id.
            int id = 0;
            if (!ParseRange(a[1], -1000000000, 1000000000, &id) || !m_window.OnCommand(id))
                return Error("no toolbar or menu command " + a[1]);
            return;
        }
        // Accepts -1 through the last row. A row equal to or past the list's count is refused
        // before the desk is asked to select it.
        if (cmd == "select" && a.size() == 2) {
            int row = 0;
            if (!ParseRange(a[1], -1000000000, 1000000000, &row) || row < -1)
                return Error("select takes a row or -1");
            if (row >= m_window.Run().Account().List().GetCount())
                return Error("the order list has no row " + a[1]);
            m_window.Desk().SelectOrderRow(row);
            return;
        }
        // Arguments are the file, then the width, then the height. The curve is drawn at exactly
        // the requested size into the canvas the writer supplies. A writer that fails leaves its
        // reason in error, which is appended to the message.
        if (cmd == "render-curve" && a.size() == 4) {
            int w = 0, h = 0;
            if (!ParseRange(a[2], -1000000000, 1000000000, &w) ||
                !ParseRange(a[3], -1000000000, 1000000000, &h) || w < 1 || h < 1 || w > 10000 ||
                h > 10000)
                return Error("render-curve takes a file, a width and a height from 1 to 10000");
            if (!m_writer) return Error("rendering is not available in this build");
            std::string error;
            const CBalanceCurve& curve = m_window.Run().Account().Curve();
            if (!m_writer(
                    w, h, [&](Canvas& image) { curve.DrawCurve(image, w, h); }, a[1], &error))
                Error("cannot write " + a[1] + ": " + error);
            return;
        }
        if (std::string error; RunIndicatorCommand(m_window, m_port, a, m_out, &error)) {
            if (!error.empty()) Error(error);
            return;
        }
        // Prints every point of every line slot of indicator k on the active chart as "slot
        // bar-index value". The value is written with ExactNumber, so scripted outputs can be
        // compared exactly.
        if (cmd == "print" && a.size() == 3 && a[1] == "indicator") {
            int k = 0;
            if (!ParseRange(a[2], -1000000000, 1000000000, &k) || k < 0 ||
                k >= m_window.Run().Chart().GetIndicateCount())
                return Error("no indicator " + a[2]);
            const CIndicate& ind = m_window.Run().Chart().GetIndicate(k);
            for (int slot = 0; slot < CIndicate::kLineSlots; ++slot)
                for (const BarPoint& pt : ind.m_arrLine[slot])
                    m_out << slot << " " << pt.nIndex << " " << ExactNumber(pt.fValue) << "\n";
            return;
        }
        if (std::string error; RunTrainerCommand(m_window, a, m_out, &error)) {
            if (!error.empty()) Error(error);
            return;
        }
        if (std::string error; RunAccountCommand(m_window, a, m_out, &error)) {
            if (!error.empty()) Error(error);
            return;
        }
        // Unlike the other groups, the review commands also get the raw line, so a note or tag can
        // keep the spaces between its words.
        if (std::string error; RunReviewCommand(m_window, a, line, m_out, &error)) {
            if (!error.empty()) Error(error);
            return;
        }
        if (std::string error; RunSkillCommand(m_window, a, m_out, &error)) {
            if (!error.empty()) Error(error);
            return;
        }
        if (std::string error; RunDeskCommand(m_window, a, m_out, &error)) {
            if (!error.empty()) Error(error);
            return;
        }
        if (std::string error; RunMarkerCommand(m_window, a, m_out, &error)) {
            if (!error.empty()) Error(error);
            return;
        }
        if (std::string error; RunOrderCommand(m_window, a, m_out, &error)) {
            if (!error.empty()) Error(error);
            return;
        }
        if (std::string error; RunLineCommand(m_window, m_port, a, m_out, &error)) {
            if (!error.empty()) Error(error);
            return;
        }
        if (std::string error; RunOnlineCommand(m_window, m_port, a, m_out, &error)) {
            if (!error.empty()) Error(error);
            return;
        }
        // A number that does not parse leaves menu null, so it gets the same "no menu" error as an
        // unknown resource id.
        if (cmd == "print" && a.size() == 3 && a[1] == "menu") {
            // A popup menu's items as the window shows them: id and text.
            int resource = 0;
            const MenuDefinition* menu = ParseRange(a[2], -1000000000, 1000000000, &resource)
                                             ? FindPopupMenu(resource)
                                             : nullptr;
            if (!menu) return Error("no menu " + a[2]);
            for (const MenuItem& item : menu->items) m_out << item.id << " " << item.text << "\n";
            return;
        }
        if (cmd == "print" && a.size() == 2 && a[1] == "keys") {
            // The window's keys and what each does.
            for (const KeyBinding& key : KeyBindings())
                m_out << key.name << " " << KeyCommandName(key.command) << "\n";
            return;
        }
        if (cmd == "print" && a.size() == 2) return Print(a[1]);
        if (cmd == "render" && a.size() == 2) return Render(a[1]);
        Error("unknown or malformed command: " + line);
    }

    // Handles the print subjects left over after every group has declined them. An unknown subject
    // is reported rather than ignored.
    void Print(const std::string& what) {
        if (what == "cursor") {
            const int per = m_window.Run().Cursor().GetPeriod();
            m_out << "cursor " << m_window.Run().Cursor().GetIndex() << " " << period::Name(per)
                  << "\n";
            return;
        }
        if (what == "stats") {
            using W = CTarvelloWindow;
            // Each stat is printed under the window's own caption, followed by the text its box
            // currently shows.
            const std::pair<const char*, int> boxes[] = {
                {"总金额", W::IDC_TOTAL_MONEY},    {"总盈亏", W::IDC_TOTAL_PROFIT},
                {"浮动盈亏", W::IDC_FLOAT_PROFIT}, {"盈利率", W::IDC_PROFIT_RATE},
                {"盈利单数量", W::IDC_WIN_ORDERS}, {"亏损单数量", W::IDC_LOSS_ORDERS}};
            for (const auto& [caption, id] : boxes)
                m_out << caption << " " << m_window.Desk().GetStatText(id) << "\n";
            return;
        }
        if (what == "orders") {
            for (const auto& row : m_window.Run().Account().List().Rows()) m_out << row << "\n";
            // The selected row follows the rows, so a script can see both the list and the
            // selection in one print.
            m_out << "selected " << m_window.Run().Account().List().GetCurSel() << "\n";
            return;
        }
        if (what == "point") {
            // The point the active chart's pair counts in, "-" without a pair.
            const CTrainingRun& run = m_window.Run();
            m_out << "point " << (run.Symbol().empty() ? "-" : PointText(run.PricePoint())) << "\n";
            return;
        }
        if (what == "curve") {
            for (double v : m_window.Run().Account().Curve().m_arrBalance)
                m_out << ExactNumber(v) << "\n";
            return;
        }
        Error("print takes cursor, bars, stats, orders, curve or point");
    }

    // With one chart, the image takes that chart's own size and shows the active chart alone. With
    // several charts, it takes the layout's chart rectangle and shows every chart in its place.
    void Render(const std::string& path) {
        if (!m_writer) return Error("rendering is not available in this build");
        std::string error;
        bool written = false;
        if (m_window.Run().ChartCount() == 1) {
            const CKbar& chart = m_window.Run().Chart();
            written = m_writer(
                chart.m_nWidth, chart.m_nHeight,
                [this](Canvas& image) { m_window.Charts().PaintActiveChart(image); }, path, &error);
        } else {
            // Every chart in its place in the chart area, as the window shows them.
            const Rect area = m_window.Layout().rcChart;
            written = m_writer(
                area.Width(), area.Height(),
                [this](Canvas& image) { m_window.Charts().PaintChartArea(image); }, path, &error);
        }
        if (!written) Error("cannot write " + path + ": " + error);
    }

    std::ostream& m_out;
    CHeadlessPort m_port;
    CTarvelloWindow m_window;
    const ImageWriterFn& m_writer;
};

}  // namespace

// The return value is always 0. Problems with individual commands are reported only as "error:"
// lines in out.
int RunSession(const std::string& historyFolder, std::istream& in, std::ostream& out,
               const ImageWriterFn& writer, const std::string& settingsPath,
               const std::string& recordPath) {
    CSession session(historyFolder, settingsPath, out, writer);
    if (!recordPath.empty()) session.RecordInto(recordPath);
    session.Run(in);
    return 0;
}
