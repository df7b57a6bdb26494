#include "tickdesk/shell/DlgToolBarStatus.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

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
    if (n >= 1 && n < 1000)
        return CSize(50, n + 20);
    return CSize(20, 20);
}

CWnd* CDlgToolBarStatus::CreateStatusWindow(CWnd** ppHolder)
{
    m_ppHolder = ppHolder;
    if (m_pStatusWnd == nullptr) {
        auto* pWnd = new CWnd;
        if (!pWnd->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 93, 17, m_hWnd,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kStatusWindowId)))) {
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
    const int top = rc.bottom > kStatusStrip ? rc.bottom - kStatusStrip : 0;
    // 3 pixels beyond the strip on both sides.
    m_pStatusWnd->MoveWindow(rc.left, top - 3, rc.right - rc.left, kStatusStrip + 6);
}

void CDlgToolBarStatus::DestroyContent()
{
    if (m_ppHolder != nullptr)
        *m_ppHolder = nullptr;
    m_ppHolder = nullptr;
    if (m_pStatusWnd != nullptr) {
        CWnd* pWnd = m_pStatusWnd;
        m_pStatusWnd = nullptr;
        if (pWnd->m_hWnd != NULL)
            pWnd->DestroyWindow();
        delete pWnd;
    }
}
