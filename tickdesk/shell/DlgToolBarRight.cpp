/*
 * Runs the right information bar: a 45-pixel button strip above a view that comes from a
 * registered maker or, without one, is a plain window. When the security moves to another market
 * group, the bar takes the size stored for that group and has its frame lay out again. A layout
 * writes the current size back under the current group, so sizes are remembered per group. The
 * strip is also published through a file-level pointer that other code reads with
 * GetRightBarStrip.
 */
#include "tickdesk/shell/DlgToolBarRight.h"
#include "tickdesk/info/StarPanelDialog.h"
#include "chartlib/panes/CutRBottom.h"
#include "shared/market/SeamRegistry.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/globals/RightBarSizes.h"

IMPLEMENT_DYNAMIC(CDlgToolBarRight, CDlgToolBarBase)

BEGIN_MESSAGE_MAP(CDlgToolBarRight, CDlgToolBarBase)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

constexpr UINT kRightViewId = 0xE900;
constexpr int kStripHeight = 45;
constexpr uint32_t kRightBarFlag = 0x80;
// OnCreate puts these groups back to 238 x 200 for each bar it creates, whatever size was loaded
// or stored for them before.
const uint16_t kResetGroups[] = {0x1000, 0x5000, 0x4000, 0x8000};

RightBarViewMaker g_viewMaker = nullptr;
CDialog* g_pStrip = nullptr;

// The least right-hand view: a window in the information background.
class PlainRightView : public RightBarView {
public:
    explicit PlainRightView(CWnd* pBar, UINT nID)
    {
        const CString cls = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW),
                                                ::CreateSolidBrush(FindColorOr(83, 0)));
        // Made 1 x 1 because the bar's LayoutContent gives it its real place.
        m_wnd.CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, pBar->m_hWnd,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
    }
    // Takes the window along, so deleting the view is all the bar has to do.
    ~PlainRightView() override
    {
        if (m_wnd.m_hWnd != NULL)
            m_wnd.DestroyWindow();
    }
    CWnd* GetWindow() override { return &m_wnd; }

private:
    CWnd m_wnd;
};

void SetRightBarFlag(bool set)
{
    uint32_t* flags = GetDefaultDisplayFlags();
    if (flags == nullptr)
        return;
    if (set)
        *flags |= kRightBarFlag;
    else
        *flags &= ~kRightBarFlag;
}

bool IsSecuritiesIndexPage(MarketType word)
{
    // Takes words from 0x1000 to 0x1FFF whose second hex digit is not 0 and whose last is 0 or E:
    // 0x1100 and 0x120E pass, 0x1000 fails on the second digit and 0x1101 on the last.
    const unsigned low = word & 0xF;
    return word >= 0x1000 && word <= 0x1FFF && (word & 0x0F00) != 0 && (low == 0 || low == 0xE);
}

}  // namespace

ZQ_SEAM(RightBarViewMaker);
void SetRightBarViewMaker(RightBarViewMaker maker) { ZQ_SEAM_SET(RightBarViewMaker, maker); g_viewMaker = maker; }
CDialog* GetRightBarStrip() { return g_pStrip; }

void CDlgToolBarRight::LoadMarketSizes() { GetRightBarSizes().LoadOnce(GetRightBarSizesFile()); }
void CDlgToolBarRight::SaveMarketSizes() { SaveRightBarSizes(); }

CDlgToolBarRight::CDlgToolBarRight()
{
    m_nWidth = m_nSavedWidth = kRightBarWidth;
    m_nHeight = m_nSavedHeight = kRightBarHeight;
    LoadMarketSizes();
}

CDlgToolBarRight::~CDlgToolBarRight() { DestroyContent(); }

int CDlgToolBarRight::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CDialogBarBase::OnCreate(lpcs) == -1)
        return -1;
    for (uint16_t group : kResetGroups)
        GetRightBarSizes().Set(group, CSize(kRightBarWidth, kRightBarHeight));
    m_pView = g_viewMaker != nullptr ? g_viewMaker(this, kRightViewId) : new PlainRightView(this, kRightViewId);
    // A maker may answer null or a view without a window. Either one ends the creation, since the
    // bar has no use without its view.
    if (m_pView == nullptr || m_pView->GetWindow() == nullptr || m_pView->GetWindow()->m_hWnd == NULL) {
        delete m_pView;
        m_pView = nullptr;
        return -1;
    }
    auto* pStrip = new CSpecialDialog(this);
    // Unlike the view, the strip is optional: a failure is reported and the bar goes on, with
    // LayoutContent then giving the strip's 45 pixels to the view.
    if (pStrip->Create(kRightStripDialog, this)) {
        pStrip->ShowWindow(SW_SHOWNORMAL);
        m_pStrip = pStrip;
        g_pStrip = pStrip;
        SetRightStockDialog(pStrip->GetSafeHwnd());  // its star rating follows the right-hand stock
    } else {
        delete pStrip;
        ::MessageBoxA(m_hWnd, "Error creating Dialog", nullptr, MB_OK);
    }
    return 0;
}

CSize CDlgToolBarRight::GetMarketSize(uint16_t group)
{
    CSize size;
    if (GetRightBarSizes().Lookup(group, size))
        return size;
    size = CSize(m_nWidth, m_nHeight);
    SetMarketSize(group, size);
    return size;
}

void CDlgToolBarRight::SetMarketSize(uint16_t group, CSize size) { GetRightBarSizes().Set(group, size); }

void CDlgToolBarRight::LayoutContent()
{
    if (m_hWnd == NULL)
        return;
    CRect rc;
    GetClientRect(&rc);
    if (m_pStrip != nullptr && m_pStrip->m_hWnd != NULL)
        m_pStrip->MoveWindow(rc.left, rc.top, rc.Width(), kStripHeight);
    CWnd* pViewWnd = m_pView != nullptr ? m_pView->GetWindow() : nullptr;
    if (pViewWnd != nullptr && pViewWnd->m_hWnd != NULL) {
        CRect content = GetEdgeRect(rc, 0, kEdgeContent);
        content.top += m_pStrip != nullptr ? kStripHeight : 0;
        // Keeps the height from going negative in a low bar: content from 0 to 30 starts at 45
        // below the strip, so its bottom is raised to 45 and the view is 0 high.
        if (content.bottom < content.top)
            content.bottom = content.top;
        pViewWnd->MoveWindow(&content);
    }
    if (GetExtent() <= 1)
        SetRightBarFlag(false);
    // Group 0 means that no security has set a group yet, so there is no key to store the size
    // under.
    if (m_nGroup != 0)
        SetMarketSize(m_nGroup, CSize(m_nWidth, m_nHeight));
}

void CDlgToolBarRight::DestroyContent()
{
    if (m_pStrip != nullptr) {
        // Only the bar whose strip was published last withdraws it. With two bars alive, closing
        // the older one leaves the newer one's strip in use.
        if (g_pStrip == m_pStrip) {
            g_pStrip = nullptr;
            SetRightStockDialog(NULL);
        }
        if (m_pStrip->m_hWnd != NULL)
            m_pStrip->DestroyWindow();
        delete m_pStrip;
        m_pStrip = nullptr;
    }
    delete m_pView;
    m_pView = nullptr;
}

int CDlgToolBarRight::ShowBar(int nMode)
{
    const int result = CDlgToolBarBase::ShowBar(nMode);
    // The flag is set while the bar is closed, so the state is read after the base class has
    // changed it.
    SetRightBarFlag(!IsBarOpen());
    return result;
}

void CDlgToolBarRight::ShowForPage(int nShow, int nPageType, const StockKey* pStock)
{
    // Flag 2 only informs the view and leaves the bar's visibility alone. Without a stock the word
    // is 0x1000, which IsSecuritiesIndexPage rejects, so the view gets 0 as its first argument.
    if (nShow == 2) {
        const MarketType word = pStock != nullptr ? pStock->type : static_cast<MarketType>(0x1000);
        if (m_pView != nullptr)
            m_pView->OnPageShown(IsSecuritiesIndexPage(word) ? 1 : 0, nPageType, word);
        return;
    }
    CDlgToolBarBase::ShowForPage(nShow, nPageType, pStock);
}

void CDlgToolBarRight::ShowSidePage(int nPageKind, const StockEntry* pStock)
{
    // The view takes the stock first, because OnSecurityChanged asks it for the shown stock when
    // the word carries no group.
    if (m_pView != nullptr && pStock != nullptr)
        m_pView->ShowPageStock(pStock);
    ShowForPage(2, nPageKind, pStock != nullptr ? &pStock->key : nullptr);
    if (pStock != nullptr)
        OnSecurityChanged(pStock->key.type);
}

void CDlgToolBarRight::OnSecurityChanged(MarketType word)
{
    // The top four bits are the group: 0x120E gives 0x1000. A word without them falls back on the
    // stock the view shows, and if that gives no group either, the size stays as it is.
    uint16_t group = static_cast<uint16_t>(word & 0xF000);
    if (group == 0) {
        StockKey key;
        if (m_pView == nullptr || !m_pView->GetShownStock(key))
            return;
        group = static_cast<uint16_t>(key.type & 0xF000);
    }
    if (group == m_nGroup || group == 0)
        return;
    // Set before the layout, which stores the size under m_nGroup. With the old group still in
    // place, the new group's size would overwrite the old one's.
    m_nGroup = group;
    const CSize size = GetMarketSize(group);
    if (size == CSize(m_nWidth, m_nHeight))
        return;
    m_nSavedWidth = m_nWidth;
    m_nSavedHeight = m_nHeight;
    m_nWidth = size.cx;
    m_nHeight = size.cy;
    LayoutContent();
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(GetParent()))
        pFrame->RecalcLayout(TRUE);
}

int CDlgToolBarRight::SetSideColumn(int nMode, int, int)
{
    // Asking for the state the bar is already in changes nothing and returns 0, as does a mode
    // outside 0 to 2. Mode 2 passes in either state.
    const BOOL open = IsBarOpen();
    if ((nMode == 1 && open) || (nMode == 0 && !open) || nMode < 0 || nMode > 2)
        return 0;
    ShowBar(nMode == 2 ? -1 : (nMode == 1 ? SW_SHOW : SW_HIDE));
    return 1;
}
