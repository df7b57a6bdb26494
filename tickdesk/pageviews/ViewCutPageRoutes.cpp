// The page view's routes: answers to its chart objects and the other pages of its frame,
// the page messages, the mouse, the wheel, keys and Escape between the table window and the
// current pane.
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/panes/ChartDragRecord.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/MDIChildWnd.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommNotify.h"
#include "shared/market/Channels.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "chartlib/panes/ChartDragRecord.h"

namespace {
constexpr uint32_t kHelpCursorMode = 0x10000000;
constexpr DWORD kStyleUnitPage = 2;
constexpr DWORD kStyleNoMouseMenus = 0x10000;
constexpr LPARAM kDragPageFormula = 4103;
// A formula object of the shared map: the library tree's drop (4100), the editor's save on the
// program's request (4099).
constexpr WPARAM kDragSavedFormula = 4099;
constexpr WPARAM kDragDroppedFormula = 4100;
constexpr LPARAM kDragFormulaAsPane = 4096;
constexpr LPARAM kDragPassed = 4117;
constexpr WPARAM kDragIgnored = 4111;

// The formula at the address when the program's formula map holds it; nothing else is read.
CExpression* SharedFormulaAt(LPARAM address)
{
    // The address comes from a message, so it is compared with the formulas of map 0 and never
    // followed. An unknown or zero address gives null. The pointer returned is the map's own, and
    // the caller must not delete it.
    CExpressionMap* map = GetPublicData() != nullptr ? GetPublicData()->m_formulaMaps[0] : nullptr;
    if (map == nullptr || address == 0)
        return nullptr;
    for (POSITION pos = map->GetStartPosition(); pos != nullptr;) {
        CString key;
        CObject* object = nullptr;
        map->GetNextAssoc(pos, key, object);
        auto* value = dynamic_cast<CValue*>(object);
        if (value != nullptr && reinterpret_cast<LPARAM>(value->GetExpression()) == address)
            return value->GetExpression();
    }
    return nullptr;
}
// Windows reports one wheel notch as 120.
constexpr int kWheelStep = 120;
constexpr UINT kContextHelpCommand = 57669;

// The flag sits in the shared public data, not in the page: once set, it holds for other pages
// too, until one of the release handlers or the help command clears it.
bool InHelpCursorMode() { return (GetPublicData()->m_displayFlags[0] & kHelpCursorMode) != 0; }

bool FromInformationChannel(const CommNotify* pNotify)
{
    // An answer belongs to the channel when its session is that of the information connection.
    // Without such a connection nothing does.
    CommConnection* pInfo = GetCommDataManager().GetCommConnection(kChannelInfo);
    return pInfo != nullptr && pInfo->IsSession(pNotify->session);
}

// Copies of the answer list: a receiver may register or drop objects while it takes one.
std::vector<CZqBase*> AnswerList(const CZqView& host)
{
    std::vector<CZqBase*> list;
    const CPtrArray* pRegistered = host.GetRegistered();
    for (INT_PTR i = 0; i < pRegistered->GetSize(); ++i)
        list.push_back(static_cast<CZqBase*>(pRegistered->GetAt(i)));
    return list;
}

PageFrameHost* FrameHostOf(CFrameWnd* pFrame) { return dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(pFrame)); }

CViewCutPage* AsPage(CWnd* pWnd)
{
    // The class test makes the cast valid. A null window or one of another class gives null.
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CViewCutPage)) ? static_cast<CViewCutPage*>(pWnd) : nullptr;
}

// A page's process of one answer, whatever a chart object throws.
void ProcessGuarded(CViewCutPage* pPage, CommNotify* pNotify)
{
    try {
        // One page's failure must not keep the remaining pages from their answer. Class library
        // exceptions are thrown as pointers and have to be freed with Delete; anything else is
        // swallowed.
        pPage->ProcessAnswer(0, pNotify);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}
}  // namespace

// --- answers

int CViewCutPage::ProcessAnswer(int, CommNotify* pNotify)
{
    if (pNotify != nullptr && FromInformationChannel(pNotify)) {
        // Of the information channel's answers only the login matters here. It goes out through
        // OnNotifyData, while the market answers further down use OnUpdate or the table.
        if (pNotify->event != kCommLoggedIn)
            return 0;
        if (GetActivePane() != nullptr) {
            for (CZqBase* pObject : AnswerList(*this))
                if (IsRegistered(pObject))
                    pObject->OnNotifyData(reinterpret_cast<WPARAM>(pNotify), reinterpret_cast<LPARAM>(static_cast<CZqView*>(this)));
        }
        CViewCutPage* pMaster = GetMasterPage();
        if (pMaster != nullptr && pMaster != this && pMaster->GetActivePane() != nullptr)
            pMaster->GetActivePane()->OnNotifyData(reinterpret_cast<WPARAM>(pNotify),
                                                   reinterpret_cast<LPARAM>(static_cast<CZqView*>(pMaster)));
        return 0;
    }
    if (IsTableMode())
        return tableWnd->ProcessAnswer(pNotify);
    if (GetActivePane() == nullptr)
        return -2;
    for (CZqBase* pObject : AnswerList(*this))
        if (IsRegistered(pObject))
            pObject->OnUpdate(pNotify, this);
    CViewCutPage* pMaster = GetMasterPage();
    // Here the master's pane is updated only when this is a chart page, while a login above
    // reaches it from any page kind. The test against this page keeps its own pane from being
    // served twice.
    if (IsChartKind() && pMaster != nullptr && pMaster != this && pMaster->GetActivePane() != nullptr)
        pMaster->GetActivePane()->OnUpdate(pNotify, pMaster);
    return -2;
}

LRESULT CViewCutPage::OnCommData(WPARAM, LPARAM lParam)
{
    auto* pNotify = reinterpret_cast<CommNotify*>(lParam);
    // The other pages first as windows: a page may be destroyed while this one processes.
    std::vector<std::pair<CViewCutPage*, HWND>> others;
    // The handle is read now, while the page surely exists. Later the pointer and handle are
    // checked together by IsLivePage before the page is used, so a page destroyed in the meantime
    // is skipped without being touched.
    if (const std::vector<CViewCutPage*>* pPages = GetFramePageList())
        for (CViewCutPage* pPage : *pPages)
            if (pPage != nullptr && pPage != this)
                others.emplace_back(pPage, pPage->GetSafeHwnd());
    ProcessGuarded(this, pNotify);
    for (const auto& [pPage, hWnd] : others)
        if (IsLivePage(pPage, hWnd))
            ProcessGuarded(pPage, pNotify);
    return -2;
}

// --- page messages

LRESULT CViewCutPage::OnAlarmKindMessage(WPARAM wParam, LPARAM)
{
    // A negative command means that wParam names no alarm kind, and -1 is returned. Otherwise the
    // command is the answer, even if the frame is no host and could not run it.
    const int command = AlarmKindCommand(wParam);
    if (command < 0)
        return -1;
    if (PageFrameHost* pHost = FrameHostOf(GetChildFrame()))
        pHost->RunSettingsCommand(command);
    return command;
}

LRESULT CViewCutPage::OnStockDropEntry(WPARAM wParam, LPARAM lParam)
{
    // The record is an address: only a sender of this process is heard.
    if (!AfxCameFromThisProcess(m_hWnd, kPageStockDropMessage, wParam, lParam))
        return 0;
    return OnStockDropMessage(wParam, lParam);
}

LRESULT CViewCutPage::OnPaneMessage(WPARAM wParam, LPARAM lParam)
{
    // A message from another process gets the same -1 as a page without a pane.
    if (!AfxCameFromThisProcess(m_hWnd, kPagePaneMessage, wParam, lParam))
        return -1;
    CCutBase* pPane = GetActivePane();
    return pPane != nullptr ? pPane->OnNotifyData(wParam, lParam) : -1;
}


LRESULT CViewCutPage::OnRequestDataMessage(WPARAM, LPARAM)
{
    RequestData();
    return 0;
}

LRESULT CViewCutPage::OnIsActiveFrameMessage(WPARAM, LPARAM)
{
    CFrameWnd* pFrame = GetChildFrame();
    auto* pMain = dynamic_cast<CMDIFrameWnd*>(GetMainFrame());
    if (pFrame == nullptr || pMain == nullptr)
        return 0;
    // The answer is 1 when the page's frame is the active MDI child. Both pointers are cast to
    // CWnd, so that the same base is compared.
    return static_cast<CWnd*>(pMain->MDIGetActive()) == static_cast<CWnd*>(pFrame) ? 1 : 0;
}

LRESULT CViewCutPage::OnCompileDragDataEntry(WPARAM wParam, LPARAM lParam)
{
    // The message number is not among the handler's arguments, and a registered message gets its
    // number at run time. It is therefore read from the message being handled, with 0 when there
    // is none.
    const MSG* pMsg = GetCurrentMessage();
    if (!AcceptRegisteredMessage(m_hWnd, pMsg != nullptr ? pMsg->message : 0, wParam, lParam))
        return 0;
    return OnCompileDragData(wParam, lParam);
}

LRESULT CViewCutPage::OnCompileUpdateDataEntry(WPARAM wParam, LPARAM lParam)
{
    const MSG* pMsg = GetCurrentMessage();
    if (!AcceptRegisteredMessage(m_hWnd, pMsg != nullptr ? pMsg->message : 0, wParam, lParam))
        return 0;
    return OnCompileUpdateData(wParam, lParam);
}

LRESULT CViewCutPage::OnCompileUpdateData(WPARAM, LPARAM lParam)
{
    // The figures keep their formulas: the address only says that one changed.
    CCutBase* pPane = GetActivePane();
    if (pPane == nullptr || IsTableMode())
        return 0;
    // The registered id serves as the notification code, so a pane can tell a changed formula from
    // its other notifications. The repaint follows once the pane has reacted.
    pPane->OnNotify(this, static_cast<int>(GetRegisteredMessageId(kMsgCompileUpdateData)), lParam);
    Invalidate(FALSE);
    return 0;
}

LRESULT CViewCutPage::OnCompileDragData(WPARAM code, LPARAM data)
{
    if (code == kDragIgnored)
        return 0;
    // No data means just a redraw. The test stands before the pane and activity checks, so a page
    // that is not active is redrawn as well.
    if (data == 0) {
        RedrawPage(0, 0);
        return 0;
    }
    CCutBase* pPane = GetActivePane();
    // The frame's active page alone takes the formula; the message may reach several pages, and
    // each would otherwise add it.
    if (!IsActiveFramePage() || pPane == nullptr)
        return 0;
    // What the pane receives depends on the code: 4103 passes the data under the fixed code 4096,
    // 4099 and 4100 wrap a checked formula in a record, 4117 passes the data untouched, and the
    // remaining codes wrap it without a check against the map.
    if (static_cast<LPARAM>(code) == kDragPageFormula) {
        pPane->OnDropData(kDragFormulaAsPane, data);
    } else if (code == kDragSavedFormula || code == kDragDroppedFormula) {
        CExpression* formula = SharedFormulaAt(data);
        if (formula == nullptr)
            return 0;
        // The record lives on the stack and is passed by address, so the pane has to be done with
        // it when OnDropData returns.
        ChartDragRecord record;
        record.kind = ChartDragKind::kDragFormula;
        record.source = m_hWnd;
        record.object = formula;
        pPane->OnDropData(code, reinterpret_cast<LPARAM>(&record));
    } else if (static_cast<LPARAM>(code) == kDragPassed) {
        pPane->OnDropData(code, data);
    } else {
        // The 14-byte record {14, 0, data, 0} of the 32-bit program: the pane reads its first
        // word as the drag kind (14, a formula from anywhere) and its third as the object.
        ChartDragRecord record{ChartDragKind::kDragFormula, NULL, reinterpret_cast<void*>(data)};
        pPane->OnDropData(code, reinterpret_cast<LPARAM>(&record));
    }
    return 0;
}

// --- mouse

CPoint CViewCutPage::ToPanePoint(CPoint point)
{
    // PointToLogical changes its argument in place. The point came by value, so the caller's
    // client point stays as it was and can still be used for the base view or the screen
    // conversion.
    PointToLogical(point);
    return point;
}

void CViewCutPage::ActivateInFrame()
{
    // Without a host frame nothing is activated, but the page is still recorded as the last one
    // clicked.
    if (PageFrameHost* pHost = FrameHostOf(GetChildFrame()))
        pHost->ActivateFramePage(this);
    SetLastClickedPage(this);
}

void CViewCutPage::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (GetChildFrame() == nullptr || InHelpCursorMode())
        return;
    if (IsTableMode()) {
        // The grid gets the click as a message of its own, with the page's client coordinates
        // unchanged. The base view and the panes never see it in table mode.
        if (CWnd* pGrid = tableWnd->GetGrid())
            pGrid->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
        return;
    }
    CZqBaseView::OnLButtonDown(nFlags, point);
    // The first click on the page goes no further than the base view: no pane reacts and no frame
    // page is activated. The flag then stays set, so this happens once in the page's life unless
    // it is reset elsewhere.
    if (!m_bFirstClickSeen) {
        m_bFirstClickSeen = true;  // the activating click
        return;
    }
    const CPoint pane = ToPanePoint(point);
    CCutBase* pPane = GetActivePane();
    // A right-hand page or one in view mode 2 becomes the frame's active page only with the unit
    // style. It takes the focus itself when its pane is missing or leaves the click alone.
    if (IsRightPane() || GetViewMode() == 2) {
        if (TestFlag(kStyleUnitPage))
            ActivateInFrame();
        if (pPane == nullptr || pPane->OnLButtonDown(nFlags, pane.x, pane.y, 0) == 0)
            SetFocus();
        return;
    }
    ActivateInFrame();
    // The pane is asked only while the view state is 0. In any other state the click counts as not
    // taken and ends in ActivateAfterClick.
    int taken = 0;
    if (pPane != nullptr && GetViewState() == 0)
        taken = pPane->OnLButtonDown(nFlags, pane.x, pane.y, 0);
    if (taken == 0)
        ActivateAfterClick();
}

void CViewCutPage::OnLButtonUp(UINT nFlags, CPoint point)
{
    CCutBase* pPane = GetActivePane();
    // The click that ends the help cursor is used up here and reaches neither the base view nor
    // the pane.
    if (InHelpCursorMode() && pPane != nullptr) {
        GetPublicData()->m_displayFlags[0] &= ~kHelpCursorMode;
        return;
    }
    CZqBaseView::OnLButtonUp(nFlags, point);
    if (pPane != nullptr) {
        const CPoint pane = ToPanePoint(point);
        pPane->OnLButtonUp(nFlags, pane.x, pane.y, 0);
    }
}

void CViewCutPage::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (IsTableMode()) {
        if (CWnd* pGrid = tableWnd->GetGrid())
            pGrid->SendMessage(WM_LBUTTONDBLCLK, nFlags, MAKELPARAM(point.x, point.y));
        return;
    }
    if (CCutBase* pPane = GetActivePane()) {
        const CPoint pane = ToPanePoint(point);
        pPane->OnLButtonDblClk(nFlags, pane.x, pane.y, 0);
    }
}

void CViewCutPage::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows may send a move without a change of position, for instance when windows are
    // rearranged. Such repeats are dropped, so the panes are not made to work for nothing.
    if (point == m_ptLastMove)
        return;
    m_ptLastMove = point;
    CZqBaseView::OnMouseMove(nFlags, point);
    const CPoint pane = ToPanePoint(point);
    CCutBase* pPane = GetActivePane();
    // Modifier keys don't matter: left button plus Ctrl still counts as only left, left plus right
    // does not.
    const bool onlyLeft = (nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == MK_LBUTTON;
    if (!onlyLeft) {
        if (InHelpCursorMode()) {
            ::SetCursor(::LoadCursor(NULL, IDC_HELP));
            return;
        }
        if (pPane != nullptr) {
            pPane->HoverTest(nFlags, pane.x, pane.y);
            pPane->OnMouseMove(nFlags, pane.x, pane.y, 0);
        }
    }
    // While only the left button is down, the block above is skipped and the pane gets its move
    // here, provided that objects are registered and this is the active page. In the other cases
    // it has had the move already, and just OnMouseMoveAfter follows.
    if (registered2.GetSize() > 0 && pPane != nullptr) {
        if (IsActiveFramePage() && onlyLeft)
            pPane->OnMouseMove(nFlags, pane.x, pane.y, 0);
        pPane->OnMouseMoveAfter(nFlags, pane.x, pane.y, 0, 0);
    }
}

void CViewCutPage::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (GetChildFrame() == nullptr || InHelpCursorMode() || TestFlag(kStyleNoMouseMenus))
        return;
    const CPoint pane = ToPanePoint(point);
    // An ordinary page is activated, and so is a right-hand one with the unit style. Without that
    // style, a right-hand page or one in view mode 2 is merely noted as last clicked and the
    // active page stays.
    if (!(IsRightPane() || GetViewMode() == 2) || TestFlag(kStyleUnitPage))
        ActivateInFrame();
    else
        SetLastClickedPage(this);
    if (CCutBase* pPane = GetActivePane())
        if (pPane->OnRButtonDown(nFlags, pane.x, pane.y, 0, 0) != 0 && IsPanMode())
            ::SetCursor(PanModeCursor());
}

void CViewCutPage::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (InHelpCursorMode()) {
        // With a main frame the release becomes its context help command, and the flag is not
        // touched here. Without one nobody could act on it, so the mode is ended on the spot.
        if (CWnd* pMain = GetMainFrame())
            pMain->SendMessage(WM_COMMAND, kContextHelpCommand, 0);
        else
            GetPublicData()->m_displayFlags[0] &= ~kHelpCursorMode;
        return;
    }
    if (TestFlag(kStyleNoMouseMenus)) {
        ActivateAfterClick();
        return;
    }
    const CPoint pane = ToPanePoint(point);
    CPoint screen = point;
    ClientToScreen(&screen);
    CCutBase* pPane = GetActivePane();
    if (IsRightPane()) {
        // On a right-hand page the pane's answer is passed along and does not stop the menu. On
        // other pages a nonzero answer means that the pane used the click itself, and no menu
        // opens.
        const int answer = pPane != nullptr ? pPane->OnRButtonUp(nFlags, pane.x, pane.y, 0, 0) : 0;
        if (HasNoContent())
            ShowTableContextMenu(screen);
        else
            ShowChartContextMenu(screen, answer);
    } else if (HasNoContent()) {
        ShowTableContextMenu(screen);
    } else if (IsPanMode()) {
        // The release ends the pan.
        ClearStyle(kZqStylePanMode, 1);
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    } else if (pPane == nullptr || pPane->OnRButtonUp(nFlags, pane.x, pane.y, 0, 0) == 0) {
        ShowChartContextMenu(screen, 0);
    }
    ActivateAfterClick();
}

void CViewCutPage::OnContextMenuHook(CWnd*, CPoint point)
{
    // A menu key or Shift+F10: the menu opens where the cursor is.
    CPoint client = point;
    // Both the given point and the cursor position are screen coordinates, so one conversion
    // serves both before OnRButtonUp, which expects client coordinates.
    if (client.x == -1 && client.y == -1)
        ::GetCursorPos(&client);
    ScreenToClient(&client);
    OnRButtonUp(0, client);
}

int CViewCutPage::OnMouseActivate(CWnd* pTopWnd, UINT, UINT)
{
    if (pTopWnd == nullptr || !pTopWnd->IsKindOf(RUNTIME_CLASS(CView)))
        return 0;
    // The view is made the frame's active one before MA_ACTIVATE is returned, an answer that also
    // lets the mouse message itself through.
    if (CFrameWnd* pFrame = AfxGetParentFrame(this))
        pFrame->SetActiveView(this);
    return MA_ACTIVATE;
}

LRESULT CViewCutPage::OnMouseActivateEntry(WPARAM wParam, LPARAM lParam)
{
    // FromHandlePermanent finds only windows that have an object in this program. Any other handle
    // gives null, which OnMouseActivate answers with 0.
    return OnMouseActivate(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
}

// --- wheel

BOOL CViewCutPage::OnMouseWheel(UINT nFlags, short zDelta, CPoint point)
{
    return RouteMouseWheel(nFlags, zDelta, point) != 0;
}

int CViewCutPage::RouteMouseWheel(UINT nFlags, short zDelta, CPoint point)
{
    // The marker bit tells the receiving page that the target has been chosen, so two pages can't
    // keep sending the message to each other. The cast to WORD keeps the sign in its 16 bits: -120
    // travels as 0xFF88.
    const auto repost = [&](CWnd* pTarget) {
        const WPARAM flags = MAKEWPARAM((nFlags | kWheelRepostMarker) & 0xFFFF, static_cast<WORD>(zDelta));
        pTarget->PostMessage(WM_MOUSEWHEEL, flags, MAKELPARAM(point.x, point.y));
        return 1;
    };
    if ((nFlags & kWheelRepostMarker) == 0) {
        // A wheel message goes to the window with the focus and carries screen coordinates, so the
        // page under the cursor can be looked up directly.
        CWnd* pUnder = CWnd::FromHandlePermanent(::WindowFromPoint(point));
        if (CViewCutPage* pOther = AsPage(pUnder); pOther != nullptr && pOther != this)
            return repost(pOther);
    }
    // The marker is removed before anything else looks at the flags. A right-hand page then passes
    // the turn to its owner page, marked again by repost.
    nFlags &= ~kWheelRepostMarker;
    if (IsRightPane() && ownerPage != nullptr && ownerPage->IsWindow())
        return repost(ownerPage);
    // The division drops what does not fill a notch: 240 gives two steps, -120 gives -1, and 60
    // gives none and is not saved up for the next message.
    const int steps = zDelta / kWheelStep;
    const int kind = GetPaneKind();
    const bool chartKind = (kind >= 3 && kind <= 9) || kind == 17;
    if (GetViewMode() != 2 && chartKind) {
        // Each step is posted as a key press, so the wheel takes the same path as Page Up and Page
        // Down; table pages use the arrow keys.
        for (int i = 0; i < (steps < 0 ? -steps : steps); ++i)
            PostMessage(WM_KEYDOWN, steps > 0 ? VK_PRIOR : VK_NEXT, 1);
    } else if (IsTableMode()) {
        if (CWnd* pGrid = tableWnd->GetGrid())
            pGrid->SetFocus();
        for (int i = 0; i < (steps < 0 ? -steps : steps); ++i)
            PostMessage(WM_KEYDOWN, steps > 0 ? VK_UP : VK_DOWN, 1);
    }
    return 0;
}

// --- keys

int CViewCutPage::OnChartKey(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CCutBase* pPane = GetActivePane();
    if (pPane == nullptr)
        return 0;
    // The registered drawing objects are offered the key before the pane, and the first that takes
    // it ends the search. Entries of other classes are passed over by the cast.
    for (INT_PTR i = 0; i < registered2.GetSize(); ++i)
        if (auto* pObject = dynamic_cast<CZqDrawObj*>(static_cast<CZqBase*>(registered2.GetAt(i))))
            if (pObject->OnKeyDown(nChar, nRepCnt, nFlags, this) != 0)
                return 1;
    return pPane->OnKeyDown(nChar, nRepCnt, nFlags, this) != 0 ? 1 : 0;
}

int CViewCutPage::OnKeyEscape()
{
    // The pane host's own state first (a zoom the pane undoes).
    if (CCutBase* pPane = GetActivePane(); pPane != nullptr && pPane->RestoreState() != 0)
        return 1;
    // Escape undoes one thing per press, from the inside out: the pane's state, the page box, the
    // unit page's own content, the table. Only when none of these takes the key does the frame
    // change.
    CWnd* pBox = pageBox;
    if (pBox != nullptr && pBox->IsWindow() && pBox->IsWindowVisible()) {
        pBox->ShowWindow(SW_HIDE);
        return 1;
    }
    if (TestFlag(kStyleUnitPage) && IsUnitNumber()) {
        if (FollowMasterPage(0, nullptr, FALSE, nullptr) != 0)
            return 1;
    }
    if (IsTableMode() && tableWnd->OnKeyEscape() != 0)
        return 1;
    CFrameWnd* pFrame = GetChildFrame();
    auto* pMain = dynamic_cast<CMDIFrameWnd*>(GetMainFrame());
    if (pFrame == nullptr || pMain == nullptr)
        return 0;
    const ChartOpenRequest* pRequest = GetOpenRequest();
    // No next window means that this frame is the last of its siblings in the window order. If it
    // also shows openType 80 with subType 96, it opens a report for the current stock's market
    // instead of moving on to another frame.
    const HWND hNext = ::GetWindow(pFrame->GetSafeHwnd(), GW_HWNDNEXT);
    if (hNext == NULL && pRequest->openType == 80 && (pRequest->subType & 0xFFFF) == 96) {
        ChartOpenRequest report = *pRequest;
        report.openType = 130;
        report.subType = 0x8100;
        if (const StockEntry* pStock = GetCurrentStock(0))
            report.stock.type = pStock->key.type;
        if (PageFrameHost* pHost = FrameHostOf(pFrame))
            pHost->OpenRequestInPageType(26201, report, TRUE);
        return 1;
    }
    // The MDI client is the frame's parent, and a zero lParam asks it for the next child. The
    // message is sent, not posted, so the new child is already active when it is fetched below.
    HWND hClient = ::GetParent(pFrame->GetSafeHwnd());
    ::SendMessage(hClient, WM_MDINEXT, reinterpret_cast<WPARAM>(pFrame->GetSafeHwnd()), 0);
    if (CWnd* pActive = pMain->MDIGetActive()) {
        if (PageFrameHost* pHost = FrameHostOf(static_cast<CFrameWnd*>(pActive))) {
            // The newly active page is laid out first and the frame's requests refreshed after it.
            if (CViewCutPage* pPage = pHost->GetMainFramePage(); pPage != nullptr && pPage->IsWindow())
                pPage->RelayoutAll();
            pHost->RefreshFrameRequests();
        }
    }
    return 1;
}

BOOL CViewCutPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page and its base classes get the command first; the frame sees what they leave.
    if (CZqBaseView::OnCommand(wParam, lParam))
        return TRUE;
    // The frame hands what it does not take itself to its page again: that comes back here
    // while the command is passed on, and stops.
    static bool passing = false;
    // Both values are zero for a menu command. A control's message carries its window in lParam,
    // and an accelerator puts 1 in the high word, so neither is passed up. The flag is static and
    // therefore shared by all pages, so the frame's choice of another page does not start a second
    // round.
    if (lParam != 0 || HIWORD(wParam) != 0 || passing)
        return FALSE;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == NULL)
        return FALSE;
    // The destructor clears the flag on any way out, an exception included. Left set, it would
    // stop the passing of commands for good.
    struct Passing {
        bool& flag;
        explicit Passing(bool& f) : flag(f) { flag = true; }
        ~Passing() { flag = false; }
    } guard(passing);
    pFrame->SendMessage(WM_COMMAND, wParam, 0);
    // The command counts as handled once the frame has had it, whether or not the frame acted on
    // it.
    return TRUE;
}
