/*
 * Builds the help page as one translatable string under the CTarvelloWindow context and returns it
 * passed through WithCrLf.
 */
#include "window/HelpText.h"

#include "platform/Format.h"
#include "platform/Translate.h"

std::string BuildHelpText() {
    // One page for the translators, written with plain line breaks.
    const std::string page =
        Tr("CTarvelloWindow",
           "<软件帮助>\n"
           "本软件的使用非常简单,操作非常方便,你只需想办法盈利就行:)\n"
           "(1)载入历史数据如\"GBPUSD.hst文件\",稍等片刻,载入完成后,就可以买卖\n"
           "(2)快捷键:\n"
           "      BUY\t\t- 'B'\n"
           "      SELL\t\t- 'S'\n"
           "      CLOSE\t- 'C'\n"
           "     下根K线\t- '空格键'\n"
           "     资金曲线\t- 'Z'\n"
           "(3)点击查看资金曲线,可以实时查看资金走势情况\n"
           "\n"
           "注：本软件采用多线工作方式,若被杀毒软件或者防火墙拦截\n"
           "    要允许本软件运行!");
    // Translation runs on the page with plain breaks first, so translated text is looked up with
    // the same breaks as the source before WithCrLf is applied.
    return WithCrLf(page);
}
