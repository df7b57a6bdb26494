// The page frame's side of the update: the version check commands, the installer's start
// once an update download is complete, the version-information file and the graded
// information service's start-up prompt.
#include <windows.h>
#include "shared/market/SeamRegistry.h"
#include <memory>
#include <vector>
#include "platform/classlib/PtrArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/SignedUpdate.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/ModuleStamp.h"
#include "tickdesk/frame/ClientVersionCommand.h"
#include "tickdesk/frame/ModuleVersionFile.h"
#include "tickdesk/frame/ZqChildFrame.h"

namespace {

int VersionCheckDone = 0;
ServiceGradeDialogRunner g_serviceGradeDialog = nullptr;
TimedPromptRunner g_timedPrompt = nullptr;

constexpr char kGradeSection[] = "GradeAutoUpdatePrompt";
constexpr char kGradeKey[] = "AutoUpdatePrompt";

CString GradeProfile() { return GetFolderPath(kFolderSetting) + "Peltomark.ini"; }

// The files staged for the update, by name (the signed manifest must list every one).
std::vector<CString> StagedFiles(const CString& folder)
{
    std::vector<CString> names;
    WIN32_FIND_DATAA found = {};
    HANDLE search = ::FindFirstFileA(folder + "SelfTemp\\*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.emplace_back(found.cFileName);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return names;
}

CString OwnProgramFileName()
{
    char module[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, module, MAX_PATH - 1);
    CString path = module;
    return path.Mid(path.ReverseFind('\\') + 1);
}

}  // namespace

int GetVersionCheckDone() { return VersionCheckDone; }

void SetVersionCheckDone(int value) { VersionCheckDone = value; }

ZQ_SEAM(ServiceGradeDialogRunner);
ServiceGradeDialogRunner SetServiceGradeDialogRunner(ServiceGradeDialogRunner runner)
{
    ZQ_SEAM_SET(ServiceGradeDialogRunner, runner);
    ServiceGradeDialogRunner previous = g_serviceGradeDialog;
    g_serviceGradeDialog = runner;
    return previous;
}

ZQ_SEAM(TimedPromptRunner);
TimedPromptRunner SetTimedPromptRunner(TimedPromptRunner runner)
{
    ZQ_SEAM_SET(TimedPromptRunner, runner);
    TimedPromptRunner previous = g_timedPrompt;
    g_timedPrompt = runner;
    return previous;
}

void CZqChildFrame::CheckClientVersion(uint32_t optionFlags)
{
    VersionCheckDone = 1;
    ::CheckClientVersion(this, (optionFlags & kVersionCheckAsked) != 0,
                         [this](const char* text, const char* title) { ShowVersionMessage(text, title); });
}

void CZqChildFrame::ShowVersionMessage(LPCSTR lpszText, LPCSTR lpszTitle)
{
    ::MessageBoxA(m_hWnd, lpszText, lpszTitle, MB_OK | MB_ICONINFORMATION);
}

void CZqChildFrame::RunVersionCheckCommand(UINT nCommand)
{
    if (nCommand == kVersionCheckCommand)
        CheckClientVersion(kVersionCheckAsked);
    else if (nCommand == kAutoVersionCheckCommand && VersionCheckDone == 0)
        CheckClientVersion(0);
}

void CZqChildFrame::LaunchSetupProgram()
{
    // Only a staged update that the signed manifest vouches for starts the installer, by its
    // full path in the program folder; otherwise the program stays open.
    const CString folder = GetModuleFolder();
    CString why;
    if (!LaunchVerifiedSetup(folder, StagedFiles(folder), OwnProgramFileName(), why)) {
        WriteRunLog("未启动升级程序: " + why);
        return;
    }
    PostMessage(WM_COMMAND, kProgramExitCommand, 0);
}

void CZqChildFrame::OnWriteVersionFile()
{
    CPtrArray list;
    BuildModuleVersionFile(list, true, [this](const CString& text) { ShowFrameMessage(text); });
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        delete static_cast<ModuleVersionEntry*>(list[i]);
    list.RemoveAll();
}

void CZqChildFrame::ShowServiceGradePrompt(BOOL bAtStartup)
{
    if (bAtStartup) {
        int value = 0;
        ReadProfileIntValue(kGradeSection, kGradeKey, value, GradeProfile());
        if (value != 0)
            return;
    }
    if (g_serviceGradeDialog != nullptr)
        g_serviceGradeDialog();
}

void CZqChildFrame::ShowServiceGradeNotice(ServiceNoticeRecord* pRecord)
{
    std::unique_ptr<ServiceNoticeRecord> record(pRecord);
    if (record == nullptr) {
        ShowServiceGradePrompt(TRUE);
        return;
    }
    const CString file = GradeProfile();
    int value = 0;
    ReadProfileIntValue(kGradeSection, kGradeKey, value, file);
    if (value == 0) {
        int dontShow = value;
        const int result = g_timedPrompt != nullptr ? g_timedPrompt(record->text, 1000000, &dontShow) : IDCANCEL;
        value = dontShow;
        WriteProfileInt(kGradeSection, kGradeKey, value, file);
        if (result == IDOK)
            ShowServiceGradePrompt(TRUE);
    }
    WriteProfileInt(kGradeSection, kGradeKey, value, file);
}
