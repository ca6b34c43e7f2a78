#include "trainer/TrainerHelp.h"

#include "platform/Translate.h"

namespace {

// A text of more than one line, its lines ended as the help shows them.
std::string Lines(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

std::string BuildTrainerHelpText() {
    std::string help;
    help += Tr("TrainerHelp", "<训练功能>");
    help += "\r\n" + Tr("TrainerHelp", "右上角的第二个工具栏和下面的快捷键:");
    help += "\r\n     " + Lines(Tr("TrainerHelp",
                                   "后退一步\t- '←' 或 'Backspace'"
                                   "\n        (撤销上一根K线以及之后的买卖、平仓和重新训练)"));
    help += "\r\n     " + Tr("TrainerHelp", "自动播放/暂停\t- 'P'");
    help += "\r\n     " + Tr("TrainerHelp", "加快/减慢\t- '+' / '-' (每秒1到50根K线)");
    help += "\r\n     " + Tr("TrainerHelp", "跳到日期\t- 'G' (UTC时间 YYYY-MM-DD HH:MM)");
    help += "\r\n     " + Tr("TrainerHelp", "十字光标和时间轴\t- 'X'");
    help += "\r\n     " + Tr("TrainerHelp", "放大/缩小\t- 鼠标滚轮");
    help += "\r\n\r\n" + Lines(Tr("TrainerHelp",
                                  "诚实回放(工具栏按钮'诚实'):图表、指标和订单只用已经回放的分钟,"
                                  "\n    切换周期不会移动回放时间,不会显示未来的价格。"));
    help += "\r\n" + Tr("TrainerHelp", "图表上方显示当前K线的时间(UTC)和开高低收。");
    help += "\r\n\r\n" + Tr("TrainerHelp", "<交易台>");
    help += "\r\n" + Tr("TrainerHelp", "图表上方右侧的一栏:");
    help += "\r\n     " + Tr("TrainerHelp", "止损/止盈\t- 下一张订单的价格,留空为无");
    help += "\r\n     " + Lines(Tr("TrainerHelp",
                                   "改单\t- 把止损止盈设到订单列表中选中的订单上"
                                   "\n        (也可以用指针工具拖动图表上的止损止盈线)"));
    help += "\r\n     " + Tr("TrainerHelp", "日志\t- 'J' (交易日志和统计,可导出CSV)");
    help += "\r\n     " + Tr("TrainerHelp", "训练\t- 保存训练、继续训练、继续上次训练、点差");
    help += "\r\n" + Lines(Tr("TrainerHelp",
                              "每次关闭程序和重新训练前都会自动保存训练,保留最近10次;"
                              "\n    '继续上次训练'列出它们,选一个继续。"));
    help += "\r\n" + Tr("TrainerHelp", "手数框中按回车只确认手数,不会关闭程序。");
    help +=
        "\r\n" + Tr("TrainerHelp", "画线:双击选中线条,右键菜单可删除线条或设置颜色、线型和线宽。");
    return help;
}
