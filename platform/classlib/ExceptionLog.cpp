#include "platform/classlib/ExceptionLog.h"
#include <atomic>
#include <cstdio>
#include <exception>
#include "platform/classlib/Exception.h"

namespace {

std::atomic<AFX_EXCEPTION_LOG_HOOK> g_hook{nullptr};

void DebuggerLine(LPCSTR lpszFile, int nLine, LPCSTR lpszDescription)
{
    char line[768];
    std::snprintf(line, sizeof(line), "%s(%d): %s\n", lpszFile ? lpszFile : "", nLine,
                  lpszDescription ? lpszDescription : "");
    ::OutputDebugStringA(line);
}

}  // namespace

AFX_EXCEPTION_LOG_HOOK AfxSetExceptionLogHook(AFX_EXCEPTION_LOG_HOOK pfnHook) { return g_hook.exchange(pfnHook); }

AFX_EXCEPTION_LOG_HOOK AfxGetExceptionLogHook() { return g_hook.load(); }

void AfxLogCurrentException(LPCSTR lpszFile, int nLine, LPCSTR lpszWhere)
{
    char description[640];
    const char* where = lpszWhere ? lpszWhere : "";
    try {
        throw;
    } catch (CException* e) {
        char text[512] = "";
        if (e == nullptr || !e->GetErrorMessage(text, sizeof(text))) {
            const CRuntimeClass* rc = e ? e->GetRuntimeClass() : nullptr;
            std::snprintf(text, sizeof(text), "%s", rc ? rc->m_lpszClassName : "CException");
        }
        std::snprintf(description, sizeof(description), "%s CException: %s", where, text);
        if (e != nullptr)
            e->Delete();
    } catch (const std::exception& e) {
        std::snprintf(description, sizeof(description), "%s std::exception: %s", where, e.what());
    } catch (...) {
        std::snprintf(description, sizeof(description), "%s other exception", where);
    }
    AFX_EXCEPTION_LOG_HOOK hook = g_hook.load();
    if (hook == nullptr)
        hook = DebuggerLine;
    try {
        hook(lpszFile, nLine, description);
    } catch (...) {
        // A failing log writer must not take the loop down with it.
    }
}
