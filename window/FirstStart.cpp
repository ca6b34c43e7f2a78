/*
 * Runs a first-start offer when the currency box is empty: load a file through the file handlers,
 * or write the sample history beside the history folder and import it.
 */
#include "window/FirstStart.h"

#include "data/SampleHistory.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "window/TarvelloWindow.h"

std::string SampleHistoryPath(const std::string& historyFolder) {
    std::string folder = historyFolder;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    const auto slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    return folder + "/EURUSD-sample.hst";
}

void OfferFirstHistory(CTarvelloWindow& window) {
    if (window.CurrencyBox().GetCount() > 0) return;
    CWindowPort& port = window.Port();
    const std::optional<int> choice =
        port.AskChoice(Tr("FirstStart",
                          "还没有载入任何货币的历史数据。\n"
                          "可以载入一个一分钟历史数据文件，或者生成一份示例历史（EURUSD，约一年的一"
                          "分钟K线）开始训练。"),
                       {Tr("FirstStart", "载入历史数据..."), Tr("FirstStart", "生成示例历史"),
                        Tr("FirstStart", "以后再说")});
    // An empty optional equals neither 0 nor 1, so a dismissed question acts like the third
    // answer.
    if (choice == 0) {
        window.Files().OnLoadHistory();
    } else if (choice == 1) {
        // The same seeded walk as `tarvello-cli sample`, so two trainees who
        // start from it see the same year.
        const std::string path = SampleHistoryPath(window.HistoryFolder());
        std::string error;
        if (!WriteSampleHistory(path, SampleOptions{}, &error)) {
            port.MessageBox(FormatString(Tr("FirstStart", "无法生成示例历史 %s（%s）。").c_str(),
                                         path.c_str(), error.c_str()));
            return;
        }
        window.Files().ImportHistoryFile(path);
    }
}
