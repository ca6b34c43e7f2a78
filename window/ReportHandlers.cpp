// The report of a run's trades, written as one HTML file.
#include <ctime>

#include "desk/HtmlReport.h"
#include "desk/TextFile.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "window/TarvelloWindow.h"

bool CReviewControl::ExportReport(const std::string& path) {
    html_report::Options options;
    // A blind run's report tells no date of the history either.
    options.bHideDates = m_run.IsBlind();
    options.nMadeAt = static_cast<std::int64_t>(std::time(nullptr));
    options.thumbnail = [this](const CJournal::Entry& e, bool exit) {
        return ShotFile(e.order.nTicket, exit ? e.order.nCloseTime : 0, true);
    };
    const std::string html = html_report::Build(Analytics(), m_run.Journal(), options);
    std::string error;
    if (!text_file::WriteAtomically(path, html, &error)) {
        m_port.MessageBox(FormatString(Tr("CTarvelloWindow", "导出报告到 %s 失败：%s").c_str(),
                                       path.c_str(), error.c_str()));
        return false;
    }
    return true;
}
