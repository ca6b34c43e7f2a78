// The report and the SVG it draws its plots in, read back by a real XML
// parser: what a browser gets must be well-formed and hold every trade.
#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamReader>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "data/BarTime.h"
#include "desk/AnalyticsPlots.h"
#include "desk/HtmlReport.h"
#include "desk/PlotAxis.h"
#include "platform/SvgCanvas.h"

namespace {

// The namespace URI is kept in attributes under the key (namespace). No real XML attribute can use
// that key, because parentheses are not allowed in XML names.
struct Element {
    QString name;
    std::map<QString, QString> attributes;
    QString text;  // the text directly and in child elements
};

// Every element of `xml`; fails the test when it is not well-formed.
std::vector<Element> Parse(const std::string& xml) {
    QXmlStreamReader reader(QString::fromStdString(xml));
    std::vector<Element> elements;
    // Indexes into elements of the tags still open, innermost last. Character data is added to
    // every one of them, so a row's text holds the text of all its cells.
    std::vector<size_t> open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            Element e;
            e.name = reader.name().toString();
            for (const auto& a : reader.attributes())
                e.attributes[a.name().toString()] = a.value().toString();
            e.attributes["(namespace)"] = reader.namespaceUri().toString();
            open.push_back(elements.size());
            elements.push_back(e);
        } else if (reader.isEndElement()) {
            open.pop_back();
        } else if (reader.isCharacters()) {
            for (size_t i : open) elements[i].text += reader.text();
        }
    }
    // QXmlStreamReader stops at the first error, so a broken document fails here and reports the
    // line where it stopped, rather than passing with fewer elements.
    EXPECT_FALSE(reader.hasError())
        << reader.errorString().toStdString() << " at line " << reader.lineNumber();
    return elements;
}

// Keeps document order, so matches come in the order the tags appear.
std::vector<Element> Named(const std::vector<Element>& all, const char* name) {
    std::vector<Element> out;
    for (const Element& e : all)
        if (e.name == QLatin1String(name)) out.push_back(e);
    return out;
}

// A 1-lot trade closed 90 minutes after it opened, at a close price that fits the profit at ten
// money units a point. For example, 120 on a buy is 12 points: 1.3 + 0.0012.
OrderRecord Trade(int ticket, const char* pair, int direction, double profit, std::int32_t open) {
    OrderRecord o;
    o.SetSymbol(pair);
    o.nTicket = ticket;
    o.nDirection = direction;
    o.fOrderSize = 1.0;
    o.nOpenTime = open;
    o.nCloseTime = open + 5400;
    o.fOpenPrice = 1.3;
    o.fClosePrice = 1.3 + direction * profit / 10.0 * 0.0001;
    o.fprofit = profit;
    o.fPoint = 0.0001;
    return o;
}

constexpr std::int32_t kMonday = 1104742800;  // 2005-01-03 09:00 UTC

class HtmlReportTest : public ::testing::Test {
protected:
    // Writes the thumbnail the report embeds. Binary mode keeps its bytes exactly as given.
    void SetUp() override {
        m_thumb = ::testing::TempDir() + "html_report_thumb.png";
        std::ofstream(m_thumb, std::ios::binary) << m_bytes;
    }
    // Removes the file so that later tests start without it.
    void TearDown() override { std::remove(m_thumb.c_str()); }

    // Three trades a day apart on two pairs. R is profit over 60, so trade 1 is 2R and trade 2 is
    // -1R. Only trade 1 has a note, which holds XML-special characters and a line break, and only
    // trade 1 has tags.
    CJournal Journal() const {
        return CJournal(
            {Trade(1, "EURUSD", 1, 120.0, kMonday), Trade(2, "GBPUSD", -1, -60.0, kMonday + 86400),
             Trade(3, "EURUSD", 1, -30.0, kMonday + 2 * 86400)},
            10000.0, false, false, [](CJournal::Entry& e) {
                e.fR = e.order.fprofit / 60.0;
                e.excursion.fMfePips = 15.0 + e.nNumber;
                e.excursion.fMaePips = 4.0 * e.nNumber;
                e.excursion.fMfeR = e.excursion.fMfePips / 6.0;
                e.excursion.fMaeR = e.excursion.fMaePips / 6.0;
                if (e.nNumber == 1) {
                    e.strNote = "waited for <the retest> & \"went\"\nsecond line";
                    e.arrTags = {"breakout", "london"};
                }
            });
    }
    std::string Report(const CJournal& journal, bool blind) const {
        // The report's made-at time is 30 days after the first trade.
        const CAnalytics analytics(journal, {}, 10000.0, CZone());
        html_report::Options options;
        options.bHideDates = blind;
        options.nMadeAt = kMonday + 30 * 86400;
        // Trade 1's entry has a picture; its exit's file is missing.
        options.thumbnail = [this](const CJournal::Entry& e, bool exit) -> std::string {
            if (e.nNumber != 1) return "";
            return exit ? m_thumb + ".missing" : m_thumb;
        };
        return html_report::Build(analytics, journal, options);
    }

    std::string m_thumb;
    const std::string m_bytes = std::string("\x89PNG\r\n\x1a\n\0\x01\xff", 11);
};

TEST_F(HtmlReportTest, IsWellFormedAndHoldsEveryTradeWithItsNoteAndPicture) {
    const std::string html = Report(Journal(), false);
    // rfind from position 0 can only match at the start, so the doctype must open the text.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    const std::vector<Element> all = Parse(html);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().name, "html");
    EXPECT_EQ(all.front().attributes.at("(namespace)"), "http://www.w3.org/1999/xhtml");
    // No file beside it: no stylesheet, script or image by reference.
    for (const Element& e : all) {
        EXPECT_EQ(e.attributes.count("href"), 0u) << e.name.toStdString();
        EXPECT_NE(e.name, "link");
        EXPECT_NE(e.name, "script");
        // Images may be included only as inline data URIs.
        if (e.attributes.count("src"))
            EXPECT_TRUE(e.attributes.at("src").startsWith("data:")) << e.name.toStdString();
    }

    std::vector<Element> trades;
    for (const Element& e : Named(all, "tr"))
        if (e.attributes.count("class") && e.attributes.at("class") == "trade") trades.push_back(e);
    ASSERT_EQ(trades.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(trades[i].attributes.at("data-number"), QString::number(i + 1));
    const QString first = trades[0].text;
    // The parser has already turned entities back into characters, so finding the raw <, & and
    // quotes shows the report escaped them instead of emitting markup.
    EXPECT_TRUE(first.contains("waited for <the retest> & \"went\"")) << first.toStdString();
    EXPECT_TRUE(first.contains("second line"));
    EXPECT_TRUE(first.contains("breakout, london"));
    EXPECT_TRUE(first.contains("EURUSD"));
    EXPECT_TRUE(first.contains("120.00"));
    EXPECT_TRUE(first.contains(QString::fromStdString(ShownBarTime(kMonday, false))));
    // The note's newline becomes the page's only br element.
    EXPECT_EQ(Named(all, "br").size(), 1u);  // the note's line break

    // One picture: trade 1's entry; its missing exit and the others none.
    const std::vector<Element> images = Named(all, "img");
    // Trade 1's exit names a missing file, and it yields no img at all rather than a broken one.
    ASSERT_EQ(images.size(), 1u);
    // The src is the file's bytes in base64 behind a PNG data prefix.
    EXPECT_EQ(images[0].attributes.at("src").toStdString(),
              "data:image/png;base64," + html_report::Base64(m_bytes));

    // The plots: balance, R, hour, weekday, pair, tag, direction, excursions.
    EXPECT_EQ(Named(all, "svg").size(), 8u);
    // EURUSD was traded twice but is listed once.
    EXPECT_TRUE(QString::fromStdString(html).contains("EURUSD, GBPUSD"));
}

TEST_F(HtmlReportTest, BlindRunMasksTheTradesDates) {
    const std::string html = Report(Journal(), true);
    const std::vector<Element> all = Parse(html);
    int rows = 0;
    for (const Element& e : Named(all, "tr")) {
        // Every row with any class attribute is checked, and exactly three rows have one.
        if (!e.attributes.count("class")) continue;
        ++rows;
        EXPECT_FALSE(e.text.contains("2005-")) << e.text.toStdString();
        // Year, month and day are replaced by stars.
        EXPECT_TRUE(e.text.contains("****-**-**"));
    }
    EXPECT_EQ(rows, 3);
    // Nor do the plots' time axes tell a date.
    for (const Element& e : Named(all, "text"))
        EXPECT_FALSE(e.text.contains("01-0")) << e.text.toStdString();
}

TEST(HtmlReport, Base64) {
    // Inputs of length 1 to 3 and 6 cover each amount of padding. The last case checks that a zero
    // byte and high bytes are encoded as bytes, not cut off at the zero.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\xfe", 3), "AP/+"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(html_report::Base64(bytes), text) << text;
}

TEST(SvgCanvas, WritesWellFormedSvgOfEverythingDrawn) {
    SvgCanvas canvas(200, 100);
    // One horizontal line per pen style, each at its own y.
    for (int style = kPenSolid; style <= kPenNull; ++style) {
        canvas.SetPen(style, 1, RGB(255, 0, 0));
        canvas.MoveTo(0, style * 10);
        canvas.LineTo(100, style * 10);
    }
    canvas.SetBrush(RGB(0, 0, 255));
    canvas.Rectangle(10, 10, 50, 40);
    canvas.FillSolidRect({60, 10, 80, 30}, RGB(0, 128, 0));
    canvas.Draw3dRect({5, 5, 20, 20}, RGB(255, 255, 255), RGB(0, 0, 0));
    canvas.SetTextColor(RGB(1, 2, 3));
    // The text holds XML-special characters, a control character, a stray high byte and CJK text.
    // The canvas must escape, drop or replace each of these for the SVG to parse.
    canvas.TextOut(5, 60, "a<b>&\"c'\x01 \xff 中文");
    // An off-screen canvas, copied into the main one by BitBlt below.
    auto image = canvas.CreateCompatible(40, 20);
    image->FillSolidRect({0, 0, 40, 20}, RGB(9, 9, 9));
    image->TextOut(0, 0, "inner");
    // Copies a 30 by 20 block from source offset (5, 0) to (150, 70).
    canvas.BitBlt(150, 70, 30, 20, *image, 5, 0);

    const std::string svg = canvas.Svg();
    const std::vector<Element> all = Parse(svg);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].name, "svg");
    EXPECT_EQ(all[0].attributes.at("(namespace)"), "http://www.w3.org/2000/svg");
    EXPECT_EQ(all[0].attributes.at("width"), "200");
    EXPECT_EQ(all[0].attributes.at("height"), "100");
    EXPECT_EQ(all[0].attributes.at("viewBox"), "0 0 200 100");

    // Five visible pens, four of them dashed in their own ways; the null pen draws nothing.
    const std::vector<Element> lines = Named(all, "line");
    ASSERT_EQ(lines.size(), 5u);
    std::set<QString> dashes;
    for (const Element& l : lines)
        if (l.attributes.count("stroke-dasharray"))
            dashes.insert(l.attributes.at("stroke-dasharray"));
    EXPECT_EQ(dashes.size(), 4u);
    // Colours are written as lowercase six-digit hex.
    EXPECT_EQ(lines[0].attributes.at("stroke"), "#ff0000");

    const std::vector<Element> texts = Named(all, "text");
    // One text is drawn on the main canvas and one inside the nested image.
    ASSERT_EQ(texts.size(), 2u);
    // The control character is dropped and the stray byte comes back as the Unicode replacement
    // character.
    EXPECT_EQ(texts[0].text, QString::fromUtf8("a<b>&\"c' \xef\xbf\xbd 中文"));
    EXPECT_EQ(texts[0].attributes.at("fill"), "#010203");
    // The off-screen image nested at the target, showing the copied block.
    const std::vector<Element> nested = Named(all, "svg");
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[1].attributes.at("x"), "150");
    // The viewBox shows only the copied block, and x is the target x.
    EXPECT_EQ(nested[1].attributes.at("viewBox"), "5 0 30 20");
    EXPECT_EQ(nested[1].text, "inner");
}

TEST(SvgCanvas, TextExtentCountsFullWidthCharactersDouble) {
    SvgCanvas canvas(10, 10);
    canvas.SetFont({"", 10, 400, 0});
    // At font height 10, each narrow character counts 6 units, so four make 24. Each CJK character
    // counts 12, so three make 36. The height is the font height.
    EXPECT_EQ(canvas.GetTextExtent("abcd").cx, 24);
    EXPECT_EQ(canvas.GetTextExtent("无交易").cx, 36);
    EXPECT_EQ(canvas.GetTextExtent("ab").cy, 10);
}

// The drawing of one plot in `rect` of a larger canvas.
std::vector<Element> Drawn(const std::function<void(Canvas&, const Rect&)>& draw,
                           const Rect& rect) {
    // The canvas is larger than rect, so a plot drawing past rect still gives coordinates for
    // ExpectInside to catch.
    SvgCanvas canvas(800, 600);
    draw(canvas, rect);
    return Parse(canvas.Svg());
}

// A text element matches only if its whole text equals the string.
bool Shows(const std::vector<Element>& all, const char* text) {
    for (const Element& e : Named(all, "text"))
        if (e.text == QString::fromUtf8(text)) return true;
    return false;
}

// Every element's position lies inside `rect`.
void ExpectInside(const std::vector<Element>& all, const Rect& rect, const char* plot) {
    for (const Element& e : all) {
        for (const char* a : {"x", "x1", "x2"})
            if (e.attributes.count(a)) {
                const double v = e.attributes.at(a).toDouble();
                EXPECT_TRUE(v >= rect.left && v <= rect.right) << plot << " " << a << "=" << v;
            }
        for (const char* a : {"y", "y1", "y2"})
            if (e.attributes.count(a)) {
                const double v = e.attributes.at(a).toDouble();
                EXPECT_TRUE(v >= rect.top && v <= rect.bottom) << plot << " " << a << "=" << v;
            }
        if (e.name == "text") {
            // Only the start x is written, so the right edge is estimated at 7.2 units a
            // character, with one unit of slack.
            const double right = e.attributes.at("x").toDouble() + e.text.size() * 7.2;
            EXPECT_LE(right, rect.right + 1) << plot << " " << e.text.toStdString();
        }
    }
}

TEST(AnalyticsPlots, EveryPlotStaysInItsRectangleAndNotesMissingData) {
    using namespace analytics_plots;
    const Rect rect{120, 80, 520, 360};
    std::vector<CAnalytics::SeriesPoint> balance = {
        {kMonday, 10000}, {kMonday + 86400, 10120}, {kMonday + 3 * 86400, 9900}};
    std::vector<CAnalytics::SeriesPoint> drawdown = {
        {kMonday, 0}, {kMonday + 86400, 0}, {kMonday + 3 * 86400, -220}};
    std::vector<AnalyticsGroup> groups = {
        {"EURUSD", 2, 90.0, {}}, {"GBPUSD", 1, -60.0, {}}, {"USDJPY", 0, 0.0, {}}};
    std::vector<CJournal::Entry> trades(2);
    trades[0].order.fprofit = 10;
    trades[0].excursion.fMfePips = 30;
    trades[0].excursion.fMaePips = 5;
    trades[1].order.fprofit = -10;
    trades[1].excursion.fMaePips = 25;
    // Each plot is drawn once with data and once with empty inputs. Both drawings must stay inside
    // rect, and only the empty one may show the no-data text.
    const std::vector<std::pair<const char*, std::function<void(Canvas&, const Rect&, bool)>>>
        plots = {
            {"balance",
             [&](Canvas& c, const Rect& r, bool empty) {
                 DrawBalance(c, r, empty ? decltype(balance){} : balance, {},
                             empty ? decltype(balance){} : drawdown, false);
             }},
            {"r",
             [&](Canvas& c, const Rect& r, bool empty) {
                 DrawRHistogram(
                     c, r, empty ? std::vector<double>{} : std::vector<double>{-1.2, 0.3, 2.6});
             }},
            {"groups",
             [&](Canvas& c, const Rect& r, bool empty) {
                 DrawGroups(c, r, "by pair",
                            empty ? std::vector<AnalyticsGroup>{{"Mon"}, {"Tue"}} : groups);
             }},
            {"excursions",
             [&](Canvas& c, const Rect& r, bool empty) {
                 DrawExcursions(c, r, empty ? std::vector<CJournal::Entry>{} : trades);
             }},
        };
    for (const auto& plot : plots) {
        // Named apart: a lambda may not capture a structured binding (C++17).
        const auto& name = plot.first;
        const auto& draw = plot.second;
        const auto full = Drawn([&](Canvas& c, const Rect& r) { draw(c, r, false); }, rect);
        ExpectInside(full, rect, name);
        EXPECT_FALSE(Shows(full, "无交易")) << name;
        const auto empty = Drawn([&](Canvas& c, const Rect& r) { draw(c, r, true); }, rect);
        ExpectInside(empty, rect, name);
        // The R plot tells that R counts only the trades opened with a stop.
        EXPECT_TRUE(Shows(empty, std::string(name) == "r" ? "没有带止损开仓的交易" : "无交易"))
            << name;
    }
}

// The bars' fill colours and heights, left to right.
std::vector<std::pair<QString, int>> Bars(const std::vector<Element>& all) {
    std::vector<std::pair<QString, int>> bars;
    // Bars are found by fill colour alone, so only shapes in the gain or loss colour count, with +
    // for gain.
    const QString gain = QString::fromStdString(SvgCanvas::ColorText(plot_axis::kGain));
    const QString loss = QString::fromStdString(SvgCanvas::ColorText(plot_axis::kLoss));
    for (const Element& e : Named(all, "rect")) {
        const QString fill = e.attributes.count("fill") ? e.attributes.at("fill") : QString();
        if (fill == gain || fill == loss)
            bars.push_back({fill == gain ? "+" : "-", e.attributes.at("height").toInt()});
    }
    return bars;
}

TEST(AnalyticsPlots, BarsShowTheirSignAndSize) {
    using namespace analytics_plots;
    const Rect rect{0, 0, 400, 300};
    // R in bins of 0.5: [-0.5, 0) once, [0, 0.5) twice, [1.0, 1.5) once.
    auto r = Bars(Drawn(
        [](Canvas& c, const Rect& rc) {
            DrawRHistogram(c, rc, {-0.2, 0.1, 0.4, 1.2});
        },
        rect));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].first, "-");
    EXPECT_EQ(r[1].first, "+");
    EXPECT_EQ(r[2].first, "+");
    // Heights scale with counts: the two-value bin is about twice a one-value bin, allowing for
    // pixel rounding.
    EXPECT_NEAR(r[1].second, 2 * r[0].second, 2);
    EXPECT_NEAR(r[2].second, r[0].second, 1);
    // A group without trades has no bar; a loss twice a profit's size.
    auto g = Bars(Drawn(
        [](Canvas& c, const Rect& rc) {
            // Group bars scale with the amount: a loss of 100 against a gain of 50.
            DrawGroups(c, rc, "t",
                       {{"buy", 1, 50.0, {}}, {"x", 0, 0.0, {}}, {"sell", 2, -100.0, {}}});
        },
        rect));
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].first, "+");
    EXPECT_EQ(g[1].first, "-");
    EXPECT_NEAR(g[1].second, 2 * g[0].second, 2);
}

}  // namespace
