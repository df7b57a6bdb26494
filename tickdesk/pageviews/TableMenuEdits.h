// The edits of a table context menu by what the page's table window shows: the block-list
// items, and the items of the report kinds (intensity, phase, technical sort, block report,
// bid/ask history).
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"
#include "tickdesk/pageviews/ChartMenuFill.h"

class CFrameWnd;
class CVelMenu;
class CWnd;
struct ChartOpenRequest;
struct StockKey;

constexpr int kTableMenuGeneral = 31906;
constexpr int kTableMenuPlain = 24600;
constexpr int kTableMenuFinance = 26030;
constexpr int kCmdBatchAddToBlock = 30249;
constexpr int kCmdColumnSettings = 30243;
constexpr int kCmdRemoveFromBlock = 30254;
constexpr int kCmdExportBlock = 30274;
constexpr int kCmdImportFromFile = 30276;

// The report kinds that bring items of their own.
enum class TableGridKind { kNone, kOther, kIntensity, kPhase, kTechSort, kBlock };
TableGridKind TableGridKindOf(CWnd* pGrid);

// The rows of the table: without a grid or stock rows "从文件导入..." takes the place of
// 30249; a user block list gets 30254, "导出" + the block name and 30276 before 30249 and
// loses 30207.
void EditTableMenuForRows(HMENU hMenu, bool bStockRows, bool bUserBlockList, const CString& blockName);
// The report kind's items: selector 31906 at position 1, any other at position 10 (each
// insert above the one before), with the deletions the kind asks for.
void InsertGridKindItems(HMENU hMenu, int nSelector, TableGridKind kind, bool bColumnSettings);
// The bid/ask history's date items at position 3 (后一日 only before the market's date).
void InsertHistoryDateItems(HMENU hMenu, bool bNextDay);
// Whether a market word names a user block list (0x300 in its second nibble).
bool IsUserBlockListWord(uint16_t word);
// Whether the stock is in the user's self-selected block (自选板块 unless named otherwise).
bool IsInSelfBlock(const StockKey* pKey);
// The user's blocks into the "加入到板块" sub-menu (when there is one), then the menu tracked
// for the frame; the block sub-menus made for it are deleted afterwards.
void TrackPageMenu(CFrameWnd* pFrame, HMENU hMenu, HMENU hBlocks, ChartOpenRequest* pRequest, CPoint point);
// The menu resource (-1: none) into the object: its first sub-menu, or null.
HMENU LoadPageMenu(CVelMenu& menu, int nMenuId);
