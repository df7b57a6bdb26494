#pragma once
#include <string>

// 智能选股's catalogue for the demo folder: Setting\IntelligentGroup.ini with one group
// "技术选股" naming the demo's 条件选股 formulas. A folder that has the file keeps it.
bool WriteDemoIntelligentGroups(const std::string& programFolder);
// The file's text (GBK, "\r\n").
std::string DemoIntelligentGroupsText();
