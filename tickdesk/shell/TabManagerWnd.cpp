#include "tickdesk/shell/TabManagerWnd.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SettingsFiles.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/pageviews/ZqBaseView.h"
#include "tickdesk/shell/MainFrame.h"

IMPLEMENT_DYNAMIC(CTabManagerWnd, CWnd)

namespace {

constexpr char kGroupSection[] = "TAB页面分组";
constexpr char kStyleSection[] = "页面页签管理项";
constexpr char kLinkSection[] = "TopTabDynamicItem";
constexpr uint32_t kLinkTabFlags = 0x40000000;
constexpr COLORREF kBorderOuter = 0xC8D0D4;
constexpr int16_t kBorderInnerColour = 135;

LPCSTR ProfileFile()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->m_pszProfileName : nullptr;
}

CString ProfileString(LPCSTR section, LPCSTR key)
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->GetProfileString(section, key, "") : CString();
}

// The name a page frame shows; other windows go by their text.
CString PageNameOf(HWND hChild)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hChild);
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CZqChildFrame)))
        return static_cast<CZqChildFrame*>(pWnd)->m_strPageName;
    char text[256] = {};
    ::GetWindowTextA(hChild, text, sizeof(text));
    return text;
}

// Sets a byte for a scope and clears it every way out.
class BusyScope {
public:
    explicit BusyScope(BYTE& flag) : m_flag(flag) { m_flag = 1; }
    ~BusyScope() { m_flag = 0; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    BYTE& m_flag;
};

}  // namespace

CTabManagerWnd::CTabManagerWnd() = default;

CTabManagerWnd::~CTabManagerWnd()
{
    Detach();
}

CTabManagerWnd* GetTabManagerWnd()
{
    CWnd* pWnd = GetTabManager();
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CTabManagerWnd)) ? static_cast<CTabManagerWnd*>(pWnd)
                                                                             : nullptr;
}

CWnd* CreateTabManagerForFrame(CWnd* pFrame)
{
    auto* pManager = new CTabManagerWnd;
    if (!pManager->Attach(pFrame, TRUE)) {
        delete pManager;
        return nullptr;
    }
    return pManager;
}

bool GetActivePageStock(StockKey& key)
{
    CZqChildFrame* pActive = GetActiveChildFrame();
    CZqBaseView* pView = pActive != nullptr ? pActive->GetFrameActiveView() : nullptr;
    StockEntry* pEntry = pView != nullptr ? pView->GetCurrentStock(0) : nullptr;
    if (pEntry == nullptr)
        return false;
    key = pEntry->key;
    return true;
}

CString GetWindowTabIniPath() { return GetFolderPath(kFolderSetting) + "WindowTab.ini"; }

CString GetCurrentTabGroup() { return ProfileString(kGroupSection, kGroupSection); }

int AddPageToCurrentGroup(LPCSTR lpszPageName)
{
    const CString group = GetCurrentTabGroup();
    const CString name = lpszPageName != nullptr ? lpszPageName : "";
    if (group.IsEmpty() || name.IsEmpty() || name.FindOneOf("\r\n") >= 0)
        return 0;
    return WriteProfileString(IniSafeName(group), IniSafeName(name), name, GetWindowTabIniPath());
}

int RemovePageFromCurrentGroup(LPCSTR lpszPageName)
{
    const CString group = GetCurrentTabGroup();
    if (group.IsEmpty() || lpszPageName == nullptr || *lpszPageName == 0)
        return 0;
    return WriteProfileString(IniSafeName(group), IniSafeName(lpszPageName), nullptr, GetWindowTabIniPath());
}

BOOL CTabManagerWnd::Attach(CWnd* pFrame, BOOL bWithTabs)
{
    if (pFrame == nullptr || !::IsWindow(pFrame->GetSafeHwnd()) || m_pFrame != nullptr ||
        !pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        return FALSE;
    auto* pMdiFrame = static_cast<CMDIFrameWnd*>(pFrame);
    if (pMdiFrame->m_hWndMDIClient == NULL || !SubclassWindow(pMdiFrame->m_hWndMDIClient))
        return FALSE;
    m_pFrame = pMdiFrame;
    if (!bWithTabs) {
        RecalcFrame();
        return TRUE;
    }
    CreateTabStrip();
    CString group = GetCurrentTabGroup();
    if (group.IsEmpty()) {
        CStringArray sections;
        CPublicData::ReadIniSectionNames(nullptr, sections, GetWindowTabIniPath(), nullptr);
        if (sections.GetSize() > 0)
            group = sections[0];
    }
    LoadGroup(group, FALSE);
    RecalcFrame();
    StartSyncTimer();
    return TRUE;
}

BOOL CTabManagerWnd::Detach()
{
    if (m_pFrame == nullptr)
        return FALSE;
    if (m_bTimerRunning != 0 && m_hWnd != NULL)
        KillTimer(TimerId());
    m_bTimerRunning = 0;
    if (m_pStrip != nullptr) {
        if (m_pStrip->m_hWnd != NULL)
            m_pStrip->DestroyWindow();
        delete m_pStrip;
        m_pStrip = nullptr;
    }
    if (m_hWnd != NULL)
        UnsubclassWindow();
    CMDIFrameWnd* pFrame = m_pFrame;
    m_pFrame = nullptr;
    if (::IsWindow(pFrame->GetSafeHwnd()))
        static_cast<CFrameWnd*>(pFrame)->RecalcLayout();
    return TRUE;
}

void CTabManagerWnd::RecalcFrame()
{
    if (m_pFrame != nullptr && ::IsWindow(m_pFrame->GetSafeHwnd()))
        static_cast<CFrameWnd*>(m_pFrame)->RecalcLayout();
}

CVelCoolTab* CTabManagerWnd::CreateTabStrip()
{
    if (m_pStrip != nullptr)
        return m_pStrip;
    CWinApp* pApp = AfxGetApp();
    int style = kTabManagerDefaultStyle;
    if (pApp != nullptr) {
        style = static_cast<int>(pApp->GetProfileInt(kStyleSection, kStyleSection, kTabManagerDefaultStyle));
        pApp->WriteProfileInt(kStyleSection, kStyleSection, style);
    }
    m_pStrip = CVelCoolTab::CreateVelCoolTab(m_pFrame, static_cast<uint32_t>(style) | kTabManagerFixedStyle);
    if (m_pStrip == nullptr)
        return nullptr;
    CStringArray keys;
    ReadProfileKeys(kLinkSection, keys, ProfileFile());
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        const CString link = ProfileString(kLinkSection, keys[i]);
        if (!link.IsEmpty())
            m_pStrip->AddLinkTab(kLinkTabFlags, keys[i], link);
    }
    m_pStrip->SetStyleData(GetPublicData()->GetFontMemberAt(kFontRowPageTab));
    return m_pStrip;
}

void CTabManagerWnd::CalcWindowRect(CRect& rect)
{
    if (m_pStrip == nullptr || m_pStrip->m_hWnd == NULL)
        return;
    SIZE size = {0, 0};
    m_pStrip->CalcTextSize(size);
    const int height = (size.cy > 0 ? size.cy : 0) + 4;
    m_pStrip->MoveWindow(rect.left, rect.top, rect.Width(), height, TRUE);
    rect.top += height;
    if (rect.top > rect.bottom)
        rect.top = rect.bottom;
}

int CTabManagerWnd::AddPageTab(LPCSTR, LPCSTR lpszText, HWND hWnd, int nUserValue)
{
    if (m_pFrame == nullptr || m_pStrip == nullptr)
        return -1;
    if ((nUserValue & kPageTabTransient) != 0 && m_pStrip->FindItemByText(lpszText) >= 0)
        return -1;
    return m_pStrip->InsertItem(kPageTabFlags, -1, lpszText, -1, static_cast<void*>(hWnd),
                                static_cast<int16_t>(nUserValue));
}

int CTabManagerWnd::StartSyncTimer()
{
    if (m_bTimerRunning != 0 || m_hWnd == NULL)
        return 0;
    SetTimer(TimerId(), kTabSyncDelay, nullptr);
    m_bTimerRunning = 1;
    return 1;
}

void CTabManagerWnd::SetBusy()
{
    if (CTabManagerWnd* pManager = GetTabManagerWnd())
        pManager->SetBusyFlag(true);
}

void CTabManagerWnd::ClearBusy()
{
    if (CTabManagerWnd* pManager = GetTabManagerWnd())
        pManager->SetBusyFlag(false);
}

int CTabManagerWnd::LoadGroup(LPCSTR lpszGroup, BOOL bOpenFirst)
{
    const CString group = lpszGroup != nullptr ? lpszGroup : "";
    if (m_pFrame == nullptr || m_pStrip == nullptr || group.IsEmpty())
        return 0;
    m_pStrip->DeleteAllItems();
    const CString file = GetWindowTabIniPath();
    CStringArray keys;
    CPublicData::ReadIniSectionNames(group, keys, file, nullptr);
    // The settings file of the current program folder (the program's one object keeps the
    // folder it first saw).
    const CPageSettings pageSettings;
    CString first;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        if (keys[i].IsEmpty())
            continue;
        CString value;
        ReadProfileStringWithFallback(group, keys[i], value, file, nullptr);
        PageDefinition definition;
        if (value.IsEmpty() || pageSettings.ReadPageDefinition(value, definition) == 0)
            continue;
        if (bOpenFirst && first.IsEmpty())
            first = value;
        AddPageTab(value, value, NULL, 0);
    }
    // The security of the active page goes on to the group's first page.
    StockKey kept{};
    const bool bKept = GetActivePageStock(kept);
    if (bOpenFirst) {
        if (m_pFrame->IsKindOf(RUNTIME_CLASS(CMainFrame)))
            static_cast<CMainFrame*>(m_pFrame)->CloseOtherWindows(nullptr);
        if (!first.IsEmpty()) {
            if (CZqChildFrame* pOpened = OpenPageByName(nullptr, first, bKept ? &kept : nullptr)) {
                static_cast<CFrameWnd*>(pOpened)->RecalcLayout();
                pOpened->RefreshPageData();
            }
        }
    }
    if (CWinApp* pApp = AfxGetApp())
        pApp->WriteProfileString(kGroupSection, kGroupSection, group);
    if (m_pStrip->m_hWnd != NULL)
        m_pStrip->Invalidate(FALSE);
    return 1;
}

void CTabManagerWnd::Synchronise()
{
    if (m_bBusy != 0 || m_pStrip == nullptr || m_pFrame == nullptr || m_hWnd == NULL)
        return;
    CMDIChildWnd* pActive = m_pFrame->MDIGetActive();
    const HWND hActive = pActive != nullptr ? pActive->GetSafeHwnd() : NULL;
    bool bChanged = false;
    int activeIndex = -1;
    if (hActive != NULL) {
        for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            const CString name = PageNameOf(hChild);
            const int index = m_pStrip->FindItemByText(name);
            TabItem* pTab = m_pStrip->GetItemPtr(index);
            if (pTab == nullptr)
                continue;
            if ((::GetWindowLongA(hChild, GWL_STYLE) & WS_VISIBLE) == 0) {
                m_pStrip->DeleteItem(index);
                bChanged = true;
                continue;
            }
            if (hChild == hActive)
                activeIndex = index;
            if (pTab->text != name) {
                pTab->text = name;
                bChanged = true;
            }
            if (pTab->data == nullptr) {
                pTab->data = static_cast<void*>(hChild);
                bChanged = true;
            }
        }
    }
    if (activeIndex >= 0 && activeIndex != m_pStrip->GetCurSel()) {
        m_pStrip->SetCurSel(activeIndex);
        RecalcFrame();
        m_pStrip->Invalidate(FALSE);
    } else if (activeIndex < 0) {
        m_pStrip->SetCurSel(-1);
        m_pStrip->Invalidate(FALSE);
        if (bChanged) {
            RecalcFrame();
            m_pStrip->Invalidate(FALSE);
        }
    } else if (bChanged) {
        RecalcFrame();
        m_pStrip->Invalidate(FALSE);
    }
}

void CTabManagerWnd::PaintBorder()
{
    CRect window;
    ::GetWindowRect(m_hWnd, &window);
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&client.left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&client.right));
    client.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
    HDC hdc = ::GetWindowDC(m_hWnd);
    if (hdc == NULL)
        return;
    ::ExcludeClipRect(hdc, client.left, client.top, client.right, client.bottom);
    ColorItem* pInner = GetPublicData()->GetColorMember(kBorderInnerColour);
    const COLORREF colours[2] = {kBorderOuter, pInner != nullptr ? pInner->color : kBorderOuter};
    CRect frame = window;
    for (COLORREF colour : colours) {
        HBRUSH brush = ::CreateSolidBrush(colour);
        ::FrameRect(hdc, &frame, brush);
        ::DeleteObject(brush);
        frame.DeflateRect(1, 1);
    }
    ::ReleaseDC(m_hWnd, hdc);
}

LRESULT CTabManagerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MDIACTIVATE: {
        const BusyScope busy(m_bBusy);
        const LRESULT result = DefWindowProc(message, wParam, lParam);
        if (m_pStrip != nullptr) {
            const int index = m_pStrip->FindItemByData(reinterpret_cast<HWND>(wParam));
            if (index >= 0)
                m_pStrip->SetCurSel(index, FALSE);
        }
        StartSyncTimer();
        return result;
    }
    case WM_MDICREATE: {
        const BusyScope busy(m_bBusy);
        const LRESULT result = DefWindowProc(message, wParam, lParam);
        if (result != 0 && m_pStrip != nullptr)
            m_pStrip->SetCurSel(-1);
        StartSyncTimer();
        return result;
    }
    case WM_MDIDESTROY: {
        if (m_pStrip != nullptr) {
            const int index = m_pStrip->FindItemByData(reinterpret_cast<HWND>(wParam));
            if (TabItem* pTab = m_pStrip->GetItemPtr(index)) {
                if ((pTab->userValue & kPageTabTransient) != 0)
                    m_pStrip->DeleteItem(index);
                else
                    pTab->data = nullptr;
            }
        }
        const LRESULT result = DefWindowProc(message, wParam, lParam);
        StartSyncTimer();
        return result;
    }
    case WM_TIMER:
        if (wParam != TimerId())
            break;
        KillTimer(TimerId());
        m_bTimerRunning = 0;
        Synchronise();
        return 0;
    case WM_NCPAINT:
        PaintBorder();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        ::BeginPaint(m_hWnd, &ps);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(message, wParam, lParam);
}
