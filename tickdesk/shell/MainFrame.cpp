#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/MenuXP.h"
#include "tickdesk/frame/OwnedWindowsAbove.h"
#include "tickdesk/shell/ToolBarEx.h"
#include <cstdlib>
#include "chartlib/settings/PublicData.h"
#include "formula/engine/FormulaObjectAlloc.h"
#include "platform/bars/DockToolBar.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/File.h"
#include "platform/classlib/MDIChildWnd.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MarketType.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/SkinPictures.h"
#include "tickdesk/frame/MarketCommands.h"
#include "tickdesk/pages/ReportAnalysisCommand.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/frame/TickerHooks.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/globals/RightBarSizes.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/settings/DataDownloadTempl.h"
#include "tickdesk/shell/DlgToolBarStatus.h"
#include "tickdesk/shell/DlgToolBarFunction.h"
#include "tickdesk/shell/DockBars.h"
#include "tickdesk/shell/ExRightsMode.h"
#include "tickdesk/shell/FolderRemover.h"
#include "tickdesk/shell/MainFrmTopTitle.h"
#include "tickdesk/shell/MenuBarHooks.h"
#include "tickdesk/shell/MainMenus.h"
#include "tickdesk/shell/SuperTitle.h"
#include "tickdesk/shell/TabManagerWnd.h"
#include "tickdesk/shell/VelControl.h"
#include "tickdesk/pages/InsertContentMenus.h"

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
    ON_MESSAGE(WM_INITMENU, OnInitMenu)
    ON_MESSAGE(WM_HOTKEY, OnHotKey)
    ON_MESSAGE(kShowStockMessage, OnShowStockMessage)
    ON_COMMAND(kCmdContextHelp, OnContextHelp)
    ON_COMMAND(kCmdHelpFile, OnHelpFile)
    ON_COMMAND(kCmdAppAbout, OnAppAbout)
    ON_COMMAND_RANGE(30080, 30080, OnReportAnalysis)
    ON_COMMAND_RANGE(30106, 30107, OnReportAnalysis)
    ON_COMMAND_RANGE(30123, 30126, OnReportAnalysis)
    ON_COMMAND_RANGE(30128, 30128, OnReportAnalysis)
    ON_UPDATE_COMMAND_UI(kColourTemplatePlaceholder, OnUpdateTemplates)
    ON_UPDATE_COMMAND_UI(kFontTemplatePlaceholder, OnUpdateTemplates)
    ON_UPDATE_COMMAND_UI(kFirstOutsideProgram, OnUpdateOutsidePrograms)
    ON_UPDATE_COMMAND_UI(kWindowListPlaceholder, OnUpdateWindowList)
    ON_UPDATE_COMMAND_UI(kInfoMenuPlaceholder, OnUpdateInfoTree)
    ON_UPDATE_COMMAND_UI(kCustomMenuPlaceholder, OnUpdateInfoMain)
    ON_UPDATE_COMMAND_UI(kServiceMenuNotice, OnUpdateServiceNotice)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstColourTemplate, kFirstColourTemplate + kMaxColourTemplates - 1, OnUpdateGenerated)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstFontTemplate, kFirstFontTemplate + kMaxFontTemplates - 1, OnUpdateGenerated)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstOutsideProgram + 1, kLastOutsideProgram, OnUpdateGenerated)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstInfoItem, kLastInfoItem, OnUpdateGenerated)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstCustomItem, kLastCustomItem, OnUpdateGenerated)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgCommData), OnCommDataRelay)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgWindowDataExchange), OnWindowDataExchange)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgCompileData), OnCompileData)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgCompileUpdateData), OnCompileUpdateData)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgCompileDragData), OnCompileDragData)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgDownloadZq), OnDownloadMessage)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgGetVelMain), OnGetMainWindow)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgMenuSelect), OnMenuSelectMessage)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgAllMenu), OnAllMenuMessage)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgDownloadData), OnDownloadDataMessage)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgDownloadDataOther), OnDownloadDataOtherMessage)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgZiXunDataRequest), OnInfoDataRequest)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgWmUser6), OnShowStockMessage)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgTabChangeActive), OnTabChanged)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgTabRightButtonUp), OnTabRightButtonUp)
END_MESSAGE_MAP()

namespace {

const char kMainFrameClass[] = "CZqMainFrame";
constexpr WPARAM kCaptionSetText = 12;  // the one WM_SETTEXT the frame takes
constexpr UINT_PTR kStartupTimerOffset = 101;
constexpr DWORD kTitleBarStyle = 0x2830;  // top aligned, bottom border, tool tips, fly-by
constexpr int kStyleFlagNoCaptionToggle = 0x100;

bool g_bClassRegistered = false;
bool g_bStartupTimerSet = false;
CToolBarEx* g_pMainToolBar = nullptr;
CWnd* g_pStatusWindow = nullptr;
CWnd* g_pTabManager = nullptr;
TabManagerFactory g_tabManagerFactory = [](CMainFrame* pFrame) { return CreateTabManagerForFrame(pFrame); };
int g_nNcActiveState = -1;

UINT_PTR StartupTimerId(const CMainFrame* pFrame)
{
    return reinterpret_cast<UINT_PTR>(pFrame) + kStartupTimerOffset;
}

void DestroyTabManager()
{
    CWnd* pTabs = g_pTabManager;
    g_pTabManager = nullptr;
    if (pTabs == nullptr)
        return;
    // The page-tab manager's window is the frame's MDI client: it is given back, not destroyed.
    if (pTabs->IsKindOf(RUNTIME_CLASS(CTabManagerWnd)))
        static_cast<CTabManagerWnd*>(pTabs)->Detach();
    else if (pTabs->m_hWnd != NULL)
        pTabs->DestroyWindow();
    delete pTabs;
}

}  // namespace

CMainFrame* GetMainFrame()
{
    CWinApp* pApp = AfxGetApp();
    CWnd* pMain = pApp != nullptr ? pApp->m_pMainWnd : nullptr;
    return pMain != nullptr && pMain->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(pMain) : nullptr;
}

CToolBarEx* GetMainToolBar() { return g_pMainToolBar; }

CWnd* GetMainStatusWindow() { return g_pStatusWindow; }

void SetTabManagerFactory(TabManagerFactory factory) { g_tabManagerFactory = factory; }

CWnd* GetTabManager() { return g_pTabManager; }

void SetMainFrameShellFlags(WORD wFlags)
{
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame != nullptr && pFrame->m_hWnd != NULL)
        pFrame->SetShellFlags(wFlags);
}

WORD TestMainFrameShellFlags(WORD wMask)
{
    CMainFrame* pFrame = GetMainFrame();
    return pFrame != nullptr ? static_cast<WORD>(pFrame->GetShellFlags() & wMask) : 0;
}

int ShowWindowIfNeeded(CWnd* pWnd, int nCmdShow)
{
    if (pWnd == nullptr || pWnd->m_hWnd == NULL)
        return 0;
    const BOOL bVisible = pWnd->IsWindowVisible();
    if ((nCmdShow == SW_HIDE && !bVisible) || (nCmdShow == SW_SHOW && bVisible))
        return nCmdShow;
    return pWnd->ShowWindow(nCmdShow);
}

CMainFrame::CMainFrame()
    : m_dockLayout(this), m_pDrawToolBar(nullptr), m_pTopTitle(nullptr), m_wShellFlags(0)
{
    RegisterFrameClass();
    g_pTabManager = nullptr;
    // Keys a page frame does not keep go to the active page view.
    SetActiveViewKeySender(SendKeyToActiveView);
    ConnectPageFrameShell(true);
    ConnectTabStripServices(true);
    ConnectPageTitleStrips();
}

CMainFrame::~CMainFrame()
{
    ConnectPageFrameShell(false);
    ConnectTabStripServices(false);
    delete m_pDrawToolBar;
    delete m_pTopTitle;
    if (g_pMainToolBar != nullptr && g_pMainToolBar->GetOwnerFrame() == this) {
        SetMenuXPImageSource(NULL);
        delete g_pMainToolBar;
        g_pMainToolBar = nullptr;
    }
    DestroyDockBars(&m_barMap, TRUE);
}

BOOL CMainFrame::RegisterFrameClass()
{
    if (g_bClassRegistered)
        return TRUE;
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetModuleInstance();
    wc.hCursor = ::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = kMainFrameClass;
    if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return FALSE;
    g_bClassRegistered = true;
    return TRUE;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    if ((m_wShellFlags & (kShellFlagNativeFrame | kShellFlagOwnBorder)) == 0)
        cs.style = (cs.style & 0xFF3FBFFF) | 3;  // no caption while restored, no prefix title
    cs.lpszClass = kMainFrameClass;
    return CMDIFrameWnd::PreCreateWindow(cs);
}

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!RegisterFrameClass())
        return FALSE;
    m_nIDHelp = nIDResource;
    m_strTitle.LoadString(kMainFrameResource);
    if (!Create(kMainFrameClass, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd,
                MAKEINTRESOURCEA(nIDResource), 0, pContext))
        return FALSE;  // the failed frame has freed itself
    m_hMenuDefault = m_wndMenuBar.GetMenu() != NULL ? m_wndMenuBar.GetMenu() : ::GetMenu(m_hWnd);
    m_hAccelTable = ::LoadAcceleratorsA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(nIDResource));
    if (pContext == nullptr)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    return TRUE;
}

BOOL CMainFrame::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    // A given menu is replaced by the stock-market variant of the main menu.
    LPCSTR menu = lpszMenuName;
    const int variant = GetMarketCommandId(kMainMenuBase, kGroupShSz);
    if (lpszMenuName != nullptr && variant != -1)
        menu = MAKEINTRESOURCEA(variant);
    return CMDIFrameWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, menu, dwExStyle, pContext);
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    HMENU hMenu = lpcs != nullptr ? lpcs->hMenu : NULL;
    return CreateMdiClient(lpcs, hMenu != NULL ? GetWindowMenuPopup(hMenu) : NULL);
}

BOOL CMainFrame::CreateMdiClient(LPCREATESTRUCT lpcs, HMENU hWindowMenu) { return CreateClient(lpcs, hWindowMenu); }

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    // Before any page view or bar is made: they mark themselves for the flat menus.
    InstallMenuXPHooks();
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!g_bStartupTimerSet) {
        g_bStartupTimerSet = true;
        SetTimer(StartupTimerId(this), 1000);
    }
    if (InitCaptionAndHotKeys() == -1)
        return -1;
    if (CreateMainToolBar() == -1 || CreateMenuBar() == -1 || CreateTopTitleBar() == -1)
        return -1;
    if (m_wndHtmlBar.Create(this, kHtmlTopBarId, kTitleBarStyle, kHtmlTopBarId))
        m_dockLayout.DockBar(&m_wndHtmlBar, kBarSideTop);
    SetShellFlags(kShellFlagsAtCreation);
    // Engine objects shared with the formula library are made and freed by this program.
    InstallFormulaObjectServices(&AllocFormulaObject, &FreeFormulaObject);
    return 0;
}

int CMainFrame::InitCaptionAndHotKeys()
{
    SetTitleFromResource();
    ApplySystemOptions();
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr) {
        HICON hIcon = pApp->LoadIcon(kMainIconResource);
        if (hIcon != NULL) {
            SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hIcon));
            SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
        }
    }
    auto* pStatusBar = static_cast<CDlgToolBarStatus*>(GetOrCreateDockBar(&m_barMap, this, this, kBarStatus));
    if (pStatusBar != nullptr)
        g_pStatusWindow = pStatusBar->CreateStatusWindow(&g_pStatusWindow);
    return 1;
}

void CMainFrame::SetTitleFromResource()
{
    m_strTitle.LoadString(kMainFrameResource);
    SendMessage(WM_SETTEXT, kCaptionSetText, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strTitle)));
}

int CMainFrame::CreateMainToolBar()
{
    delete g_pMainToolBar;
    g_pMainToolBar = new CToolBarEx;
    if (!g_pMainToolBar->CreateEx(this, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY,
                                  kMainToolBarId) ||
        !g_pMainToolBar->LoadToolBar(kMainToolBarResource))
        return -1;
    m_dockLayout.DockBar(g_pMainToolBar, kBarSideTop);
    g_pMainToolBar->ShowWindow(SW_SHOW);
    // The flat menus take their items' images from this bar.
    SetMenuXPImageSource(g_pMainToolBar->m_hWnd);
    return 1;
}

int CMainFrame::CreateMenuBar()
{
    m_wndMenuBar.SetHooks(MakeMenuBarHooks());
    m_wndMenuBar.SetInitDesiredSize(CSize(57, 40));
    if (!m_wndMenuBar.Create(this, kMenuBarId))
        return -1;
    m_wndMenuBar.EnableDocking(CBRS_ALIGN_TOP);
    m_dockLayout.EnableDocking(CBRS_ALIGN_ANY);
    if (!m_dockLayout.DockBar(&m_wndMenuBar, kBarSideTop, kDockBarTopId))
        return -1;
    const CString filterMenu = GetFolderPath(kFolderSetting) + "FilterMenu.cfg";
    const BOOL bHide = ReadProfileInt("选项", "是否显示菜单条", 0, filterMenu) != 0;
    m_wndMenuBar.ShowWindow(bHide ? SW_HIDE : SW_SHOW);
    return 1;
}

int CMainFrame::CreateTopTitleBar()
{
    delete m_pTopTitle;
    m_pTopTitle = new CMainFrmTopTitle(0, TRUE, "TopTitleButton.cfg");
    if (!m_pTopTitle->Create(this, kTopTitleBarId, kTitleBarStyle, kTopTitleBarId))
        return -1;
    m_pTopTitle->SetBarHeight(GetTitleStripStyle().height);
    m_pTopTitle->CreateButtonStrip();
    m_dockLayout.DockBar(m_pTopTitle, kBarSideTop);
    return 1;
}

void CMainFrame::SetShellFlags(WORD wFlags)
{
    m_wShellFlags = wFlags;
    RecreateTabManager();
}

void CMainFrame::RecreateTabManager()
{
    DestroyTabManager();
    if (ReadProfileInt("Tab设置", "页面管理是否显示", 0, GetAdvanceFilePath()) == 0)
        return;
    if (g_tabManagerFactory != nullptr)
        g_pTabManager = g_tabManagerFactory(this);
}

void CMainFrame::ToggleDrawingToolBar()
{
    if (m_pDrawToolBar == nullptr) {
        auto* pBar = new CDockToolBar;
        if (!pBar->Create(this, kMainToolBarId, CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
            !pBar->LoadToolBar(kDrawToolBarResource, RGB(0xC0, 0xC0, 0xC0))) {
            delete pBar;
            return;
        }
        pBar->EnableDocking(CBRS_FLOAT_MULTI);  // floats only; never in the frame's layout
        m_pDrawToolBar = pBar;
    }
    if (m_pDrawToolBar->IsWindowVisible()) {
        m_pDrawToolBar->ShowBar(FALSE);
        return;
    }
    RECT rc = {};
    GetWindowRect(&rc);
    m_pDrawToolBar->FloatBar(this, CPoint(rc.right - 200, rc.top + 50), CSize(55, 225));
    m_pDrawToolBar->ShowBar(TRUE);
}

void CMainFrame::SaveBarState()
{
    auto* pApp = dynamic_cast<CZqControlApp*>(AfxGetApp());
    if (pApp == nullptr || pApp->m_strUIStatePath.IsEmpty())
        return;
    const CString path = pApp->m_strUIStatePath;
    const CString temp = path + ".tmp";
    try {
        {
            CFile file(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
            CArchive ar(&file, CArchive::store, 4096);
            m_dockLayout.SaveState(ar);
            ar << static_cast<LPCSTR>(pApp->m_strProfileName);
            ar.Close();
        }
        if (!::MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            ::DeleteFileA(temp);
    } catch (CException* e) {
        e->Delete();
        ::DeleteFileA(temp);
    } catch (...) {
        ::DeleteFileA(temp);
    }
}

CMDIChildWnd* CMainFrame::GetVisibleActiveChild(BOOL* pbFlag)
{
    CMDIChildWnd* pChild = MDIGetActive();
    if (pChild != nullptr && pChild->IsWindow())
        return pChild;
    if (pbFlag != nullptr)
        *pbFlag = FALSE;
    return nullptr;
}

CFrameWnd* CMainFrame::GetActiveFrame()
{
    CMDIChildWnd* pChild = GetVisibleActiveChild();
    return pChild != nullptr ? static_cast<CFrameWnd*>(pChild) : this;
}

void CMainFrame::RecalcLayout(BOOL)
{
    if (m_hWnd == NULL)
        return;
    CRect rest;
    GetClientRect(&rest);
    // The bars of the bar map along the top and bottom edges sit outermost (the status bar
    // along the bottom edge); those docked at a side (the Level-2 right bar) stand beside the
    // pages, below the menu and tool bars.
    rest = PlaceDockBars(m_barMap, rest, DockBarEdges::TopBottom);
    rest = m_dockLayout.Layout(rest);
    rest = PlaceDockBars(m_barMap, rest, DockBarEdges::LeftRight);
    // Beside the page area, below the menu and tool bars.
    rest = PlaceFunctionBar(rest);
    if (CTabManagerWnd* pTabs = GetTabManagerWnd())
        pTabs->CalcWindowRect(rest);
    if (m_hWndMDIClient != NULL)
        ::MoveWindow(m_hWndMDIClient, rest.left, rest.top, rest.Width() > 0 ? rest.Width() : 0,
                     rest.Height() > 0 ? rest.Height() : 0, TRUE);
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    if (IsProgramClosing())
        return;
    CMDIFrameWnd::OnSize(nType, cx, cy);
}

void CMainFrame::OnPaint()
{
    // Only validates, and only the frame itself (a plain validation would take the bars' and
    // pages' update regions with it, and they would never paint).
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    PaintDockAreas(hdc);
    ::EndPaint(m_hWnd, &ps);
}

void CMainFrame::PaintDockAreas(HDC hdc)
{
    // The skin's menu background under the bars' dock areas; without it the areas stay as
    // they are.
    CDC dc;
    dc.Attach(hdc);
    for (const CRect& area : m_dockLayout.GetDockAreas())
        DrawSkinBitmap(&dc, area.left, area.top, area.Width(), area.Height(), "menu_back.bmp", 2);
    dc.Detach();
}

bool CMainFrame::UsesOwnBorder() const
{
    return (m_wShellFlags & kShellFlagOwnBorder) != 0 || (m_wShellFlags & kShellFlagNativeFrame) == 0;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        if (wParam != kCaptionSetText)
            return 0;
        break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_MDIACTIVATE:
        return 0;
    case WM_GETMINMAXINFO: {
        CMDIFrameWnd::WindowProc(message, wParam, lParam);
        auto* pInfo = reinterpret_cast<MINMAXINFO*>(lParam);
        if (pInfo != nullptr)
            pInfo->ptMinTrackSize.y = 0;
        if (m_hWnd != NULL && !IsProgramClosing() && GetPublicData()->TestStyleFlags(kStyleFlagNoCaptionToggle) == 0) {
            const LONG_PTR style = ::GetWindowLongPtrA(m_hWnd, GWL_STYLE);
            if (::IsZoomed(m_hWnd) && !(style & WS_CAPTION))
                ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, style | WS_CAPTION);
            else if (!::IsZoomed(m_hWnd) && !::IsIconic(m_hWnd) && (style & WS_CAPTION))
                ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
        }
        return 0;
    }
    case WM_ACTIVATE: {
        // Activated, or raised: the dialogs it owns and shows stay above it.
        const LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        if (LOWORD(wParam) != WA_INACTIVE)
            KeepOwnedWindowsAbove(m_hWnd);
        return result;
    }
    case WM_WINDOWPOSCHANGED: {
        const LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        const auto* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (pPos != nullptr && !(pPos->flags & SWP_NOZORDER))
            KeepOwnedWindowsAbove(m_hWnd);
        return result;
    }
    case WM_NCACTIVATE: {
        int state = wParam != 0 ? 1 : 0;
        if (m_hWnd != NULL && !IsWindowEnabled())
            state = 0;
        if (state == g_nNcActiveState)
            return 1;
        CMDIChildWnd* pChild = MDIGetActive();
        if (pChild != nullptr && pChild != static_cast<CWnd*>(this) && pChild->m_hWnd != NULL) {
            pChild->SendMessage(WM_NCACTIVATE, static_cast<WPARAM>(state), 0);
            pChild->SendMessage(WM_NCPAINT, 1, 0);
        }
        g_nNcActiveState = state;
        SendMessage(WM_NCPAINT, 1, 0);
        return 1;
    }
    default:
        break;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

void CMainFrame::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    if (!UsesOwnBorder() || lpncsp == nullptr) {
        Default();
        return;
    }
    if (GetPublicData()->TestStyleFlags(kStyleFlagNoCaptionToggle) != 0)
        return;
    if (!IsZoomed()) {
        Default();
        return;
    }
    if (lpncsp->rgrc[0].top >= 0)
        return;  // the whole window is client area
    Default();
    lpncsp->rgrc[0].top = 0;
    lpncsp->rgrc[0].bottom += 1;
}

void CMainFrame::OnNcPaint()
{
    if (!IsZoomed() || !UsesOwnBorder()) {
        Default();
        return;
    }
    PaintMaximisedBorder();
}

void CMainFrame::PaintMaximisedBorder()
{
    HDC hdc = ::GetWindowDC(m_hWnd);
    if (hdc == NULL)
        return;
    RECT window = {};
    GetWindowRect(&window);
    RECT client = {};
    GetClientRect(&client);
    POINT origin = {0, 0};
    ::ClientToScreen(m_hWnd, &origin);
    const int left = origin.x - window.left;
    const int top = origin.y - window.top;
    ::ExcludeClipRect(hdc, left, top, left + client.right, top + client.bottom);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    for (int band = 0; band < 2; ++band) {
        const int inset = band * 5;  // two 4-pixel bands, one pixel apart
        const RECT edges[] = {
            {inset, top, inset + 4, height},                      // left, below the caption
            {0, inset, width, inset + 4},                         // top
            {0, height - inset - 4, width, height - inset},       // bottom
        };
        for (const RECT& rc : edges)
            ::FillRect(hdc, &rc, face);
    }
    ::ReleaseDC(m_hWnd, hdc);
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    m_strTitle.LoadString(kMainFrameResource);
    CMDIChildWnd* pChild = MDIGetActive();
    if (bAddToTitle && pChild != nullptr && pChild->IsWindowVisible() && !pChild->IsZoomed()) {
        CDocument* pDoc = pChild->GetActiveDocument();
        if (pDoc == nullptr)
            pDoc = GetActiveDocument();
        if (pDoc != nullptr) {
            UpdateCaptionText(pDoc->GetTitle());
            return;
        }
    }
    UpdateCaptionText(pChild != nullptr ? static_cast<LPCSTR>(pChild->GetTitle()) : "");
}

void CMainFrame::UpdateCaptionText(LPCSTR lpszDocName)
{
    const CString name = lpszDocName != nullptr ? lpszDocName : "";
    CString number;
    if (m_nWindow > 0)
        number.Format(":%d", m_nWindow);
    CString text;
    if (GetStyle() & FWS_PREFIXTITLE)
        text = name + number + " - " + m_strTitle;
    else
        text = m_strTitle + " - " + name + number;
    SetWindowText(text);  // a plain caption change, which the frame turns away
}

void CMainFrame::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    CMDIChildWnd* pChild = MDIGetActive();
    if (pChild != nullptr) {
        pChild->OnUpdateFrameMenu(hMenuAlt);
        return;
    }
    HMENU hMenu = hMenuAlt != NULL ? hMenuAlt : m_hMenuDefault;
    if (m_wndMenuBar.m_hWnd != NULL) {
        if (hMenu != NULL && hMenu != m_wndMenuBar.GetMenu())
            m_wndMenuBar.SetMenu(hMenu);  // the bar shows the menu the MDI client would set
        return;
    }
    if (m_hWndMDIClient != NULL && hMenu != NULL)
        ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenu),
                       reinterpret_cast<LPARAM>(GetWindowMenuPopup(hMenu)));
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != StartupTimerId(this)) {
        Default();
        return;
    }
    // Once, a second after creation: the download windows are made, not shown.
    KillTimer(nIDEvent);
    ShowTransferRelays(0);
}

LRESULT CMainFrame::OnInitMenuPopup(WPARAM wParam, LPARAM lParam)
{
    HMENU hMenu = reinterpret_cast<HMENU>(wParam);
    ApplyExRightsChecks(hMenu, GetExRightsSourceFlags());
    // The system menu keeps its own states; every other pop-up is brought up to date
    // through the command routing, an item without a handler disabled.
    if (HIWORD(lParam) == 0)
        UpdateMenuItems(this, hMenu, TRUE);
    return Default();
}

void CMainFrame::OnUpdateTemplates(CCmdUI* pCmdUI) { FillTemplateMenu(pCmdUI); }
void CMainFrame::OnUpdateOutsidePrograms(CCmdUI* pCmdUI) { FillOutsideProgramMenu(pCmdUI); }
void CMainFrame::OnUpdateWindowList(CCmdUI* pCmdUI) { ClearWindowListItems(pCmdUI); }
void CMainFrame::OnUpdateInfoTree(CCmdUI* pCmdUI) { BuildInfoTreeMenus(pCmdUI); }
void CMainFrame::OnUpdateInfoMain(CCmdUI* pCmdUI) { BuildInfoMainMenus(pCmdUI); }
void CMainFrame::OnUpdateServiceNotice(CCmdUI* pCmdUI) { ShowServiceMenuNotice(pCmdUI); }
// The generated items' commands are the page frames' to carry out.
void CMainFrame::OnUpdateGenerated(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

LRESULT CMainFrame::OnInitMenu(WPARAM wParam, LPARAM)
{
    m_wndMenuBar.OnFrameInitMenu(reinterpret_cast<HMENU>(wParam));
    return Default();
}

BOOL CMainFrame::ConfirmClose()
{
    OptionItem* pOption = GetPublicData()->FindOptionByKey(kOptionConfirmExit);
    if (pOption == nullptr || std::atoi(pOption->value) == 0)
        return TRUE;
    return ::MessageBoxA(m_hWnd, "是否退出系统？", "提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void CMainFrame::OnClose()
{
    if (!ConfirmClose())
        return;
    DestroyTabManager();
    SetProgramClosing(true);
    SaveBarState();
    SaveRightBarSizes();
    // The orderly close: every page is saved and closed, the bars and the window go, and the
    // application's exit writes its settings before the process ends.
    const HWND hWnd = m_hWnd;
    CMDIFrameWnd::OnClose();
    if (::IsWindow(hWnd)) {
        SetProgramClosing(false);  // a page refused to close
        return;
    }
    EmptyShellDataFolder();
    DestroyInsertContentMenus();
}

void CMainFrame::OnDestroy()
{
    // The relays' threads send their answers here: they are stopped and joined while this
    // window and its pages still live.
    SetTransferRelaysClosing(true);
    ReleaseTransferRelays();
    // The tickers save their settings and announcements while their host bar still lives.
    DestroyProgramTickers();
    SetTransferRelaysClosing(false);  // none is left to pass anything on
    ::UnregisterHotKey(m_hWnd, kBossHotKeyId);
    KillTimer(StartupTimerId(this));
    DestroyDockBars(&m_barMap, TRUE);
    if (m_pDrawToolBar != nullptr && m_pDrawToolBar->m_hWnd != NULL)
        m_pDrawToolBar->DestroyWindow();
    CMDIFrameWnd::OnDestroy();
}

void CMainFrame::OnReportAnalysis(UINT nID) { OpenReportAnalysisCommand(static_cast<int>(nID)); }
