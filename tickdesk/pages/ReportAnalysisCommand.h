// The main menu's report commands: 30080 (指标排列报表), 30106 (热门板块分析), 30107
// (强弱分析报表) and the interval kinds 30123-30126: the report analysis page (page type 26024)
// is found or opened and shows the command's table. 30128 (区间分析报表) runs the stage dialog,
// whose 确定 opens the interval report through the active page frame.
#pragma once

// TRUE when the page shows the report of the command.
int OpenReportAnalysisCommand(int command);
