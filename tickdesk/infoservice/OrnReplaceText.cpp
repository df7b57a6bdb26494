/*
 * Wraps one HTTP download: it checks the address, fills an InfoHttpRequest, and turns the outcome
 * into a text, with optional message boxes for the failures that have one.
 */
#include "tickdesk/infoservice/OrnReplaceText.h"
#include <cstring>
#include <string>
#include "shared/market/RunLog.h"
#include "tickdesk/infoservice/InfoHttpTransfer.h"

const char COrnReplaceText::kRequestHeader[] = "Accept:   */*   User-Agent:HttpClient   ";
static_assert(sizeof(COrnReplaceText::kRequestHeader) == 41, "the header is 40 characters");

namespace {

void Say(BOOL show, const char* text)
{
    if (show)
        ::MessageBoxA(::GetActiveWindow(), text, "", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

CString COrnReplaceText::GetFromWeb(LPCSTR lpszUrl, LPCSTR lpszFile, BOOL bShowMessages, HWND hProgress, BOOL bKeepText)
{
    try {
        std::string url = lpszUrl != nullptr ? lpszUrl : "";
        // More than four characters are required, so the five removed below exist: "URL:" and the
        // character after it.
        if (url.size() <= 4) {
            Say(bShowMessages, "URL格式错误！");
            return CString();
        }
        if (url.compare(0, 4, "URL:") == 0)
            url.erase(0, 5);
        InfoHttpRequest request;
        request.url = url;
        request.headers = kRequestHeader;
        request.file = lpszFile != nullptr ? lpszFile : "";
        request.progress = hProgress;
        request.keepText = bKeepText != FALSE;
        InfoHttpResult result;
        switch (RunInfoHttpTransfer(request, result)) {
        case InfoHttpOutcome::Done:
            // Success without text gives "1", since an empty result stands for failure. With
            // bKeepText an empty body therefore looks like a failed download.
            return bKeepText ? CString(result.text.data(), static_cast<int>(result.text.size())) : CString("1");
        case InfoHttpOutcome::NotHttp:
            Say(bShowMessages, "URL出错!");
            return CString();
        case InfoHttpOutcome::FileError:
            Say(bShowMessages, "无法创建文件,文件是否打开?");
            return CString();
        default:
            return CString();
        }
    } catch (...) {
        // No exception may leave this function: ReportSearchWorker calls it on its own thread,
        // where an uncaught one would end the process.
        char text[256] = "";
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ::GetLastError(), 0, text,
                         sizeof(text), nullptr);
        CString line;
        line.Format("COrnReplaceText::GetFromWeb other Exception: %s", text);
        WriteErrorLog("Tickdesk", "OrnReplaceText", 438, line);
        return CString();
    }
}
