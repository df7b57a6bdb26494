#include "tickdesk/info/DlgInfoSearch.h"
#include <commctrl.h>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/SplitString.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ProgramWorkers.h"
#include "tickdesk/info/DlgToolBarInfoTree.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoOperateNotice.h"
#include "tickdesk/tools/ToolMessageBox.h"

SearchState g_nSearchState{0};

// What the worker needs, copied from the dialog: the worker never touches the dialog
// object, and it reaches the dialog's window only while the dialog still names it.
struct InfoSearchJob {
    std::vector<CString> keywords;
    int32_t from = 0;
    int32_t to = 0;
    CString resultFile;
    CString settingFolder;
    CString infoFolder;
    std::atomic<HWND> dialog{NULL};
    std::atomic<HWND> status{NULL};
};

namespace {

constexpr char kStartText[] = "开始检索";
constexpr char kStopText[] = "停止检索";
constexpr char kDateSearchMark[] = "时间查找：从";
constexpr DWORD kStopWaitMs = 5000;

CDlgInfoSearch::ThreadStarter g_starter = nullptr;

bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The text cut to at most bytes, never inside a double-byte character.
CString CutAtCharacter(const CString& text, int bytes)
{
    int at = 0;
    while (at < text.GetLength()) {
        const int step = IsLead(static_cast<unsigned char>(text[at])) && at + 1 < text.GetLength() ? 2 : 1;
        if (at + step > bytes)
            break;
        at += step;
    }
    return text.Left(at);
}

bool Stopped() { return g_nSearchState == kSearchStopAll || g_nSearchState == kSearchStopWalk; }

void ShowStatus(const InfoSearchJob& job, const CString& text)
{
    const HWND status = job.status.load();
    DWORD_PTR ignored = 0;
    if (status != NULL && ::IsWindow(status))
        ::SendMessageTimeoutA(status, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()),
                              SMTO_ABORTIFHUNG | SMTO_BLOCK, 1000, &ignored);
}

// Every column of the ini file: sections from the last, keys from the first.
void SearchIniFile(InfoSearchJob& job, const CString& ini, const char* iniName)
{
    CStringArray sections;
    ReadProfileKeys(nullptr, sections, ini);
    for (INT_PTR s = sections.GetSize() - 1; s >= 0 && !Stopped(); --s) {
        const CString section = sections[s];
        CStringArray keys;
        ReadProfileKeys(section, keys, ini);
        for (INT_PTR k = 0; k < keys.GetSize() && !Stopped(); ++k) {
            const CString key = keys[k];
            const CString value = ReadProfileValue(section, key, "", ini);
            CStringArray fields;
            if (value.IsEmpty() || SplitString(value, ";", fields) < 2)
                continue;
            const CString first = fields[0];
            const int dot = first.ReverseFind('.');
            const int slash = first.ReverseFind('/') > first.ReverseFind('\\') ? first.ReverseFind('/') : first.ReverseFind('\\');
            if (dot < 0 || dot < slash)
                continue;
            // Names from a settings file: each stays one folder below the information data.
            if (!IsPlainFileName(section) || !IsPlainFileName(key))
                continue;
            const HWND status = job.status.load();
            SearchInfoFiles(job.infoFolder + section + "\\" + key, job.keywords, job.from, job.to, section, key, iniName,
                            job.resultFile, first.Mid(dot), ::IsWindow(status) ? status : NULL, &g_nSearchState);
        }
    }
}

DWORD WINAPI SearchThread(void* argument)
{
    std::shared_ptr<InfoSearchJob> job(*static_cast<std::shared_ptr<InfoSearchJob>*>(argument));
    delete static_cast<std::shared_ptr<InfoSearchJob>*>(argument);
    g_nSearchState = 2;
    if (!job->resultFile.IsEmpty()) {
        SearchIniFile(*job, job->settingFolder + "infopath.ini", "infopath.ini");
        SearchIniFile(*job, job->settingFolder + "InfoTree.ini", "InfoTree.ini");
    }
    ShowStatus(*job, "查找完毕!");
    static const UINT commData = ::RegisterWindowMessageA("VEL Comm Data");
    HWND dialog = job->dialog.load();
    if (dialog != NULL && ::IsWindow(dialog))
        ::SendMessageA(dialog, commData, 0, 0);  // carries no address
    int32_t closing = kSearchStopWalk;
    if (g_nSearchState.compare_exchange_strong(closing, 0)) {
        dialog = job->dialog.load();
        if (dialog != NULL && ::IsWindow(dialog))
            ::SendMessageA(dialog, WM_CLOSE, 0, 0);
    }
    g_nSearchState = 0;
    return 0;
}

HANDLE StartThread(LPTHREAD_START_ROUTINE routine, void* argument)
{
    if (g_starter != nullptr)
        return g_starter(routine, argument);
    DWORD id = 0;
    return ::CreateThread(nullptr, 0, routine, argument, 0, &id);
}

int32_t PickerDate(const CDateTimeCtrl& picker)
{
    SYSTEMTIME time{};
    if (picker.GetSafeHwnd() == NULL || picker.GetTime(time) != GDT_VALID)
        return 0;
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", time.wYear, time.wMonth, time.wDay);
    return std::atoi(text);
}

SYSTEMTIME SystemTimeOf(time_t when)
{
    SYSTEMTIME time{};
    struct tm local{};
    if (localtime_s(&local, &when) == 0) {
        time.wYear = static_cast<WORD>(local.tm_year + 1900);
        time.wMonth = static_cast<WORD>(local.tm_mon + 1);
        time.wDay = static_cast<WORD>(local.tm_mday);
        time.wDayOfWeek = static_cast<WORD>(local.tm_wday);
        time.wHour = static_cast<WORD>(local.tm_hour);
        time.wMinute = static_cast<WORD>(local.tm_min);
        time.wSecond = static_cast<WORD>(local.tm_sec);
    }
    return time;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgInfoSearch, CVelBaseDialog)
    ON_BN_CLICKED(kSearchByDate, OnModeDate)
    ON_BN_CLICKED(kSearchByKeyword, OnModeKeyword)
    ON_BN_CLICKED(kSearchByPublisher, OnModePublisher)
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnSearchDone)
END_MESSAGE_MAP()

CDlgInfoSearch::CDlgInfoSearch(CWnd* pParent, CDlgInfoSearch** ppOwnerSlot)
    : CVelBaseDialog(kInfoSearchTemplate, pParent, ppOwnerSlot), m_ppOwnerSlot(ppOwnerSlot)
{
    CDateTimeCtrl::RegisterControlClass();
    if (ppOwnerSlot != nullptr) {
        *ppOwnerSlot = this;
        Create(kInfoSearchTemplate, pParent);
    }
}

CDlgInfoSearch::~CDlgInfoSearch()
{
    if (m_hWorker != NULL)
        ::CloseHandle(m_hWorker);
}

CDlgInfoSearch::ThreadStarter CDlgInfoSearch::SetThreadStarter(ThreadStarter starter)
{
    const ThreadStarter previous = g_starter;
    g_starter = starter;
    return previous;
}

CDlgInfoSearch* CDlgInfoSearch::OpenModeless(CWnd* pParent)
{
    // Each dialog holds its own slot: two open dialogs never share one.
    auto* dialog = new CDlgInfoSearch(pParent, nullptr);
    dialog->m_ppOwnerSlot = &dialog->m_pSelfSlot;
    dialog->m_ppOwnerRef = reinterpret_cast<CVelBaseDialog**>(&dialog->m_pSelfSlot);
    dialog->m_pSelfSlot = dialog;
    if (!dialog->Create(kInfoSearchTemplate, pParent)) {
        delete dialog;
        return nullptr;
    }
    dialog->ShowWindowAnimated(SW_SHOW);
    return dialog;
}

BOOL CDlgInfoSearch::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_FromDate.SubclassDlgItem(kSearchFromDate, this);
    m_ToDate.SubclassDlgItem(kSearchToDate, this);
    m_KeywordCombo.SubclassDlgItem(kSearchKeywordCombo, this);
    m_PublisherCombo.SubclassDlgItem(kSearchPublisherCombo, this);
    m_Status.SubclassDlgItem(kSearchStatus, this);
    SYSTEMTIME first{}, last{};
    first.wYear = 1978;
    first.wMonth = first.wDay = 1;
    last.wYear = 2038;
    last.wMonth = last.wDay = 1;
    const time_t now = std::time(nullptr);
    for (CDateTimeCtrl* picker : {&m_FromDate, &m_ToDate}) {
        picker->SetRange(&first, &last);
        picker->SetFormat("yyyy年MM月dd日 dddd");
    }
    m_FromDate.SetTime(SystemTimeOf(now - 259200));
    m_ToDate.SetTime(SystemTimeOf(now));
    CenterWindow();
    SelectMode(m_nMode);
    LoadSearchHistory(GetInfoSearchFolder());
    return FALSE;
}

void CDlgInfoSearch::SelectMode(UINT id)
{
    m_FromDate.EnableWindow(id == kSearchByDate);
    m_ToDate.EnableWindow(id == kSearchByDate);
    m_KeywordCombo.EnableWindow(id == kSearchByKeyword);
    m_PublisherCombo.EnableWindow(id == kSearchByPublisher);
    ::CheckRadioButton(m_hWnd, kSearchByDate, kSearchByPublisher, id);
    CWnd* focus = id == kSearchByDate ? static_cast<CWnd*>(&m_FromDate)
                  : id == kSearchByKeyword ? static_cast<CWnd*>(&m_KeywordCombo)
                                           : static_cast<CWnd*>(&m_PublisherCombo);
    if (focus->GetSafeHwnd() != NULL)
        focus->SetFocus();
}

void CDlgInfoSearch::OnModeDate() { SelectMode(m_nMode = kSearchByDate); }
void CDlgInfoSearch::OnModeKeyword() { SelectMode(m_nMode = kSearchByKeyword); }
void CDlgInfoSearch::OnModePublisher() { SelectMode(m_nMode = kSearchByPublisher); }

void CDlgInfoSearch::LoadSearchHistory(const CString& folder)
{
    if (folder.IsEmpty())
        return;
    WIN32_FIND_DATAA found;
    HANDLE walk = ::FindFirstFileA(folder + "*.*", &found);
    if (walk == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        CString name = found.cFileName;
        if (name.Find(kDateSearchMark) >= 0)
            continue;
        const int dot = name.ReverseFind('.');
        if (dot >= 0)
            name = name.Left(dot);
        m_KeywordCombo.AddString(name);
        m_PublisherCombo.AddString(name);
    } while (::FindNextFileA(walk, &found));
    ::FindClose(walk);
}

CString CDlgInfoSearch::ResultFileFor(const std::vector<CString>& keywords, int32_t from, int32_t to)
{
    CString name;
    if (keywords.empty()) {
        name.Format("时间查找：从%i到%i", static_cast<int>(from), static_cast<int>(to));
    } else {
        for (size_t i = 0; i < keywords.size(); ++i)
            name += (i == 0 ? "" : "+") + keywords[i];
    }
    // The user's words name a file: no separators, and the path stays below MAX_PATH.
    std::vector<char> text(static_cast<size_t>(name.GetLength()) + 1);
    std::memcpy(text.data(), name.GetString(), text.size());
    name = MakeValidFileName(text.data(), '-');
    const CString folder = GetInfoSearchFolder();
    if (folder.IsEmpty())
        return CString();
    name = CutAtCharacter(name, MAX_PATH - 1 - folder.GetLength() - 4);
    const CString file = name + ".fav";
    if (name.IsEmpty() || !IsPlainFileName(file))
        return CString();
    return folder + file;
}

bool CDlgInfoSearch::ReadRequest()
{
    m_nFromDate = m_nToDate = 0;
    m_Keywords.clear();
    CString text;
    if (m_nMode == kSearchByDate) {
        m_nFromDate = PickerDate(m_FromDate);
        m_nToDate = PickerDate(m_ToDate);
        if (m_nFromDate < 1 || m_nToDate < 1 || m_nToDate < m_nFromDate) {
            ToolMessageBox(m_hWnd, "日期输入不合法!", "提示", MB_OK | MB_ICONWARNING);
            m_FromDate.SetFocus();
            return false;
        }
        return true;
    }
    CComboBox& combo = m_nMode == kSearchByPublisher ? m_PublisherCombo : m_KeywordCombo;
    combo.GetWindowText(text);
    if (text.IsEmpty()) {
        ToolMessageBox(m_hWnd, "请输入关键字!", "提示", MB_OK | MB_ICONWARNING);
        combo.SetFocus();
        return false;
    }
    CStringArray pieces;
    SplitString(text, "+", pieces);
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        CString piece = pieces[i];
        m_Keywords.push_back(piece.Trim());
    }
    return true;
}

void CDlgInfoSearch::OnOK()
{
    CString button;
    GetDlgItemText(IDOK, button);
    if (button == kStopText) {
        if (ToolMessageBox(m_hWnd, "是否停止检索?", "提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
            int32_t searching = 2;
            g_nSearchState.compare_exchange_strong(searching, kSearchStopAll);
            SetDlgItemText(IDOK, kStartText);
        }
        return;
    }
    if (g_nSearchState != 0 || m_pJob != nullptr)
        return;
    if (!ReadRequest())
        return;
    SetDlgItemText(IDOK, kStopText);
    if (!StartWorker())
        SetDlgItemText(IDOK, kStartText);
}

bool CDlgInfoSearch::StartWorker()
{
    auto job = std::make_shared<InfoSearchJob>();
    job->keywords = m_Keywords;
    job->from = m_nFromDate;
    job->to = m_nToDate;
    job->resultFile = m_strResultFile = ResultFileFor(m_Keywords, m_nFromDate, m_nToDate);
    job->settingFolder = GetFolderPath(kFolderSetting);
    job->infoFolder = GetFolderPath(kFolderInfoData);
    job->dialog = m_hWnd;
    job->status = m_Status.GetSafeHwnd();
    int32_t idle = 0;
    if (!g_nSearchState.compare_exchange_strong(idle, 1))
        return false;
    auto* argument = new std::shared_ptr<InfoSearchJob>(job);
    const HANDLE thread = StartThread(&SearchThread, argument);
    if (thread == NULL) {
        // No worker: nothing runs, so no later search may stay refused.
        delete argument;
        g_nSearchState = 0;
        return false;
    }
    m_pJob = job;
    if (m_hWorker != NULL)
        ::CloseHandle(m_hWorker);
    m_hWorker = thread;
    ProgramWorkers::Instance().Add(thread);
    while (g_nSearchState == 1)
        ::Sleep(20);
    return true;
}

void CDlgInfoSearch::ShowSearchResult(const CString& caption, const CString& path)
{
    int count = 0;
    const std::vector<uint8_t> records = LoadFavoriteFile(&count, path);
    if (count <= 0)
        return;
    ::ShowInfoDataBrowse(GetActiveChildFrame(), "", nullptr, nullptr, nullptr, nullptr, caption, path, "", "",
                         FavoriteList{records.data(), records.size(), count}, 0, 0);
}

LRESULT CDlgInfoSearch::OnSearchDone(WPARAM wParam, LPARAM lParam)
{
    // Only the end of this dialog's own search, which carries nothing.
    if (wParam != 0 || lParam != 0 || m_pJob == nullptr || m_bDestroying)
        return 0;
    m_pJob.reset();
    const bool found = !m_strResultFile.IsEmpty() && ::GetFileAttributesA(m_strResultFile) != INVALID_FILE_ATTRIBUTES;
    if (found) {
        CString title = m_strResultFile.Mid(m_strResultFile.ReverseFind('\\') + 1);
        title = title.Left(title.GetLength() - 4);
        if (CDlgToolBarInfoTree* bar = FindInfoTreeBar())
            bar->AddMyInfoItem("我的检索", title, 5, m_strResultFile, 1);
        if (CZqChildFrame* frame = GetActiveChildFrame()) {
            MyInfoEntry entry("我的检索", title, 5, m_strResultFile, 1);
            SendInfoOperateNotices(frame, m_hWnd, entry);
        }
        ShowSearchResult("资讯检索结果 - " + title, m_strResultFile);
    }
    SetDlgItemText(IDOK, kStartText);
    if (!found) {
        SetStatus("没有找到任何数据!");
        return 0;
    }
    int32_t idle = 0;
    if (g_nSearchState.compare_exchange_strong(idle, 0))
        Close();
    else
        g_nSearchState = kSearchStopWalk;  // the worker closes the dialog as it ends
    return 0;
}

void CDlgInfoSearch::OnCancel()
{
    if (m_bDestroying)
        return;
    if (g_nSearchState == 0 || m_pJob == nullptr) {
        Close();
        return;
    }
    g_nSearchState = kSearchStopWalk;
}

void CDlgInfoSearch::Close()
{
    if (m_ppOwnerSlot != nullptr)
        DestroyWindow();
    else
        CDialog::OnCancel();
}

void CDlgInfoSearch::SetStatus(LPCSTR text)
{
    if (m_Status.GetSafeHwnd() != NULL)
        m_Status.SetWindowText(text);
}

void CDlgInfoSearch::StopWorkerAndWait()
{
    if (m_pJob == nullptr || m_hWorker == NULL)
        return;
    // The worker sends to this thread: wait with sent messages handled, within a bound.
    m_pJob->dialog = NULL;
    m_pJob->status = NULL;
    int32_t state = g_nSearchState.load();
    while ((state == 2 || state == kSearchStopAll) && !g_nSearchState.compare_exchange_weak(state, kSearchStopWalk)) {
    }
    const ULONGLONG deadline = ::GetTickCount64() + kStopWaitMs;
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline)
            break;
        const DWORD result = ::MsgWaitForMultipleObjects(1, &m_hWorker, FALSE, static_cast<DWORD>(deadline - now),
                                                         QS_SENDMESSAGE);
        if (result != WAIT_OBJECT_0 + 1)
            break;
        MSG msg;
        ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    m_pJob.reset();
}

void CDlgInfoSearch::OnDestroy()
{
    m_bDestroying = true;
    StopWorkerAndWait();
    CVelBaseDialog::OnDestroy();
}

void CDlgInfoSearch::PostNcDestroy()
{
    // The base clears the owner slot and deletes a modeless dialog.
    CVelBaseDialog::PostNcDestroy();
}
