// The library-global list of compile errors and the window that hears about each new one.
// Every parse level stops as soon as the list holds a record.
#pragma once
#include <windows.h>
#include <cstdint>
#include "formula/engine/CompileErrorCodes.h"
#include "platform/classlib/String.h"

class CompileError;
class CPtrArray;

// The message an error window receives, synchronously, before the record joins the list.
inline constexpr UINT kCompileErrorMessage = WM_USER + 101;

// Takes the record: notifies the error window (wParam 0, lParam the record) when it still
// exists, then appends the record to the list, created when needed.
void ReportCompileError(CompileError* record);
void ReportCompileError(int32_t code, int32_t start, int32_t end, LPCSTR detail = nullptr);
// Deletes every record, last first, then the list.
void ClearCompileErrors();
int GetCompileErrorCount();
bool HasCompileErrors();
// Null outside the list.
CompileError* GetCompileErrorAt(int index);
// The editor window that wants the errors, or null.
void SetCompileErrorWindow(HWND window);
HWND GetCompileErrorWindow();
// The message of a code; empty for a code without one.
CString GetCompileErrorText(int32_t code);

// Sets the list and the error window aside for the compile of another formula inside this
// one: that compile starts with an empty list and tells no window; its errors are dropped
// when the scope ends and the outer list comes back.
class CompileErrorScope {
public:
    CompileErrorScope();
    ~CompileErrorScope();
    CompileErrorScope(const CompileErrorScope&) = delete;
    CompileErrorScope& operator=(const CompileErrorScope&) = delete;

private:
    CPtrArray* m_pSaved;
    HWND m_savedWindow;
};
