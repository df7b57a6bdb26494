/*
 * Hosts one tool bar control inside a docked bar. Creation fills the control's command list and
 * loads it from its resource, and a layout then fits it to the bar's content rectangle. The
 * control object is a member, so only its window is created and destroyed here; layout and
 * teardown both test its handle and do nothing when that window does not exist.
 */
#include "tickdesk/shell/DlgToolBarMain.h"
#include "platform/classlib/DC.h"

IMPLEMENT_DYNAMIC(CDlgToolBarMain, CDlgToolBarBase)

BEGIN_MESSAGE_MAP(CDlgToolBarMain, CDlgToolBarBase)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
// 选择股票, 分时走势图, 分析周期, 分析指标, 图形平移, 隐藏/显示右边信息栏, 智能选股, 系统指示,
// 预警系统, 指标排序, 公式管理.
const UINT kCommands[] = {30088, 30223, 30059, 30072, 30191, 30184, 30074, 30084, 30079, 30080, 30216};
constexpr DWORD kToolBarStyle = 0x50000B0E;
constexpr int kButtonSize = 24;
constexpr UINT kToolBarControlId = 0xE800;
}  // namespace

CDlgToolBarMain::CDlgToolBarMain()
{
    m_nWidth = m_nSavedWidth = 30;
    m_nHeight = m_nSavedHeight = 30;
}

CDlgToolBarMain::~CDlgToolBarMain() { DestroyContent(); }

int CDlgToolBarMain::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CDialogBarBase::OnCreate(lpcs) == -1)
        return -1;
    for (UINT id : kCommands)
        m_toolBar.CommandIds().Add(id);
    CRect rc;
    GetClientRect(&rc);
    // Returning -1 from WM_CREATE makes Windows destroy the bar's window, so the bar never stays
    // up without its tool bar.
    if (!m_toolBar.CreateAndLoad(kToolBarStyle, rc, this, kToolBarControlId, kDockToolBarResource, kButtonSize,
                                 kButtonSize, kButtonSize, kButtonSize))
        return -1;
    return 0;
}

BOOL CDlgToolBarMain::OnEraseBkgnd(CDC* pDC)
{
    // The skinned dialogs' face.
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    // Nonzero tells Windows that the background is already erased.
    return TRUE;
}

void CDlgToolBarMain::LayoutContent()
{
    if (m_hWnd == NULL || m_toolBar.m_hWnd == NULL)
        return;
    CRect rc;
    GetClientRect(&rc);
    const CRect content = GetEdgeRect(rc, 0, kEdgeContent);
    m_toolBar.MoveWindow(&content);
    // Sent after the move, so the control works out its own size from the new width.
    m_toolBar.SendMessage(TB_AUTOSIZE, 0, 0);
    Invalidate();
}

void CDlgToolBarMain::DestroyContent()
{
    if (m_toolBar.m_hWnd != NULL)
        m_toolBar.DestroyWindow();
}
