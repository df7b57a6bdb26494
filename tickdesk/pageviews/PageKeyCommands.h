// The function-key operations of a page (F3 to F6, the index views, the keyboard wizard's
// Enter) and the program-wide keyboard wizard record they read. They work on the page through
// PageKeyTarget, so that a multi-chart unit or a test can stand in for a page view.
#pragma once
#include <cstdint>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/String.h"

struct DragStockInfo;
class StockEntry;

// Result codes of the operations.
constexpr int kKeyNothing = 0;
constexpr int kKeyReopen = 1;
constexpr int kKeyHandled = 1024;
constexpr int kKeyReportPage = 6;
constexpr int kKeyRankingReport = 66;
constexpr int kKeyInfoPage = 71;
constexpr int kKeyInfoBoard = 76;
constexpr int kKeyMultiPage = 86;
constexpr int kKeySplitter = 240;
constexpr int kKeyAsF1 = 241;
constexpr int kKeyAsF2 = 242;
constexpr int kKeyBrowserPage = 28490;
constexpr int kKeyWebPage = 30331;
constexpr int kKeyTakenOver = -1;
// Open types.
constexpr int32_t kOpenIndexKLine = 36;
constexpr int32_t kOpenIndexOther = 40;
constexpr int32_t kOpenInfoBoard = 80;
constexpr int32_t kOpenMinute = 96;
constexpr int32_t kOpenKLine = 105;
constexpr int32_t kOpenBlockReport = 130;
constexpr int32_t kOpenMarketRanking = 272;
constexpr uint32_t kUserBlockFlags = 0x8300;
constexpr uint32_t kSystemBlockFlags = 0x8200;
// Commands.
constexpr int kCmdShanghaiLead = 28467;  // 上证领先指标
constexpr int kCmdShenzhenLead = 28476;  // 深证领先指标
constexpr UINT kCmdTradeWindow = 29122;  // 交易委托
constexpr UINT kCmdSelfBlockToggle = 30207;
// The keyboard wizard's synthetic key: repeat 0x1000, flags 0 (lParam 0x1000).
constexpr UINT kWizardKeyRepeat = 0x1000;
// The lParam a system key is re-sent with.
constexpr LPARAM kSysKeyParam = static_cast<LPARAM>(0xFFFF0000u);

// The keyboard wizard's result record: the typed text (at most 255 characters), the stock it
// selected and a request area. The page frame points it at its own; a test may set its own.
DragStockInfo& KeyboardWizardRecord();
void SetKeyboardWizardRecord(DragStockInfo* pRecord);
void ClearKeyboardWizard();
// The wizard's text, read within the record's 256 bytes.
CString KeyboardWizardText();

// Hides the program's history window (Esc on a pane that takes only the movement keys).
using HistoryWindowHider = void (*)();
void SetHistoryWindowHider(HistoryWindowHider hider);

// The page frame's table of typed codes (the frame sets it): 1 with a request.
using KeyCommandMapper = int (*)(int nCode, ChartOpenRequest* pOut);
void SetKeyCommandMapper(KeyCommandMapper mapper);
int MapTypedKeyToCommand(int nCode, ChartOpenRequest* pOut);

// The stock a typed text names: the wizard's selected stock by its full key first, else by
// code (then by the spelling); null for none.
const StockEntry* FindTypedStock(const DragStockInfo& wizard);

// One page as the key operations see it.
class PageKeyTarget {
public:
    virtual ~PageKeyTarget() = default;
    // This page's request; null without one.
    virtual ChartOpenRequest* Request() = 0;
    // The request of the active page of this page's frame; null without a frame or page.
    virtual ChartOpenRequest* ActiveRequest() = 0;
    virtual const StockEntry* CurrentStock() = 0;
    // A unit page: a pane host with style bit 2 or 0x1000000, or a multi-chart unit.
    virtual bool IsUnitPage() = 0;
    // The pane host's style bit 0x10000 (index views: no previous view).
    virtual bool HasNoIndexViewBack() { return false; }
    // A multi-chart page in ranking mode.
    virtual bool IsRankingMultiPage() { return false; }
    virtual int OpenInReportPage(const ChartOpenRequest& request) = 0;
    // 1 when an information page took it (and asked for its data).
    virtual int OpenInInfoPage(const ChartOpenRequest& request) = 0;
    virtual int OpenInRankingPage(const ChartOpenRequest& request) = 0;
    // The lead index chart of the command (28467, 28476); 1024.
    virtual int OpenLeadIndexChart(int nCommand) = 0;
    // On a unit page: the key goes to the default chart page's active page; 1024 when sent.
    virtual int PassKeyToChartPage(UINT nKey) { return 0; }
    virtual int OpenTechnicalPeriod(BOOL bAlt) = 0;
    // A unit page in a splitter: the splitter hears the key; non-zero when it took it.
    virtual int SendKeyToSplitter(UINT nKey) { return 0; }
    virtual void PostKey(UINT nKey) = 0;
    // The web page's main menu: 30331, or 1 when there is no web page.
    virtual int ShowWebMenuPage() = 0;
    // F5's stored command page: 0 when there is none (the open type decides), else a result.
    virtual int SwitchByCommandPage() { return 0; }
    virtual int RunTrendCommand() { return 0; }
    // The browser page (type 80, sub-type 28490) shows the stock.
    virtual int ShowInBrowserPage(const StockEntry* pStock) { return 0; }
    // The stock announced to linked pages with code 34.
    virtual void RelayStock(const StockEntry* pStock) {}
};

// The index kind of a stock as trend chart: its main index kind, where an index kind of a
// stock that is not an index becomes the minute chart.
int TrendOpenTypeOf(const StockEntry* pStock);
// The five index views of an exchange: the next (or previous) one of the request's open type;
// 1 when changed.
int StepIndexView(ChartOpenRequest& request, bool bNext);
// F5 without a command page: the open type table; 1 when the request changed.
int SwitchTrendTechnicalType(ChartOpenRequest& request, const StockEntry* pStock, bool bUnitPage);
// The request becomes the block report of a name (at most 32 bytes), its market word + 1.
void MakeBlockReport(ChartOpenRequest& request, LPCSTR lpszName, uint32_t flags);

int OpenShanghaiLeadIndex(PageKeyTarget& page);
int OpenShenzhenLeadIndex(PageKeyTarget& page);
int SwitchTrendTechnical(PageKeyTarget& page);
int OpenSelfBlockReport(PageKeyTarget& page);
int OnIndexViewNext(PageKeyTarget& page, PageKeyTarget* pGiven);
int OnIndexViewPrevious(PageKeyTarget& page, PageKeyTarget* pGiven);
// Enter in the keyboard wizard (bCtrl: the Ctrl key is down).
int ApplyWizardInput(PageKeyTarget& page, bool bCtrl);
