#include "platform/classlib/AsyncSocket.h"  // first: winsock2.h before windows.h
#include "tickdesk/shell/Tickdesk.h"
#include "tickdesk/shell/TabManagerWnd.h"
#include <objbase.h>
#include <cstring>
#include <ole2.h>
#include "platform/classlib/CommandLineInfo.h"
#include "platform/classlib/DocManager.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/FrameWnd.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ChildFrame.h"
#include "tickdesk/frame/ChildFrameSplit.h"
#include "tickdesk/frame/ChildFrameSuperStock.h"
#include "tickdesk/frame/ForceExitProcess.h"
#include "tickdesk/frame/FrameRequestServices.h"
#include "tickdesk/frame/KeyboardLists.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/shell/MainMenus.h"
#include "tickdesk/globals/GlobalCatalogue.h"
#include "tickdesk/globals/ProgramExit.h"
#include "tickdesk/info/InfoTreeDisp.h"
#include "tickdesk/info/ViewInfo.h"
#include "tickdesk/info/ZqHtmlView.h"
#include "tickdesk/pages/PageChartFrames.h"
#include "tickdesk/pages/FLHomeView.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pages/StockAnalysisPages.h"
#include "tickdesk/pages/TickdeskDoc.h"
#include "tickdesk/pages/ViewNewSplit.h"
#include "tickdesk/pages/ZqDocManager.h"
#include "tickdesk/pages/ZqGraphicFinanceView.h"
#include "tickdesk/pages/ZqMultiDocTemplate.h"
#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/TabRight.h"
#include "tickdesk/pageviews/ViewCompare.h"
#include "tickdesk/pageviews/ViewDetail.h"
#include "tickdesk/pageviews/ViewFinanceAnalysis.h"
#include "tickdesk/pageviews/ViewLevel2Quote.h"
#include "tickdesk/pageviews/LastShownStock.h"
#include "tickdesk/pageviews/ViewMenuPage.h"
#include "tickdesk/pageviews/ViewMulti.h"
#include "tickdesk/info/FeaturedNewsView.h"
#include "tickdesk/pageviews/ViewQuote.h"
#include "tickdesk/pageviews/ViewReport.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "tickdesk/pageviews/ViewSearch.h"
#include "tickdesk/pages/ViewSuperStock.h"
#include "tickdesk/tools/DlgSelectStock.h"
#include "tickdesk/pageviews/ViewTLFX.h"
#include "tickdesk/pages/ZqSplitViewBase.h"
#include "tickdesk/reports/DetailRequest.h"
#include "tickdesk/settings/ClientRegistryInfo.h"
#include "tickdesk/shell/ProgramComposition.h"
#include "tickdesk/shell/FolderRemover.h"
#include "tickdesk/shell/MachineRegistry.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/TipOfTheDayDlg.h"
#include "tickdesk/shell/WorkMan.h"

IMPLEMENT_DYNAMIC(CTickdeskApp, CZqControlApp)

BEGIN_MESSAGE_MAP(CTickdeskApp, CZqControlApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND(ID_FILE_NEW_WINDOW, OnFileNewWindow)
END_MESSAGE_MAP()

namespace {

constexpr UINT kPageResource = 129;
constexpr int kCmdPluginScreening = 30078;

struct PageTemplateEntry {
    int pageType;
    CRuntimeClass* frameClass;
    CRuntimeClass* viewClass;
};

// GDI+ is reached through its flat start-up entry.
struct GdiplusStartupInputRecord {
    UINT32 GdiplusVersion;
    void* DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;
};
using GdiplusStartupFn = int(WINAPI*)(ULONG_PTR*, const GdiplusStartupInputRecord*, void*);
using GdiplusShutdownFn = void(WINAPI*)(ULONG_PTR);

}  // namespace

CTickdeskApp::CTickdeskApp()
    : m_pQuoteTemplate(nullptr), m_hGdiPlus(NULL), m_gdiPlusToken(0), m_hRichEdit(NULL), m_bSockets(false),
      m_bOle(false)
{
}

CTickdeskApp::~CTickdeskApp() { StopLibraries(); }

CString CTickdeskApp::GetFileName()
{
    if (m_strCommFile.IsEmpty())
        m_strCommFile = GetFolderPath(kFolderSetting) + "Communication.ini";
    return m_strCommFile;
}

void CTickdeskApp::StartLibraries()
{
    m_hGdiPlus = ::LoadLibraryA("gdiplus.dll");
    auto start = m_hGdiPlus != NULL ? reinterpret_cast<GdiplusStartupFn>(::GetProcAddress(m_hGdiPlus, "GdiplusStartup"))
                                    : nullptr;
    GdiplusStartupInputRecord input = {1, nullptr, FALSE, FALSE};
    if (start == nullptr || start(&m_gdiPlusToken, &input, nullptr) != 0)
        m_gdiPlusToken = 0;
    RecordStep("gdi+");

    m_bOle = SUCCEEDED(::OleInitialize(NULL));
    WSADATA wsa;
    m_bSockets = ::WSAStartup(MAKEWORD(1, 1), &wsa) == 0;
    m_hRichEdit = ::LoadLibraryA("riched20.dll");
    RecordStep("ole, sockets, rich edit");
}

void CTickdeskApp::StopLibraries()
{
    if (m_hRichEdit != NULL) {
        ::FreeLibrary(m_hRichEdit);
        m_hRichEdit = NULL;
    }
    if (m_bSockets) {
        ::WSACleanup();
        m_bSockets = false;
    }
    if (m_bOle) {
        ::OleUninitialize();
        m_bOle = false;
    }
    if (m_hGdiPlus != NULL) {
        auto stop = reinterpret_cast<GdiplusShutdownFn>(::GetProcAddress(m_hGdiPlus, "GdiplusShutdown"));
        if (stop != nullptr && m_gdiPlusToken != 0)
            stop(m_gdiPlusToken);
        m_gdiPlusToken = 0;
        ::FreeLibrary(m_hGdiPlus);
        m_hGdiPlus = NULL;
    }
}

void CTickdeskApp::RegisterPageTemplates()
{
    CRuntimeClass* const child = RUNTIME_CLASS(CChildFrame);
    const PageTemplateEntry entries[] = {
        {26043, child, RUNTIME_CLASS(CZqSplitViewBase)},
        {28497, RUNTIME_CLASS(CChildFrameSplit), RUNTIME_CLASS(CViewNewSplit)},
        {28495, RUNTIME_CLASS(CChildFrameSuperStock), RUNTIME_CLASS(CViewSuperStock)},
        {-1, child, RUNTIME_CLASS(CViewQuote)},
        {30066, child, RUNTIME_CLASS(CViewMulti)},
        {26201, child, RUNTIME_CLASS(CViewReport)},
        {30331, child, RUNTIME_CLASS(CZqHtmlView)},
        {28491, child, RUNTIME_CLASS(CViewInfo)},
        {28691, child, RUNTIME_CLASS(CViewInfo)},
        {26040, child, RUNTIME_CLASS(CViewSpecial)},
        {26023, child, RUNTIME_CLASS(CViewDetail)},
        {26024, child, RUNTIME_CLASS(CViewReportAnalysis)},
        {26025, child, RUNTIME_CLASS(CViewFinanceAnalysis)},
        {26041, child, RUNTIME_CLASS(CViewSearch)},
        {28791, child, RUNTIME_CLASS(CFLHomeView)},
        {28496, child, RUNTIME_CLASS(CInfoTreeDisp)},
        {30859, child, RUNTIME_CLASS(CZqGraphicFinanceView)},
        {30109, child, RUNTIME_CLASS(CViewCompare)},
        {30268, child, RUNTIME_CLASS(CViewTLFX)},
        {30112, child, RUNTIME_CLASS(CViewLevel2Quote)},
    };
    CDocManager::pStaticDocManagerClass = RUNTIME_CLASS(CZqDocManager);
    for (const PageTemplateEntry& entry : entries) {
        auto* pTemplate =
            new CZqMultiDocTemplate(kPageResource, RUNTIME_CLASS(CTickdeskDoc), entry.frameClass, entry.viewClass);
        AddDocTemplate(pTemplate);  // owned by the document manager from here on
        RegisterPageTemplate(entry.pageType, pTemplate);
        if (entry.pageType == -1)
            m_pQuoteTemplate = pTemplate;
    }
}

BOOL CTickdeskApp::InitInstance()
{
#ifdef ZQ_CHECKED_BUILD
    RunStartStateHook();  // a test's look at the globals before anything fills them
#endif
    StartLibraries();
    ComposeProgram();  // every service and seam, once

    ForceExitProcess(0);
    RecordStep("other copy ended");

    GetModuleFolder();
    RecordStep("program folder");

    if (!CZqControlApp::InitInstance())
        return FALSE;
    ComposeProgramSettings();  // what reads the program folder's settings

    WriteProgramPathToRegistry();
    RecordStep("registry");

    // The page tab manager (busy during start-up) comes with the main frame's tab strip.
    auto* pMainFrame = new CMainFrame;
    if (!pMainFrame->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;  // the failed frame has freed itself
    m_pMainWnd = pMainFrame;
    RecordStep("main frame");
    // The page tabs follow the pages only once start-up is over, whichever way it ends.
    struct StartupTabsBusy {
        StartupTabsBusy() { CTabManagerWnd::SetBusy(); }
        ~StartupTabsBusy() { CTabManagerWnd::ClearBusy(); }
    } const tabsBusy;

    RegisterPageTemplates();
    RecordStep("page templates");

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    RecordStep("shell command");

    if (m_pMainWnd == nullptr)
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    RecordStep("shown");

    CString caption;
    m_pMainWnd->GetWindowText(caption);
    WriteClientRegistryInfo(caption);
    RecordStep("client registry");

    ShowTipAtStartup();
    RecordStep("tip of the day");

    StartAutoScreening(GetActiveChildFrame());
    RecordStep("auto screening");
    if (HasSeamReportSwitch())
        WriteSeamReport();
    return TRUE;
}

BOOL CTickdeskApp::OnIdle(LONG lCount) { return CZqControlApp::OnIdle(lCount) ? 1 : 0; }

int CTickdeskApp::ExitInstance()
{
    RunProgramExit();  // workers joined, the formula library closed, the globals released
    EmptyShellDataFolder();
    const int result = CZqControlApp::ExitInstance();
    StopLibraries();
    return result;
}

void CTickdeskApp::OnFileNew() { CZqControlApp::OnFileNew(); }

void CTickdeskApp::OnFileOpen() { CZqControlApp::OnFileOpen(); }

void CTickdeskApp::OnFilePrintSetup() { CZqControlApp::OnFilePrintSetup(); }

void CTickdeskApp::OnFileNewWindow()
{
    auto* pTemplate = static_cast<CZqMultiDocTemplate*>(m_pQuoteTemplate);
    if (pTemplate == nullptr)
        return;
    pTemplate->OpenPageFile(nullptr, TRUE, nullptr);  // tells the user itself when it fails
}

void StartAutoScreening(CZqChildFrame* pFrame)
{
    if (pFrame == nullptr)
        return;
    const CString file = GetFolderPath(kFolderSetting) + "Calcforge.INI";
    if (ReadProfileInt("自动选股", "是否隐藏主窗口", 0, file) == 0)
        return;
    pFrame->SendMessage(WM_COMMAND, kCmdPluginScreening, 0);
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != nullptr)
        pMain->ShowWindow(SW_HIDE);
}
