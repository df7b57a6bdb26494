/*
 * Holds the status window at the foot of a docked bar, with an optional second window filling the
 * space above it. The default size comes from a settings file, while the status window is made on
 * request and can change the bar's height through the host interface, which makes the frame lay
 * out again. Both windows belong to the bar, and DestroyContent deletes them.
 */
#include "tickdesk/shell/DlgToolBarStatus.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "platform/classlib/FrameWnd.h"

IMPLEMENT_DYNAMIC(CDlgToolBarStatus, CDlgToolBarBase)

namespace {
constexpr int kStatusStrip = 20;
}

CDlgToolBarStatus::CDlgToolBarStatus() : m_pStatusWnd(nullptr), m_ppHolder(nullptr)
{
    const CSize size = GetStatusDefaultSize();
    m_nWidth = m_nSavedWidth = size.cx;
    m_nHeight = m_nSavedHeight = size.cy;
}

CDlgToolBarStatus::~CDlgToolBarStatus() { DestroyContent(); }

CSize CDlgToolBarStatus::GetStatusDefaultSize()
{
    const CString file = GetFolderPath(kFolderSetting) + "FilterMenu.cfg";
    const int n = ReadProfileInt("选项", "是否使用超文本状态条_资讯浏览", 0, file);
    // Only the upper end is capped here: 60 counts as 40 and gives 50 x 60, 1 gives 50 x 21, and
    // zero or a negative value falls through to 20 x 20.
    const int lines = n > 40 ? 40 : n;
    if (lines >= 1)
        return CSize(50, lines + 20);
    return CSize(20, 20);
}

CWnd* CDlgToolBarStatus::CreateStatusWindow(CWnd** ppHolder)
{
    // Each call replaces the remembered variable, even when the window already exists, so only the
    // latest one is emptied at teardown. It must stay valid until then.
    m_ppHolder = ppHolder;
    if (m_pStatusWnd == nullptr) {
        auto* pWnd = new CZqStatusBarWnd(1);
        pWnd->SetHost(this);
        if (!pWnd->CreateBar(this, CRect(0, 0, 93, 17), kStatusWindowId)) {
            delete pWnd;
            return nullptr;
        }
        m_pStatusWnd = pWnd;
    }
    LayoutContent();
    return m_pStatusWnd;
}

void CDlgToolBarStatus::LayoutContent()
{
    if (m_pStatusWnd == nullptr || m_pStatusWnd->m_hWnd == NULL || m_hWnd == NULL)
        return;
    RECT rc = {};
    GetClientRect(&rc);
    // A client height of 60 gives top 40: the upper window takes 0 to 40 and the status window 37
    // to 63. A bar of 20 or less gives top 0 and leaves the upper window no height.
    const int top = rc.bottom > kStatusStrip ? rc.bottom - kStatusStrip : 0;
    if (m_pUpperWnd != nullptr && m_pUpperWnd->m_hWnd != NULL)
        m_pUpperWnd->MoveWindow(rc.left, rc.top, rc.right - rc.left, top - rc.top);
    // 3 pixels beyond the strip on both sides.
    m_pStatusWnd->MoveWindow(rc.left, top - 3, rc.right - rc.left, kStatusStrip + 6);
}

void CDlgToolBarStatus::DestroyContent()
{
    if (m_ppHolder != nullptr)
        *m_ppHolder = nullptr;
    m_ppHolder = nullptr;
    if (m_pUpperWnd != nullptr) {
        CWnd* pUpper = m_pUpperWnd;
        m_pUpperWnd = nullptr;
        if (pUpper->m_hWnd != NULL)
            pUpper->DestroyWindow();
        delete pUpper;
    }
    if (m_pStatusWnd != nullptr) {
        CWnd* pWnd = m_pStatusWnd;
        m_pStatusWnd = nullptr;
        if (pWnd->m_hWnd != NULL)
            pWnd->DestroyWindow();
        delete pWnd;
    }
}

void CDlgToolBarStatus::SetHostBarHeight(int height)
{
    // Stopping at an unchanged height keeps a repeated request from causing another frame layout.
    if (height < 1 || height == m_nHeight)
        return;
    m_nHeight = m_nSavedHeight = height;
    if (CWnd* pParent = GetParent())
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pParent))
            pFrame->RecalcLayout(TRUE);
}
