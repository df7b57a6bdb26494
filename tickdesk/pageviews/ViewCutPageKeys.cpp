// The page's keyboard: one handler routes a key to the table grid, the page frame, the hot-key
// table, the function keys and the keyboard wizard, then re-opens what they changed.
#include <cstring>
#include "shared/market/SeamRegistry.h"
#include "platform/classlib/KeyState.h"
#include "chartlib/objects/HotKeyTarget.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "tickdesk/pageviews/PageDetailOpen.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/UserStockMenu.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewMulti.h"

namespace {

constexpr uint32_t kStyleKeysLimited = 0x800000;  // the pane takes only Enter and the movement keys
constexpr uint32_t kStyleOwnEscape = 0x8000;
constexpr DWORD kStyleOwnTables = 0x2;
constexpr DWORD kStyleInSplit = 0x1000000;
constexpr int kSideBarId = 4096;
constexpr int kReportPageType = 26201;
constexpr int kMultiPageType = 30066;
constexpr int kWebPageType = 30331;
constexpr int kInfoPageType = 28491;
constexpr int kInfoBoardPageType = 28691;
constexpr int kChartPageType = -1;
constexpr int kLinkCodeStock = 34;
constexpr int kChartKeyKept = 40003;

// Null until SetHistoryWindowHider is called, so OnPageKey checks it before the call.
HistoryWindowHider g_historyHider = nullptr;


// A dynamic_cast of null gives null, so callers may pass a missing frame. Null also comes back for
// a frame that is not a PageFrameHost, and callers have to test for it.
PageFrameHost* HostOf(CFrameWnd* pFrame) { return dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(pFrame)); }

CViewCutPage* ActivePageOf(CFrameWnd* pFrame)
{
    PageFrameHost* pHost = HostOf(pFrame);
    return pHost != nullptr ? pHost->GetActiveFramePage() : nullptr;
}

// The active page of the page frame of a type (found or created), or null.
CViewCutPage* ActivePageOfType(int nPageType) { return ActivePageOf(FindPageFrameOfType(nPageType)); }

bool SideBarVisible(CFrameWnd* pFrame)
{
    // IsWindowVisible also looks at the parent windows, so a bar inside a hidden frame counts as
    // not visible.
    HWND hBar = pFrame != nullptr ? ::GetDlgItem(pFrame->GetSafeHwnd(), kSideBarId) : NULL;
    return hBar != NULL && ::IsWindowVisible(hBar);
}

CString CodeText(const StockKey& key)
{
    // strnlen stops at the field's size, so a code that fills the whole array without a
    // terminating zero is still read correctly.
    return CString(key.code, static_cast<int>(strnlen(key.code, sizeof key.code)));
}

bool IsLinkedKey(UINT nChar)
{
    // These are virtual-key codes: 13 is Enter, 33 to 36 run from Page Up to Home, 106 and 111 are
    // the keypad's multiply and divide, and 114, 115, 116, 118 and 119 are F3, F4, F5, F7 and F8.
    // The up and down arrows (38 and 40) are not in the list, so stepping with them does not reach
    // the linked pages through step 10 of OnPageKey.
    static constexpr UINT kKeys[] = {13, 33, 34, 35, 36, 106, 111, 114, 115, 116, 118, 119};
    for (UINT key : kKeys)
        if (key == nChar)
            return true;
    return false;
}

// A page view as the key operations see it.
class CutPageKeyTarget : public PageKeyTarget {
public:
    explicit CutPageKeyTarget(CViewCutPage& page) : m_page(page) {}

    ChartOpenRequest* Request() override { return m_page.GetOpenRequest(); }
    ChartOpenRequest* ActiveRequest() override
    {
        CViewCutPage* pActive = ActivePageOf(m_page.GetChildFrame());
        // The page object can exist without a window, so both are checked before its request is
        // handed out.
        return pActive != nullptr && pActive->IsWindow() ? pActive->GetOpenRequest() : nullptr;
    }
    const StockEntry* CurrentStock() override { return m_page.GetCurrentStock(0); }
    bool IsUnitPage() override { return m_page.IsUnitPage(); }
    bool HasNoIndexViewBack() override { return m_page.TestFlag(0x10000) != 0; }
    bool IsRankingMultiPage() override
    {
        auto* pMulti = dynamic_cast<CViewMulti*>(&m_page);
        return pMulti != nullptr && pMulti->TestMode(256) != 0;
    }
    int OpenInReportPage(const ChartOpenRequest& request) override { return m_page.OpenInReportPage(request, 0, TRUE); }
    int OpenInInfoPage(const ChartOpenRequest& request) override
    {
        CZqView* pHost = m_page.OpenInInfoPage(request);
        if (pHost == nullptr)
            return 0;
        // Data is requested only when the view is a cut page; another kind of view still counts as
        // opened and gives 1.
        if (auto* pPage = dynamic_cast<CViewCutPage*>(pHost))
            pPage->RequestData();
        return 1;
    }
    int OpenInRankingPage(const ChartOpenRequest& request) override { return m_page.OpenInRankingPage(request); }
    int OpenLeadIndexChart(int nCommand) override { return m_page.OnIndexChartCommand(nCommand); }
    int PassKeyToChartPage(UINT nKey) override
    {
        CViewCutPage* pChart = ActivePageOfType(kChartPageType);
        // Refusing this very page keeps the key from being sent straight back into the handler
        // that is passing it on.
        if (pChart == nullptr || pChart == &m_page || !pChart->IsWindow())
            return 0;
        pChart->SendMessage(WM_KEYDOWN, nKey, 0);
        return kKeyHandled;
    }
    int OpenTechnicalPeriod(BOOL bAlt) override
    {
        CutPageCommandTarget target(&m_page);
        return bAlt ? ::OpenTechnicalPeriodAlt(target, 0, 0) : ::OpenTechnicalPeriod(target, 0, 0);
    }
    int SendKeyToSplitter(UINT nKey) override
    {
        CWnd* pParent = m_page.GetParent();
        if (pParent == nullptr || !CViewCutPage::IsPageOfClass(pParent, "CZqSplitterWnd"))
            return 0;
        // The splitter reads a key record of this process: message WM_KEYDOWN, wParam the key.
        MSG record{m_page.GetSafeHwnd(), WM_KEYDOWN, nKey, 0, 0, {}};
        static const UINT message = ::RegisterWindowMessageA("VEL_PARENT_MSG");
        return static_cast<int>(pParent->SendMessage(message, reinterpret_cast<WPARAM>(&m_page),
                                                     reinterpret_cast<LPARAM>(&record)));
    }
    // Posting lets the current key finish first. The parameter is the same kSysKeyParam that
    // OnSysKey splits into repeat count and flags.
    void PostKey(UINT nKey) override { m_page.PostMessage(WM_KEYDOWN, nKey, kSysKeyParam); }
    int ShowWebMenuPage() override
    {
        CFrameWnd* pFrame = FindPageFrameOfType(kWebPageType);
        if (pFrame == nullptr)
            return 1;
        if (PageFrameHost* pHost = HostOf(pFrame)) {
            ChartOpenRequest menu;
            // The size less one leaves the literal's terminating zero out of the copy.
            std::memcpy(menu.name, "主菜单", sizeof "主菜单" - 1);
            pHost->OpenRequestInPageType(kWebPageType, menu, FALSE);
        }
        if (CView* pView = pFrame->GetActiveView())
            pView->SetFocus();
        return kKeyWebPage;
    }
    int SwitchByCommandPage() override
    {
        // A page that shows no stock has no command page to go to.
        if (m_page.GetChildFrame() == nullptr || m_page.GetCurrentStock(0) == nullptr)
            return 0;
        CutPageCommandTarget target(&m_page);
        ChartOpenRequest& request = *m_page.GetOpenRequest();
        // The command names the chart to switch to, not the one shown: a page on kOpenMinute asks
        // for technical analysis, any other for the trend.
        const int command = request.openType == kOpenMinute ? kCmdTechAnalysis : kCmdTrend;
        CString name;
        const int answer = EnsureCommandPage(target, &request.stock, command, name);
        if (command == kCmdTrend && answer == static_cast<int>(kCmdLevel2Page)) {
            // Posted, not sent, so the command runs after this key has been dealt with.
            m_page.PostMessage(WM_COMMAND, kCmdTrend, 0);
            return kKeyHandled;
        }
        ChartCommandFrames* pFrames = GetChartCommandFrames();
        // Only an answer of 1 together with a page name leads to a stored page. Everything else
        // returns 0, which tells the caller that no command page was used.
        if (answer != 1 || name.IsEmpty() || pFrames == nullptr)
            return 0;
        // The active frame is noted before the page is opened, because comparing it with the one
        // afterwards is how the code learns whether another page really came forward.
        CFrameWnd* pBefore = GetActivePageFrame();
        if (!pFrames->OpenPageByName(target, name, &request.stock)) {
            CString text;
            text.Format("页面文件 [%s] 不存在,请重新建立！", static_cast<LPCSTR>(name));
            pFrames->ShowMessage(text);
            return kKeyHandled;
        }
        // The stored page came forward: it shows the other chart, with this page's stocks (this
        // page switching instead left the stored page in front with the old chart).
        CFrameWnd* pAfter = GetActivePageFrame();
        CViewCutPage* pOther = ActivePageOf(pAfter);
        if (pAfter == nullptr || pAfter == pBefore || pOther == nullptr || pOther == &m_page)
            return 0;
        // The switch is made on a copy, so this page keeps its own request and chart while the
        // other page opens the new one.
        ChartOpenRequest switched = request;
        if (SwitchTrendTechnicalType(switched, m_page.GetCurrentStock(0), pOther->IsUnitPage()) == 0)
            return kKeyHandled;
        // The list is taken from this page and given to the other one only after OpenChart,
        // RelayoutAll and RequestData. An empty list is not passed on, so it cannot replace what
        // the other page has.
        const std::vector<StockKey> stocks = m_page.GetStepStocks();
        pOther->OpenChart(switched, 1, 1, 0, 0);
        pOther->RelayoutAll();
        pOther->RequestData();
        if (!stocks.empty())
            CutPageCommandTarget(pOther).SetStockList(stocks, -1);
        return kKeyHandled;
    }
    int RunTrendCommand() override
    {
        CutPageCommandTarget target(&m_page);
        return OnTrendCommand(target);
    }
    int ShowInBrowserPage(const StockEntry* pStock) override
    {
        CViewCutPage* pActive = ActivePageOf(m_page.GetChildFrame());
        // The frame's active page gets the first try. Only if it is missing or answers 0 is the
        // stock opened in the chart page, with a request built from nothing but the stock and its
        // open type.
        if (pActive != nullptr && pActive->ShowStock(pStock, 1, 0, nullptr) != 0)
            return 1;
        CViewCutPage* pChart = ActivePageOfType(kChartPageType);
        if (pChart == nullptr)
            return 0;
        ChartOpenRequest request;
        request.stock = pStock->key;
        request.openType = TrendOpenTypeOf(pStock);
        // The sub type is set only for the minute chart; other open types keep the request's
        // default.
        if (request.openType == kOpenMinute)
            request.subType = 48;
        pChart->OpenChart(request, 1, 1, 0, 0);
        pChart->RelayoutAll();
        pChart->RequestData();
        return 1;
    }
    void RelayStock(const StockEntry* pStock) override { m_page.SyncLinkedPages(kLinkCodeStock, pStock, TRUE); }

private:
    CViewCutPage& m_page;
};

// A result of the wizard's Enter: the page to refresh and focus in a frame of another type.
int FocusPageOfType(int nPageType)
{
    // FindPageFrameOfType may create the frame, so 0 here means that even then there was no active
    // page to focus.
    CViewCutPage* pPage = ActivePageOfType(nPageType);
    if (pPage == nullptr)
        return 0;
    pPage->UpdateFrameTitle();
    pPage->FocusContent();
    return 1;
}

}  // namespace

ZQ_SEAM(HistoryWindowHider);
// The handler calls the copy in g_historyHider, so that assignment is what makes a new hider take
// effect. Passing null switches the call off.
void SetHistoryWindowHider(HistoryWindowHider hider) { ZQ_SEAM_SET(HistoryWindowHider, hider); g_historyHider = hider; }

bool CViewCutPage::IsUnitPage() const
{
    // A page counts as a unit page through its style flags or its class. OnPageKey uses the answer
    // to decide on forwarding, on the F5 page search, on requesting data and on telling linked
    // pages.
    return TestFlag(kStyleOwnTables | kStyleInSplit) != 0 || IsPageOfClass(this, "CViewMulti");
}

int CViewCutPage::ApplyWizardInput()
{
    CutPageKeyTarget target(*this);
    return ::ApplyWizardInput(target, KeyHeld(VK_CONTROL));
}

int CViewCutPage::OpenTradeWindow()
{
    if (CFrameWnd* pFrame = GetChildFrame())
        pFrame->SendMessage(WM_COMMAND, kCmdTradeWindow, 0);
    // The key counts as handled even when there is no frame to send the command to.
    return kKeyHandled;
}

int CViewCutPage::ToggleSelfBlockMembership()
{
    SendMessage(WM_COMMAND, kCmdSelfBlockToggle, 0);
    return kKeyHandled;
}

int CViewCutPage::OnIndexChartCommand(int nCommand)
{
    // The kind does two jobs: it selects the index in GetMajorIndexKey and then becomes the
    // request's open type. The Shanghai command gives 18, the Shenzhen command 27, and any other
    // command gives 0 and leaves the page as it was.
    const int kind = nCommand == kCmdShanghaiLead ? 18 : nCommand == kCmdShenzhenLead ? 27 : 0;
    if (kind == 0)
        return 0;
    ChartOpenRequest request = *GetOpenRequest();
    CString code;
    MarketType word = 0;
    GetMajorIndexKey(kind, code, word);
    // A market type of 0xFFFF ends the command here, before anything is stored, so the page's
    // request and chart stay unchanged.
    if (word == 0xFFFF)
        return 0;
    request.openType = kind;
    request.subType = 0;
    // The stock is cleared first because the copy below writes only the code's own characters,
    // without a terminator. The bytes after a short code are therefore zero, and a code longer
    // than the field is cut at the field's size.
    request.stock = StockKey{};
    request.stock.type = word;
    std::memcpy(request.stock.code, code.GetString(), std::min<size_t>(sizeof request.stock.code, code.GetLength()));
    SetOpenRequest(request);
    OpenChart(request, 1, 1, 0, 0);
    RelayoutAll();
    RequestData();
    return kKeyHandled;
}

int CViewCutPage::OnSysKey(UINT nChar, UINT, UINT)
{
    // The real repeat count and flags are dropped and replaced by the two halves of kSysKeyParam,
    // so later steps can tell a system key from an ordinary one.
    return OnPageKey(nChar, LOWORD(kSysKeyParam), HIWORD(kSysKeyParam));
}

void CViewCutPage::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Only a result of 0 lets the base class see the key; any other value means it has been taken
    // here.
    if (OnSysKey(nChar, nRepCnt, nFlags) == 0)
        CZqBaseView::OnSysKeyDown(nChar, nRepCnt, nFlags);
}

// The order of the steps matters, since a step that fully handles the key returns at once and
// hides it from the later ones. The hot-key table and the switch can instead leave a non-zero
// code, which step 8 takes as the order to re-open the chart. The wizard's F1 and F2 answers call
// this function again from inside, so its working state is kept in locals.
int CViewCutPage::OnPageKey(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Chart input: the K-line figures' zoom records come as key messages with an address.
    if (nChar == 1024 || nChar == 1025) {
        // The original message is read because the address does not fit the count and flags
        // arguments. Without a technical analysis pane, or outside a WM_KEYDOWN, the key is
        // swallowed with 1.
        const MSG* msg = CWnd::GetCurrentMessage();
        auto* kline = dynamic_cast<CCutTechAnalysis*>(GetActivePane());
        return kline != nullptr && msg != nullptr && msg->message == WM_KEYDOWN
                   ? kline->OnZoomRecordMessage(m_hWnd, msg->message, msg->wParam, msg->lParam)
                   : 1;
    }
    // 1. A pane that takes only Enter and the movement keys.
    if (TestActiveStyle(kStyleKeysLimited) != 0 && nChar != VK_RETURN && (nChar < VK_PRIOR || nChar > VK_DOWN)) {
        if (nChar == VK_ESCAPE && g_historyHider != nullptr)
            g_historyHider();
        return 0;
    }
    // 2.
    CFrameWnd* pFrame = GetChildFrame();
    CViewCutPage* pActive = ActivePageOf(pFrame);
    if (pActive == nullptr || !pActive->IsWindow())
        return 0;
    // Count and flags are packed back into one parameter, 16 bits each, so a forwarded key reaches
    // its receiver with the same values.
    const LPARAM keyParam = MAKELPARAM(nRepCnt, nFlags);
    const bool unitPage = IsUnitPage();
    // 3.
    if (GetViewMode() == 2 && nChar != VK_PRIOR && nChar != VK_NEXT && OnChartKey(nChar, nRepCnt, nFlags) != 0)
        return 1;
    if (IsPageOfClass(this, "CViewRight") && !unitPage)
        return pActive == this ? 0 : static_cast<int>(pActive->SendMessage(WM_KEYDOWN, nChar, keyParam));
    // 4. A table page's keys are the grid's, except the keyboard wizard's own.
    const int activeKind = pActive->GetPaneKind();
    const bool wizardKey = nRepCnt == kWizardKeyRepeat && nFlags == 0;
    if ((activeKind == 1 || activeKind == 2) && pActive->IsTableMode() && !wizardKey) {
        // If the grid or its window does not exist, the key is not lost but goes on through the
        // later steps.
        if (CWnd* pGrid = pActive->GetTableWnd()->GetGrid(); pGrid != nullptr && pGrid->GetSafeHwnd() != NULL) {
            pGrid->SetFocus();
            pGrid->SendMessage(WM_KEYDOWN, nChar, keyParam);
            return 1;
        }
    }
    // 5.
    if ((nChar == VK_F1 && (KeyHeld(VK_CONTROL) || KeyHeld(VK_SHIFT))) || (nChar == VK_F2 && KeyHeld(VK_CONTROL))) {
        // The long parameter carries this page's address instead of the usual key data, so the
        // frame can tell which page the key came from.
        pFrame->SendMessage(WM_KEYDOWN, nChar, reinterpret_cast<LPARAM>(this));
        return 1;
    }
    // 6. The hot-key table.
    int code = 0;
    bool dispatch = true;
    const int32_t hot = pActive->OnKeyAction(nChar, static_cast<int32_t>(nRepCnt), static_cast<int32_t>(nFlags));
    // An unbound key goes to the switch below. A bound one skips it, and its result becomes the
    // code: non-zero leads to re-opening in step 8, while zero still offers the key to Escape
    // handling or the chart.
    if (hot != kHotKeyNotBound) {
        if (hot == kKeyHandled)
            return 1;
        code = hot;
        dispatch = false;
    }
    // 7.
    CutPageKeyTarget self(*this);
    CutPageKeyTarget active(*pActive);
    CutPageCommandTarget commandSelf(this);
    CutPageCommandTarget commandActive(pActive);
    CViewCutPage* pTarget = pActive;
    bool skipEscape = false;
    if (dispatch) {
        switch (nChar) {
        case VK_RETURN: {
            const int result = ::ApplyWizardInput(self, KeyHeld(VK_CONTROL));
            switch (result) {
            case kKeyAsF1:
            case kKeyAsF2:
                // The inner call's result is ignored: the Enter itself has been used up, whatever
                // F1 or F2 does.
                OnPageKey(result == kKeyAsF1 ? VK_F1 : VK_F2, nRepCnt, nFlags);
                return 1;
            case kKeyHandled:
            case kKeySplitter:
            case kKeyBrowserPage:
            case kKeyWebPage:
            case kKeyTakenOver:
                return 1;
            case kKeyReportPage:
            case kKeyRankingReport:
                // The report frame is brought forward only if this page is not itself a report
                // inside a split view and style flag 1 is set. Otherwise the focus stays where it
                // is.
                if ((GetOwnerSplitView(GetParent()) != nullptr && IsPageOfClass(this, "CViewReport")) ||
                    GetPublicData()->TestStyleFlags(1) == 0)
                    return 1;
                return FocusPageOfType(kReportPageType);
            case kKeyMultiPage:
                return FocusPageOfType(kMultiPageType);
            case kKeyInfoPage:
            case kKeyInfoBoard:
                if (!(GetOwnerSplitView(GetParent()) != nullptr && IsPageOfClass(this, "CViewInfo"))) {
                    CFrameWnd* pInfo = FindPageFrameOfType(result == kKeyInfoPage ? kInfoPageType : kInfoBoardPageType);
                    if (pInfo != nullptr)
                        pInfo->SetFocus();
                }
                return 1;
            case 0:
                // Enter with no result from the wizard switches between the trend and the
                // technical chart, just as F5 does.
                code = SwitchTrendTechnical(self);
                break;
            default:
                code = result;
                break;
            }
            break;
        }
        case VK_ESCAPE:
            // The flag is read here, before any work is done, and used in step 9, where it keeps
            // OnKeyEscape from running for a pane with its own Escape.
            skipEscape = TestActiveStyle(kStyleOwnEscape) != 0;
            break;
        case VK_PRIOR: code = OnIndexPrevious(commandSelf, &commandActive); break;
        case VK_NEXT: code = OnIndexNext(commandSelf, &commandActive); break;
        case VK_END:
        case VK_HOME: code = IsType272(commandSelf, &commandActive); break;
        case VK_UP:
        case VK_DOWN:
        case VK_ADD:
        case VK_SUBTRACT:
        case VK_OEM_PLUS:
        case VK_OEM_MINUS: {
            const bool arrow = nChar == VK_UP || nChar == VK_DOWN;
            // The arrows go to the owner page only with Ctrl held, plus and minus without it. If
            // the owner's window or the visible side bar is missing, the code stays 0 and the
            // chart gets the key in the last branch of step 8.
            if ((!arrow || KeyHeld(VK_CONTROL)) && ownerPage != nullptr && ownerPage->IsWindow() &&
                SideBarVisible(pFrame)) {
                // The main keyboard's plus and minus are turned into the keypad codes, so the
                // owner page needs to know only one pair.
                const UINT key = nChar == VK_OEM_PLUS ? VK_ADD : nChar == VK_OEM_MINUS ? VK_SUBTRACT : nChar;
                ownerPage->SendMessage(WM_KEYDOWN, key, keyParam);
                return 1;
            }
            break;
        }
        case VK_INSERT:
            ToggleSelfBlockMembership();
            return 1;
        case VK_DELETE:
        case VK_MULTIPLY:
        case VK_OEM_PERIOD: code = OnIndexViewPrevious(self, &active); break;
        case VK_DIVIDE:
        case VK_OEM_2: code = OnIndexViewNext(self, &active); break;
        case VK_F1:
            OpenInQuotePage(commandSelf, &commandActive, nullptr);
            return 1;
        case VK_F2:
            OpenInTopPage(commandSelf, &commandActive, nullptr);
            return 1;
        case VK_F3:
        case VK_F4:
            code = nChar == VK_F3 ? OpenShanghaiLeadIndex(self) : OpenShenzhenLeadIndex(self);
            if (code == kKeyHandled)
                return 1;
            break;
        case VK_F5:
            code = SwitchTrendTechnical(self);
            if (code == kKeyHandled)
                return kKeyHandled;
            // For a trend chart, a page found for this stock becomes the target. Step 8 then opens
            // this page's request there; if none is found, the active page remains the target.
            if (!unitPage && code != 0 && GetOpenRequest()->openType == kOpenMinute) {
                ChartCommandFrames* pFrames = GetChartCommandFrames();
                ChartCommandPage* pFound = pFrames != nullptr ? pFrames->FindPageForStock(GetOpenRequest()->stock, kCmdTrend)
                                                              : nullptr;
                if (auto* pPage = dynamic_cast<CutPageCommandTarget*>(pFound))
                    pTarget = pPage->GetPage();
            }
            break;
        case VK_F6:
            OpenSelfBlockReport(self);
            return 1;
        case VK_F7: code = ::OpenTechnicalPeriod(commandSelf, 0, 0); break;
        case VK_F8:
            // The frame's period commands carry the period in the flags and the id of
            // "VEL_PARENT_MSG" in the repeat count; a plain F8 steps to the next period.
            code = ::OpenTechnicalPeriodAlt(commandSelf, static_cast<int>(nFlags), static_cast<int>(nRepCnt));
            if (code == kKeyHandled)
                return kKeyHandled;
            break;
        case VK_F9:
        case VK_F10:
        case VK_F11: {
            const StockEntry* pStock = GetCurrentStock(0);
            // The temporary CString lives until the end of the whole call, so the pointer taken
            // from it stays valid while the items are opened.
            OpenBoundUserStockItems(nChar == VK_F9 ? kUserStockBoundFirst : kUserStockBoundSecond,
                                    pStock != nullptr ? CodeText(pStock->key).GetString() : "");
            return 1;
        }
        case VK_F12:
            OpenTradeWindow();
            return 1;
        default: break;
        }
    }
    // 8. Re-opening the changed request, with the stock list kept.
    if (code != 0 && pTarget != nullptr && !IsPageOfClass(pTarget, "CViewRight") &&
        !IsPageOfClass(pTarget, "CViewReport")) {
        // The list is copied before OpenChart, so that it holds the stocks from before the
        // re-opening.
        const std::vector<StockKey> stocks = pTarget->GetStepStocks();
        pTarget->OpenChart(*GetOpenRequest(), 1, 1, 0, 0);
        pTarget->RelayoutAll();
        if (IsPageOfClass(pTarget, "CViewGraphAnalyse") || !unitPage)
            pTarget->RequestData();
        if (!stocks.empty())
            commandSelf.SetStockList(stocks, -1);
    } else if (nChar == VK_ESCAPE) {
        // 9.
        if (!skipEscape)
            code = OnKeyEscape();
    } else {
        const int taken = pActive->OnChartKey(nChar, nRepCnt, nFlags);
        if (taken != 0) {
            // These two answers end the key here, before the linked pages are told. Any other
            // non-zero answer becomes 1 and still passes through step 10.
            if (taken == kChartKeyKept || taken == 2)
                return 1;
            code = 1;
        }
    }
    // 10. Linked pages hear the shown stock.
    if (((unitPage && ownerPage == nullptr) || TestFlag(kStyleInSplit) != 0) && IsLinkedKey(nChar)) {
        if (const StockEntry* pStock = GetCurrentStock(0); pStock != nullptr && TestFlag(kStyleInSplit) == 0)
            SyncLinkedPages(kLinkCodeStock, pStock, TRUE);
    }
    return code;
}
