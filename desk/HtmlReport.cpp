/*
 * Builds the report page as one string. Build writes a head with inline style, a metrics table
 * from the analytics, a block of SVG plots, and the trade table from the journal, in that order.
 * Every text value passes through XmlEscaped, so the page stays well-formed XML. Thumbnails are
 * read from disk and inlined as base64 PNG data URLs, so the page refers to no other file. Base64
 * is public for that embedding.
 */
#include "desk/HtmlReport.h"

#include "data/BarTime.h"
#include "desk/AnalyticsPlots.h"
#include "desk/TextFile.h"
#include "platform/Format.h"
#include "platform/SvgCanvas.h"
#include "platform/Translate.h"
#include "platform/XmlText.h"

namespace html_report {

namespace {

// Each plot gets its own canvas of this size, and the whole canvas is the plot's rectangle.
constexpr int kPlotWidth = 760;
constexpr int kPlotHeight = 300;

// The class names styled here (text, gain, loss, plots) are the ones the cell and plot builders
// below emit.
constexpr const char* kStyle =
    "body{font-family:sans-serif;font-size:13px;color:#222;margin:16px;}"
    "h1{font-size:20px;margin:0 0 4px 0;}"
    "h2{font-size:16px;margin:20px 0 8px 0;}"
    ".made{color:#666;margin-bottom:12px;}"
    "table{border-collapse:collapse;}"
    "th,td{border:1px solid #ccc;padding:3px 6px;text-align:right;vertical-align:top;}"
    "th{background:#f0f0f0;}"
    "td.text{text-align:left;white-space:normal;max-width:260px;}"
    ".gain{color:#1e963c;}.loss{color:#d22d2d;}"
    ".plots svg{display:block;margin:0 0 10px 0;}"
    "img{display:block;max-width:200px;}";

// The text is always escaped; a class, when given, is added to the cell as an attribute.
std::string Cell(const std::string& text, const char* cls = nullptr) {
    if (cls) return std::string("<td class=\"") + cls + "\">" + XmlEscaped(text) + "</td>";
    return "<td>" + XmlEscaped(text) + "</td>";
}

// The note, its line breaks kept.
std::string NoteCell(const std::string& note) {
    // Splits on \n and drops a trailing \r from each line, so CRLF notes leave no stray character.
    // Lines are escaped one by one and joined with <br/>, e.g. "a\r\nb" gives a<br/>b. An empty
    // note gives an empty cell.
    std::string html = "<td class=\"text\">";
    size_t start = 0;
    while (true) {
        size_t end = note.find('\n', start);
        std::string line =
            note.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        html += XmlEscaped(line);
        if (end == std::string::npos) break;
        html += "<br/>";
        start = end + 1;
    }
    return html + "</td>";
}

std::string ImageCell(const Options& options, const CJournal::Entry& entry, bool exit) {
    // No callback, an empty path, or an unreadable or empty file all give an empty cell, so every
    // row keeps the same number of columns. The read error is discarded.
    if (!options.thumbnail) return "<td></td>";
    const std::string path = options.thumbnail(entry, exit);
    if (path.empty()) return "<td></td>";
    std::string error;
    const std::optional<std::string> bytes = text_file::ReadAll(path, &error);
    if (!bytes || bytes->empty()) return "<td></td>";
    return "<td><img alt=\"\" src=\"data:image/png;base64," + Base64(*bytes) + "\"/></td>";
}

std::string OptionalText(const std::optional<double>& v, const char* format) {
    // The format applies to the value, e.g. "%.2f" on 1.5 gives 1.50; an absent value gives "-".
    return v ? FormatString(format, *v) : "-";
}

std::string Plot(const CAnalytics& analytics, analytics_plots::Plot plot,
                 const analytics_plots::Options& options) {
    SvgCanvas canvas(kPlotWidth, kPlotHeight);
    analytics_plots::Draw(canvas, {0, 0, kPlotWidth, kPlotHeight}, analytics, plot, options);
    return canvas.Svg();
}

// One Options is reused and changed along the way: the time scale is set for the by-time plots and
// the category for the by-category plots. Page order: balance, R histogram, by hour, by weekday,
// by pair, tag and direction, then excursions.
std::string Plots(const CAnalytics& analytics, bool hideDates) {
    using analytics_plots::Category;
    using analytics_plots::Plot;
    using analytics_plots::TimeScale;
    analytics_plots::Options o;
    o.bHideDates = hideDates;
    std::string html = "<div class=\"plots\">";
    // Qualified because the block-scope using-declaration of analytics_plots::Plot would otherwise
    // hide this namespace's Plot function.
    html += ::html_report::Plot(analytics, Plot::kBalance, o);
    html += ::html_report::Plot(analytics, Plot::kRHistogram, o);
    for (const TimeScale t : {TimeScale::kHour, TimeScale::kWeekday}) {
        o.time = t;
        html += ::html_report::Plot(analytics, Plot::kByTime, o);
    }
    for (const Category c : {Category::kPair, Category::kTag, Category::kDirection}) {
        o.category = c;
        html += ::html_report::Plot(analytics, Plot::kByCategory, o);
    }
    html += ::html_report::Plot(analytics, Plot::kExcursions, o);
    return html + "</div>";
}

std::string TradeRows(const CJournal& journal, const Options& options) {
    std::string html = "<table class=\"trades\"><thead><tr>";
    // The headers are held as source strings here and translated with Tr one by one as they are
    // written.
    const char* const heads[] = {TrNoop("HtmlReport", "#"),        TrNoop("HtmlReport", "货币"),
                                 TrNoop("HtmlReport", "方向"),     TrNoop("HtmlReport", "手数"),
                                 TrNoop("HtmlReport", "开仓时间"), TrNoop("HtmlReport", "开仓价"),
                                 TrNoop("HtmlReport", "平仓时间"), TrNoop("HtmlReport", "平仓价"),
                                 TrNoop("HtmlReport", "盈亏"),     TrNoop("HtmlReport", "R"),
                                 TrNoop("HtmlReport", "MFE (点)"), TrNoop("HtmlReport", "MAE (点)"),
                                 TrNoop("HtmlReport", "MFE (R)"),  TrNoop("HtmlReport", "MAE (R)"),
                                 TrNoop("HtmlReport", "保留 %"),   TrNoop("HtmlReport", "标签"),
                                 TrNoop("HtmlReport", "备注"),     TrNoop("HtmlReport", "开仓截图"),
                                 TrNoop("HtmlReport", "平仓截图")};
    for (const char* h : heads) html += "<th>" + XmlEscaped(Tr("HtmlReport", h)) + "</th>";
    html += "</tr></thead><tbody>";
    for (const CJournal::Entry& e : journal.Entries()) {
        // Cells follows the journal's own column order. The report takes the first 8 (number to
        // close price), 11 (profit) and 16 (R), and leaves out stops, points, duration, reason,
        // commission and swap.
        const std::vector<std::string> cells = CJournal::Cells(e, options.bHideDates);
        const Excursion& x = e.excursion;
        std::string tags;
        for (const std::string& t : e.arrTags) tags += (tags.empty() ? "" : ", ") + t;
        html += FormatString("<tr class=\"trade\" data-number=\"%d\">", e.nNumber);
        for (int i = 0; i < 8; ++i) html += Cell(cells[i], i == 1 || i == 2 ? "text" : nullptr);
        // The profit cell is coloured by class: loss below zero, gain for zero and above.
        html += std::string("<td class=\"") + (e.order.fprofit < 0 ? "loss" : "gain") + "\">" +
                XmlEscaped(cells[11]) + "</td>";
        html += Cell(cells[16]);
        // Excursions come from the entry rather than from Cells. R-based figures and the kept
        // share print "-" when absent.
        html += Cell(FormatString("%.1f", x.fMfePips)) + Cell(FormatString("%.1f", x.fMaePips));
        html += Cell(OptionalText(x.fMfeR, "%.2f")) + Cell(OptionalText(x.fMaeR, "%.2f"));
        html += Cell(OptionalText(x.fKept, "%.0f"));
        html += Cell(tags, "text") + NoteCell(e.strNote);
        html += ImageCell(options, e, false) + ImageCell(options, e, true);
        html += "</tr>";
    }
    return html + "</tbody></table>";
}

}  // namespace

// Every three bytes become four 6-bit digits. A one-byte tail gives two digits and "==", a
// two-byte tail three digits and "=", e.g. "M" gives "TQ==". The unsigned char casts stop bytes
// above 127 from sign-extending.
std::string Base64(const std::string& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters for each started group of three bytes, e.g. 5 bytes give 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size so the loop takes only full triples and cannot underflow on input
    // shorter than 2.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Build(const CAnalytics& analytics, const CJournal& journal, const Options& options) {
    std::string pairs;
    // The pairs are joined for the title; with none, the bare title is used.
    for (const std::string& p : CAnalytics::PairsOf(journal))
        pairs += (pairs.empty() ? "" : ", ") + p;
    const std::string title =
        pairs.empty() ? Tr("HtmlReport", "交易报告")
                      : FormatString(Tr("HtmlReport", "交易报告 %s").c_str(), pairs.c_str());
    const std::string made =
        FormatString(Tr("HtmlReport", "生成于 %s UTC").c_str(),
                     FormatBarTime(static_cast<std::int32_t>(options.nMadeAt)).c_str());
    // The xmlns attribute and the self-closed meta let the page parse as XHTML as well as HTML5.
    std::string html =
        "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
        "<meta charset=\"utf-8\"/><title>" +
        XmlEscaped(title) + "</title><style>" + kStyle + "</style></head><body>";
    html += "<h1>" + XmlEscaped(title) + "</h1><div class=\"made\">" + XmlEscaped(made) + "</div>";

    html += "<h2>" + XmlEscaped(Tr("HtmlReport", "统计")) + "</h2><table class=\"metrics\"><tbody>";
    // Each metric becomes a row: its name in a th and its value in an escaped cell.
    for (const auto& [name, value] : analytics.Table())
        html += "<tr><th>" + XmlEscaped(name) + "</th>" + Cell(value) + "</tr>";
    html += "</tbody></table>";

    html += "<h2>" + XmlEscaped(Tr("HtmlReport", "图表")) + "</h2>" +
            Plots(analytics, options.bHideDates);
    html += "<h2>" + XmlEscaped(Tr("HtmlReport", "交易")) + "</h2>" + TradeRows(journal, options);
    return html + "</body></html>\n";
}

}  // namespace html_report
