// The frame's "Compile Drag Data": keyboard choices, drops, menu lists and the server
// dialogue hand the frame a code and a drag record; what the handler does not take itself
// the frame's code runner carries out on its page.
#include <cstdlib>
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/LastDragRecord.h"
#include "tickdesk/frame/PageOperations.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/GridPageServices.h"
#include "tickdesk/pageviews/PageDefinition.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// Turns a drag code and its record into an action on the right frame. A message enters through
// OnCompileDragDataEntry, and OnCompileDragData first offers it to PreHandleHomePageDrag, which
// may finish it by opening an analysis page. ClassifyDragCode then answers 0 for this frame's
// RunDragCode, 1 for the switch on the code, or the toolbar command. The switch opens pages, links
// or charts and hands the rest to RunDragCode, on this frame or on one it has opened or found.
// Classification may overwrite the record's key, so it must come before the code is run.
constexpr int kDragStock = 0x1000;
constexpr int kDragFormula = 0x1002;
constexpr int kDragChartA = 0x1003;
constexpr int kDragChartB = 0x1004;
constexpr int kDragBlock = 0x1005;
constexpr int kDragNamedLists = 0x1006;
constexpr int kDragNamedListsParsed = 0x1007;
constexpr int kDragPageName = 0x1008;
constexpr int kDragLink = 0x1009;
constexpr int kDragMessageText = 0x100C;
constexpr int kDragBrokerSeat = 0x100D;
constexpr int kDragStockInfoPage = 0x1010;
constexpr int kDragItem = 0x1011;
constexpr int kDragChartPeriod = 0x1012;
constexpr int kDragLinkNoBar = 0x1013;
constexpr int kDragDayChart = 0x1014;

constexpr int kDrawingToolBar = 30007;
constexpr UINT kTechAnalysisCommand = 30222;
constexpr UINT kMultiPeriodCommand = 30062;
constexpr int kBrowserPageType = 28691;
constexpr int kReportPageType = 26201;
constexpr int kMultiChartCommand = 30066;
constexpr UINT kViewStockMessage = 0x465;  // 1125
constexpr int kHomePageOpenCode = 34;
constexpr int kBlockMarket = 0x1400;

// The high bit of GetKeyState is the key's down state; the low bit is a toggle and has to be
// masked off.
bool CtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

CString TextOf(const DragStockInfo* pRecord) { return DragRecordText(pRecord); }

// The text as a decimal number (0 when it does not begin with one).
int NumberOf(const CString& text) { return std::atoi(text.GetString()); }

// Text that begins with a number of 1 or more is a command, not a request to open the security.
// Empty text or letters give 0 and open it; "15" and "05" do not.
bool OpensSecurity(const DragStockInfo* pRecord) { return NumberOf(TextOf(pRecord)) < 1; }

// The low four bits do not count: 0x1402 is a block key, 0x1412 is not.
bool IsBlockKey(const StockKey& key) { return (key.type & 0xFFF0) == kBlockMarket; }

bool IsClass(const CObject* pObject, LPCSTR lpszName) { return IsViewOfClass(pObject, lpszName); }

void Remember(const DragStockInfo* pRecord)
{
    if (pRecord != nullptr)
        GetLastDragRecord().CopyFrom(pRecord);
}

UINT DragMessage() { return GetRegisteredMessageId(kMsgCompileDragData); }

// The chart period's commands by unit and length; 0 for a multi-period length.
UINT DayCommand(int n)
{
    switch (n) {
    case 1: return 30059;
    case 7: return 30060;
    case 30: return 30061;
    default: return 0;
    }
}

UINT MinuteCommand(int n)
{
    switch (n) {
    case 0: return 30248;
    case 1: return 30054;
    case 5: return 30055;
    case 15: return 30056;
    case 30: return 30057;
    case 60: return 30058;
    default: return 0;
    }
}

// The text is a comma, a unit letter and a length. ",D7" gives command 30060 and is done. ",D3"
// has no command of its own, so kind becomes 0 and the length 3 is written to the profile before
// the multi-period command is sent. ",S5" takes that same road with kind 2.
int RunChartPeriod(CZqChildFrame* pActive, const DragStockInfo* pRecord)
{
    if (pRecord == nullptr || pActive == nullptr)
        return 0;
    // Sent, not posted, so the analysis command has been handled before the period command
    // follows. It also goes out when the text then proves malformed.
    pActive->SendMessage(WM_COMMAND, kTechAnalysisCommand, 0);
    const CString text = TextOf(pRecord);
    // A length of 2 guarantees that text[1] exists. The number may still be missing: ",M" reads as
    // minute length 0 and gives command 30248.
    if (text.GetLength() < 2 || text[0] != ',')
        return 0;
    const char unit = text[1];
    const int n = std::atoi(text.GetString() + 2);
    int kind = -1;
    UINT command = 0;
    if (unit == 'D') {
        command = DayCommand(n);
        kind = command == 0 ? 0 : -1;
    } else if (unit == 'M') {
        command = MinuteCommand(n);
        kind = command == 0 ? 1 : -1;
    } else if (unit == 'S') {
        kind = 2;
    } else {
        return 0;
    }
    if (command != 0) {
        pActive->SendMessage(WM_COMMAND, command, 0);
        return 0;
    }
    // Indexed by kind. The -1 that goes with a fixed command cannot reach the lookup, because a
    // non-zero command has returned above.
    static const char* const kLengthKeys[] = {"多日线天数", "多分钟", "多秒钟"};
    // The flag must stand while the multi-period command runs. SendMessage returns after the
    // command is handled; a posted one would find the flag already cleared.
    SetMultiPeriodDialogOff(true);
    if (CWinApp* pApp = AfxGetApp()) {
        // The section name doubles as the key of the day length, so the kind and all three lengths
        // lie in one section.
        pApp->WriteProfileInt("多日线天数", "多周期类型", kind);
        pApp->WriteProfileInt("多日线天数", kLengthKeys[kind], n);
    }
    pActive->SendMessage(WM_COMMAND, kMultiPeriodCommand, 0);
    SetMultiPeriodDialogOff(false);
    return 0;
}

StockEntry* FindRecordStock(const DragStockInfo* pRecord) { return FindStock(&pRecord->key, false); }

// firstWord picks the road: 2 goes to the shell, 3 does nothing, and other values show the address
// in the browser page's view. pRecord must not be null; the caller checks it.
int OpenLink(int nCode, const DragStockInfo* pRecord)
{
    const CString url = TextOf(pRecord);
    if (pRecord->firstWord == 2) {
        // A record, an item or a server may name a program or a local file: only web
        // addresses go to the shell.
        if (IsWebAddress(url))
            GetFrameDragServices().OpenLinkInShell(url);
        else
            WriteFrameErrorLog(__LINE__, "拒绝打开非网页地址的链接");
        return 0;
    }
    if (pRecord->firstWord == 3)
        return 0;
    CZqChildFrame* pBrowser = GetFrameDragServices().FindPageFrame(kBrowserPageType);
    if (pBrowser == nullptr)
        return 0;
    CWnd* pView = CWnd::FromHandlePermanent(::GetWindow(pBrowser->m_hWnd, GW_CHILD));
    // Either firstWord 5 or the code kDragLinkNoBar is enough to make the last argument false.
    // IsClass also covers the null that FromHandlePermanent gives for a window without a permanent
    // CWnd.
    if (IsClass(pView, "CViewInfo"))
        GetFrameDragServices().OpenUrlInView(pView, url, pRecord->firstWord != 5 && nCode != kDragLinkNoBar);
    return 0;
}

}  // namespace

LRESULT CZqChildFrame::OnCompileDragDataEntry(WPARAM wParam, LPARAM lParam)
{
    // lParam is an address: only a sender of this process is heard.
    if (!AcceptCurrentMessage(wParam, lParam))
        return 0;
    return OnCompileDragData(static_cast<int>(wParam), reinterpret_cast<DragStockInfo*>(lParam));
}

int CZqChildFrame::OnCompileDragData(int nCode, DragStockInfo* pRecord)
{
    // The library's analysis windows (联动分析, the block chart) send a security to open with
    // the message's own number as the code.
    if (nCode == static_cast<int>(DragMessage()) && pRecord != nullptr && pRecord->key.type != 0 && !pRecord->HasText())
        nCode = kDragStock;
    // A positive answer means the analysis page has been opened for this drag, so running the code
    // as well would act on it twice.
    int r = PreHandleHomePageDrag(nCode, pRecord);
    if (r > 0)
        return 0;
    if (r == 0)
        r = ClassifyDragCode(nCode, pRecord);
    if (r == kDrawingToolBar) {
        SendMessage(WM_COMMAND, kDrawingToolBar, 0);
        return 0;
    }
    // The active frame need not be this one: the period commands go to the active frame, while an
    // unqualified RunDragCode runs here.
    CZqChildFrame* pActive = GetActiveChildFrame();
    if (nCode == kDragDayChart) {
        if (pActive == nullptr || pRecord == nullptr)
            return 0;
        Remember(pRecord);
        pActive->SendMessage(WM_COMMAND, 30059, 0);
        if (OpensSecurity(pRecord) && !CtrlHeld())
            if (StockEntry* pStock = FindRecordStock(pRecord))
                GetFrameDragServices().OpenStockAnalysisPage(pStock);
        return RunDragCode(nCode, pRecord);
    }
    // The two excepted codes can be classified 0 as well, but RunDragCode has no case for them and
    // would drop them, so they must reach the switch.
    if (r == 0 && nCode != kDragChartPeriod && nCode != kDragLinkNoBar)
        return RunDragCode(nCode, pRecord);
    switch (nCode) {
    case kDragChartPeriod: return RunChartPeriod(pActive, pRecord);
    case kDragLink:
    case kDragLinkNoBar: return pRecord != nullptr ? OpenLink(nCode, pRecord) : 0;
    case kDragItem: {
        if (pRecord == nullptr)
            return 0;
        const auto* pItem = reinterpret_cast<const DraggedItem*>(pRecord->extra);
        const int n = DragItemCommand(pItem);
        CViewCutPage* pPage = GetActiveCutPage();
        if (n == -1 || pPage == nullptr)
            return 0;
        if (n == kMultiChartCommand)
            GetFrameDragServices().OpenMultiChart(pPage, pItem);
        else
            GetFrameDragServices().OpenItem(pPage, pItem, n);
        return 0;
    }
    case kDragPageName: {
        if (pRecord == nullptr)
            return 0;
        const CString name = TextOf(pRecord);
        // The name comes from the record and selects the stored definition, so it is checked
        // before ReadPageDefinition gets it.
        if (!IsPlainPageName(name))
            return 0;
        const CPageSettings settings;
        PageDefinition definition;
        if (settings.ReadPageDefinition(name, definition) != 1)
            return 0;
        if (CZqChildFrame* pFrame = GetFrameDragServices().OpenPageOfId(definition.pageId)) {
            pFrame->SetPageDefinition(definition, TRUE);
            pFrame->RefreshPageData();
        }
        return 0;
    }
    case kDragStock: {
        if (pRecord == nullptr)
            return 0;
        Remember(pRecord);
        // Without Ctrl a security gets its analysis page first, and the code then runs on the
        // frame that shows it. With Ctrl, with a numeric text or with a security FindStock does
        // not know, the code stays on this frame.
        if (OpensSecurity(pRecord) && !CtrlHeld()) {
            StockEntry* pStock = FindRecordStock(pRecord);
            if (pStock != nullptr) {
                CZqChildFrame* pShown = GetFrameDragServices().OpenStockAnalysisPage(pStock);
                // A block that got no page ends here; another security goes on to this frame's
                // runner.
                if (pShown == nullptr && (pStock->key.type & 0xFFF0) == kBlockMarket)
                    return 0;
                if (pShown != nullptr && pShown != this)
                    return pShown->RunDragCode(kDragStock, pRecord);
            }
        }
        return RunDragCode(nCode, pRecord);
    }
    case kDragChartA:
    case kDragChartB: {
        CViewCutPage* pPage = GetActiveCutPage();
        const int kind = pPage != nullptr ? GetFrameDragServices().GetChartKind(pPage) : 0;
        // Pages of kinds 3 to 5 receive the chart code in their own window, and their answer is
        // dropped. The range also proves pPage non-null, since kind is 0 without a page.
        if (kind >= 3 && kind <= 5) {
            AfxSendInProcess(pPage->m_hWnd, DragMessage(), static_cast<WPARAM>(nCode),
                             reinterpret_cast<LPARAM>(pRecord));
            return 0;
        }
        return RunDragCode(nCode, pRecord);
    }
    case kDragBlock: {
        // The runner opens the block from the active view of the frame it runs on, so the report
        // page's frame is asked first and this frame serves when there is none.
        if (CZqChildFrame* pReport = GetFrameDragServices().FindPageFrame(kReportPageType))
            return pReport->RunDragCode(nCode, pRecord);
        return RunDragCode(nCode, pRecord);
    }
    default: return RunDragCode(nCode, pRecord);
    }
}

// Answers 1 when an analysis page has taken the drag, 0 when the drag must go on. It takes over a
// known security that comes without text and is neither an index nor a block, and then only if the
// view shows another market group.
int CZqChildFrame::PreHandleHomePageDrag(int nCode, DragStockInfo* pRecord)
{
    if (m_nPageType != kMultiPageKind || CtrlHeld())
        return 0;
    CZqBaseView* pView = GetFrameActiveView();
    // A formula object is no drag record.
    if (pRecord == nullptr || nCode == kDragFormula)
        return 0;
    // The record is remembered from here on even when the answer is 0.
    Remember(pRecord);
    if (pView == nullptr)
        return 0;
    if (nCode != kDragStock || GetPublicData()->TestStyleFlags(0x2) != 0 || !TextOf(pRecord).IsEmpty() ||
        IsIndexMarketType(pRecord->key.type) || IsBlockKey(pRecord->key))
        return 0;
    StockEntry* pStock = FindRecordStock(pRecord);
    if (pStock == nullptr)
        return 0;
    // The top and the low four bits of the types are compared. 0x1101 and 0x1201 agree in both, so
    // the drag goes on as usual; 0x1101 and 0x2101 differ at the top, so the analysis page opens.
    // It also opens when the view shows no stock.
    if (const StockEntry* pShown = pView->GetCurrentStock(0)) {
        if ((pShown->key.type & 0xF000) == (pStock->key.type & 0xF000) &&
            (pShown->key.type & 0xF) == (pStock->key.type & 0xF))
            return 0;
    }
    CZqChildFrame* pFrame = GetFrameDragServices().OpenStockAnalysisPage(pStock);
    if (pFrame == nullptr)
        return 0;
    CWnd* pFirst = CWnd::FromHandlePermanent(::GetWindow(pFrame->m_hWnd, GW_CHILD));
    if (auto* pPage = dynamic_cast<CViewCutPage*>(pFirst))
        GetPageOperations().RefreshPage(pPage, kHomePageOpenCode, &pStock->key, 1);
    else
        pFrame->RefreshPageData();
    return 1;
}

// The tests go from the code alone to the text and then to the kind of view, so that the early
// ones can settle codes whose pointer is null or is no drag record.
int CZqChildFrame::ClassifyDragCode(int nCode, DragStockInfo* pRecord)
{
    if (nCode == kDragLink || nCode == kDragPageName || nCode == kDragItem)
        return 1;
    if (nCode == kDragMessageText || nCode == kDragBrokerSeat)
        return 0;
    if (pRecord == nullptr)
        return 1;
    // Must stand before TextOf: with kDragFormula the pointer is a formula object, and its bytes
    // would be read as text.
    if (nCode == kDragFormula || nCode == kDragChartA || nCode == kDragChartB)
        return 1;
    const int p = ResolveKeyCodePage(TextOf(pRecord), nCode);
    if (p == kDrawingToolBar)
        return kDrawingToolBar;
    CZqBaseView* pView = GetFrameActiveView();
    if (pView == nullptr)
        return 1;
    // For these results the key of the security on show replaces the record's in place, so the
    // runner works on that security. With nothing shown the record keeps its own key.
    if (p == 26023 || p == 28491 || p == -5) {
        if (const StockEntry* pShown = pView->GetCurrentStock(0))
            pRecord->key = pShown->key;
        return 0;
    }
    if (IsClass(pView, "CViewCompare"))
        return 0;
    // IsClass counts base classes, so a view derived from CViewCutPage passes, and the class tests
    // further down concern such derived views.
    if (IsClass(pView, "CViewMenuPage") || !IsClass(pView, "CViewCutPage"))
        return 1;
    if (pView->TestFlag(0xE00) != 0)
        return 0;
    if (IsClass(pView, "CViewDetail") || IsClass(pView, "CViewInfo") || IsClass(pView, "CZqGraphicFinanceView") ||
        IsClass(pView, "CZqTabManagerView"))
        return 0;
    const bool report = IsClass(pView, "CViewReport");
    if (p == 26236 && report)
        return 0;
    const bool embedded = pView->TestFlag(0x1000000 | 0x2) != 0 || GetEnclosingSplitView() != nullptr ||
                          IsClass(CWnd::FromHandlePermanent(::GetParent(pView->m_hWnd)), "CSplitterWnd");
    if (!embedded)
        return 1;
    // An embedded report keeps report codes, blocks and text that resolves to -1. Text that
    // resolves to another page answers 1.
    if (report) {
        if (p == kReportPageType || IsBlockKey(pRecord->key))
            return 0;
        return p != -1 ? 1 : 0;
    }
    // The reverse of the report's rule: a page that is no report sends report codes and blocks on
    // to the switch.
    if (p == kReportPageType || IsBlockKey(pRecord->key))
        return 1;
    if (IsSplitFrame())
        return 0;
    return IsIndexMarketType(pRecord->key.type) ? 1 : 0;
}
