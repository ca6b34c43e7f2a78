<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>关于 Tarvello</source>
        <translation>About Tarvello</translation>
    </message>
    <message>
        <source>Tarvello %1.0 版</source>
        <translation>Tarvello version %1.0</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CAnalytics</name>
    <message>
        <source>%lld天 </source>
        <translation>%lldd </translation>
    </message>
    <message>
        <source>交易笔数</source>
        <translation>Trades</translation>
    </message>
    <message>
        <source>盈利笔数</source>
        <translation>Wins</translation>
    </message>
    <message>
        <source>亏损笔数</source>
        <translation>Losses</translation>
    </message>
    <message>
        <source>保本笔数</source>
        <translation>Break-even trades</translation>
    </message>
    <message>
        <source>胜率</source>
        <translation>Win rate</translation>
    </message>
    <message>
        <source>净利润</source>
        <translation>Net profit</translation>
    </message>
    <message>
        <source>盈利因子</source>
        <translation>Profit factor</translation>
    </message>
    <message>
        <source>每笔期望</source>
        <translation>Expectancy per trade</translation>
    </message>
    <message>
        <source>平均R</source>
        <translation>Mean R</translation>
    </message>
    <message>
        <source>平均R的95%区间</source>
        <translation>Mean R, 95% CI</translation>
    </message>
    <message>
        <source>最大盈利</source>
        <translation>Largest win</translation>
    </message>
    <message>
        <source>最大亏损</source>
        <translation>Largest loss</translation>
    </message>
    <message>
        <source>最长连胜(笔)</source>
        <translation>Longest winning streak (trades)</translation>
    </message>
    <message>
        <source>最长连亏(笔)</source>
        <translation>Longest losing streak (trades)</translation>
    </message>
    <message>
        <source>连胜最多盈利</source>
        <translation>Most money won in a streak</translation>
    </message>
    <message>
        <source>连亏最多亏损</source>
        <translation>Most money lost in a streak</translation>
    </message>
    <message>
        <source>余额最大回撤</source>
        <translation>Balance max drawdown</translation>
    </message>
    <message>
        <source>净值最大回撤</source>
        <translation>Equity max drawdown</translation>
    </message>
    <message>
        <source>恢复因子</source>
        <translation>Recovery factor</translation>
    </message>
    <message>
        <source>夏普比率</source>
        <translation>Sharpe ratio</translation>
    </message>
    <message>
        <source>索提诺比率</source>
        <translation>Sortino ratio</translation>
    </message>
    <message>
        <source>系统质量数(SQN)</source>
        <translation>System quality number (SQN)</translation>
    </message>
    <message>
        <source>平均持仓时间</source>
        <translation>Average holding time</translation>
    </message>
</context>
<context>
    <name>CBalanceCurvDlg</name>
    <message>
        <source>资金曲线</source>
        <translation>Balance curve</translation>
    </message>
</context>
<context>
    <name>CBalanceCurve</name>
    <message>
        <source>资产:%.1f 盈亏:%.1f 盈利率:%.1f%%</source>
        <translation>Balance:%.1f P/L:%.1f Return:%.1f%%</translation>
    </message>
</context>
<context>
    <name>CChooseRowDlg</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CDeskBar</name>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>止损</source>
        <translation>S/L</translation>
    </message>
    <message>
        <source>下一张订单的止损价格；选中订单后按“改单”改它的止损</source>
        <translation>Stop-loss price of the next order; select an order and press “Modify” to change its stop loss</translation>
    </message>
    <message>
        <source>止盈</source>
        <translation>T/P</translation>
    </message>
    <message>
        <source>下一张订单的止盈价格；选中订单后按“改单”改它的止盈</source>
        <translation>Take-profit price of the next order; select an order and press “Modify” to change its take profit</translation>
    </message>
    <message>
        <source>改单</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>把止损和止盈设到订单列表中选中的订单上</source>
        <translation>Set the stop loss and take profit on the order selected in the order list</translation>
    </message>
    <message>
        <source>日志</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>交易日志和统计 (J)</source>
        <translation>Trade journal and statistics (J)</translation>
    </message>
    <message>
        <source>训练</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>保存训练...</source>
        <translation>Save training...</translation>
    </message>
    <message>
        <source>继续训练...</source>
        <translation>Resume training...</translation>
    </message>
    <message>
        <source>继续上次训练</source>
        <translation>Resume last training</translation>
    </message>
    <message>
        <source>点差...</source>
        <translation>Spread...</translation>
    </message>
    <message>
        <source>精确盈亏</source>
        <translation>Exact profits</translation>
    </message>
    <message>
        <source>盈亏计到点的小数，手数可到0.01</source>
        <translation>Profits in fractions of a pip, lots down to 0.01</translation>
    </message>
    <message>
        <source>点差: %1 点...</source>
        <translation>Spread: %1 pips...</translation>
    </message>
    <message>
        <source>日线起点: %1...</source>
        <translation>Day start: %1...</translation>
    </message>
    <message>
        <source>佣金: %1 /手...</source>
        <translation>Commission: %1 /lot...</translation>
    </message>
    <message>
        <source>风险比例: %1%...</source>
        <translation>Risk: %1%...</translation>
    </message>
    <message>
        <source>风险比例: 关...</source>
        <translation>Risk: off...</translation>
    </message>
    <message>
        <source>每手往返的佣金，在订单(或它的一部分)平仓时扣除</source>
        <translation>Round-trip commission per lot, charged when an order (or part of it) is closed</translation>
    </message>
    <message>
        <source>带止损的订单按风险定手数：到止损的亏损不超过总金额的这一比例</source>
        <translation>Orders with a stop loss are sized by risk: the loss at the stop is at most this share of the balance</translation>
    </message>
    <message>
        <source>从指定日期开始...</source>
        <translation>Start at a date...</translation>
    </message>
    <message>
        <source>从随机日期开始</source>
        <translation>Start at a random date</translation>
    </message>
    <message>
        <source>成交、止损、止盈时暂停自动播放</source>
        <translation>Pause auto-play at fills, stops and targets</translation>
    </message>
    <message>
        <source>盲训(隐藏日期)</source>
        <translation>Blind training (dates hidden)</translation>
    </message>
    <message>
        <source>交易标记</source>
        <translation>Trade markers</translation>
    </message>
    <message>
        <source>在图表上用箭头标出开仓和平仓，虚线连接同一订单</source>
        <translation>Arrows on the chart where orders opened and closed, a dotted line joining each order's two</translation>
    </message>
    <message>
        <source>日线起点</source>
        <translation>Day start</translation>
    </message>
    <message>
        <source>显示时区: %1...</source>
        <translation>Display zone: %1...</translation>
    </message>
    <message>
        <source>显示时区</source>
        <translation>Display zone</translation>
    </message>
    <message>
        <source>不是时区：%1（可用 UTC、+02:00、NY+7 或 Europe/London 这样的名字）</source>
        <translation>Not a time zone: %1 (use names such as UTC, +02:00, NY+7 or Europe/London)</translation>
    </message>
    <message>
        <source>图表、读数、订单列表和交易记录的时间按这个时区显示</source>
        <translation>The chart, the read-out, the order list and the journal show times in this zone</translation>
    </message>
    <message>
        <source>日线起点应为 HH:MM（UTC）或 HH:MM 时区，如 17:00 America/New_York</source>
        <translation>A day start is HH:MM (UTC) or HH:MM ZONE, for example 17:00 America/New_York</translation>
    </message>
    <message>
        <source>一个图表</source>
        <translation>One chart</translation>
    </message>
    <message>
        <source>两个图表(左右)</source>
        <translation>Two charts (side by side)</translation>
    </message>
    <message>
        <source>四个图表(2×2)</source>
        <translation>Four charts (2×2)</translation>
    </message>
    <message>
        <source>日线、周线和月线从每天这个时间开始：HH:MM（UTC）或 HH:MM 时区；17:00 America/New_York（纽约收盘）全年每周五根日线</source>
        <translation>Daily, weekly and monthly bars start at this time of day: HH:MM (UTC) or HH:MM ZONE; 17:00 America/New_York (the New York close) gives five daily bars a week all year</translation>
    </message>
    <message>
        <source>保存训练</source>
        <translation>Save training</translation>
    </message>
    <message>
        <source>训练文件 (*.tvrun);;All Files (*)</source>
        <translation>Training runs (*.tvrun);;All Files (*)</translation>
    </message>
    <message>
        <source>点差</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>点差(点)：买单以收盘价加点差成交、以收盘价估值，卖单反之</source>
        <translation>Spread (pips): buys fill at the close plus the spread and are valued at the close; sells the other way round</translation>
    </message>
    <message>
        <source>佣金</source>
        <translation>Commission</translation>
    </message>
    <message>
        <source>每手往返的佣金(金额)，订单或它的一部分平仓时扣除；0 为不收</source>
        <translation>Round-trip commission per lot (money), charged when an order or part of it is closed; 0 for none</translation>
    </message>
    <message>
        <source>风险比例</source>
        <translation>Risk</translation>
    </message>
    <message>
        <source>带止损的订单按风险定手数：到止损的亏损不超过总金额的百分之几；0 为关</source>
        <translation>Orders with a stop loss are sized by risk: the loss at the stop is at most this percentage of the balance; 0 for off</translation>
    </message>
    <message>
        <source>继续训练</source>
        <translation>Resume training</translation>
    </message>
    <message>
        <source>新训练...</source>
        <translation>New run...</translation>
    </message>
    <message>
        <source>在经典账户或经纪商账户上开始新的训练；当前训练会自动保存</source>
        <translation>Start a new run on the classic or a broker account; the current run is saved</translation>
    </message>
    <message>
        <source>品种设置...</source>
        <translation>Contract sizes and swaps...</translation>
    </message>
    <message>
        <source>各品种的合约大小、隔夜利息和固定汇率</source>
        <translation>The pairs' contract sizes, swaps and fixed rates</translation>
    </message>
    <message>
        <source>卖价线</source>
        <translation>Ask line</translation>
    </message>
    <message>
        <source>在买价线上方画出卖价线（买入成交、卖出计价的价格）</source>
        <translation>Draw the ask above the bid: the price a Buy fills at and a Sell is valued at</translation>
    </message>
    <message>
        <source>滑点...</source>
        <translation>Slippage...</translation>
    </message>
    <message>
        <source>止损、突破挂单和强平最多差几点成交；随训练保存，重放时相同</source>
        <translation>Stops, stop entries and stop-outs fill up to this many points worse; kept with the run, so that it replays the same</translation>
    </message>
    <message>
        <source>滑点</source>
        <translation>Slippage</translation>
    </message>
    <message>
        <source>止损、突破挂单和强平最多差几点成交(点)；0 为不滑点</source>
        <translation>Stops, stop entries and stop-outs fill up to this many points worse (points); 0 for none</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Analytics</translation>
    </message>
    <message>
        <source>交易分析：统计、图表和报告 (A)</source>
        <translation>Trade analytics: figures, plots and the report (A)</translation>
    </message>
    <message>
        <source>进度</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>每次训练的记录：学习曲线、挑战记录和预测得分</source>
        <translation>The record of every run: learning curve, challenges and forecast scores</translation>
    </message>
</context>
<context>
    <name>CDistanceDlg</name>
    <message>
        <source>向前跳</source>
        <translation>Jump ahead</translation>
    </message>
    <message>
        <source>盲训不显示日期。回放向前跳过:</source>
        <translation>Blind training shows no date. Move the replay forward by:</translation>
    </message>
    <message>
        <source>根 %1 K线</source>
        <translation>%1 bars</translation>
    </message>
    <message>
        <source>个交易日</source>
        <translation>trading days</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CDlgHelp</name>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>训练功能 &gt;&gt;</source>
        <translation>Training &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; 帮助</source>
        <translation>&lt;&lt; Help</translation>
    </message>
</context>
<context>
    <name>CDlgIndicateProperty</name>
    <message>
        <source>指标属性</source>
        <translation>Indicator properties</translation>
    </message>
    <message>
        <source>颜色%1</source>
        <translation>Colour %1</translation>
    </message>
    <message>
        <source>线条形状%1</source>
        <translation>Line style %1</translation>
    </message>
    <message>
        <source>线条粗细%1</source>
        <translation>Line width %1</translation>
    </message>
</context>
<context>
    <name>CDlgLineProperty</name>
    <message>
        <source>线条属性</source>
        <translation>Line properties</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>线条形状</source>
        <translation>Line style</translation>
    </message>
    <message>
        <source>线条粗细</source>
        <translation>Line width</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CDrillDlg</name>
    <message>
        <source>预测练习</source>
        <translation>Prediction drill</translation>
    </message>
    <message>
        <source>%1 根K线后的收盘价会比现在高还是低？</source>
        <translation>Will the close %1 bars from now be higher or lower than now?</translation>
    </message>
    <message>
        <source>把握:</source>
        <translation>Confidence:</translation>
    </message>
    <message>
        <source>涨</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>跌</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>Skip</translation>
    </message>
</context>
<context>
    <name>CForeignConversion</name>
    <message>
        <source>无法载入%s：读取失败（%s）。未写入任何数据。</source>
        <translation>Cannot load %s: reading failed (%s). Nothing was written.</translation>
    </message>
    <message>
        <source>无法载入%s：文件头不完整。未写入任何数据。</source>
        <translation>Cannot load %s: the file header is incomplete. Nothing was written.</translation>
    </message>
    <message>
        <source>无法载入%s：第%llu条记录的时间超出1970年到2038年的范围。未写入任何数据。</source>
        <translation>Cannot load %s: the time of record %llu is outside the years 1970 to 2038. Nothing was written.</translation>
    </message>
</context>
<context>
    <name>CGotoDlg</name>
    <message>
        <source>跳到日期</source>
        <translation>Go to date</translation>
    </message>
    <message>
        <source>回放前进到这个时间(UTC)或之后的第一根K线:</source>
        <translation>Replay forward to the first bar at or after this time (UTC):</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CImportFileDialog</name>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>自动检测</source>
        <translation>Detect</translation>
    </message>
    <message>
        <source>文件中的时间所用的时区；载入后一律按UTC保存</source>
        <translation>The time zone the file&apos;s times are written in; they are stored in UTC</translation>
    </message>
    <message>
        <source>时区：</source>
        <translation>Time zone:</translation>
    </message>
    <message>
        <source>自动检测：%1</source>
        <translation>Detect: %1</translation>
    </message>
    <message>
        <source>自动检测：未检测到，按UTC</source>
        <translation>Detect: none found, UTC</translation>
    </message>
    <message>
        <source>无法识别时区“%1”。请填写UTC、+02:00这样的时差、America/New_York这样的时区名或NY+7。</source>
        <translation>Unknown time zone “%1”. Enter UTC, an offset such as +02:00, a name such as America/New_York, or NY+7.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CImportPass</name>
    <message>
        <source>载入%s失败：%s %s（%s），原有数据保持不变。</source>
        <translation>Loading %s failed: %s %s (%s). The existing data is unchanged.</translation>
    </message>
    <message>
        <source>无法创建文件夹</source>
        <translation>cannot create folder</translation>
    </message>
    <message>
        <source>无法创建文件</source>
        <translation>cannot create file</translation>
    </message>
    <message>
        <source>读取文件出错</source>
        <translation>error reading file</translation>
    </message>
    <message>
        <source>复制文件%s失败（%s），原有数据保持不变。</source>
        <translation>Copying file %s failed (%s). The existing data is unchanged.</translation>
    </message>
    <message>
        <source>写入文件出错</source>
        <translation>error writing file</translation>
    </message>
    <message>
        <source>无法替换文件</source>
        <translation>cannot replace file</translation>
    </message>
    <message>
        <source>无法读取已有数据</source>
        <translation>cannot read the existing data</translation>
    </message>
</context>
<context>
    <name>CJournal</name>
    <message>
        <source>%lld天 </source>
        <translation>%lldd </translation>
    </message>
    <message>
        <source>止损</source>
        <translation>Stop loss</translation>
    </message>
    <message>
        <source>止盈</source>
        <translation>Take profit</translation>
    </message>
    <message>
        <source>部分平仓</source>
        <translation>Partial close</translation>
    </message>
    <message>
        <source>货币</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>手数</source>
        <translation>Lots</translation>
    </message>
    <message>
        <source>开仓时间(%s)</source>
        <translation>Open time (%s)</translation>
    </message>
    <message>
        <source>开仓价</source>
        <translation>Open price</translation>
    </message>
    <message>
        <source>平仓时间(%s)</source>
        <translation>Close time (%s)</translation>
    </message>
    <message>
        <source>平仓价</source>
        <translation>Close price</translation>
    </message>
    <message>
        <source>点数</source>
        <translation>Pips</translation>
    </message>
    <message>
        <source>盈亏</source>
        <translation>Profit</translation>
    </message>
    <message>
        <source>持仓时间</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>平仓方式</source>
        <translation>Closed by</translation>
    </message>
    <message>
        <source>佣金</source>
        <translation>Commission</translation>
    </message>
    <message>
        <source>交易次数 %d (盈利 %d, 亏损 %d)   净盈亏 %.2f</source>
        <translation>Trades %d (won %d, lost %d)   Net profit %.2f</translation>
    </message>
    <message>
        <source>胜率 %.2f%%   平均盈利 %.2f   平均亏损 %.2f   盈亏比(利润因子) %s</source>
        <translation>Win rate %.2f%%   Average win %.2f   Average loss %.2f   Profit factor %s</translation>
    </message>
    <message>
        <source>每笔期望 %.2f   最大盈利 %.2f   最大亏损 %.2f</source>
        <translation>Expectancy per trade %.2f   Largest win %.2f   Largest loss %.2f</translation>
    </message>
    <message>
        <source>最大回撤 %.2f (%.2f%%)   最长连亏 %d 笔</source>
        <translation>Max drawdown %.2f (%.2f%%)   Longest losing streak %d trades</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>价格</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>下单时间(%s)</source>
        <translation>Placed (%s)</translation>
    </message>
    <message>
        <source>结束时间(%s)</source>
        <translation>Ended (%s)</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>过期</source>
        <translation>Expired</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>强平</source>
        <translation>Stop-out</translation>
    </message>
    <message>
        <source>库存费</source>
        <translation>Swap</translation>
    </message>
    <message>
        <source>平均R %s   R期望 %s   库存费 %.2f</source>
        <translation>Average R %s   Expectancy %s R   Swap %.2f</translation>
    </message>
    <message>
        <source>保证金不足</source>
        <translation>No margin</translation>
    </message>
    <message>
        <source>%s %.1f 点 (%.2f</source>
        <translation>%s %.1f pips (%.2f</translation>
    </message>
    <message>
        <source>   保留 %.0f%%</source>
        <translation>   kept %.0f%%</translation>
    </message>
    <message>
        <source>挑战违规</source>
        <translation>breach</translation>
    </message>
</context>
<context>
    <name>CJournalDlg</name>
    <message>
        <source>标签</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>开仓图</source>
        <translation>Entry</translation>
    </message>
    <message>
        <source>平仓图</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>点击查看整张截图</source>
        <translation>Click to see the whole screenshot</translation>
    </message>
    <message>
        <source>备注...</source>
        <translation>Note...</translation>
    </message>
    <message>
        <source>标签...</source>
        <translation>Tags...</translation>
    </message>
    <message>
        <source>查看开仓图</source>
        <translation>Show the entry screenshot</translation>
    </message>
    <message>
        <source>查看平仓图</source>
        <translation>Show the exit screenshot</translation>
    </message>
    <message>
        <source>交易日志</source>
        <translation>Trade journal</translation>
    </message>
    <message>
        <source>未成交的挂单(已撤销或过期，不计入统计)</source>
        <translation>Pending orders never filled (cancelled or expired; not in the statistics)</translation>
    </message>
    <message>
        <source>导出CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>导出交易日志</source>
        <translation>Export trade journal</translation>
    </message>
</context>
<context>
    <name>COrderEntry</name>
    <message>
        <source>市价</source>
        <translation>Market</translation>
    </message>
    <message>
        <source>下一张订单的类型：市价单按 Buy 或 Sell 在当前K线成交；挂单按“挂单”放下，回放到它的价格才成交</source>
        <translation>Type of the next order: a market order fills at the current bar on Buy or Sell; a pending order is placed with “Place” and fills when the replay reaches its price</translation>
    </message>
    <message>
        <source>价格</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>挂单的价格：Buy Limit 低于买价，Sell Limit 高于卖价，Buy Stop 高于买价，Sell Stop 低于卖价；在图表上可拖动挂单线改价</source>
        <translation>Price of the pending order: Buy Limit below the ask, Sell Limit above the bid, Buy Stop above the ask, Sell Stop below the bid; drag its line on the chart to change it</translation>
    </message>
    <message>
        <source>有效期</source>
        <translation>Expiry</translation>
    </message>
    <message>
        <source>挂单的有效期 (UTC, YYYY-MM-DD HH:MM)：到时未成交就撤掉；空着则一直有效</source>
        <translation>Expiry of the pending order (UTC, YYYY-MM-DD HH:MM): cancelled if not filled by then; empty for no expiry</translation>
    </message>
    <message>
        <source>挂单</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>按所选类型、价格和有效期放下挂单；手数、止损和止盈与市价单相同</source>
        <translation>Place a pending order of the chosen type, price and expiry; lots, stop loss and take profit as for a market order</translation>
    </message>
    <message>
        <source>按风险比例算出的下一张订单的手数：到止损的亏损不超过总金额的这一比例 (训练菜单中设定)</source>
        <translation>Lots of the next order sized by risk: the loss at the stop is at most this share of the balance (set in the Training menu)</translation>
    </message>
    <message>
        <source>请填写挂单的价格</source>
        <translation>Enter the price of the pending order</translation>
    </message>
    <message>
        <source>有效期的格式应为 YYYY-MM-DD HH:MM (UTC)，或者空着</source>
        <translation>The expiry must be YYYY-MM-DD HH:MM (UTC), or empty</translation>
    </message>
    <message>
        <source>风险%1%: %2 手</source>
        <translation>Risk %1%: %2 lots</translation>
    </message>
    <message>
        <source>风险%1%: 不足0.1手</source>
        <translation>Risk %1%: under 0.1 lot</translation>
    </message>
</context>
<context>
    <name>COrderListMenu</name>
    <message>
        <source>备注...</source>
        <translation>Note...</translation>
    </message>
    <message>
        <source>写下这笔交易的备注</source>
        <translation>Write a note on this trade</translation>
    </message>
    <message>
        <source>标签...</source>
        <translation>Tags...</translation>
    </message>
    <message>
        <source>给这笔交易加上或去掉标签</source>
        <translation>Add tags to this trade or remove them</translation>
    </message>
    <message>
        <source>撤销挂单</source>
        <translation>Cancel order</translation>
    </message>
    <message>
        <source>撤掉这张挂单；它不计入任何统计</source>
        <translation>Cancel this pending order; it counts in no statistics</translation>
    </message>
    <message>
        <source>平仓</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>按当前价平掉整张订单</source>
        <translation>Close the whole order at the current price</translation>
    </message>
    <message>
        <source>部分平仓...</source>
        <translation>Close part...</translation>
    </message>
    <message>
        <source>平掉这张订单的一部分手数，其余仍持有</source>
        <translation>Close some of this order&apos;s lots and keep the rest</translation>
    </message>
    <message>
        <source>保本(止损移到开仓价)</source>
        <translation>Break even (stop loss to open price)</translation>
    </message>
    <message>
        <source>把这张订单的止损移到它的开仓价</source>
        <translation>Move this order&apos;s stop loss to its open price</translation>
    </message>
    <message>
        <source>跟踪止损...</source>
        <translation>Trailing stop...</translation>
    </message>
    <message>
        <source>每分钟把止损跟到最高价(卖单为最低价)外这么多点，只进不退</source>
        <translation>Every minute the stop follows the high (the low for a sell) at this many pips, never moving back</translation>
    </message>
    <message>
        <source>部分平仓</source>
        <translation>Close part</translation>
    </message>
    <message>
        <source>平掉多少手 (订单共 %1 手)</source>
        <translation>Lots to close (the order has %1 lots)</translation>
    </message>
    <message>
        <source>跟踪止损</source>
        <translation>Trailing stop</translation>
    </message>
    <message>
        <source>跟踪止损的点数 (0 为关)：买单的止损跟到每分钟最高价减这么多点</source>
        <translation>Trailing stop in pips (0 for off): a buy&apos;s stop follows each minute&apos;s high minus this many pips</translation>
    </message>
</context>
<context>
    <name>CPriceLabels</name>
    <message>
        <source>按空格键或“下根K线”开始训练，按 G 跳到某个日期</source>
        <translation>Press Space or “Next bar” to start training, G to go to a date</translation>
    </message>
</context>
<context>
    <name>CTarvelloApp</name>
    <message>
        <source>Windows 通信端口初始化失败。</source>
        <translation>The network could not be initialised.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CTarvelloDlg</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>文字标注</source>
        <translation>Text note</translation>
    </message>
    <message>
        <source>标注的文字：</source>
        <translation>Text of the note:</translation>
    </message>
    <message>
        <source>载入历史数据</source>
        <translation>Load history</translation>
    </message>
    <message>
        <source>下根K线</source>
        <translation>Next bar</translation>
    </message>
    <message>
        <source>重新训练</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>资金曲线</source>
        <translation>P/L curve</translation>
    </message>
    <message>
        <source>货币</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>手数</source>
        <translation>Lots</translation>
    </message>
    <message>
        <source>总金额</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>总盈亏</source>
        <translation>Total P/L</translation>
    </message>
    <message>
        <source>浮动盈亏</source>
        <translation>Open P/L</translation>
    </message>
    <message>
        <source>盈利率</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>盈利单数量</source>
        <translation>Winners</translation>
    </message>
    <message>
        <source>亏损单数量</source>
        <translation>Losers</translation>
    </message>
    <message>
        <source>挂单，有效至 %1 (UTC)</source>
        <translation>Pending order, valid until %1 (UTC)</translation>
    </message>
    <message>
        <source>挂单，撤销前一直有效</source>
        <translation>Pending order, valid until cancelled</translation>
    </message>
    <message>
        <source>；右键可撤销，在图表上拖动它的线可改价</source>
        <translation>; right-click to cancel, drag its line on the chart to change the price</translation>
    </message>
    <message>
        <source>结束训练并退出？本次训练会自动保存，可在“继续上次训练”中接着练。</source>
        <translation>End the run and quit? The run is saved; Resume last training goes on with it.</translation>
    </message>
    <message>
        <source>挑战...</source>
        <translation>Challenge...</translation>
    </message>
    <message>
        <source>按自营交易公司的考核规则训练：盈利目标、日亏损和最大亏损限额、交易天数</source>
        <translation>Train under a prop firm's evaluation rules: profit target, daily and maximum loss limits, trading days</translation>
    </message>
    <message>
        <source>预测练习</source>
        <translation>Prediction drill</translation>
    </message>
    <message>
        <source>盲训：在随机的K线上预测几根K线后的收盘价是涨是跌，并给出把握；按布赖尔分数和校准评分</source>
        <translation>Blind exercise: at random bars, say whether the close a few bars on will be higher or lower and how sure you are; scored by the Brier score and calibration</translation>
    </message>
</context>
<context>
    <name>CTarvelloWindow</name>
    <message>
        <source>保存训练的截图到 %s 失败：%s</source>
        <translation>Saving the run's screenshots to %s failed: %s</translation>
    </message>
    <message>
        <source>%s 的历史从 %s(UTC)开始</source>
        <translation>%s history starts at %s (UTC)</translation>
    </message>
    <message>
        <source>：按空格键或“下根K线”从那里开始</source>
        <translation>: press Space or “Next bar” to start there</translation>
    </message>
    <message>
        <source>1分钟</source>
        <translation>1 minute</translation>
    </message>
    <message>
        <source>5分钟</source>
        <translation>5 minutes</translation>
    </message>
    <message>
        <source>15分钟</source>
        <translation>15 minutes</translation>
    </message>
    <message>
        <source>30分钟</source>
        <translation>30 minutes</translation>
    </message>
    <message>
        <source>1小时</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>4小时</source>
        <translation>4 hours</translation>
    </message>
    <message>
        <source>1天</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>1周</source>
        <translation>1 week</translation>
    </message>
    <message>
        <source>1月</source>
        <translation>1 month</translation>
    </message>
    <message>
        <source>1月；箭头：更多周期（M2至H12，诚实回放）</source>
        <translation>1 month; the arrow: more periods (M2 to H12, honest replay)</translation>
    </message>
    <message>
        <source>更多周期</source>
        <translation>More periods</translation>
    </message>
    <message>
        <source>%s周期只在诚实回放（真实时间）中使用，请先打开诚实回放。</source>
        <translation>The %s period exists in the honest replay (true time) only: switch the honest replay on first.</translation>
    </message>
    <message>
        <source>垂直线</source>
        <translation>Vertical line</translation>
    </message>
    <message>
        <source>水平线</source>
        <translation>Horizontal line</translation>
    </message>
    <message>
        <source>趋势线</source>
        <translation>Trend line</translation>
    </message>
    <message>
        <source>费波那兹线</source>
        <translation>Fibonacci retracement</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>西方柱图</source>
        <translation>Bar chart</translation>
    </message>
    <message>
        <source>线图</source>
        <translation>Line chart</translation>
    </message>
    <message>
        <source>平均K线图</source>
        <translation>Heikin-Ashi</translation>
    </message>
    <message>
        <source>砖形图</source>
        <translation>Renko</translation>
    </message>
    <message>
        <source>每块砖的大小（点）：</source>
        <translation>Box size (pips):</translation>
    </message>
    <message>
        <source>砖的大小应为%d到%d之间的整数（点）。</source>
        <translation>The box size must be a whole number of pips from %d to %d.</translation>
    </message>
    <message>
        <source>指标</source>
        <translation>Indicators</translation>
    </message>
    <message>
        <source>更多画图工具：矩形、文字、平行通道、价格区间、多空仓位</source>
        <translation>More drawing tools: rectangle, text, parallel channel, price range, long/short position</translation>
    </message>
    <message>
        <source>请先选择一个订单!</source>
        <translation>Select an order first!</translation>
    </message>
    <message>
        <source>导出交易日志到 %s 失败：%s</source>
        <translation>Could not export the journal to %s: %s</translation>
    </message>
    <message>
        <source>&lt;软件帮助&gt;
本软件的使用非常简单,操作非常方便,你只需想办法盈利就行:)
(1)载入历史数据如&quot;GBPUSD.hst文件&quot;,稍等片刻,载入完成后,就可以买卖
(2)快捷键:
      BUY		- &apos;B&apos;
      SELL		- &apos;S&apos;
      CLOSE	- &apos;C&apos;
     下根K线	- &apos;空格键&apos;
     资金曲线	- &apos;Z&apos;
(3)点击查看资金曲线,可以实时查看资金走势情况

注：本软件采用多线工作方式,若被杀毒软件或者防火墙拦截
    要允许本软件运行!</source>
        <translation>&lt;Help&gt;
This program is very simple and easy to use: all you have to do is find a way to make a profit :)
(1) Load history, such as the file &quot;GBPUSD.hst&quot;, and wait a moment; once it is loaded you can buy and sell
(2) Shortcut keys:
      BUY		- &apos;B&apos;
      SELL		- &apos;S&apos;
      CLOSE	- &apos;C&apos;
     Next bar	- &apos;Space&apos;
     Balance curve	- &apos;Z&apos;
(3) Click P/L curve to follow your balance curve as it develops

Note: this program works with several threads; if an antivirus program or a firewall blocks it,
    allow it to run!</translation>
    </message>
    <message>
        <source>无法创建历史数据文件夹 %s：%s
载入的历史数据将无法保存。</source>
        <translation>Cannot create the history folder %s: %s
Loaded history will not be saved.</translation>
    </message>
    <message>
        <source>货币名称</source>
        <translation>Pair name</translation>
    </message>
    <message>
        <source>文件名中没有货币名称，请输入（例如EURUSD）：</source>
        <translation>The file name has no pair name. Enter it (e.g. EURUSD):</translation>
    </message>
    <message>
        <source>货币名称不能为空，最多12个字节，且不能含有/、\或控制字符。</source>
        <translation>The pair name must not be empty, must be at most 12 bytes and must not contain /, \ or control characters.</translation>
    </message>
    <message>
        <source>请选择货币或者载入货币历史数据！</source>
        <translation>Choose a pair or load a pair&apos;s history first!</translation>
    </message>
    <message>
        <source>删除当前线条</source>
        <translation>Delete line</translation>
    </message>
    <message>
        <source>当前线条属性</source>
        <translation>Line properties</translation>
    </message>
    <message>
        <source>删除所有线条</source>
        <translation>Delete all lines</translation>
    </message>
    <message>
        <source>动量（MOM）</source>
        <translation>Momentum (MOM)</translation>
    </message>
    <message>
        <source>技术指标</source>
        <translation>Indicator</translation>
    </message>
    <message>
        <source>删除当前指标</source>
        <translation>Delete indicator</translation>
    </message>
    <message>
        <source>当前指标属性</source>
        <translation>Indicator properties</translation>
    </message>
    <message>
        <source>删除所有指标</source>
        <translation>Delete all indicators</translation>
    </message>
    <message>
        <source>指标线条</source>
        <translation>Indicators and lines</translation>
    </message>
    <message>
        <source>删除所有指标线条</source>
        <translation>Delete all indicators and lines</translation>
    </message>
    <message>
        <source>画图工具</source>
        <translation>Drawing tools</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>文字标注</source>
        <translation>Text note</translation>
    </message>
    <message>
        <source>平行通道</source>
        <translation>Parallel channel</translation>
    </message>
    <message>
        <source>价格区间</source>
        <translation>Price range</translation>
    </message>
    <message>
        <source>多空仓位</source>
        <translation>Long/short position</translation>
    </message>
    <message>
        <source>仓位</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>按此仓位下市价单</source>
        <translation>Market order from position</translation>
    </message>
    <message>
        <source>按此仓位下挂单</source>
        <translation>Pending order from position</translation>
    </message>
    <message>
        <source>网络没连接上，目前您处于断网状态！</source>
        <translation>No network connection: you are offline.</translation>
    </message>
    <message>
        <source>经典回放：换周期后图表显示的K线早于交易已到的 %s。平仓、止损和止盈仍在这一分钟及以后进行，不回到过去。</source>
        <translation>Classic replay: after the period switch the chart shows a bar before %s, where trading stands. Close, stops and targets still act at that minute and after, never in the past.</translation>
    </message>
    <message>
        <source>已经到结尾!</source>
        <translation>End of the history reached!</translation>
    </message>
    <message>
        <source>保存训练到 %s 失败：%s</source>
        <translation>Could not save the training to %s: %s</translation>
    </message>
    <message>
        <source>无法读取训练文件 %s：%s</source>
        <translation>Cannot read the training file %s: %s</translation>
    </message>
    <message>
        <source>%s 不是训练文件，训练没有改变。</source>
        <translation>%s is not a training file; the training is unchanged.</translation>
    </message>
    <message>
        <source>训练文件 %s 来自更新的版本(版本 %d)，本程序只能读取版本 %d，训练没有改变。</source>
        <translation>Training file %s is from a newer version (version %d); this program reads only version %d. The training is unchanged.</translation>
    </message>
    <message>
        <source>训练文件 %s 已损坏或不完整，训练没有改变。</source>
        <translation>Training file %s is damaged or incomplete; the training is unchanged.</translation>
    </message>
    <message>
        <source>训练文件 %s 的货币 %s 没有载入，请先载入它的历史数据，训练没有改变。</source>
        <translation>Training file %s uses pair %s, which is not loaded. Load its history first; the training is unchanged.</translation>
    </message>
    <message>
        <source>没有上次训练的记录!</source>
        <translation>No previous training found!</translation>
    </message>
    <message>
        <source>继续上次训练</source>
        <translation>Continue last training</translation>
    </message>
    <message>
        <source>已载入%s：%u根一分钟K线，从%s到%s(UTC)。</source>
        <translation>Loaded %s: %u one-minute bars, from %s to %s (UTC).</translation>
    </message>
    <message>
        <source>广告位</source>
        <translation>Ad space</translation>
    </message>
    <message>
        <source>日期格式应为 YYYY-MM-DD HH:MM</source>
        <translation>The date must be YYYY-MM-DD HH:MM</translation>
    </message>
    <message>
        <source>该时间已经回放过了!</source>
        <translation>That time has already been replayed!</translation>
    </message>
    <message>
        <source>%s 在 %s 之前没有历史数据</source>
        <translation>%s has no history before %s</translation>
    </message>
    <message>
        <source>历史数据太短：随机开始需要当前周期300根K线之前的历史和之后一个月的数据。</source>
        <translation>History too short: a random start needs 300 bars of the current period before it and one month of data after it.</translation>
    </message>
    <message>
        <source>外汇历史数据(*.hst)|*.hst|K线数据(*.csv *.txt)|*.csv;*.txt|All Files (*.*)|*.*||</source>
        <translation>Forex history (*.hst)|*.hst|Bar data (*.csv *.txt)|*.csv;*.txt|All Files (*.*)|*.*||</translation>
    </message>
    <message>
        <source>正载入数据,请稍等!</source>
        <translation>Loading data, please wait...</translation>
    </message>
    <message>
        <source>关于 Tarvello(&amp;A)...</source>
        <translation>&amp;About Tarvello...</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>导出报告到 %s 失败：%s</source>
        <translation>Exporting the report to %s failed: %s</translation>
    </message>
    <message>
        <source>训练记录没有写入：%s</source>
        <translation>The run was not written to the record: %s</translation>
    </message>
</context>
<context>
    <name>CTextBars</name>
    <message>
        <source>一行超过%zu个字节</source>
        <translation>a line is longer than %zu bytes</translation>
    </message>
    <message>
        <source>含有NUL字节</source>
        <translation>it contains a NUL byte</translation>
    </message>
    <message>
        <source>只有%d列</source>
        <translation>only %d columns</translation>
    </message>
    <message>
        <source>有%d列，多于第一行的%d列</source>
        <translation>%d columns, more than the %d of the first line</translation>
    </message>
    <message>
        <source>日期或时间&quot;%s&quot;无法识别</source>
        <translation>the date or time &quot;%s&quot; is not recognised</translation>
    </message>
    <message>
        <source>价格不是数字</source>
        <translation>a price is not a number</translation>
    </message>
    <message>
        <source>价格须大于0、小于10000000</source>
        <translation>prices must be above 0 and below 10000000</translation>
    </message>
    <message>
        <source>成交量不是数字</source>
        <translation>the volume is not a number</translation>
    </message>
    <message>
        <source>成交量须在0到2^53之间</source>
        <translation>the volume must be between 0 and 2^53</translation>
    </message>
    <message>
        <source>与第%llu行是同一分钟，价格却不同</source>
        <translation>the same minute as line %llu but with other prices</translation>
    </message>
    <message>
        <source>无法载入%s：第%llu行不能读作一分钟数据（%s）。未写入任何数据。</source>
        <translation>Cannot load %s: line %llu cannot be read as one-minute data (%s). Nothing was written.</translation>
    </message>
    <message>
        <source>没有逗号、分号或制表符分隔的列</source>
        <translation>no columns separated by commas, semicolons or tabs</translation>
    </message>
    <message>
        <source>标题行缺少日期、开盘、最高、最低或收盘列</source>
        <translation>the header row lacks a date, open, high, low or close column</translation>
    </message>
    <message>
        <source>时间%s（文件中的时间）换算为UTC后不在1970年到2038年之间</source>
        <translation>the time %s (as in the file) does not lie between 1970 and 2038 in UTC</translation>
    </message>
</context>
<context>
    <name>CStatusLine</name>
    <message>
        <source>挂单成交</source>
        <translation>Filled</translation>
    </message>
    <message>
        <source>止损</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>止盈</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>移动止损</source>
        <translation>Trailing stop</translation>
    </message>
    <message>
        <source>挂单过期</source>
        <translation>Expired</translation>
    </message>
    <message>
        <source>追加保证金通知</source>
        <translation>Margin call</translation>
    </message>
    <message>
        <source>强制平仓</source>
        <translation>Stop-out</translation>
    </message>
    <message>
        <source>保证金不足，挂单取消</source>
        <translation>No margin: entry order cancelled</translation>
    </message>
    <message>
        <source>挑战违规平仓</source>
        <translation>Closed by the challenge's limit</translation>
    </message>
    <message>
        <source>挑战通过</source>
        <translation>Challenge passed</translation>
    </message>
    <message>
        <source>挑战失败</source>
        <translation>Challenge failed</translation>
    </message>
    <message>
        <source>挑战失败：违反%s</source>
        <translation>Challenge failed: broke the %s</translation>
    </message>
</context>
<context>
    <name>CTrainerBar</name>
    <message>
        <source>当前K线的时间(UTC)和开高低收</source>
        <translation>Time (UTC) and open, high, low, close of the current bar</translation>
    </message>
    <message>
        <source>自动播放的速度 (+ 加快, - 减慢)</source>
        <translation>Auto-play speed (+ faster, - slower)</translation>
    </message>
    <message>
        <source>%1 根/秒</source>
        <translation>%1 bars/s</translation>
    </message>
</context>
<context>
    <name>CTrainingRun</name>
    <message>
        <source>挂单的有效期应不晚于%s（历史数据的最后时刻）</source>
        <translation>The expiry must be no later than %s (the last time a history holds)</translation>
    </message>
    <message>
        <source>部分平仓的手数应是0.01到90之间最多两位小数的手数，并小于订单的手数(%s)</source>
        <translation>The lots to close must be between 0.01 and 90 with at most two decimals, and fewer than the order&apos;s lots (%s)</translation>
    </message>
    <message>
        <source>部分平仓的手数应是0.1到90之间最多一位小数的手数，并小于订单的手数(%s)</source>
        <translation>The lots to close must be between 0.1 and 90 with at most one decimal, and fewer than the order&apos;s lots (%s)</translation>
    </message>
    <message>
        <source>按%s%%的风险，到止损的亏损连0.1手也超过了，订单没有下</source>
        <translation>At %s%% risk, even 0.1 lots would lose more than that at the stop loss; no order was placed</translation>
    </message>
    <message>
        <source>挂单的有效期应在现在之后</source>
        <translation>The pending order&apos;s expiry must be after now</translation>
    </message>
    <message>
        <source>不知道%s以什么货币计价，经纪商账户不能交易它</source>
        <translation>The currency %s is quoted in is not known; a broker account cannot trade it</translation>
    </message>
    <message>
        <source>%s的盈亏无法换算成%s：请导入%s的历史数据，或给它设一个固定汇率</source>
        <translation>The profit of %s cannot be converted into %s: import the history of %s, or set a fixed rate for it</translation>
    </message>
    <message>
        <source>可用保证金不足：这笔订单需要%.2f，可用的只有%.2f</source>
        <translation>Not enough free margin: this order needs %.2f, only %.2f is free</translation>
    </message>
    <message>
        <source>挑战已失败，交易已停止。选择“作为练习继续”后可以继续交易。</source>
        <translation>The challenge failed and trading stopped. Choose &quot;Go on as practice&quot; to trade again.</translation>
    </message>
</context>
<context>
    <name>ClockBars</name>
    <message>
        <source>无法创建文件 %s（%s）</source>
        <translation>Cannot create file %s (%s)</translation>
    </message>
    <message>
        <source>读取文件出错 %s（%s）</source>
        <translation>Error reading file %s (%s)</translation>
    </message>
    <message>
        <source>写入文件出错（%s）</source>
        <translation>Error writing the files (%s)</translation>
    </message>
    <message>
        <source>无法替换文件 %s（%s）</source>
        <translation>Cannot replace file %s (%s)</translation>
    </message>
</context>
<context>
    <name>FirstStart</name>
    <message>
        <source>还没有载入任何货币的历史数据。
可以载入一个一分钟历史数据文件，或者生成一份示例历史（EURUSD，约一年的一分钟K线）开始训练。</source>
        <translation>No pair&apos;s history has been imported yet.
Import a file of one-minute bars, or create a sample history (EURUSD, about a year of one-minute bars) to start training.</translation>
    </message>
    <message>
        <source>载入历史数据...</source>
        <translation>Load history...</translation>
    </message>
    <message>
        <source>生成示例历史</source>
        <translation>Create sample history</translation>
    </message>
    <message>
        <source>以后再说</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>无法生成示例历史 %s（%s）。</source>
        <translation>Cannot create the sample history %s (%s).</translation>
    </message>
</context>
<context>
    <name>HistoryFile</name>
    <message>
        <source>它是一个文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>无法打开（%s）</source>
        <translation>it cannot be opened (%s)</translation>
    </message>
    <message>
        <source>它不是普通文件（设备、管道或套接字）</source>
        <translation>it is not a regular file (a device, pipe or socket)</translation>
    </message>
    <message>
        <source>文件只有%llu字节，文件头需要%u字节</source>
        <translation>the file has only %llu bytes; the header needs %u</translation>
    </message>
    <message>
        <source>无法使用%s的%s周期文件 %s：%s。请重新载入这个货币的历史数据。</source>
        <translation>Cannot use the %s %s file %s: %s. Please load this pair&apos;s history again.</translation>
    </message>
    <message>
        <source>无法使用%s的%s诚实回放文件 %s：%s。重新选择这个货币会重建它。</source>
        <translation>Cannot use the %s %s honest-replay file %s: %s. Choosing this pair again rebuilds it.</translation>
    </message>
</context>
<context>
    <name>ImportZone</name>
    <message>
        <source>无法识别时区“%s”。请填写UTC、+02:00这样的时差、America/New_York这样的时区名或NY+7。</source>
        <translation>Unknown time zone “%s”. Enter UTC, an offset such as +02:00, a name such as America/New_York, or NY+7.</translation>
    </message>
    <message>
        <source>文件中的时间按%s换算为UTC。</source>
        <translation>The file&apos;s times were read in %s and stored in UTC.</translation>
    </message>
    <message>
        <source>文件中没有周末，无法检测时区，时间按UTC载入。</source>
        <translation>The file holds no weekend, so its time zone cannot be detected; its times were read as UTC.</translation>
    </message>
    <message>
        <source>文件中的周末与外汇市场的开收盘时间都对不上，无法检测时区，时间按UTC载入。</source>
        <translation>None of the file&apos;s weekends matches the market&apos;s close and open, so its time zone cannot be detected; its times were read as UTC.</translation>
    </message>
    <message>
        <source>文件中的时间是UTC（自动检测）。</source>
        <translation>The file&apos;s times are in UTC (detected).</translation>
    </message>
    <message>
        <source>文件中的时间按%s（自动检测）换算为UTC。</source>
        <translation>The file&apos;s times were read in %s (detected) and stored in UTC.</translation>
    </message>
</context>
<context>
    <name>IndicatePropertyData</name>
    <message>
        <source>实线</source>
        <translation>Solid</translation>
    </message>
    <message>
        <source>虚线</source>
        <translation>Dash</translation>
    </message>
    <message>
        <source>点线</source>
        <translation>Dot</translation>
    </message>
    <message>
        <source>虚点线</source>
        <translation>Dash dot</translation>
    </message>
    <message>
        <source>虚双点线</source>
        <translation>Dash dot dot</translation>
    </message>
    <message>
        <source>无线</source>
        <translation>None</translation>
    </message>
    <message>
        <source>颜色%d</source>
        <translation>Color %d</translation>
    </message>
    <message>
        <source>线条形状%d</source>
        <translation>Style %d</translation>
    </message>
    <message>
        <source>线条粗细%d</source>
        <translation>Width %d</translation>
    </message>
    <message>
        <source>偏差</source>
        <translation>Deviations</translation>
    </message>
</context>
<context>
    <name>LotSize</name>
    <message>
        <source>手数必须在%g到%g之间,最多两位小数!</source>
        <translation>Lots must be between %g and %g, with at most two decimals!</translation>
    </message>
    <message>
        <source>手数必须在%g到%g之间,最多一位小数!</source>
        <translation>Lots must be between %g and %g, with at most one decimal!</translation>
    </message>
</context>
<context>
    <name>OnlineParse</name>
    <message>
        <source>目前软件版本为V%d.0, 最新版本为V%d.0</source>
        <translation>This version is V%d.0, the latest version is V%d.0</translation>
    </message>
</context>
<context>
    <name>OrderTable</name>
    <message>
        <source>开仓时间(%s)</source>
        <translation>Open time (%s)</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>手数</source>
        <translation>Lots</translation>
    </message>
    <message>
        <source>货币</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>开仓价</source>
        <translation>Open price</translation>
    </message>
    <message>
        <source>止损</source>
        <translation>S/L</translation>
    </message>
    <message>
        <source>止盈</source>
        <translation>T/P</translation>
    </message>
    <message>
        <source>现价</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>浮动盈亏</source>
        <translation>Open P/L</translation>
    </message>
</context>
<context>
    <name>PendingRules</name>
    <message>
        <source>挂单价格应大于0</source>
        <translation>The pending order&apos;s price must be above 0</translation>
    </message>
    <message>
        <source>Buy Limit 的价格应低于现在的买价</source>
        <translation>A Buy Limit&apos;s price must be below the current ask</translation>
    </message>
    <message>
        <source>Sell Limit 的价格应高于现在的卖价</source>
        <translation>A Sell Limit&apos;s price must be above the current bid</translation>
    </message>
    <message>
        <source>Buy Stop 的价格应高于现在的买价</source>
        <translation>A Buy Stop&apos;s price must be above the current ask</translation>
    </message>
    <message>
        <source>Sell Stop 的价格应低于现在的卖价</source>
        <translation>A Sell Stop&apos;s price must be below the current bid</translation>
    </message>
</context>
<context>
    <name>ReadOut</name>
    <message>
        <source>%s %s %s  开 %s  高 %s  低 %s  收 %s</source>
        <translation>%s %s %s  O %s  H %s  L %s  C %s</translation>
    </message>
    <message>
        <source>  至 %s</source>
        <translation>  to %s</translation>
    </message>
</context>
<context>
    <name>RunCheck</name>
    <message>
        <source>“%s”的第%zu个值</source>
        <translation>the line “%s”, value %zu</translation>
    </message>
    <message>
        <source>应在%lld到%lld之间</source>
        <translation>it must be from %lld to %lld</translation>
    </message>
    <message>
        <source>部分平仓的跟踪止损点数</source>
        <translation>the trailing points of a partial close</translation>
    </message>
    <message>
        <source>应为0</source>
        <translation>it must be 0</translation>
    </message>
    <message>
        <source>买单应高于止损价%s</source>
        <translation>a Buy&apos;s must lie above its stop %s</translation>
    </message>
    <message>
        <source>卖单应低于止损价%s</source>
        <translation>a Sell&apos;s must lie below its stop %s</translation>
    </message>
    <message>
        <source>应为已载入的货币</source>
        <translation>it must be a loaded pair</translation>
    </message>
    <message>
        <source>买单应低于挂单价%s</source>
        <translation>a Buy&apos;s must lie below the entry price %s</translation>
    </message>
    <message>
        <source>卖单应高于挂单价%s</source>
        <translation>a Sell&apos;s must lie above the entry price %s</translation>
    </message>
    <message>
        <source>挂单的有效期</source>
        <translation>the entry order&apos;s expiry</translation>
    </message>
    <message>
        <source>应为-1（撤销前有效）或下单时间%s之后</source>
        <translation>it must be -1 (until cancelled) or after the placing time %s</translation>
    </message>
    <message>
        <source>…（共%zu字节）</source>
        <translation>… (%zu bytes in all)</translation>
    </message>
    <message>
        <source>应为大于0的有限数</source>
        <translation>it must be a finite number above 0</translation>
    </message>
    <message>
        <source>应为0（没有）或大于0的有限数</source>
        <translation>it must be 0 (none) or a finite number above 0</translation>
    </message>
    <message>
        <source>应为绝对值不超过10^15的有限数</source>
        <translation>it must be a finite number no larger than 10^15 in absolute value</translation>
    </message>
    <message>
        <source>已载入的货币没有一分钟数据</source>
        <translation>the loaded pairs have no one-minute data</translation>
    </message>
    <message>
        <source>应在已载入历史数据的时间之内（%s 至 %s）</source>
        <translation>it must lie within the loaded history (%s to %s)</translation>
    </message>
    <message>
        <source>应在0到%lld之间</source>
        <translation>it must be from 0 to %lld</translation>
    </message>
    <message>
        <source>当前K线的时间</source>
        <translation>the current bar&apos;s time</translation>
    </message>
    <message>
        <source>当前K线的开盘价</source>
        <translation>the current bar&apos;s open</translation>
    </message>
    <message>
        <source>当前K线的最低价</source>
        <translation>the current bar&apos;s low</translation>
    </message>
    <message>
        <source>当前K线的最高价</source>
        <translation>the current bar&apos;s high</translation>
    </message>
    <message>
        <source>当前K线的收盘价</source>
        <translation>the current bar&apos;s close</translation>
    </message>
    <message>
        <source>当前K线的成交量</source>
        <translation>the current bar&apos;s volume</translation>
    </message>
    <message>
        <source>应为不小于0的有限数</source>
        <translation>it must be a finite number of 0 or more</translation>
    </message>
    <message>
        <source>订单的货币</source>
        <translation>an order&apos;s pair</translation>
    </message>
    <message>
        <source>订单的开仓时间</source>
        <translation>an order&apos;s open time</translation>
    </message>
    <message>
        <source>持仓订单的平仓时间</source>
        <translation>an open order&apos;s close time</translation>
    </message>
    <message>
        <source>持仓订单应为0</source>
        <translation>it must be 0 for an open order</translation>
    </message>
    <message>
        <source>订单的平仓时间</source>
        <translation>an order&apos;s close time</translation>
    </message>
    <message>
        <source>订单的开仓价</source>
        <translation>an order&apos;s open price</translation>
    </message>
    <message>
        <source>持仓订单的平仓价</source>
        <translation>an open order&apos;s close price</translation>
    </message>
    <message>
        <source>订单的平仓价</source>
        <translation>an order&apos;s close price</translation>
    </message>
    <message>
        <source>订单的现价</source>
        <translation>an order&apos;s current price</translation>
    </message>
    <message>
        <source>订单的手数</source>
        <translation>an order&apos;s lots</translation>
    </message>
    <message>
        <source>订单的盈亏</source>
        <translation>an order&apos;s profit</translation>
    </message>
    <message>
        <source>订单的止损价</source>
        <translation>an order&apos;s stop loss</translation>
    </message>
    <message>
        <source>订单的止盈价</source>
        <translation>an order&apos;s take profit</translation>
    </message>
    <message>
        <source>订单的方向</source>
        <translation>an order&apos;s direction</translation>
    </message>
    <message>
        <source>应为1（买）或-1（卖）</source>
        <translation>it must be 1 (buy) or -1 (sell)</translation>
    </message>
    <message>
        <source>持仓订单的平仓方式</source>
        <translation>an open order&apos;s close reason</translation>
    </message>
    <message>
        <source>应为可作文件夹名的货币名称（可显示的文字，不含/和\，不是.或..）</source>
        <translation>it must be a pair name usable as a folder name (printable text without / and \, not . or ..)</translation>
    </message>
    <message>
        <source>应在%g到%g之间，最多两位小数</source>
        <translation>it must be from %g to %g, with at most two decimals</translation>
    </message>
    <message>
        <source>应在%g到%g之间，最多一位小数</source>
        <translation>it must be from %g to %g, with at most one decimal</translation>
    </message>
    <message>
        <source>挂单的货币</source>
        <translation>a pending order&apos;s pair</translation>
    </message>
    <message>
        <source>挂单的手数</source>
        <translation>a pending order&apos;s lots</translation>
    </message>
    <message>
        <source>挂单的价格</source>
        <translation>a pending order&apos;s price</translation>
    </message>
    <message>
        <source>挂单的止损价</source>
        <translation>a pending order&apos;s stop loss</translation>
    </message>
    <message>
        <source>挂单的止盈价</source>
        <translation>a pending order&apos;s take profit</translation>
    </message>
    <message>
        <source>挂单的时间</source>
        <translation>a pending order&apos;s time</translation>
    </message>
    <message>
        <source>这种指标应有%zu个</source>
        <translation>it must be %zu for this kind of indicator</translation>
    </message>
    <message>
        <source>指标的副图标志</source>
        <translation>an indicator&apos;s own-pane flag</translation>
    </message>
    <message>
        <source>这种指标应为%d</source>
        <translation>it must be %d for this kind of indicator</translation>
    </message>
    <message>
        <source>指标的参数个数</source>
        <translation>an indicator&apos;s parameter count</translation>
    </message>
    <message>
        <source>指标的选项个数</source>
        <translation>an indicator&apos;s option count</translation>
    </message>
    <message>
        <source>指标的实数参数个数</source>
        <translation>an indicator&apos;s real parameter count</translation>
    </message>
    <message>
        <source>指标的实数参数</source>
        <translation>an indicator&apos;s real parameter</translation>
    </message>
    <message>
        <source>应为有限数</source>
        <translation>it must be a finite number</translation>
    </message>
    <message>
        <source>指标的颜色个数</source>
        <translation>an indicator&apos;s colour count</translation>
    </message>
    <message>
        <source>指标的线型个数</source>
        <translation>an indicator&apos;s line style count</translation>
    </message>
    <message>
        <source>指标的线宽个数</source>
        <translation>an indicator&apos;s line width count</translation>
    </message>
    <message>
        <source>画线的锚点个数</source>
        <translation>a drawing&apos;s anchor count</translation>
    </message>
    <message>
        <source>应不超过3个</source>
        <translation>it must be 3 at most</translation>
    </message>
    <message>
        <source>文字标注的文字</source>
        <translation>a text note&apos;s text</translation>
    </message>
    <message>
        <source>画线的控制点个数</source>
        <translation>a drawing&apos;s handle count</translation>
    </message>
    <message>
        <source>画线锚点的价格</source>
        <translation>a drawing anchor&apos;s price</translation>
    </message>
    <message>
        <source>画线控制点的价格</source>
        <translation>a drawing handle&apos;s price</translation>
    </message>
    <message>
        <source>画线的颜色</source>
        <translation>a drawing&apos;s colour</translation>
    </message>
    <message>
        <source>应为0到16777215之间的RGB颜色</source>
        <translation>it must be an RGB colour from 0 to 16777215</translation>
    </message>
    <message>
        <source>画线的线型</source>
        <translation>a drawing&apos;s line style</translation>
    </message>
    <message>
        <source>应在0到5之间</source>
        <translation>it must be from 0 to 5</translation>
    </message>
    <message>
        <source>画线的线宽</source>
        <translation>a drawing&apos;s line width</translation>
    </message>
    <message>
        <source>货币</source>
        <translation>the pair</translation>
    </message>
    <message>
        <source>光标</source>
        <translation>the cursor</translation>
    </message>
    <message>
        <source>应在-1到%lld之间（%s周期最多%lld根K线）</source>
        <translation>it must be from -1 to %lld (the %s period has at most %lld bars)</translation>
    </message>
    <message>
        <source>周期</source>
        <translation>the period</translation>
    </message>
    <message>
        <source>只在诚实回放（真实时间）中使用</source>
        <translation>it exists in the honest replay (true time) only</translation>
    </message>
    <message>
        <source>时钟</source>
        <translation>the clock</translation>
    </message>
    <message>
        <source>交易时钟</source>
        <translation>the trading clock</translation>
    </message>
    <message>
        <source>应在-1到%lld之间（一分钟数据最多%lld条）</source>
        <translation>it must be from -1 to %lld (the one-minute data has at most %lld records)</translation>
    </message>
    <message>
        <source>持仓盈亏合计</source>
        <translation>the open orders&apos; total profit</translation>
    </message>
    <message>
        <source>平仓盈亏合计</source>
        <translation>the closed orders&apos; total profit</translation>
    </message>
    <message>
        <source>总金额</source>
        <translation>the total money</translation>
    </message>
    <message>
        <source>总盈亏</source>
        <translation>the total profit</translation>
    </message>
    <message>
        <source>浮动盈亏</source>
        <translation>the floating profit</translation>
    </message>
    <message>
        <source>盈利率</source>
        <translation>the profit rate</translation>
    </message>
    <message>
        <source>资金曲线的余额</source>
        <translation>the balance curve&apos;s balance</translation>
    </message>
    <message>
        <source>资金曲线的点</source>
        <translation>a balance curve point</translation>
    </message>
    <message>
        <source>订单列表的行</source>
        <translation>an order list row</translation>
    </message>
    <message>
        <source>应不超过%zu字节</source>
        <translation>it must be at most %zu bytes</translation>
    </message>
    <message>
        <source>应为不含控制字符的文字</source>
        <translation>it must be text without control characters</translation>
    </message>
    <message>
        <source>下一单的止损价</source>
        <translation>the next order&apos;s stop loss</translation>
    </message>
    <message>
        <source>下一单的止盈价</source>
        <translation>the next order&apos;s take profit</translation>
    </message>
    <message>
        <source>图表共同的时钟</source>
        <translation>the charts&apos; common clock</translation>
    </message>
    <message>
        <source>图表的货币</source>
        <translation>a chart&apos;s pair</translation>
    </message>
    <message>
        <source>挂单的撤销时间</source>
        <translation>a pending order&apos;s removal time</translation>
    </message>
    <message>
        <source>订单的风险金额</source>
        <translation>an order&apos;s money at risk</translation>
    </message>
    <message>
        <source>订单的佣金</source>
        <translation>an order&apos;s commission</translation>
    </message>
    <message>
        <source>每手佣金</source>
        <translation>the commission per lot</translation>
    </message>
    <message>
        <source>训练文件 %s 第%d行的%s（%s）不合规：%s，训练没有改变。</source>
        <translation>Training file %s, line %d: %s (%s) is invalid; %s. The training is unchanged.</translation>
    </message>
    <message>
        <source>账户</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>应为货币名和大于0、不超过%g的数</source>
        <translation>must be a pair's name and a number above 0 up to %g</translation>
    </message>
    <message>
        <source>合约大小</source>
        <translation>Contract size</translation>
    </message>
    <message>
        <source>固定汇率</source>
        <translation>Fixed rate</translation>
    </message>
    <message>
        <source>库存费</source>
        <translation>Swap</translation>
    </message>
    <message>
        <source>应为货币名和-%g到%g之间的点数</source>
        <translation>must be a pair's name and points from -%g to %g</translation>
    </message>
    <message>
        <source>追加保证金时的保证金水平</source>
        <translation>Margin level at the margin call</translation>
    </message>
    <message>
        <source>订单的库存费</source>
        <translation>Order's swap</translation>
    </message>
    <message>
        <source>订单的保证金</source>
        <translation>Order's margin</translation>
    </message>
    <message>
        <source>订单的最佳价</source>
        <translation>the order's best price</translation>
    </message>
    <message>
        <source>订单的最差价</source>
        <translation>the order's worst price</translation>
    </message>
    <message>
        <source>净值记录</source>
        <translation>an equity point</translation>
    </message>
    <message>
        <source>挑战的本金</source>
        <translation>the challenge's deposit</translation>
    </message>
    <message>
        <source>挑战当日开始的净值</source>
        <translation>the challenge's equity at the day's start</translation>
    </message>
    <message>
        <source>挑战的净值最高点</source>
        <translation>the challenge's equity peak</translation>
    </message>
</context>
<context>
    <name>RunHistory</name>
    <message>
        <source>货币</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>回放到(%s)</source>
        <translation>Replayed to (%s)</translation>
    </message>
    <message>
        <source>交易数</source>
        <translation>Trades</translation>
    </message>
    <message>
        <source>净盈亏</source>
        <translation>Net profit</translation>
    </message>
    <message>
        <source>保存时间</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>（无法读取）</source>
        <translation>(unreadable)</translation>
    </message>
    <message>
        <source>未开始</source>
        <translation>Not started</translation>
    </message>
</context>
<context>
    <name>ShapePainter</name>
    <message>
        <source>%+d 点  %+.2f%%  %lld 根</source>
        <translation>%+d pips  %+.2f%%  %lld bars</translation>
    </message>
    <message>
        <source>止损 %d 点 %.2f</source>
        <translation>Stop loss %d pips %.2f</translation>
    </message>
    <message>
        <source>目标 %d 点 %.2f  %s</source>
        <translation>Target %d pips %.2f  %s</translation>
    </message>
    <message>
        <source>多 %.1f 手</source>
        <translation>Long %.1f lots</translation>
    </message>
    <message>
        <source>空 %.1f 手</source>
        <translation>Short %.1f lots</translation>
    </message>
</context>
<context>
    <name>ImportNotes</name>
    <message>
        <source>开%.10g 高%.10g 低%.10g 收%.10g</source>
        <translation>open %.10g high %.10g low %.10g close %.10g</translation>
    </message>
    <message>
        <source>有%llu行重复了前面同一分钟的数据（完全相同），已跳过。</source>
        <translation>%llu lines repeated an earlier minute exactly and were skipped.</translation>
    </message>
    <message>
        <source>有%llu条记录重复了前面同一分钟的数据（完全相同），已跳过。</source>
        <translation>%llu records repeated an earlier minute exactly and were skipped.</translation>
    </message>
    <message>
        <source>有%llu个分钟与已有数据价格不同，保留了已有数据。</source>
        <translation>%llu minutes had other prices than the data already there; the data already there was kept.</translation>
    </message>
    <message>
        <source>有%llu个分钟与已有数据价格不同，采用了新文件的数据。</source>
        <translation>%llu minutes had other prices than the data already there; the new file&apos;s were taken.</translation>
    </message>
    <message>
        <source>%s的已有历史与%s有%llu个分钟价格不同，第一个在%s(UTC)：已有数据%s，新文件%s。未写入任何数据。</source>
        <translation>The history of %s and %s differ in the prices of %llu minutes, the first at %s (UTC): the history has %s, the new file %s. Nothing was written.</translation>
    </message>
</context>
<context>
    <name>ImportReport</name>
    <message>
        <source>已载入%s：新增%llu根一分钟K线，%llu根原已有；现有%u根一分钟K线，从%s到%s(UTC)。</source>
        <translation>Loaded %s: %llu one-minute bars added, %llu were there already; now %u one-minute bars, from %s to %s (UTC).</translation>
    </message>
    <message>
        <source>%s已有%u根一分钟K线，从%s到%s(UTC)。
新文件的数据按时间加入已有历史，还是替换全部历史？</source>
        <translation>%s has %u one-minute bars, from %s to %s (UTC).
Add the new file&apos;s data to the history by time, or replace the whole history?</translation>
    </message>
    <message>
        <source>加入已有历史</source>
        <translation>Add to the history</translation>
    </message>
    <message>
        <source>替换全部历史</source>
        <translation>Replace the whole history</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>这些分钟保留哪一边的数据？</source>
        <translation>Which side&apos;s data do these minutes keep?</translation>
    </message>
    <message>
        <source>保留已有数据</source>
        <translation>Keep what is there</translation>
    </message>
    <message>
        <source>采用新文件</source>
        <translation>Take the new file</translation>
    </message>
</context>
<context>
    <name>SourceCheck</name>
    <message>
        <source>无法载入%s：这是401版的历史数据文件（每条记录60字节）；只能载入400版、每条记录44字节的一分钟数据。未写入任何数据。</source>
        <translation>Cannot load %s: this is a version 401 history file (60 bytes per record); only version 400 one-minute data with 44-byte records can be loaded. Nothing was written.</translation>
    </message>
    <message>
        <source>无法载入%s：文件无法打开（%s）。</source>
        <translation>Cannot load %s: the file cannot be opened (%s).</translation>
    </message>
    <message>
        <source>无法载入%s：它不是普通文件（而是命名管道、设备或文件夹）。未写入任何数据。</source>
        <translation>Cannot load %s: it is not a regular file (but a named pipe, device or folder). Nothing was written.</translation>
    </message>
    <message>
        <source>无法载入%s：文件头不完整（文件只有%llu字节，文件头需要148字节）。未写入任何数据。</source>
        <translation>Cannot load %s: the file header is incomplete (the file has only %llu bytes; the header needs 148). Nothing was written.</translation>
    </message>
    <message>
        <source>无法载入%s：文件头中的货币名称&quot;%s&quot;不能用作文件夹名（为空、为&quot;.&quot;或&quot;..&quot;，或含有/、\、控制字符等非文字字节）。未写入任何数据。</source>
        <translation>Cannot load %s: the pair name &quot;%s&quot; in the file header cannot be a folder name (it is empty, &quot;.&quot; or &quot;..&quot;, or holds /, \, control characters or other bytes that are not text). Nothing was written.</translation>
    </message>
    <message>
        <source>无法载入%s：文件头之后没有一条完整的记录（文件共%llu字节，每条记录44字节）。未写入任何数据。</source>
        <translation>Cannot load %s: no complete record follows the file header (the file has %llu bytes; a record has 44). Nothing was written.</translation>
    </message>
    <message>
        <source>无法载入%s：第%llu条记录（%s）不是一分钟数据：%s。未写入任何数据。</source>
        <translation>Cannot load %s: record %llu (%s) is not one-minute data: %s. Nothing was written.</translation>
    </message>
    <message>
        <source>开盘价</source>
        <translation>the open</translation>
    </message>
    <message>
        <source>最低价</source>
        <translation>the low</translation>
    </message>
    <message>
        <source>最高价</source>
        <translation>the high</translation>
    </message>
    <message>
        <source>收盘价</source>
        <translation>the close</translation>
    </message>
    <message>
        <source>%s为%g，不是大于0的有限数</source>
        <translation>%s is %g, not a finite number above 0</translation>
    </message>
    <message>
        <source>最低价%g高于最高价%g</source>
        <translation>the low %g is above the high %g</translation>
    </message>
    <message>
        <source>%s%g不在最低价%g与最高价%g之间</source>
        <translation>%s %g is not between the low %g and the high %g</translation>
    </message>
    <message>
        <source>时间不在%s之后</source>
        <translation>the time is not after %s</translation>
    </message>
    <message>
        <source>时间早于上一根K线的%s，也不是前面某一分钟的原样重复</source>
        <translation>the time is before the previous bar&apos;s %s, and the line repeats no earlier minute exactly</translation>
    </message>
    <message>
        <source>与前面同一分钟的数据价格不同</source>
        <translation>it has other prices than the earlier data of the same minute</translation>
    </message>
    <message>
        <source>与第%llu行是同一分钟，价格却不同</source>
        <translation>the same minute as line %llu, at other prices</translation>
    </message>
    <message>
        <source>与第%llu条记录是同一分钟，价格却不同</source>
        <translation>the same minute as record %llu, at other prices</translation>
    </message>
    <message>
        <source>无法载入%s：第%llu行（%s）不能读作一分钟数据（%s）。未写入任何数据。</source>
        <translation>Cannot load %s: line %llu (%s) cannot be read as one-minute data (%s). Nothing was written.</translation>
    </message>
</context>
<context>
    <name>SourceFormats</name>
    <message>
        <source>无法载入%s：文件是UTF-16编码的文本，请先另存为UTF-8编码再载入。未写入任何数据。</source>
        <translation>Cannot load %s: the file is UTF-16 text; save it as UTF-8 first, then load it. Nothing was written.</translation>
    </message>
    <message>
        <source>无法载入%s：无法从文件名得出货币名称，请给出货币名称（最多12个字节）。未写入任何数据。</source>
        <translation>Cannot load %s: the pair cannot be told from the file name; please give the pair name (at most 12 bytes). Nothing was written.</translation>
    </message>
    <message>
        <source>无法载入%s：文件中没有一行一分钟数据。未写入任何数据。</source>
        <translation>Cannot load %s: the file has no line of one-minute data. Nothing was written.</translation>
    </message>
</context>
<context>
    <name>SourceZone</name>
    <message>
        <source>无法载入%s：第%llu条记录的时间%s（文件中的时间）换算为UTC后不在1970年到2038年之间。未写入任何数据。</source>
        <translation>Cannot load %s: record %llu has the time %s (as in the file), which does not lie between 1970 and 2038 in UTC. Nothing was written.</translation>
    </message>
</context>
<context>
    <name>StopRules</name>
    <message>
        <source>买入挂单的止损 %s 应低于它的价格 %s：请检查“价格”栏和 S/L 栏</source>
        <translation>The entry Buy's stop loss %s should lie below its price %s: check the Price and S/L fields</translation>
    </message>
    <message>
        <source>卖出挂单的止损 %s 应高于它的价格 %s：请检查“价格”栏和 S/L 栏</source>
        <translation>The entry Sell's stop loss %s should lie above its price %s: check the Price and S/L fields</translation>
    </message>
    <message>
        <source>买入挂单的止盈 %s 应高于它的价格 %s：请检查“价格”栏和 T/P 栏</source>
        <translation>The entry Buy's take profit %s should lie above its price %s: check the Price and T/P fields</translation>
    </message>
    <message>
        <source>卖出挂单的止盈 %s 应低于它的价格 %s：请检查“价格”栏和 T/P 栏</source>
        <translation>The entry Sell's take profit %s should lie below its price %s: check the Price and T/P fields</translation>
    </message>
    <message>
        <source>止损和止盈价格应在当前价格的%g分之一到%g倍之间!</source>
        <translation>Stop-loss and take-profit prices must lie between 1/%g and %g times the current price!</translation>
    </message>
    <message>
        <source>止损和止盈价格不能为负数!</source>
        <translation>Stop loss and take profit cannot be negative!</translation>
    </message>
    <message>
        <source>买单的止损价格必须低于当前价格!</source>
        <translation>A buy order&apos;s stop loss must be below the current price!</translation>
    </message>
    <message>
        <source>卖单的止损价格必须高于当前价格!</source>
        <translation>A sell order&apos;s stop loss must be above the current price!</translation>
    </message>
    <message>
        <source>买单的止盈价格必须高于当前价格!</source>
        <translation>A buy order&apos;s take profit must be above the current price!</translation>
    </message>
    <message>
        <source>卖单的止盈价格必须低于当前价格!</source>
        <translation>A sell order&apos;s take profit must be below the current price!</translation>
    </message>
</context>
<context>
    <name>TrainerCommands</name>
    <message>
        <source>诚实</source>
        <translation>Honest</translation>
    </message>
    <message>
        <source>诚实回放：图表、指标和订单只用已回放的分钟，不显示未来价格</source>
        <translation>Honest replay: charts, indicators and orders use only the minutes replayed, no future prices</translation>
    </message>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>后退一步，撤销这一步之后的交易 (←, Backspace)</source>
        <translation>Step back, undoing the trades after that step (←, Backspace)</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>自动播放/暂停 (P)</source>
        <translation>Auto-play/pause (P)</translation>
    </message>
    <message>
        <source>慢</source>
        <translation>Slower</translation>
    </message>
    <message>
        <source>减慢播放速度 (-)</source>
        <translation>Slow down the replay (-)</translation>
    </message>
    <message>
        <source>快</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>加快播放速度 (+)</source>
        <translation>Speed up the replay (+)</translation>
    </message>
    <message>
        <source>跳转</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>跳到日期和时间 (G)</source>
        <translation>Go to a date and time (G)</translation>
    </message>
    <message>
        <source>十字</source>
        <translation>Cross</translation>
    </message>
    <message>
        <source>十字光标 (X)</source>
        <translation>Crosshair (X)</translation>
    </message>
    <message>
        <source>图表</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>图表布局：一个、左右两个、2×2四个，轮流切换</source>
        <translation>Chart layout: one, two side by side, four in 2×2, in turn</translation>
    </message>
    <message>
        <source>磁铁</source>
        <translation>Magnet</translation>
    </message>
    <message>
        <source>磁铁：画线的端点吸附到K线的开盘、最高、最低或收盘价；按住Ctrl时相反</source>
        <translation>Magnet: the anchors of drawn lines snap to the bar&apos;s open, high, low or close; holding Ctrl does the opposite</translation>
    </message>
</context>
<context>
    <name>TrainerHelp</name>
    <message>
        <source>&lt;训练功能&gt;
右上角的第二个工具栏和下面的快捷键:
     后退一步	- &apos;←&apos; 或 &apos;Backspace&apos;
        (撤销上一根K线以及之后的买卖、平仓和重新训练)
     自动播放/暂停	- &apos;P&apos;
     加快/减慢	- &apos;+&apos; / &apos;-&apos; (每秒1到50根K线)
     跳到日期	- &apos;G&apos; (UTC时间 YYYY-MM-DD HH:MM)
        (盲训时不问日期,问向前几根K线或几个交易日)
     十字光标	- &apos;X&apos; (在价格轴和时间轴上标出价格和时间)
     向前/向后翻看	- 鼠标滚轮、拖动图表空白处、Shift+←/→
     最早/最新的K线	- &apos;Home&apos; / &apos;End&apos; (回放和订单不动)
     放大/缩小	- Ctrl+鼠标滚轮 (10到2000根K线)

诚实回放(工具栏按钮&apos;诚实&apos;):图表、指标和订单只用已经回放的分钟,
    切换周期不会移动回放时间,不会显示未来的价格。
图表上方显示当前K线的时间(UTC)和开高低收。

&lt;交易台&gt;
图表上方右侧的一栏:
     止损/止盈	- 下一张订单的价格,留空为无
     改单	- 把止损止盈设到订单列表中选中的订单上
        (也可以用指针工具拖动图表上的止损止盈线)
     日志	- &apos;J&apos; (交易日志和统计,可导出CSV)
     训练	- 新训练、保存训练、继续训练、继续上次训练、点差
新训练可选经典账户(每点每手10,10000起)或经纪商账户:
    货币、入金、杠杆和强平水平;盈亏按合约大小换算成账户货币,
    持仓占用保证金,保证金水平低于100%时提醒一次,到强平水平时
    亏损最大的订单先被平仓。&apos;品种设置&apos;可改合约大小、库存费和固定汇率;
    &apos;卖价线&apos;在买价线上方画出卖价。
每次关闭程序和重新训练前都会自动保存训练,保留最近10次;
    &apos;继续上次训练&apos;列出它们,选一个继续。
手数框、止损止盈框和挂单价格框中按回车只确认输入,不会关闭程序。
画线:双击选中线条,右键菜单可删除线条或设置颜色、线型和线宽。</source>
        <translation>&lt;Training&gt;
The second toolbar at the top right, and these keys:
     Step back	- &apos;←&apos; or &apos;Backspace&apos;
        (undoes the last bar and the buys, sells, closes and restarts after it)
     Auto-play/pause	- &apos;P&apos;
     Faster/slower	- &apos;+&apos; / &apos;-&apos; (1 to 50 bars a second)
     Go to date	- &apos;G&apos; (UTC time YYYY-MM-DD HH:MM)
        (in blind training no date: how many bars or trading days ahead)
     Crosshair	- &apos;X&apos; (its price and time marked on the axes)
     Look back/on	- mouse wheel, drag empty chart space, Shift+←/→
     First/newest bar	- &apos;Home&apos; / &apos;End&apos; (the replay and the orders stay)
     Zoom in/out	- Ctrl+mouse wheel (10 to 2000 bars)

Honest replay (toolbar button &apos;Honest&apos;): charts, indicators and orders use only the minutes replayed so far;
    changing the period neither moves the replay time nor shows future prices.
Above the chart: the current bar&apos;s time (UTC) and its open, high, low and close.

&lt;Trading desk&gt;
The bar above the chart on the right:
     Stop loss/Take profit	- prices for the next order, empty for none
     Modify	- sets the stop loss and take profit on the order selected in the order list
        (or drag the stop loss and take profit lines on the chart with the pointer tool)
     Journal	- &apos;J&apos; (trade journal and statistics, can be exported as CSV)
     Training	- New run, Save training, Resume training, Resume last training, Spread
A new run is on the classic account (10 a point and a lot, from 10,000) or a broker account:
    currency, deposit, leverage and stop-out level; profits are counted by contract size in the account&apos;s currency,
    positions hold margin, a margin level below 100% warns once, and at the stop-out level
    the order with the largest loss is closed first. &apos;Contract sizes and swaps&apos; sets contract sizes, swaps and fixed rates;
    &apos;Ask line&apos; draws the ask above the bid.
The training is saved automatically before the program closes and before each restart; the last 10 are kept.
    &apos;Resume last training&apos; lists them; choose one to go on with.
Enter in the lots box, the stop loss and take profit boxes or an entry order&apos;s price only confirms it; it does not close the program.
Drawings: double-click a line to select it; the right-click menu deletes it or sets its color, style and width.</translation>
    </message>
</context>
<context>
    <name>NoteText</name>
    <message>
        <source>应为不含控制字符的UTF-8文字</source>
        <translation>it must be UTF-8 text without control characters</translation>
    </message>
    <message>
        <source>应不超过%zu个字符</source>
        <translation>it must be at most %zu characters</translation>
    </message>
</context>
<context>
    <name>CChartNavigation</name>
    <message>
        <source>回到最新 »</source>
        <translation>Back to now »</translation>
    </message>
</context>
<context>
    <name>TradeMarkers</name>
    <message>
        <source>%+.1f 点</source>
        <translation>%+.1f pips</translation>
    </message>
</context>
<context>
    <name>CMoney</name>
    <message>
        <source>账户货币应是USD、EUR、GBP、JPY、CHF、AUD或CAD</source>
        <translation>The account currency must be USD, EUR, GBP, JPY, CHF, AUD or CAD</translation>
    </message>
    <message>
        <source>入金应在%.0f到%.0f之间</source>
        <translation>The deposit must be between %.0f and %.0f</translation>
    </message>
    <message>
        <source>杠杆应在1:%d到1:%d之间</source>
        <translation>The leverage must be between 1:%d and 1:%d</translation>
    </message>
    <message>
        <source>强平水平应在0%到100%之间</source>
        <translation>The stop-out level must be between 0% and 100%</translation>
    </message>
</context>
<context>
    <name>CNewRunDlg</name>
    <message>
        <source>新训练</source>
        <translation>New run</translation>
    </message>
    <message>
        <source>经典账户：每点每手10，起始10000，无保证金</source>
        <translation>Classic account: 10 a point a lot, 10,000 to start, no margin</translation>
    </message>
    <message>
        <source>经纪商账户：按合约大小和汇率计盈亏，持仓占用保证金</source>
        <translation>Broker account: profits by contract size and rates, positions hold margin</translation>
    </message>
    <message>
        <source>账户货币</source>
        <translation>Account currency</translation>
    </message>
    <message>
        <source>入金</source>
        <translation>Deposit</translation>
    </message>
    <message>
        <source>杠杆</source>
        <translation>Leverage</translation>
    </message>
    <message>
        <source>保证金水平(净值/已用保证金)降到这个百分比时，亏损最大的订单被强制平仓</source>
        <translation>When the margin level (equity / used margin) falls to this per cent, the order losing most is closed</translation>
    </message>
    <message>
        <source>强平水平 (%)</source>
        <translation>Stop-out level (%)</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>入金应是一个数，如 10000</source>
        <translation>The deposit must be a number, such as 10000</translation>
    </message>
    <message>
        <source>杠杆应写成 1:100 或 100</source>
        <translation>Write the leverage as 1:100 or 100</translation>
    </message>
    <message>
        <source>强平水平应是一个百分数，如 50</source>
        <translation>The stop-out level must be a per cent, such as 50</translation>
    </message>
</context>
<context>
    <name>CInstrumentsDlg</name>
    <message>
        <source>品种设置</source>
        <translation>Contract sizes and swaps</translation>
    </message>
    <message>
        <source>经纪商账户按合约大小计盈亏；隔夜利息按点每手每晚计，负数为支付，正数为收取</source>
        <translation>A broker account counts profits by the contract size; swaps are points per lot a night, negative paid, positive earned</translation>
    </message>
    <message>
        <source>品种</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>合约大小</source>
        <translation>Contract size</translation>
    </message>
    <message>
        <source>多头隔夜利息</source>
        <translation>Long swap</translation>
    </message>
    <message>
        <source>空头隔夜利息</source>
        <translation>Short swap</translation>
    </message>
    <message>
        <source>固定汇率：没有导入的品种能换算账户货币时使用；汇率填0或留空即删除</source>
        <translation>Fixed rates: used where no imported pair converts into the account currency; 0 or empty removes a rate</translation>
    </message>
    <message>
        <source>汇率</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 的“%2”不可用：“%3”</source>
        <translation>%1, %2: cannot use "%3"</translation>
    </message>
    <message>
        <source>固定汇率第%1行：“%2”不是品种名</source>
        <translation>Fixed rates, row %1: "%2" is not a pair</translation>
    </message>
    <message>
        <source>固定汇率 %1 不可用：“%2”</source>
        <translation>Fixed rate %1: cannot use "%2"</translation>
    </message>
</context>
<context>
    <name>CAccountLine</name>
    <message>
        <source>净值</source>
        <translation>Equity</translation>
    </message>
    <message>
        <source>余额加上持仓的浮动盈亏</source>
        <translation>The balance plus the open positions' profit</translation>
    </message>
    <message>
        <source>已用保证金</source>
        <translation>Margin</translation>
    </message>
    <message>
        <source>持仓占用的保证金</source>
        <translation>The margin the open positions hold</translation>
    </message>
    <message>
        <source>可用保证金</source>
        <translation>Free margin</translation>
    </message>
    <message>
        <source>净值减去已用保证金：新订单可用的资金</source>
        <translation>Equity less the margin used: what new orders may use</translation>
    </message>
    <message>
        <source>保证金水平</source>
        <translation>Margin level</translation>
    </message>
    <message>
        <source>净值除以已用保证金；降到100%时追加保证金，降到强平水平时强制平仓</source>
        <translation>Equity over the margin used; a margin call at 100%, a stop-out at the stop-out level</translation>
    </message>
    <message>
        <source>账户 %1 1:%2</source>
        <translation>Account %1 1:%2</translation>
    </message>
    <message>
        <source>经典账户</source>
        <translation>Classic account</translation>
    </message>
    <message>
        <source> (固定汇率 %1)</source>
        <translation> (fixed rate %1)</translation>
    </message>
</context>
<context>
    <name>CTradeNoteDlg</name>
    <message>
        <source>备注</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CTradeTagsDlg</name>
    <message>
        <source>标签</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>移除所选标签</source>
        <translation>Remove the selected tag</translation>
    </message>
    <message>
        <source>新标签</source>
        <translation>New tag</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CShotViewer</name>
    <message>
        <source>交易截图</source>
        <translation>Trade screenshot</translation>
    </message>
    <message>
        <source>无法读取截图 %1</source>
        <translation>Cannot read the screenshot %1</translation>
    </message>
</context>
<context>
    <name>CTradeNotes</name>
    <message>
        <source>备注最长 %d 字节</source>
        <translation>A note holds at most %d bytes</translation>
    </message>
    <message>
        <source>备注含有无效的字符</source>
        <translation>The note holds characters that are not valid</translation>
    </message>
    <message>
        <source>标签不能为空</source>
        <translation>A tag cannot be empty</translation>
    </message>
    <message>
        <source>标签最长 %d 字节</source>
        <translation>A tag holds at most %d bytes</translation>
    </message>
    <message>
        <source>标签不能含有逗号、分号或控制字符</source>
        <translation>A tag cannot hold commas, semicolons or control characters</translation>
    </message>
    <message>
        <source>一笔交易最多 %d 个标签</source>
        <translation>A trade has at most %d tags</translation>
    </message>
</context>
<context>
    <name>AnalyticsPlots</name>
    <message>
        <source>无交易</source>
        <translation>No trades</translation>
    </message>
    <message>
        <source>周一</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>周二</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>周三</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>周四</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>周五</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>周六</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>周日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>买入</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>卖出</source>
        <translation>Sell</translation>
    </message>
    <message>
        <source>余额与净值</source>
        <translation>Balance and equity</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>余额</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>净值</source>
        <translation>Equity</translation>
    </message>
    <message>
        <source>回撤</source>
        <translation>Drawdown</translation>
    </message>
    <message>
        <source>R 分布</source>
        <translation>R distribution</translation>
    </message>
    <message>
        <source>MFE 与 MAE (R)</source>
        <translation>MFE against MAE (R)</translation>
    </message>
    <message>
        <source>MFE 与 MAE (点)</source>
        <translation>MFE against MAE (pips)</translation>
    </message>
    <message>
        <source>按小时的盈亏</source>
        <translation>Profit by hour</translation>
    </message>
    <message>
        <source>按星期的盈亏</source>
        <translation>Profit by weekday</translation>
    </message>
    <message>
        <source>按货币的盈亏</source>
        <translation>Profit by pair</translation>
    </message>
    <message>
        <source>按标签的盈亏</source>
        <translation>Profit by tag</translation>
    </message>
    <message>
        <source>按方向的盈亏</source>
        <translation>Profit by direction</translation>
    </message>
    <message>
        <source>没有带止损开仓的交易</source>
        <translation>No trades opened with a stop</translation>
    </message>
</context>
<context>
    <name>HtmlReport</name>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>货币</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>手数</source>
        <translation>Lots</translation>
    </message>
    <message>
        <source>开仓时间</source>
        <translation>Open time</translation>
    </message>
    <message>
        <source>开仓价</source>
        <translation>Open price</translation>
    </message>
    <message>
        <source>平仓时间</source>
        <translation>Close time</translation>
    </message>
    <message>
        <source>平仓价</source>
        <translation>Close price</translation>
    </message>
    <message>
        <source>盈亏</source>
        <translation>Profit</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>MFE (点)</source>
        <translation>MFE (pips)</translation>
    </message>
    <message>
        <source>MAE (点)</source>
        <translation>MAE (pips)</translation>
    </message>
    <message>
        <source>MFE (R)</source>
        <translation>MFE (R)</translation>
    </message>
    <message>
        <source>MAE (R)</source>
        <translation>MAE (R)</translation>
    </message>
    <message>
        <source>保留 %</source>
        <translation>Kept %</translation>
    </message>
    <message>
        <source>标签</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>开仓截图</source>
        <translation>Entry</translation>
    </message>
    <message>
        <source>平仓截图</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>交易报告</source>
        <translation>Trading report</translation>
    </message>
    <message>
        <source>交易报告 %s</source>
        <translation>Trading report %s</translation>
    </message>
    <message>
        <source>生成于 %s UTC</source>
        <translation>Made %s UTC</translation>
    </message>
    <message>
        <source>统计</source>
        <translation>Figures</translation>
    </message>
    <message>
        <source>图表</source>
        <translation>Plots</translation>
    </message>
    <message>
        <source>交易</source>
        <translation>Trades</translation>
    </message>
</context>
<context>
    <name>CAnalyticsDlg</name>
    <message>
        <source>交易分析</source>
        <translation>Trade analytics</translation>
    </message>
    <message>
        <source>货币</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>标签</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>买入</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>卖出</source>
        <translation>Sell</translation>
    </message>
    <message>
        <source>导出报告...</source>
        <translation>Export report...</translation>
    </message>
    <message>
        <source>把整个训练的统计、图表和交易写成一个 HTML 文件</source>
        <translation>Write the whole run's figures, plots and trades into one HTML file</translation>
    </message>
    <message>
        <source>按小时</source>
        <translation>By hour</translation>
    </message>
    <message>
        <source>按星期</source>
        <translation>By weekday</translation>
    </message>
    <message>
        <source>按货币</source>
        <translation>By pair</translation>
    </message>
    <message>
        <source>按标签</source>
        <translation>By tag</translation>
    </message>
    <message>
        <source>按方向</source>
        <translation>By direction</translation>
    </message>
    <message>
        <source>指标</source>
        <translation>Metric</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>导出报告</source>
        <translation>Export report</translation>
    </message>
    <message>
        <source>网页 (*.html);;All Files (*)</source>
        <translation>Web page (*.html);;All Files (*)</translation>
    </message>
</context>
<context>
    <name>CChallengeDlg</name>
    <message>
        <source>挑战规则</source>
        <translation>Challenge rules</translation>
    </message>
    <message>
        <source>从当前K线开始，本次训练按自营交易公司的考核规则进行：
净值在任何一分钟跌破亏损限额即失败并平掉所有仓位；
达到盈利目标并满足最少交易天数即通过。</source>
        <translation>From the current bar on, this run follows a prop firm's evaluation rules:
an equity below a loss limit at any minute fails it and closes every position;
reaching the profit target with the minimum of trading days passes it.</translation>
    </message>
    <message>
        <source>两步考核 第一步 (10% / 5% / 10%，至少4天)</source>
        <translation>Two-step, phase 1 (10% / 5% / 10%, 4 days at least)</translation>
    </message>
    <message>
        <source>两步考核 第二步 (5% / 5% / 10%，至少4天)</source>
        <translation>Two-step, phase 2 (5% / 5% / 10%, 4 days at least)</translation>
    </message>
    <message>
        <source>一步考核 (10% / 3% / 6% 跟踪)</source>
        <translation>One-step (10% / 3% / 6% trailing)</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>规则</source>
        <translation>Rules</translation>
    </message>
    <message>
        <source>盈利目标（本金的百分比）</source>
        <translation>Profit target (per cent of the deposit)</translation>
    </message>
    <message>
        <source>日亏损限额（当日开始时余额与净值中较高者的百分比）</source>
        <translation>Daily loss limit (per cent of the higher of balance and equity at the day's start)</translation>
    </message>
    <message>
        <source>最大亏损限额（本金的百分比）</source>
        <translation>Maximum loss limit (per cent of the deposit)</translation>
    </message>
    <message>
        <source>最大亏损限额跟随净值的最高点</source>
        <translation>The maximum loss limit trails the equity's peak</translation>
    </message>
    <message>
        <source>不限</source>
        <translation>None</translation>
    </message>
    <message>
        <source>最少交易天数</source>
        <translation>Minimum trading days</translation>
    </message>
    <message>
        <source>期限（交易日）</source>
        <translation>Time limit (trading days)</translation>
    </message>
    <message>
        <source>开始挑战</source>
        <translation>Start the challenge</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CChallengePanel</name>
    <message>
        <source>作为练习继续</source>
        <translation>Go on as practice</translation>
    </message>
    <message>
        <source>挑战的结果不变，之后的交易只是练习</source>
        <translation>The challenge's outcome stands; the trades after it are practice</translation>
    </message>
    <message>
        <source>结束挑战</source>
        <translation>End the challenge</translation>
    </message>
</context>
<context>
    <name>ChallengeText</name>
    <message>
        <source>日亏损限额</source>
        <translation>daily loss limit</translation>
    </message>
    <message>
        <source>最大亏损限额</source>
        <translation>maximum loss limit</translation>
    </message>
    <message>
        <source>期限</source>
        <translation>time limit</translation>
    </message>
    <message>
        <source>挑战进行中</source>
        <translation>Challenge in progress</translation>
    </message>
    <message>
        <source>挑战通过！</source>
        <translation>Challenge passed!</translation>
    </message>
    <message>
        <source>挑战失败：违反%s</source>
        <translation>Challenge failed: broke the %s</translation>
    </message>
    <message>
        <source>日亏损限额 %.2f%%：还余 %.2f（净值线 %.2f）</source>
        <translation>Daily loss limit %.2f%%: %.2f left (equity floor %.2f)</translation>
    </message>
    <message>
        <source>最大亏损 %.2f%%（跟踪）：还余 %.2f（净值线 %.2f）</source>
        <translation>Maximum loss %.2f%% (trailing): %.2f left (equity floor %.2f)</translation>
    </message>
    <message>
        <source>最大亏损 %.2f%%：还余 %.2f（净值线 %.2f）</source>
        <translation>Maximum loss %.2f%%: %.2f left (equity floor %.2f)</translation>
    </message>
    <message>
        <source>盈利目标 %.2f%%：已完成 %.1f%%（目标 %.2f）</source>
        <translation>Profit target %.2f%%: %.1f%% done (target %.2f)</translation>
    </message>
    <message>
        <source>交易天数 %d/%d</source>
        <translation>Days traded %d/%d</translation>
    </message>
    <message>
        <source>，已用 %d/%d 个交易日</source>
        <translation>, %d/%d trading days used</translation>
    </message>
</context>
<context>
    <name>CSkillRecord</name>
    <message>
        <source>无法建立训练记录的文件夹 %s：%s</source>
        <translation>Cannot create the folder of the training record %s: %s</translation>
    </message>
    <message>
        <source>训练记录 %s 已损坏，原文件已移到 %s 保留；新的训练记录从空白开始。</source>
        <translation>The training record %s is damaged; it was moved to %s and kept, and a new, empty record was started.</translation>
    </message>
    <message>
        <source>无法打开训练记录 %s</source>
        <translation>Cannot open the training record %s</translation>
    </message>
    <message>
        <source>训练记录 %s 来自更新的版本(格式 %d，本程序认识到 %d)：只读取，不写入。请更新程序。</source>
        <translation>The training record %s comes from a newer version (format %d; this program knows up to %d): it is read but not written. Please update the program.</translation>
    </message>
    <message>
        <source>无法把训练记录的格式从 %d 更新到 %d</source>
        <translation>Cannot update the training record's format from %d to %d</translation>
    </message>
    <message>
        <source>训练记录 %s 已损坏，但无法把它移到 %s：%s</source>
        <translation>The training record %s is damaged, but it cannot be moved to %s: %s</translation>
    </message>
    <message>
        <source>训练记录 %s 已损坏，但找不到可用的新文件名</source>
        <translation>The training record %s is damaged, but no free name was found to move it to</translation>
    </message>
    <message>
        <source>训练记录没有打开</source>
        <translation>The training record is not open</translation>
    </message>
    <message>
        <source>无法把训练写入记录 %s</source>
        <translation>Cannot write the run into the record %s</translation>
    </message>
    <message>
        <source>无法读取训练记录 %s</source>
        <translation>Cannot read the training record %s</translation>
    </message>
</context>
<context>
    <name>ProgressPlots</name>
    <message>
        <source>学习曲线 (R)</source>
        <translation>Learning curve (R)</translation>
    </message>
    <message>
        <source>还没有训练记录</source>
        <translation>No training record yet</translation>
    </message>
    <message>
        <source>没有带止损开仓的交易</source>
        <translation>No trades opened with a stop</translation>
    </message>
    <message>
        <source>第几笔交易(带止损)</source>
        <translation>Trade number (with a stop)</translation>
    </message>
    <message>
        <source>每次训练的平均R</source>
        <translation>Mean R of each run</translation>
    </message>
    <message>
        <source>最近 %d 笔的平均R</source>
        <translation>Mean R of the last %d</translation>
    </message>
    <message>
        <source>95% 区间</source>
        <translation>95% band</translation>
    </message>
    <message>
        <source>%d笔 %s</source>
        <translation>%d trades %s</translation>
    </message>
    <message>
        <source>挑战记录</source>
        <translation>Challenges</translation>
    </message>
    <message>
        <source>还没有挑战训练</source>
        <translation>No challenges yet</translation>
    </message>
    <message>
        <source>通过</source>
        <translation>Passed</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>日亏损</source>
        <translation>Daily loss</translation>
    </message>
    <message>
        <source>最大亏损</source>
        <translation>Max loss</translation>
    </message>
    <message>
        <source>天数</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>未完</source>
        <translation>Unfinished</translation>
    </message>
    <message>
        <source>预测校准</source>
        <translation>Forecast calibration</translation>
    </message>
    <message>
        <source>还没有预测</source>
        <translation>No forecasts yet</translation>
    </message>
    <message>
        <source>把握(所选方向的概率)</source>
        <translation>Confidence (probability of the side chosen)</translation>
    </message>
    <message>
        <source>Brier 得分 %s (%d 次预测)</source>
        <translation>Brier score %s (%d forecasts)</translation>
    </message>
    <message>
        <source>按货币的期望 (平均R)</source>
        <translation>Expectancy by pair (mean R)</translation>
    </message>
    <message>
        <source>无交易</source>
        <translation>No trades</translation>
    </message>
    <message>
        <source>按标签的期望 (平均R)</source>
        <translation>Expectancy by tag (mean R)</translation>
    </message>
    <message>
        <source>没有带标签的交易</source>
        <translation>No tagged trades</translation>
    </message>
    <message>
        <source>至少要有两笔带止损的交易，才能估计还需要多少笔交易。</source>
        <translation>At least two trades with a stop are needed to estimate how many more trades it takes.</translation>
    </message>
    <message>
        <source>平均R为零：交易再多也分不出期望与零。</source>
        <translation>The mean R is zero: no number of trades tells the expectancy from zero.</translation>
    </message>
    <message>
        <source>高于零</source>
        <translation>above zero</translation>
    </message>
    <message>
        <source>低于零</source>
        <translation>below zero</translation>
    </message>
    <message>
        <source>平均R离零太近：按目前的离散度，要极多的交易才分得出。</source>
        <translation>The mean R is too close to zero: at the present spread it would take a vast number of trades to tell.</translation>
    </message>
    <message>
        <source>已有 %d 笔带止损的交易：期望%s，有95%%的把握。</source>
        <translation>%d trades with a stop so far: the expectancy is %s, with 95%% confidence.</translation>
    </message>
    <message>
        <source>按目前的平均R和离散度，还要约 %lld 笔交易才能有95%%的把握说期望%s。</source>
        <translation>At the present mean R and spread, about %lld more trades would tell with 95%% confidence that the expectancy is %s.</translation>
    </message>
    <message>
        <source>训练 %d 次，交易 %d 笔；平均R %s (95%%区间 %s)；挑战通过 %d 次、失败 %d 次；Brier %s</source>
        <translation>%d runs, %d trades; mean R %s (95%% interval %s); challenges passed %d, failed %d; Brier %s</translation>
    </message>
</context>
<context>
    <name>CProgressDlg</name>
    <message>
        <source>训练进度</source>
        <translation>Training progress</translation>
    </message>
    <message>
        <source>导出CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>把每次训练的记录写成一个 CSV 文件(一次训练一行)</source>
        <translation>Write the record of every run to a CSV file (one line a run)</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv);;All Files (*)</source>
        <translation>CSV files (*.csv);;All Files (*)</translation>
    </message>
    <message>
        <source>导出CSV到 %1 失败：%2</source>
        <translation>Exporting the CSV to %1 failed: %2</translation>
    </message>
</context>
</TS>
