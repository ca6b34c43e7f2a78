/*
 * Returns the trainer's help page as one text looked up through Tr under "TrainerHelp" and passed
 * through WithCrLf.
 */
#include "trainer/TrainerHelp.h"

#include "platform/Format.h"
#include "platform/Translate.h"

// The page is a single Tr entry, so any change to the text changes what the translations are
// looked up by. Within each line, a tab separates an action from its keys.
std::string BuildTrainerHelpText() {
    // One page for the translators, as the first page is.
    return WithCrLf(Tr("TrainerHelp",
                       "<训练功能>\n"
                       "右上角的第二个工具栏和下面的快捷键:\n"
                       "     后退一步\t- '←' 或 'Backspace'\n"
                       "        (撤销上一根K线以及之后的买卖、平仓和重新训练)\n"
                       "     自动播放/暂停\t- 'P'\n"
                       "     加快/减慢\t- '+' / '-' (每秒1到50根K线)\n"
                       "     跳到日期\t- 'G' (UTC时间 YYYY-MM-DD HH:MM)\n"
                       "        (盲训时不问日期,问向前几根K线或几个交易日)\n"
                       "     十字光标和时间轴\t- 'X'\n"
                       "     放大/缩小\t- 鼠标滚轮\n"
                       "\n"
                       "诚实回放(工具栏按钮'诚实'):图表、指标和订单只用已经回放的分钟,\n"
                       "    切换周期不会移动回放时间,不会显示未来的价格。\n"
                       "图表上方显示当前K线的时间(UTC)和开高低收。\n"
                       "\n"
                       "<交易台>\n"
                       "图表上方右侧的一栏:\n"
                       "     止损/止盈\t- 下一张订单的价格,留空为无\n"
                       "     改单\t- 把止损止盈设到订单列表中选中的订单上\n"
                       "        (也可以用指针工具拖动图表上的止损止盈线)\n"
                       "     日志\t- 'J' (交易日志和统计,可导出CSV)\n"
                       "     训练\t- 保存训练、继续训练、继续上次训练、点差\n"
                       "每次关闭程序和重新训练前都会自动保存训练,保留最近10次;\n"
                       "    '继续上次训练'列出它们,选一个继续。\n"
                       "手数框中按回车只确认手数,不会关闭程序。\n"
                       "画线:双击选中线条,右键菜单可删除线条或设置颜色、线型和线宽。"));
}
