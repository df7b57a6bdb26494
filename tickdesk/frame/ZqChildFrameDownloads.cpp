// The page frame's download notices: the progress window of the running data job, data jobs
// handed to a worker thread, prompt texts and the version list's arrival.
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include "platform/classlib/WinThread.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/DownloadNotices.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/tools/DlgWaitProgress.h"
#include "tickdesk/tools/JobContinueFlag.h"

namespace {

CDlgWaitProgress* ActiveProgressWindow = nullptr;

// The job's window: the request's when it is a window, else the frame's.
uint32_t JobWindow(uint32_t window, HWND frame)
{
    if (window != 0 && ::IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(window))))
        return window;
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(frame));
}

// What the worker takes from the request before it lets the sender go on.
struct WorkerCopy {
    uint16_t form = 0;
    DataJobDescription description;
    std::vector<CString> names;
};

void ClearHandOver(DataJobRequest* request) { request->flags.fetch_and(static_cast<uint16_t>(~kDataJobHandOver)); }

DWORD WINAPI DataJobWorker(LPVOID parameter)
{
    auto* request = static_cast<DataJobRequest*>(parameter);
    const DataJobEngine engine = GetDataJobEngine();
    if (engine == nullptr) {
        ClearHandOver(request);
        return 0;
    }
    WorkerCopy copy;
    const uint16_t flags = request->flags.load();
    DataJobDescription& job = copy.description;
    job.window = request->window;
    if (flags & kDataJobNamed) {
        copy.form = kDataJobNamed;
        job.flags = static_cast<uint16_t>(flags & ~kDataJobHandOver);
        job.text = CString(request->text.GetString());
        std::memcpy(job.options, request->options, sizeof job.options);
        job.value14 = request->value14;
        job.value18 = request->value18;
    } else if (flags & kDataJobList) {
        copy.form = kDataJobList;
        const uint32_t count = request->names != nullptr ? std::min(request->count, kMaxDataJobNames) : 0;
        for (uint32_t i = 0; i < count; ++i)
            if (request->names[i] != nullptr)
                copy.names.emplace_back(request->names[i]);
    } else if (flags & kDataJobSecond) {
        copy.form = kDataJobSecond;
        job.flags = static_cast<uint16_t>(flags & ~kDataJobHandOver);
        job.first = request->first;
        job.second = request->second;
        job.jobText = CString(request->jobText.GetString());
        job.value18 = request->value18;
        job.value22 = request->value22;
    }
    ClearHandOver(request);  // the request is the sender's again from here
    try {
        if (copy.form == kDataJobList) {
            for (const CString& name : copy.names) {
                DataJobDescription one;
                one.flags = kDataJobNamed;
                one.window = job.window;
                one.text = name;
                engine(&one);
            }
        } else {
            engine(copy.form != 0 ? &job : nullptr);
        }
    } catch (...) {
        WriteFrameErrorLog(__LINE__, "数据处理任务出错");
    }
    return 0;
}

void ShowProgress(const ProgressNotice& notice)
{
    if (ActiveProgressWindow == nullptr)
        return;
    // A total of 0 has no fraction: the bar stays at the start and the numbers tell.
    const double fraction = notice.total != 0 ? static_cast<double>(notice.done) / notice.total : 0.0;
    ActiveProgressWindow->ShowAnimated();
    CString text;
    text.Format("进行中: %i / %i", static_cast<int>(notice.done), static_cast<int>(notice.total));
    ActiveProgressWindow->SetCaptionLine(text);
    ActiveProgressWindow->SetProgress(static_cast<float>(fraction));
}

}  // namespace

CDlgWaitProgress* GetActiveProgressWindow() { return ActiveProgressWindow; }

const DataJobThreadStart* GetHistoryFinanceJob(HWND window)
{
    static std::unique_ptr<DataJobRequest> request;
    static DataJobThreadStart start{DataJobWorker, nullptr};
    if (!request) {
        request = std::make_unique<DataJobRequest>();
        request->flags = kDataJobNamed | 0x8000;
        request->text = GetFolderPath(kFolderSetting) + "hisfinance.dat";
        request->options[0] = 3;
        start.request = request.get();
    }
    request->window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
    return &start;
}

LRESULT CZqChildFrame::OnDownloadDataEntry(WPARAM wParam, LPARAM lParam)
{
    // The records come by address, and the answer to a start is one: this process only.
    if (!AcceptCurrentMessage(wParam, lParam))
        return 0;
    return OnDownloadDataMessage(wParam, lParam);
}

LRESULT CZqChildFrame::OnDownloadDataMessage(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case kDownloadProgressNotice: {
        const auto* notice = reinterpret_cast<const ProgressNotice*>(lParam);
        if (notice == nullptr)
            return 0;
        switch (notice->kind) {
        case kNoticeJobStarts:
            if (EnsureActiveProgressWindow(nullptr) == nullptr)
                return 0;
            ActiveProgressWindow->SetCaptionLine("准备...");
            ActiveProgressWindow->m_nStopMode = kWaitProgressDownloadMode;
            JobContinueFlag = 1;
            return reinterpret_cast<LRESULT>(&JobContinueFlag);
        case kNoticeJobRuns:
            if (ActiveProgressWindow != nullptr)
                ActiveProgressWindow->SetCaptionLine("进行中...");
            return 0;
        case kNoticeJobEnds:
            if (CDlgWaitProgress* window = ActiveProgressWindow) {
                window->SetCaptionLine("终止...");
                ActiveProgressWindow = nullptr;
                window->DestroyWindow();
            }
            return 0;
        case kNoticeProgress:
        case kNoticeProgressToo:
            ShowProgress(*notice);
            return 0;
        case kNoticeStartSetup:
            LaunchSetupProgram();
            return 0;
        default:
            return 0;
        }
    }
    case kDownloadRunJob:
    case kDownloadRunJobRequest:
        RunDataJobRequest(reinterpret_cast<DataJobRequest*>(lParam));
        return 0;
    case kDownloadPromptText: {
        const auto* prompt = reinterpret_cast<const PromptMessage*>(lParam);
        if (prompt != nullptr) {
            CString text;
            text.Format("%s", prompt->text.GetString());
            ShowOpenPrompt(text);
        }
        return 0;
    }
    case kDownloadClientVersionArrived:
        SendMessage(WM_COMMAND, kAutoVersionCheckCommand, 0);
        return 1;
    case kDownloadRunJobList: {
        auto* request = reinterpret_cast<DataJobRequest*>(lParam);
        if (request != nullptr) {
            request->flags = kDataJobList;
            if (request->window == 0)
                request->window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_hWnd));
        }
        RunDataJobRequest(request);
        return 0;
    }
    default:
        return 0;
    }
}

bool CZqChildFrame::AskStopRunningJob()
{
    CWnd* main = AfxGetMainWnd();
    return ::MessageBoxA(main != nullptr ? main->GetSafeHwnd() : NULL, "当前正在处理...，是否终止？", "提示：",
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void CZqChildFrame::RunDataJobRequest(DataJobRequest* pRequest)
{
    if (pRequest == nullptr)
        return;
    if (JobContinueFlag == 1) {
        // Never queued: the running job stops on a Yes, and this request is dropped.
        if (AskStopRunningJob())
            JobContinueFlag = 0;
        return;
    }
    pRequest->flags.fetch_or(kDataJobHandOver);
    pRequest->window = JobWindow(pRequest->window, m_hWnd);
    HANDLE thread = ::CreateThread(nullptr, 0, DataJobWorker, pRequest, 0, nullptr);
    if (thread == NULL) {
        WriteFrameErrorLog(__LINE__, "不能启动数据处理线程");
        return;  // the hand-over bit stays: the sender keeps its request
    }
    // Until the worker has its copy, or has ended without taking one.
    while ((pRequest->flags.load() & kDataJobHandOver) != 0)
        if (::WaitForSingleObject(thread, 10) == WAIT_OBJECT_0)
            break;
    ::CloseHandle(thread);
}

CDlgWaitProgress* EnsureActiveProgressWindow(CWnd* pOwner)
{
    if (ActiveProgressWindow != nullptr && !ActiveProgressWindow->IsWindow()) {
        delete ActiveProgressWindow;
        ActiveProgressWindow = nullptr;
    }
    if (ActiveProgressWindow == nullptr) {
        auto* window = new CDlgWaitProgress(&ActiveProgressWindow, pOwner);  // it deletes itself when destroyed
        if (!window->IsWindow()) {
            delete window;  // clears the pointer
            return nullptr;
        }
    }
    return ActiveProgressWindow;
}
