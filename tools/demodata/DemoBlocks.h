// The demo market's blocks: a few block files of demo shares, their groups in block.def and
// UsrDefblock.def, and the hot blocks of UsrDefHot.def, so that the block reports have rows.
#pragma once
#include <string>
#include <vector>

struct DemoSecurity;

// 板块分析's item of the demo folder (Setting\blockanalyse.def): MA's first line, 算术平均.
inline constexpr char kDemoBlockAnalysisItems[] = "[MA5均值]\n;MA\n1-0\n";

// Writes the files into the Block folder of the current program folder, and 板块分析's item file
// into its Setting folder when missing; the number written, or -1 when one could not be written.
int WriteDemoBlocks(const std::vector<DemoSecurity>& securities);
