// Free-standing services of the page frame's module that dialogs, views, tables and the
// main frame call: error prompts, link and command decoding, window placement, market
// checks and the program's data plug-ins.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/String.h"

class CWnd;
class OutDataPlugin;
struct StockKey;

// "VEL_DOWNLOADDATA_MSG" wParam of a prompt text.
constexpr WPARAM kDownloadPromptText = 8;

// The prompt record sent with wParam 8 (in-process: it holds the text).
struct PromptMessage {
    uint8_t kind = 0;
    CString text;
};

// Sends the text, headed "错误提示...", to the active page frame (1); without one shows it in
// a message box (0).
int ShowErrorPrompt(LPCSTR lpszText);
// How a link opens: "url" 1, "urlie" 2, "txt" 3, "xiadan" 4, "urlnotBar" 5 (any case),
// anything else 0.
int GetLinkOpenMode(LPCSTR lpszKeyword);
// The report kind of the report-analysis page for a command, -1 for none.
int ReportKindOfCommand(int nCommand);
// The command of a dragged item: kind 130 26201; kind 272 30066 when its second field is
// 'J', else 26201; -1 otherwise.
struct DraggedItem {
    int32_t kind;
    int32_t second;
};
int DragItemCommand(const DraggedItem* pItem);
// 0 the main frame's top-left, 1 centred on it, 2 top-left at its bottom-right; 1 when the
// window moved, 0 without a window or a main window.
int PlaceWindowByMainFrame(CWnd* pWnd, int nPlacement);
// For code 4096: 0 when the host shows no stock or the stock's market group differs; else 1.
int IsSameMarketGroup(const StockKey* pHostStock, int nCode, const StockKey* pStock);
// 1 before the opening minute of market 0x1100 (local time), 0 otherwise or without it.
int IsBeforeMarketOpen();
int IsBeforeMarketOpenAt(int nMinuteOfDay);

// The data plug-in of that file, loaded from the program folder on first use and kept until
// the program ends; null for a name that is not a plain file name.
OutDataPlugin* GetOutDataPlugin(LPCSTR lpszFileName);
// The information component (Briefkit.dll), made on first use.
OutDataPlugin* GetInfoPlugin();
// Unloads and deletes every plug-in (program exit).
void ReleaseOutDataPlugins();
// The plug-in objects made so far, the information plug-in included.
int CountOutDataPlugins();
