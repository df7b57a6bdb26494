#include "tickdesk/shell/DialogBarBaseEx.h"
#include <cstdlib>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/StockEntry.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/ViewInfo.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/shell/DockBars.h"
#include "tickdesk/shell/VelSplitViewInfo.h"

IMPLEMENT_DYNAMIC(CDialogBarBaseEx, CDlgToolBarBase)

BEGIN_MESSAGE_MAP(CDialogBarBaseEx, CDlgToolBarBase)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
END_MESSAGE_MAP()

namespace {

constexpr int kBarSize = 200;
constexpr int16_t kInfoTreeFont = 2009;
constexpr int16_t kFrameColour = 5;  // 固定文本
constexpr int32_t kInfoOpen = 80;
constexpr uint32_t kInfoMineSubType = 101;
constexpr uint32_t kClassifiedSubType = 96;
constexpr uint32_t kConfiguredSubType = 28490;
constexpr int kConfiguredPageKind = 3;
constexpr char kTabPageSection[] = "InfoTabPage";

// Keeps the keyboard focus where it was: the bar's pages never take it from the active page.
class FocusKeeper {
public:
    FocusKeeper() : m_hFocus(::GetFocus()) {}
    ~FocusKeeper()
    {
        if (m_hFocus != NULL && ::IsWindow(m_hFocus) && ::GetFocus() != m_hFocus)
            ::SetFocus(m_hFocus);
    }
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    HWND m_hFocus;
};

// The fields of an entry split at ";", empty ones kept (their places count).
std::vector<CString> SplitFields(const CString& value)
{
    std::vector<CString> fields;
    int start = 0;
    for (;;) {
        const int at = value.Find(';', start);
        if (at < 0) {
            fields.push_back(value.Mid(start));
            return fields;
        }
        fields.push_back(value.Mid(start, at - start));
        start = at + 1;
    }
}

bool IsNumber(const CString& text, long expected)
{
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return false;
    char* end = nullptr;
    const long value = std::strtol(trimmed.GetString(), &end, 10);
    return end != nullptr && *end == '\0' && value == expected;
}

CString ProfilePath()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->m_pszProfileName != nullptr ? CString(pApp->m_pszProfileName) : CString();
}

CDlgToolBarBase* MakeInfoTabBar(UINT, DWORD dwStyle, CWnd* pFrame, CObject*)
{
    auto* bar = new CDialogBarBaseEx;
    if (!bar->Create(pFrame, kDockBarTemplate, dwStyle, static_cast<UINT>(-1))) {
        if (bar->GetSafeHwnd() != NULL)
            bar->DestroyWindow();
        delete bar;
        return nullptr;
    }
    return bar;
}

}  // namespace

CDialogBarBaseEx::CDialogBarBaseEx()
{
    m_nWidth = m_nHeight = m_nSavedWidth = m_nSavedHeight = kBarSize;
}

CDialogBarBaseEx::~CDialogBarBaseEx() { DestroyContent(); }

int CDialogBarBaseEx::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CDialogBarBase::OnCreate(lpcs) == -1)
        return -1;
    const FocusKeeper focus;
    auto* view = static_cast<CVelSplitViewInfo*>(RUNTIME_CLASS(CVelSplitViewInfo)->CreateObject());
    if (view == nullptr)
        return -1;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(-800, -600, 0, 0), this, 0, nullptr))
        return -1;  // a view that got a window deleted itself with it
    m_pSplitView = view;
    // No page frame holds the view: its pages fill through the program's data object.
    if (view->GetDataObject() == nullptr)
        view->SetDataObject(GetMainDataObject(nullptr));
    static_cast<CView*>(view)->OnInitialUpdate();
    AddNotifyWindow(this);

    ChartOpenRequest request{};
    request.openType = kInfoOpen;
    if (CZqChildFrame* pFrame = GetActiveChildFrame())
        if (CViewCutPage* pPage = pFrame->GetActiveCutPage()) {
            view->SetLinkedPage(pPage);
            if (const StockEntry* pStock = pPage->GetCurrentStock(0))
                request.stock = pStock->key;
        }

    InfoContentRequest mine;
    mine.name = "信息地雷";
    mine.open = request;
    mine.open.subType = kInfoMineSubType;
    mine.pageId = kInfoMinePageId;
    mine.viewClass = RUNTIME_CLASS(CViewInfo);
    CViewCutPage* pMine = view->AddContent(mine, TRUE);

    InfoContentRequest classified;
    classified.name = "分类资料";
    classified.open = request;
    classified.open.subType = kClassifiedSubType;
    classified.viewClass = RUNTIME_CLASS(CViewInfo);
    view->AddContent(classified, FALSE);

    AddConfiguredPages(request);
    if (pMine != nullptr)
        pMine->Refresh();
    ApplyFont();
    return 0;
}

void CDialogBarBaseEx::AddConfiguredPages(const ChartOpenRequest& base)
{
    const CString file = ProfilePath();
    if (file.IsEmpty())
        return;
    CStringArray keys;
    ReadProfileKeys(kTabPageSection, keys, file);
    for (int i = 0; i < keys.GetSize(); ++i) {
        const std::vector<CString> fields = SplitFields(ReadProfileValue(kTabPageSection, keys[i], "", file));
        if (fields.size() < 2 || !IsNumber(fields[1], kConfiguredPageKind))
            continue;
        InfoContentRequest page;
        page.name = fields[0];
        page.address = fields.size() > 2 ? fields[2] : CString();
        page.open = base;
        page.open.subType = kConfiguredSubType;
        page.viewClass = RUNTIME_CLASS(CViewInfo);
        CViewCutPage* pView = m_pSplitView->AddContent(page, FALSE);
        if (auto* pInfo = dynamic_cast<CViewInfo*>(pView)) {
            pInfo->SetInfoMode(0);
            pInfo->SetPageAddress(page.address);
        }
    }
}

CRect CDialogBarBaseEx::GetEdgeRect(const CRect& rc, int nThickness, int nMode, HCURSOR* pCursor) const
{
    CRect r = rc;
    switch (nMode) {
    case kEdgeCorner:
        r.left = r.right - nThickness;
        r.bottom = r.top + nThickness;
        return r;
    case kEdgeSizing:
        return CDlgToolBarBase::GetEdgeRect(rc, nThickness, nMode, pCursor);
    case kEdgeContent: {
        const DWORD style = GetStyleWord();
        if (style & CBRS_ALIGN_LEFT)
            r.right -= 1;
        else if (style & CBRS_ALIGN_TOP)
            r.bottom -= 1;
        else if (style & CBRS_ALIGN_RIGHT)
            r.left += 1;
        else if (style & CBRS_ALIGN_BOTTOM)
            r.top += 1;
        return r;
    }
    default:
        return r;
    }
}

void CDialogBarBaseEx::LayoutContent()
{
    if (m_hWnd == NULL || m_pSplitView == nullptr || m_pSplitView->GetSafeHwnd() == NULL)
        return;
    CRect rc;
    GetClientRect(&rc);
    const CRect inside = GetEdgeRect(rc, 0, kEdgeContent);
    m_pSplitView->MoveWindow(&inside);
}

void CDialogBarBaseEx::DestroyContent()
{
    if (m_hWnd != NULL)
        RemoveNotifyWindow(this);
    if (m_pSplitView == nullptr)
        return;
    CVelSplitViewInfo* view = m_pSplitView;
    m_pSplitView = nullptr;
    if (view->GetSafeHwnd() != NULL)
        view->DestroyWindow();  // the view deletes itself with its window
}

BOOL CDialogBarBaseEx::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(0xC0, 0xC0, 0xC0));
    if (rc.Height() > 1) {
        const COLORREF frame = FindColorOr(kFrameColour, RGB(0x80, 0x80, 0x80));
        pDC->Draw3dRect(&rc, frame, frame);
    }
    return TRUE;
}

void CDialogBarBaseEx::ApplyFont()
{
    if (m_hWnd == NULL)
        return;
    if (FontItem* font = GetPublicData() != nullptr ? GetPublicData()->FindFontItem(kInfoTreeFont) : nullptr)
        if (font->font != nullptr)
            SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->font->GetSafeHandle()), TRUE);
    LayoutContent();
}

uint8_t* CDialogBarBaseEx::BuildRequest(int16_t* pLength)
{
    if (m_pSplitView == nullptr || m_pSplitView->GetSafeHwnd() == NULL) {
        if (pLength != nullptr)
            *pLength = 0;
        return nullptr;
    }
    return m_pSplitView->BuildRequest(0, 0, pLength, 0, 0, 0, 0);
}

int CDialogBarBaseEx::ShowStock(const StockEntry* pStock, int nData)
{
    if (m_pSplitView == nullptr || m_pSplitView->GetSafeHwnd() == NULL)
        return 0;
    return m_pSplitView->ShowStock(pStock, 0, nData, nullptr);
}

BOOL CDialogBarBaseEx::ShowInfoMineTab()
{
    if (m_pSplitView == nullptr || m_pSplitView->GetSafeHwnd() == NULL)
        return FALSE;
    const int index = m_pSplitView->FindTabOfPageId(kInfoMinePageId);
    if (index < 0)
        return FALSE;
    const FocusKeeper focus;
    if (m_pSplitView->GetCurrentIndex() != index)
        m_pSplitView->SelectTab(index);
    return TRUE;
}

// Answers go on to the pages; the notice is an address, so only this thread's own is taken.
LRESULT CDialogBarBaseEx::OnCommData(WPARAM wParam, LPARAM lParam)
{
    const UINT message = GetCurrentMessage()->message;
    if (!AcceptRegisteredMessage(m_hWnd, message, wParam, lParam) || m_pSplitView == nullptr ||
        m_pSplitView->GetSafeHwnd() == NULL)
        return 0;
    m_pSplitView->SendMessage(message, wParam, lParam);
    return 0;
}

void InstallInfoTabBar() { SetDockBarMaker(kBarKitBottom, MakeInfoTabBar); }

CDialogBarBaseEx* OpenInfoTabBar(CMapWordToPtr* pBarMap, CWnd* pFrame)
{
    auto* bar = dynamic_cast<CDialogBarBaseEx*>(GetOrCreateDockBar(pBarMap, pFrame, pFrame, kBarKitBottom));
    if (bar == nullptr)
        return nullptr;
    if (!bar->IsBarOpen())
        bar->ShowBar(SW_SHOW);
    bar->ShowWindow(SW_SHOWNOACTIVATE);
    if (auto* frame = dynamic_cast<CFrameWnd*>(pFrame))
        frame->RecalcLayout(TRUE);
    bar->ShowInfoMineTab();
    return bar;
}
