#include <winsock2.h>
#include "commlib/SrvTest.h"

#include <commctrl.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "commlib/LinkwireGlobals.h"
#include "commlib/CommOptionsSheet.h"
#include "commlib/LinkwireMessages.h"
#include "commlib/SiteNames.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/Channels.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommLibrary.h"
#include "shared/market/CommNotify.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/SiteCommonInfo.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

constexpr int kList = 11018, kAutoClose = 11014, kCallerSites = 1068;
constexpr UINT_PTR kTestTimer = 1;
constexpr uint16_t kTestOption = 0x1000;
constexpr char kFileSection[] = "行情服务地址";
constexpr char kQuoteKindWord[] = "行情";
constexpr char kFailed[] = "连接站点失败";
constexpr DWORD kThreadEndMs = 10000;

// The run settings: written before the test thread starts, read by it.
struct RunSettings {
    CWnd* caller = nullptr;
    int options = 0;
    bool fileMode = false;
    HWND resultList = NULL;
    CString file;
    std::atomic<bool> done{true};
    std::atomic<CSrvTest*> window{nullptr};
    // Its window, for a second start on another thread: that thread only posts to it, and
    // never reads the object, which the window's own thread deletes when the window goes.
    std::atomic<HWND> handle{NULL};
};
// Posted by a second start: the window shows itself again, on its own thread.
constexpr UINT kShowAgainMessage = WM_APP + 0x31;
RunSettings g_run;

int64_t Now()
{
    return static_cast<int64_t>(std::time(nullptr));
}

CString ItemText(const CListCtrl& list, int row, int column)
{
    char text[260] = {};
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list.m_hWnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return CString(text);
}

int ResultOf(LPARAM entry)
{
    // A row whose connection could not be set up has no entry: it ranks after every other.
    return entry ? reinterpret_cast<SrvTestEntry*>(entry)->result : kSrvTestFailed + 1;
}

int CALLBACK CompareTestResults(LPARAM first, LPARAM second, LPARAM)
{
    const int a = ResultOf(first), b = ResultOf(second);
    return a > b ? 1 : (a < b ? -1 : 0);
}

// A combo box window of this process, or null: the handle comes from the export's caller.
HWND OwnComboBox(HWND window)
{
    if (!window || !::IsWindow(window))
        return NULL;
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    char name[32] = {};
    ::GetClassNameA(window, name, sizeof name);
    return process == ::GetCurrentProcessId() && lstrcmpiA(name, "ComboBox") == 0 ? window : NULL;
}

}  // namespace

SrvTestEntry::~SrvTestEntry()
{
    if (manager) {
        manager->SetTimersEnabled(false);
        manager->CloseAllChannels();
        delete manager;
    }
}

BEGIN_MESSAGE_MAP(CSrvTest, CVelBaseDialog)
    ON_WM_TIMER()
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommNotify)
    ON_MESSAGE(kShowAgainMessage, OnShowAgain)
END_MESSAGE_MAP()

CSrvTest::CSrvTest(CWnd** ownerMainWindow)
    : CVelBaseDialog(IDD_SERVER_TEST, nullptr, &m_self), m_ppOwnerMainWnd(ownerMainWindow)
{
    m_self = this;
    // Running from now: a second start only shows this window.
    g_run.window = this;
    // The test connections reach the library through its binder: this very library.
    CommLibrary::SetLibraryFolder(GetModuleFolder());
    if (Create(IDD_SERVER_TEST, nullptr)) {
        g_run.handle = m_hWnd;
        ShowWindowAnimated(SW_SHOW);
        PostMessage(WM_COMMAND, IDOK);
    }
}

CSrvTest::~CSrvTest()
{
    for (auto& [handle, entry] : m_entries)
        delete entry;
    m_entries.clear();
}

CSrvTest* RunningServerTest()
{
    return g_run.window.load();
}

BOOL CSrvTest::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(kList, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "服务器名称", LVCFMT_LEFT, 248);
    m_list.InsertColumn(1, "服务器地址", LVCFMT_LEFT, 104);
    m_list.InsertColumn(2, "端口", LVCFMT_LEFT, 36);
    m_list.InsertColumn(3, "测试状态", LVCFMT_LEFT, 90);
    if (g_run.fileMode) {
        CStringArray keys;
        ReadProfileKeys(kFileSection, keys, g_run.file);
        for (int i = 0; i < keys.GetSize(); ++i) {
            char value[300] = {};
            ::GetPrivateProfileStringA(kFileSection, keys[i], "", value, sizeof value, g_run.file);
            if (!value[0])
                continue;
            std::string text(value);
            const size_t colon = text.find(':');
            const std::string host = text.substr(0, std::min<size_t>(colon, 128));
            const int port = colon == std::string::npos ? 9999 : std::atoi(text.c_str() + colon + 1);
            AddRow(keys[i], host.c_str(), port);
            const int row = m_list.GetItemCount() - 1;
            m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.EnsureVisible(row, FALSE);
        }
    } else if (g_run.options == 0) {
        const std::string profile = GetLibraryProfile();
        CommSiteSettings& settings = LibrarySiteSettings();
        SiteCommonInfo record = {};
        settings.ReadSiteCommonInfo(&record, profile.c_str());
        const CString current = CommSiteSettings::GetCurrentSiteName(&record, 1);
        std::vector<CString> sections;
        settings.ListSites(sections, 1, profile.c_str());
        ConnectInfo site;
        for (const CString& section : sections) {
            if (!settings.ReadSiteRecord(section, &site, 1, profile.c_str()))
                continue;
            const CString name(site.siteName, static_cast<int>(strnlen(site.siteName, sizeof site.siteName)));
            AddRow(name, CString(site.host, static_cast<int>(strnlen(site.host, sizeof site.host))), site.port);
            if (lstrcmpiA(name, current) == 0) {
                const int row = m_list.GetItemCount() - 1;
                m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                m_list.EnsureVisible(row, FALSE);
            }
        }
        SecureZeroMemory(&site, sizeof site);
        SecureZeroMemory(&record, sizeof record);
    }
    CenterWindow();
    return TRUE;
}

void CSrvTest::AddRow(const char* name, const char* host, int port)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), SiteDisplayName(name));
    if (row < 0)
        return;
    CString portText;
    portText.Format("%d", port);
    m_list.SetItemText(row, 1, host);
    m_list.SetItemText(row, 2, portText);
    m_list.SetItemText(row, 3, "准备测试");
    m_list.SetItemData(row, 0);
}

SrvTestEntry* CSrvTest::EntryOfRow(int row) const
{
    return reinterpret_cast<SrvTestEntry*>(m_list.GetItemData(row));
}

void CSrvTest::OnOK()
{
    CString caption;
    GetDlgItemText(IDOK, caption);
    if (caption != "测试") {
        SetDlgItemText(IDOK, "测试");
        KillTimer(kTestTimer);
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            SrvTestEntry* entry = EntryOfRow(row);
            if (entry && entry->state == 1) {
                entry->state = 2;
                entry->endTime = Now();
                ShowRowStatus(entry, "终止测试");
            }
        }
        SortRows();
        SaveTestResults();
        return;
    }
    SetDlgItemText(IDOK, "停止");
    SetTimer(kTestTimer, 1, nullptr);
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        LoginRecord login = {};
        lstrcpynA(login.host, ItemText(m_list, row, 1), sizeof login.host);
        login.port = static_cast<uint16_t>(std::atoi(ItemText(m_list, row, 2)));
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(StartRowTest(row, kChannelQuotes, login)));
        // A session that failed at once is gone already, and the next row's session may get its
        // handle: its posted closed notice is taken now, while the handle still names its row.
        MSG msg;
        while (::PeekMessageA(&msg, m_hWnd, GetCommDataMessage(), GetCommDataMessage(), PM_REMOVE))
            ::DispatchMessageA(&msg);
    }
}

SrvTestEntry* CSrvTest::StartRowTest(int row, uint16_t channel, const LoginRecord& login)
{
    auto* manager = new CommDataManager;
    manager->SetTimersEnabled(false);
    manager->CreateMarketChannels(m_hWnd, GetCommDataMessage(), 1, 0, 0, 0, 0, 0, 1, &login);
    CommDataManager::ConnectWithLogin(manager, channel, 0, 0, &login,
                                      static_cast<uint16_t>(g_run.options | kTestOption));
    CommConnection* connection = manager->GetCommConnection(channel);
    if (!connection || connection->SessionHandle() == 0) {
        delete manager;
        return nullptr;
    }
    auto* entry = new SrvTestEntry;
    entry->state = 1;
    entry->startTime = Now();
    entry->manager = manager;
    entry->row = row;
    entry->result = 0;
    m_entries[connection->SessionHandle()] = entry;
    return entry;
}

LRESULT CSrvTest::OnCommNotify(WPARAM wParam, LPARAM lParam)
{
    // lParam is an address: only for a notice a session of this process sent.
    if (wParam != 0 || lParam == 0 || !AfxCameFromThisProcess(m_hWnd, GetCommDataMessage(), wParam, lParam))
        return 0;
    const CommNotify& notice = *reinterpret_cast<const CommNotify*>(lParam);
    auto found = m_entries.find(notice.session);
    if (found == m_entries.end())
        return 0;
    SrvTestEntry* entry = found->second;
    switch (notice.event) {
    case kCommLoggedIn:
        entry->state = 2;
        entry->endTime = Now();
        ShowRowStatus(entry, "");
        if (CommConnection* live = entry->manager->GetLiveConnection(kChannelQuotes))
            live->Disconnect();
        return 1;
    case kCommFailed: {
        entry->state = 2;
        entry->endTime = Now();
        const char* text = notice.size >= kCommNotifyTextSize ? static_cast<const char*>(notice.data) : nullptr;
        ShowRowStatus(entry, text && *text ? text : kFailed);
        return 0;
    }
    case kCommClosed:
        if (entry->state != 2) {
            entry->state = 2;
            entry->endTime = Now();
            ShowRowStatus(entry, kFailed);
        }
        return 0;
    default:
        return 0;
    }
}

void CSrvTest::ShowRowStatus(SrvTestEntry* entry, const char* text)
{
    LVFINDINFOA find = {};
    find.flags = LVFI_PARAM;
    find.lParam = reinterpret_cast<LPARAM>(entry);
    const int row = static_cast<int>(::SendMessageA(m_list.m_hWnd, LVM_FINDITEMA, static_cast<WPARAM>(-1),
                                                    reinterpret_cast<LPARAM>(&find)));
    CString shown;
    if (text && *text) {
        entry->result = kSrvTestFailed;
        shown = text;
    } else if (entry->state == 2) {
        entry->result = static_cast<int32_t>(entry->endTime - entry->startTime);
        const int r = entry->result;
        shown = r <= 0 ? "最快 (<=0)" : r <= 5 ? "较快 (>0 <=5)" : r <= 10 ? "一般 (>5 <=10)"
                                            : r <= 15 ? "较慢 (>10 <=15)" : "最慢 (>15)";
    } else {
        shown.Format("%i ", entry->result);
        ++entry->result;
    }
    if (row >= 0)
        m_list.SetItemText(row, 3, shown);
}

void CSrvTest::OnTimer(UINT_PTR id)
{
    if (id != kTestTimer) {
        CVelBaseDialog::OnTimer(id);
        return;
    }
    int pending = 0;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        SrvTestEntry* entry = EntryOfRow(row);
        if (entry && entry->state != 2) {
            if (entry->state == 1)
                ShowRowStatus(entry, "");
            ++pending;
        }
    }
    if (pending)
        return;
    int closed = 0;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        SrvTestEntry* entry = EntryOfRow(row);
        CommConnection* live = entry ? entry->manager->GetLiveConnection(kChannelQuotes) : nullptr;
        if (live && live->SessionHandle()) {
            live->Disconnect();
            ++closed;
        }
    }
    if (closed)
        return;
    KillTimer(kTestTimer);
    SortRows();
    SetDlgItemText(IDOK, "测试");
    if (IsDlgButtonChecked(kAutoClose))
        OnCancel();
}

void CSrvTest::SortRows()
{
    m_list.SortItems(CompareTestResults, 0);
}

void CSrvTest::SaveTestResults()
{
    if (g_run.fileMode)
        SaveToFile();
    else if (g_run.options == 0 && m_list.GetItemCount() > 0)
        SaveToSiteList();
}

void CSrvTest::SaveToFile()
{
    if (!g_run.resultList || !::IsWindow(g_run.resultList))
        return;
    HWND combo = OwnComboBox(g_run.resultList);
    if (combo)
        ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    // The section is replaced in one write: a stop part-way leaves the old one.
    std::string section;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const CString key = ItemText(m_list, row, 0);
        section += std::string(key) + "=" + std::string(ItemText(m_list, row, 1)) + ":" +
                   std::string(ItemText(m_list, row, 2));
        section.push_back('\0');
        if (combo)
            ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(key)));
    }
    section.push_back('\0');
    ::WritePrivateProfileSectionA(kFileSection, section.data(), g_run.file);
    if (combo && ::SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0)
        ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

void CSrvTest::SaveToSiteList()
{
    const std::string profile = GetLibraryProfile();
    CommSiteSettings& settings = LibrarySiteSettings();
    const CString fastest = ItemText(m_list, 0, 0);
    SiteCommonInfo record = {};
    settings.ReadSiteCommonInfo(&record, profile.c_str());
    lstrcpynA(record.currentSite[0], MakeSiteSectionName(1, fastest), sizeof record.currentSite[0]);
    settings.WriteSiteCommonInfo(&record, profile.c_str());
    SecureZeroMemory(&record, sizeof record);

    HWND combo = g_run.caller && g_run.caller->m_hWnd ? ::GetDlgItem(g_run.caller->m_hWnd, kCallerSites) : NULL;
    // The quote sites by display name.
    std::vector<CString> sections;
    settings.ListSites(sections, 1, profile.c_str());
    std::map<CString, std::pair<CString, CString>> sites;  // display name -> section, host
    ConnectInfo site;
    for (const CString& section : sections)
        if (settings.ReadSiteRecord(section, &site, 1, profile.c_str()))
            sites[SiteDisplayName(CString(site.siteName, static_cast<int>(strnlen(site.siteName, sizeof site.siteName))))] =
                {section, CString(site.host, static_cast<int>(strnlen(site.host, sizeof site.host)))};
    SecureZeroMemory(&site, sizeof site);
    if (combo)
        ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    std::vector<CString> order;
    int first = -1;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        auto found = sites.find(ItemText(m_list, row, 0));
        if (found == sites.end())
            continue;
        order.push_back(found->second.first);
        if (combo) {
            const CString entry = found->first + "(" + found->second.second + ")";
            const int index = static_cast<int>(
                ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(entry))));
            if (row == 0)
                first = index;
        }
    }
    // Written aside and moved in place: a stop part-way leaves the old file whole.
    settings.ReorderSites(1, order, profile.c_str());
    if (combo && first >= 0)
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(first), 0);
}

LRESULT CSrvTest::OnShowAgain(WPARAM, LPARAM)
{
    ShowWindow(SW_SHOWNORMAL);
    ::SetForegroundWindow(m_hWnd);
    return 0;
}

void CSrvTest::OnCancel()
{
    KillTimer(kTestTimer);
    SaveTestResults();
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        m_list.SetItemData(row, 0);
    for (auto& [handle, entry] : m_entries)
        delete entry;
    m_entries.clear();
    DestroyWindow();
}

void CSrvTest::PostNcDestroy()
{
    if (m_ppOwnerMainWnd && *m_ppOwnerMainWnd == this)
        *m_ppOwnerMainWnd = nullptr;
    g_run.handle = NULL;
    g_run.window = nullptr;
    m_self = nullptr;
    delete this;
    g_run.done = true;
}

IMPLEMENT_DYNCREATE(CSrvTestThread, CWinThread)

BOOL CSrvTestThread::InitInstance()
{
    auto* window = new CSrvTest(&m_pMainWnd);
    if (!window->m_hWnd) {
        delete window;
        g_run.window = nullptr;
        g_run.done = true;
        return FALSE;
    }
    m_pMainWnd = window;
    g_run.window = window;
    return TRUE;
}

int RunServerTest(CWnd* caller, const char* fileName, int options, const HWND* resultList)
{
    if (g_run.window.load() != nullptr) {
        // The window lives on the test's thread and may be going right now: asked, not acted on.
        if (const HWND open = g_run.handle.load())
            ::PostMessageA(open, kShowAgainMessage, 0, 0);
        return 1;
    }
    if (resultList && (!fileName || !*fileName))
        return 0;
    g_run.caller = caller;
    g_run.options = options;
    g_run.fileMode = resultList != nullptr;
    g_run.resultList = resultList ? *resultList : NULL;
    g_run.file = fileName ? fileName : "";
    g_run.done = false;
    CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CSrvTestThread), THREAD_PRIORITY_HIGHEST, 0, CREATE_SUSPENDED);
    if (!thread) {
        g_run.done = true;
        return 0;
    }
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    int result = 1;
    bool idle = true;
    while (!g_run.done.load()) {
        MSG msg;
        if (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // For the caller's own loop, once this wait is over.
                result = static_cast<int>(msg.wParam);
                ::PostQuitMessage(result);
                break;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            idle = true;
            continue;
        }
        if (idle) {
            if (CWinThread* self = AfxGetThread())
                self->OnIdle(0);
            idle = false;
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    if (g_run.done.load()) {
        // The library may be unloaded next: the thread ends first.
        ::WaitForSingleObject(thread->m_hThread, kThreadEndMs);
        delete thread;
    }
    return result;
}
