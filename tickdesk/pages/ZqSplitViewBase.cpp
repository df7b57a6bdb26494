#include "tickdesk/pages/ZqSplitViewBase.h"
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include <set>
#include <vector>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/SplitterWnd.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/InsertContentMenus.h"
#include "tickdesk/pages/RightPageNames.h"
#include "tickdesk/pageviews/LastShownStock.h"
#include "tickdesk/pageviews/ChartMenuFill.h"
#include "tickdesk/pageviews/PageDefinitionTitle.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/PageTitleStrip.h"
#include "tickdesk/pageviews/SplitUnitCast.h"
#include "tickdesk/pageviews/UnitSplitter.h"


// The page menus tell an inserted content by the same flag.
static_assert(kUnitFromInsert == kHostFlagInsertedContent);
namespace {

constexpr int kMaxUnitNumber = 32767;
constexpr UINT kUnitCaptionTemplate = 30846;
constexpr WORD kUnitCaptionStyle = 1;
constexpr WPARAM kDragCodeToContent = 4111;
// Open types whose request keeps its own security (the report and the market analysis).
constexpr int kOwnStockTypes[] = {130, 17};

int16_t g_unitCounter = 1;
LinkSettingsDialog g_linkDialog = nullptr;

CZqSplitViewBase* CastToUnit(CWnd* pWnd)
{
    // By handle: a window pointer that outlived its window is never followed.
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : NULL;
    CWnd* pPermanent = hWnd != NULL && ::IsWindow(hWnd) ? CWnd::FromHandlePermanent(hWnd) : nullptr;
    return pPermanent != nullptr && pPermanent->IsKindOf(RUNTIME_CLASS(CZqSplitViewBase))
               ? static_cast<CZqSplitViewBase*>(pPermanent)
               : nullptr;
}

CViewCutPage* UnitAsPage(CZqSplitViewBase* pUnit) { return pUnit; }

COLORREF DisplayColor(int16_t id, COLORREF fallback)
{
    CPublicData* pData = GetPublicData();
    ColorItem* pItem = pData != nullptr ? pData->GetColorMember(id) : nullptr;
    return pItem != nullptr ? pItem->color : fallback;
}

bool CaptionUndocked()
{
    CPublicData* pData = GetPublicData();
    return pData != nullptr && pData->TestStyleFlags(kStyleUndockedUnitCaption) != 0;
}

// The pages of the list that are live windows of this window tree: a pointer is taken only
// when a window's own object is that pointer, so a page that went away is never touched.
std::vector<CViewCutPage*> LivePagesOf(const std::vector<CViewCutPage*>* pPages, HWND hAny)
{
    std::vector<CViewCutPage*> live;
    HWND hRoot = hAny != NULL ? ::GetAncestor(hAny, GA_ROOT) : NULL;
    if (pPages == nullptr || hRoot == NULL)
        return live;
    std::set<const CWnd*> windows;
    auto add = [](HWND hWnd, LPARAM param) -> BOOL {
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd))
            reinterpret_cast<std::set<const CWnd*>*>(param)->insert(pWnd);
        return TRUE;
    };
    add(hRoot, reinterpret_cast<LPARAM>(&windows));
    ::EnumChildWindows(hRoot, add, reinterpret_cast<LPARAM>(&windows));
    for (CViewCutPage* pPage : *pPages)
        if (pPage != nullptr && windows.count(pPage) != 0 &&
            std::find(live.begin(), live.end(), pPage) == live.end())
            live.push_back(pPage);
    return live;
}

// A page read from a page file names its tab in the unit with its definition's title.
void NameTabOfPage(CViewCutPage* pSplitView, CViewCutPage* pPage, const CString& title)
{
    if (auto* pView = dynamic_cast<CZqTabManagerView*>(pSplitView))
        pView->SetTabTextForWindow(title, pPage);
}

}  // namespace

ZQ_SEAM(LinkSettingsDialog);
void SetLinkSettingsDialog(LinkSettingsDialog dialog) { ZQ_SEAM_SET(LinkSettingsDialog, dialog); g_linkDialog = dialog; }

IMPLEMENT_DYNCREATE(CZqSplitViewBase, CZqTabManagerView)

BEGIN_MESSAGE_MAP(CZqSplitViewBase, CZqTabManagerView)
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

void InstallSplitViewServices()
{
    SetSplitUnitCast(&CastToUnit, &UnitAsPage);
    SetSplitViewTitleSink(&NameTabOfPage);
}

CZqSplitViewBase::CZqSplitViewBase()
{
    InstallSplitViewServices();  // a split view made before the start-up's (tests) finds them too
    SetUnitNumber(g_unitCounter);
    g_unitCounter = g_unitCounter >= kMaxUnitNumber ? 1 : static_cast<int16_t>(g_unitCounter + 1);
    m_dwFlags = kUnitCaptionAtTop;
}

CZqSplitViewBase::~CZqSplitViewBase() = default;

int CZqSplitViewBase::PeekUnitCounter() { return g_unitCounter; }

void CZqSplitViewBase::SetUnitCounter(int n) { g_unitCounter = static_cast<int16_t>(std::clamp(n, 1, kMaxUnitNumber)); }

int CZqSplitViewBase::NextUnitNumber()
{
    std::set<int> used;
    if (GetUnitNumber() > 0)
        used.insert(GetUnitNumber());
    for (CViewCutPage* pPage : LivePagesOf(GetFramePageList(), m_hWnd))
        if (pPage != this && pPage->GetUnitNumber() > 0)
            used.insert(pPage->GetUnitNumber());
    const int largest = used.empty() ? 0 : *used.rbegin();
    if (largest < kMaxUnitNumber)
        return largest + 1;
    // Unit numbers are 16 bits and positive: past the top the smallest free one.
    int n = 1;
    while (used.count(n) != 0)
        ++n;
    return n;
}

int CZqSplitViewBase::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZqTabManagerView::OnCreate(lpcs) == -1)
        return -1;
    SetUnitNumber(NextUnitNumber());
    m_pCaption = CreatePageTitleStrip(this, kUnitCaptionTemplate, kUnitCaptionStyle);
    if (m_pCaption != nullptr && m_pCaption->GetStripWindow() != nullptr)
        m_pCaption->GetStripWindow()->ShowWindow(SW_HIDE);
    return 0;
}

// --- content

void CZqSplitViewBase::CloseContent()
{
    CloseCurrentTab();
    if (m_hWnd != NULL)
        Invalidate(FALSE);
}

void CZqSplitViewBase::ToggleUnitLock()
{
    if (TestFlag(kUnitLocked))
        ClearFlag(kUnitLocked, TRUE);
    else
        SetFlag(kUnitLocked, TRUE);
}

void CZqSplitViewBase::SetSplitterLock(int* pSlot, BOOL bLocked, BOOL bWidth)
{
    if (UnitSplitter* pSplitter = m_hWnd != NULL ? AsUnitSplitter(GetParent()) : nullptr)
        pSplitter->SetUnitLock(this, pSlot, bLocked, bWidth);
}

CString CZqSplitViewBase::GetUnitTitle()
{
    CViewCutPage* pContent = GetContent();
    CString title;
    if (pContent == nullptr)
        return title;
    if (TestFlag(kUnitShowNumbers)) {
        title.Format("分析单元：%i", GetUnitNumber());
        return title;
    }
    pContent->GetTitleText(&title);
    return title;
}

void CZqSplitViewBase::GetTitleText(CString* out) const
{
    if (out != nullptr)
        *out = const_cast<CZqSplitViewBase*>(this)->GetUnitTitle();
}

BOOL CZqSplitViewBase::IsWidthLockedAlone() { return TestFlag(kUnitWidthLocked) != 0 && !HasLiveSplitter(); }

BOOL CZqSplitViewBase::IsHeightLockedAlone() { return TestFlag(kUnitHeightLocked) != 0 && !HasLiveSplitter(); }

std::vector<CZqSplitViewBase*> CZqSplitViewBase::GetOtherUnits()
{
    std::vector<CZqSplitViewBase*> units;
    for (CViewCutPage* pPage : LivePagesOf(GetFramePageList(), m_hWnd))
        if (CZqSplitViewBase* pUnit = CastToUnit(pPage); pUnit != nullptr && pUnit != this)
            units.push_back(pUnit);
    return units;
}

int CZqSplitViewBase::ShowLinkSettings()
{
    std::vector<CViewCutPage*> pages = LivePagesOf(GetFramePageList(), m_hWnd);
    if (std::find(pages.begin(), pages.end(), this) == pages.end())
        pages.push_back(this);
    for (CViewCutPage* pPage : pages) {
        pPage->SetFlag(kUnitLinkEditing | kUnitShowNumbers, FALSE);
        if (CZqTabManagerView* pTabbed = dynamic_cast<CZqTabManagerView*>(pPage))
            pTabbed->LayoutContent(CRect());
    }
    SetFlag(kUnitLinkTarget, TRUE);
    CString caption;
    caption.Format("请给\" %s \"设定关联页面", GetUnitTitle().GetString());
    const int answer = g_linkDialog != nullptr ? g_linkDialog(this, caption) : 0;
    ClearFlag(kUnitLinkTarget, TRUE);
    // The dialog may have closed pages: only those still alive are touched.
    for (CViewCutPage* pPage : LivePagesOf(&pages, m_hWnd)) {
        pPage->ClearFlag(kUnitShowNumbers, FALSE);
        if (CZqTabManagerView* pTabbed = dynamic_cast<CZqTabManagerView*>(pPage))
            pTabbed->LayoutContent(CRect());
        pPage->ClearFlag(kUnitLinkEditing, TRUE);
    }
    return answer;
}

int CZqSplitViewBase::OnUnitCommand(UINT nId, int nCode, void* pExtra)
{
    if (m_hWnd == NULL || QueryState() == 0)
        return 0;
    int slot = 0;
    switch (nId) {
    case kUnitCloseContent:
        SetSplitterLock(&slot, FALSE, TRUE);
        SetSplitterLock(&slot, FALSE, FALSE);
        CloseContent();
        return 0;
    case kUnitLinkSettings:
        ShowLinkSettings();
        return 0;
    case kUnitLock:
        ToggleUnitLock();
        return 0;
    case kUnitLockWidth:
        if (TestFlag(kUnitWidthLocked))
            ClearFlag(kUnitWidthLocked, TRUE);
        else
            SetFlag(kUnitWidthLocked, TRUE);
        SetSplitterLock(&slot, TestFlag(kUnitWidthLocked) != 0, TRUE);
        return 0;
    case kUnitLockHeight:
        if (TestFlag(kUnitHeightLocked))
            ClearFlag(kUnitHeightLocked, TRUE);
        else
            SetFlag(kUnitHeightLocked, TRUE);
        SetSplitterLock(&slot, TestFlag(kUnitHeightLocked) != 0, FALSE);
        return 0;
    case kUnitCodeLinkageCommand:
        if (TestFlag(kUnitCodeLinkage))
            ClearFlag(kUnitCodeLinkage, TRUE);
        else
            SetFlag(kUnitCodeLinkage, TRUE);
        return 0;
    default: break;
    }
    if (GetContent() != nullptr && ::GetKeyState(VK_CONTROL) >= 0)
        CloseContent();
    const InsertContentEntry* pEntry = FindInsertContentEntry(static_cast<int>(nId));
    if (pEntry == nullptr || pEntry->viewClass == nullptr)
        return 0;
    CString text = GetRightPageName(static_cast<int>(pEntry->request.subType), FALSE);
    if (text.IsEmpty())
        text = pEntry->name;
    CViewCutPage* pView = AddTabView(pEntry->viewClass, text, TRUE, -1);
    if (pView == nullptr)
        return 0;
    SetInsertCommand(pView, pEntry->commandId);
    pView->SetFlag(kUnitFromInsert, TRUE);
    ChartOpenRequest request = pEntry->request;
    if (std::find(std::begin(kOwnStockTypes), std::end(kOwnStockTypes), request.openType) == std::end(kOwnStockTypes)) {
        if (const StockKey* pLast = LastShownStockKey()) {
            if (StockEntry* pStock = FindStock(pLast, true))
                request.stock = pStock->key;
        }
    }
    pView->OpenChart(request, 1, 1, 0, 0);
    UpdateTabStrip(kTabShowOrHide);
    if (CZqChildFrame* pFrame = GetActiveChildFrame())
        pFrame->RefreshPageData();
    return 0;
}

BOOL CZqSplitViewBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (lParam == 0 && IsUnitMenuCommand(id)) {
        OnPageCommand(id, 0, nullptr);
        return TRUE;
    }
    return CZqTabManagerView::OnCommand(wParam, lParam);
}

int CZqSplitViewBase::TrackUnitMenu(CPoint point)
{
    BuildInsertContentMenus();
    HMENU hMenu = GetUnitContextMenu();
    HMENU hPopup = hMenu != NULL ? ::GetSubMenu(hMenu, 0) : NULL;
    if (hPopup == NULL || m_hWnd == NULL)
        return 0;
    ClientToScreen(&point);
    // The unit takes its own commands; the others go on to the page frame.
    const int command = TrackVelMenuPopup(this, hPopup, point.x, point.y, kVelTrackReturnOnly);
    if (command == 0)
        return 1;
    const UINT id = static_cast<UINT>(command);
    if (IsUnitMenuCommand(id))
        OnPageCommand(id, 0, nullptr);
    else if (CZqChildFrame* pFrame = GetActiveChildFrame())
        pFrame->SendMessage(WM_COMMAND, id, 0);
    return 1;
}

void CZqSplitViewBase::OnContextMenuHook(CWnd*, CPoint point)
{
    if (point.x == -1 && point.y == -1)
        point = CPoint(0, 0);
    else
        ScreenToClient(&point);
    TrackUnitMenu(point);
}

CViewCutPage* CZqSplitViewBase::OpenSavedContent(const CString& className, BOOL bReturnView)
{
    CRuntimeClass* pClass = PageClassOfFile(className);
    CViewCutPage* pView = AddTabView(pClass, "", TRUE, -1);
    if (pView == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass);
    if (!bReturnView)
        UpdateTabStrip(kTabShowOrHide);
    return pView;
}

// --- forwarded operations

int CZqSplitViewBase::ProcessAnswer(int nReserved, CommNotify* pNotify)
{
    CViewCutPage* pContent = GetContent();
    return pContent != nullptr ? pContent->ProcessAnswer(nReserved, pNotify) : -1;
}

uint8_t* CZqSplitViewBase::BuildRequest(int a, int b, int16_t* length, int c, int d, int e, int f)
{
    if (CViewCutPage* pContent = GetContent(); pContent != nullptr && pContent != this)
        return pContent->BuildRequest(a, b, length, c, d, e, f);
    if (length != nullptr)
        *length = 0;
    return nullptr;
}

LRESULT CZqSplitViewBase::OnCompileDragData(WPARAM code, LPARAM data)
{
    if (code != kDragCodeToContent)
        return CZqTabManagerView::OnCompileDragData(code, data);
    CViewCutPage* pContent = GetContent();
    if (pContent == nullptr || pContent->GetSafeHwnd() == NULL)
        return 0;
    static const UINT message = AfxRegisterWindowMessage("Compile Drag Data");
    return AfxSendInProcess(pContent->GetSafeHwnd(), message, code, data);
}

int CZqSplitViewBase::KeyDownDefault(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    return CZqTabManagerView::KeyDownDefault(nChar, nRepCnt, nFlags);
}

LRESULT CZqSplitViewBase::OnTabNotify(WPARAM wParam, const TabNotify* pRecord)
{
    CZqTabManagerView::OnTabNotify(wParam, pRecord);
    return 0;
}

LRESULT CZqSplitViewBase::OnTabRightClick(WPARAM wParam, const TabNotify* pRecord)
{
    if (CZqTabManagerView::OnTabRightClick(wParam, pRecord) == 0) {
        // As a right click beside every tab: the tab menu under that handler's conditions.
        const TabNotify beside{-7, this};
        CZqTabManagerView::OnTabRightClick(static_cast<WPARAM>(-7), &beside);
    }
    return 0;
}

BOOL CZqSplitViewBase::OnMouseWheel(UINT nFlags, short zDelta, CPoint point)
{
    CViewCutPage* pContent = GetContent();
    if (pContent == nullptr)
        return CViewCutPage::OnMouseWheel(nFlags, zDelta, point);
    CRuntimeClass* pRight = CRuntimeClass::FromName("CViewRight");
    if (pRight != nullptr && pContent->IsKindOf(pRight))
        return static_cast<BOOL>(pContent->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(nFlags, zDelta), MAKELPARAM(point.x, point.y)));
    return pContent->RouteMouseWheel(nFlags, zDelta, point);
}

// --- drawing and layout

void CZqSplitViewBase::OnFocusChanged(int)
{
    if (m_hWnd == NULL)
        return;
    if (TestFlag(kUnitShowNumbers))
        Invalidate(FALSE);
    else if (GetActiveChildFrame() != nullptr)
        ClearFlag(kUnitCaptionAtTop | kUnitCaptionShown, FALSE);
}

void CZqSplitViewBase::RedrawObject(CZqBase* pObject)
{
    if (m_hWnd == NULL)
        return;
    if (pObject != nullptr)
        CZqTabManagerView::RedrawObject(pObject);
    else if (TestFlag(kUnitShowNumbers))
        Invalidate();
}

void CZqSplitViewBase::RelayoutInnerSplitter()
{
    if (m_hWnd == NULL || !HasLiveSplitter())
        return;
    CRect rect;
    CalcDrawRect(rect);
    splitter->MoveWindow(&rect, FALSE);
    // A page splitter keeps its proportions; any other takes the standard rule.
    if (UnitSplitter* pCells = AsUnitSplitter(splitter))
        pCells->LayoutCells(FALSE);
    else if (auto* pSplitter = dynamic_cast<CSplitterWnd*>(splitter))
        pSplitter->RecalcLayout();
}

void CZqSplitViewBase::DrawBackground(CDC* pDC)
{
    if (pDC == nullptr || GetContent() != nullptr)
        return;
    // The hint in device units over the drawing rectangle.
    CRect rect;
    CalcDrawRect(rect);
    RectToLogical(rect);
    const COLORREF background = DisplayColor(4, RGB(0, 0, 0));
    const COLORREF old = pDC->SetTextColor(RGB(255 - GetRValue(background), 255 - GetGValue(background),
                                               255 - GetBValue(background)));
    const int mode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText("请用鼠标右键选择分析单元！", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(mode);
    pDC->SetTextColor(old);
}

void CZqSplitViewBase::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    if (GetContent() == nullptr) {
        CViewCutPage::OnDraw(pDC);
        return;
    }
    if (!TestFlag(kUnitShowNumbers))
        return;
    CRect band;
    GetDrawRect(band);
    band.bottom = band.top + kUnitTitleBandHeight;
    const bool target = TestFlag(kUnitLinkTarget) != 0;
    const COLORREF fill = target ? ::GetSysColor(COLOR_INFOBK) : DisplayColor(89, RGB(0, 0, 128));
    const COLORREF ink = target ? ::GetSysColor(COLOR_INFOTEXT) : DisplayColor(90, RGB(255, 255, 255));
    CDC* pTarget = pDC;
    const int saved = ::SaveDC(pTarget->GetSafeHdc());
    ::SetMapMode(pTarget->GetSafeHdc(), MM_TEXT);
    ::SetViewportOrgEx(pTarget->GetSafeHdc(), 0, 0, nullptr);
    ::SetWindowOrgEx(pTarget->GetSafeHdc(), 0, 0, nullptr);
    pTarget->SetBkMode(TRANSPARENT);
    pTarget->FillSolidRect(&band, fill);
    pTarget->SetTextColor(ink);
    CPublicData* pData = GetPublicData();
    FontItem* pFont = pData != nullptr ? pData->GetFontMember(2001) : nullptr;
    HGDIOBJ oldFont = pFont != nullptr && pFont->font != nullptr
                          ? ::SelectObject(pTarget->GetSafeHdc(), pFont->font->GetSafeHandle())
                          : nullptr;
    CString title = GetUnitTitle();
    pTarget->DrawText(title, -1, &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (oldFont != nullptr)
        ::SelectObject(pTarget->GetSafeHdc(), oldFont);
    ::RestoreDC(pTarget->GetSafeHdc(), saved);
}

CWnd* CZqSplitViewBase::GetCaptionWnd() { return m_pCaption != nullptr ? m_pCaption->GetStripWindow() : nullptr; }

void CZqSplitViewBase::AddBarsHeight(CRect& rect)
{
    CWnd* pBar = GetCaptionWnd();
    if (pBar == nullptr || pBar->GetSafeHwnd() == NULL || CaptionUndocked() || !TestFlag(kUnitCaptionShown))
        return;
    CRect rc;
    pBar->GetWindowRect(&rc);
    if (TestFlag(kUnitCaptionAtTop))
        rect.top += rc.Height();
    else
        rect.bottom -= rc.Height();
}

void CZqSplitViewBase::LayoutBars(int& nPos, const CRect& rcClient)
{
    CWnd* pBar = GetCaptionWnd();
    if (pBar == nullptr || pBar->GetSafeHwnd() == NULL)
        return;
    const bool visible = (pBar->GetStyle() & WS_VISIBLE) != 0;
    if (CaptionUndocked() || !TestFlag(kUnitCaptionShown)) {
        if (visible && !TestFlag(kUnitCaptionShown))
            pBar->ShowWindow(SW_HIDE);
        return;
    }
    // The bar names the unit's content.
    const CString title = GetUnitTitle();
    if (title != m_strCaptionTitle) {
        m_strCaptionTitle = title;
        m_pCaption->SetTitle(title, nullptr);
    }
    CRect rc;
    pBar->GetWindowRect(&rc);
    const int h = rc.Height();
    if (TestFlag(kUnitCaptionAtTop)) {
        pBar->MoveWindow(0, 0, rcClient.Width(), h);
        pBar->Invalidate();
        nPos = h;
    } else {
        pBar->MoveWindow(0, rcClient.bottom - h, rcClient.Width(), h);
    }
    if (!visible)
        pBar->ShowWindow(SW_SHOW);
}

void CZqSplitViewBase::LayoutContent(const CRect& rect)
{
    CRect target(rect);
    if (target.IsRectEmpty())
        CalcDrawRect(target);
    CViewCutPage* pContent = GetContent();
    if (pContent != nullptr && pContent->GetSafeHwnd() != NULL) {
        CRect now;
        pContent->GetWindowRect(&now);
        ScreenToClient(&now);
        if (now != target) {
            pContent->MoveWindow(target.left, target.top, target.Width(), target.Height(), FALSE);
            if (CZqTabManagerView* pTabbed = dynamic_cast<CZqTabManagerView*>(pContent))
                pTabbed->LayoutContent(CRect());
            else
                pContent->RelayoutAll();
        }
    }
    if (m_hWnd != NULL) {
        CRect client;
        GetClientRect(&client);
        int nPos = -1;
        LayoutBars(nPos, client);
    }
}

// --- page file

void CZqSplitViewBase::SerializeContentRecord(CArchive& ar, CViewCutPage* pContent)
{
    if (pContent == nullptr)
        return;
    int command = GetInsertCommand(pContent);
    SerializePageRecord(ar, pContent, &command);
    if (ar.IsLoading()) {
        SetInsertCommand(pContent, command);
        // The tab's text comes from the command table.
        const CString text = InsertTabText(command);
        if (!text.IsEmpty())
            SetTabTextForWindow(text, pContent);
    }
}

void CZqSplitViewBase::SerializeSecondRecord(CArchive& ar)
{
    if (PageFileVersion < 6)
        return;
    if (ar.IsStoring()) {
        ar << static_cast<BYTE>(0);
        return;
    }
    BYTE second = 0;
    ar >> second;
    if (second > 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // No content writes a second record; one that says it does has no reader.
    if (second == 1)
        AfxThrowArchiveException(CArchiveException::badClass);
}

void CZqSplitViewBase::SerializeContent(CArchive& ar)
{
    SerializeContentRecord(ar, GetContent());
    SerializeTabs(ar);
}

void CZqSplitViewBase::Serialize(CArchive& ar)
{
    // A unit cut in two again keeps its split and its two units instead.
    if (SerializeSplitRecord(ar))
        return;
    if (ar.IsStoring()) {
        CViewCutPage* pContent = GetContent();
        ar << CString(pContent != nullptr ? pContent->GetRuntimeClass()->m_lpszClassName : "");
        SerializeSecondRecord(ar);
        SerializeContent(ar);
        ar << static_cast<short>(GetUnitNumber());
        return;
    }
    CString className;
    ar >> className;
    // The content is made before its records are read: a class that is no page view leaves
    // them without a reader, and the page is refused.
    if (!className.IsEmpty())
        OpenSavedContent(className, FALSE);
    SerializeSecondRecord(ar);
    SerializeContent(ar);
    short number = 0;
    ar >> number;
    if (number > 0)
        SetUnitNumber(number);
    if (CViewCutPage* pContent = GetContent())
        SelectTabOfView(pContent);
    UpdateTabStrip(kTabShowOrHide);
}

// --- zoom

int ToggleUnitZoom(CViewCutPage* pView)
{
    if (pView == nullptr || pView->GetSafeHwnd() == NULL)
        return 0;
    UnitSplitter* pSplitter = AsUnitSplitter(pView->GetParent());
    if (pSplitter == nullptr || pSplitter->IsPaneId(-1))
        return 0;
    PageOpenMode = 0;
    if (CFrameWnd* pFrame = pView->GetParentFrame())
        pFrame->SendMessage(WM_COMMAND, kUnitZoomCommand, 0);
    PageOpenMode = 1;
    return 1;
}
