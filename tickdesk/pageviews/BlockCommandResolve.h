// Resolve mode of the block menus: a chosen block command back into an open request (the
// block's name and, from the page's report tabs, its market word).
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

struct ChartOpenRequest;

// The last system block id: 300 blocks from 26265.
constexpr UINT kLastSystemBlockCommand = 26564;
constexpr int kMaxSystemBlocks = 300;
// The section of block.def that is never a category (the user's blocks live elsewhere).
constexpr char kUserBlockDefSection[] = "自定义板块";

// Mode 241: user block number (command - 26237); mode 242: system block counted from 26265
// over the block file's categories. Other modes, a null request or an index outside the list
// leave the request as it is.
void ResolveBlockCommand(ChartOpenRequest* pRequest, UINT nCommand, int nMode, const CString& blockFile);
// A report-tab value's third field as the request's market word, when it is one hexadecimal
// part ("82;100;1101" gives 0x1101); true when it was set.
bool ApplyReportTabMarket(ChartOpenRequest& request, const CString& value);
// Copies a name into the request's 32-byte name field (cut on a character boundary).
void SetRequestBlockName(ChartOpenRequest& request, const CString& name);
