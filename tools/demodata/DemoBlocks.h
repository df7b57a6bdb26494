// The demo market's blocks: a few block files of demo shares, their groups in block.def and
// UsrDefblock.def, and the hot blocks of UsrDefHot.def, so that the block reports have rows.
#pragma once
#include <string>
#include <vector>

struct DemoSecurity;

// Writes the files into the Block folder of the current program folder; the number written,
// or -1 when one could not be written.
int WriteDemoBlocks(const std::vector<DemoSecurity>& securities);
