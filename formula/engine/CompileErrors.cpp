#include "formula/engine/CompileErrors.h"
#include "formula/engine/CompileError.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"

namespace {

CPtrArray* g_errors = nullptr;
HWND g_errorWindow = nullptr;

struct ErrorText {
    int32_t code;
    const char* text;
};

const ErrorText kErrorTexts[] = {
#define ZQ_COMPILE_ERROR_TEXT(name, code, text) {code, text},
    ZQ_COMPILE_ERROR_TABLE(ZQ_COMPILE_ERROR_TEXT)
#undef ZQ_COMPILE_ERROR_TEXT
};

void DeleteList(CPtrArray* list) {
    if (list == nullptr) return;
    for (INT_PTR i = list->GetSize() - 1; i >= 0; --i) delete static_cast<CompileError*>(list->GetAt(i));
    delete list;
}

}  // namespace

void ReportCompileError(CompileError* record) {
    if (record == nullptr) return;
    if (g_errors == nullptr) g_errors = new CPtrArray;
    if (g_errorWindow != nullptr && IsWindow(g_errorWindow))
        AfxSendInProcess(g_errorWindow, kCompileErrorMessage, 0, reinterpret_cast<LPARAM>(record));
    g_errors->Add(record);
}

void ReportCompileError(int32_t code, int32_t start, int32_t end, LPCSTR detail) {
    ReportCompileError(new CompileError(code, start, end, detail));
}

void ClearCompileErrors() {
    DeleteList(g_errors);
    g_errors = nullptr;
}

int GetCompileErrorCount() { return g_errors != nullptr ? static_cast<int>(g_errors->GetSize()) : 0; }

bool HasCompileErrors() { return GetCompileErrorCount() > 0; }

CompileError* GetCompileErrorAt(int index) {
    if (index < 0 || index >= GetCompileErrorCount()) return nullptr;
    return static_cast<CompileError*>(g_errors->GetAt(index));
}

void SetCompileErrorWindow(HWND window) { g_errorWindow = window; }
HWND GetCompileErrorWindow() { return g_errorWindow; }

CString GetCompileErrorText(int32_t code) {
    for (const ErrorText& entry : kErrorTexts)
        if (entry.code == code) return CString(entry.text);
    return CString();
}

CompileErrorScope::CompileErrorScope() : m_pSaved(g_errors), m_savedWindow(g_errorWindow) {
    g_errors = nullptr;
    g_errorWindow = nullptr;
}

CompileErrorScope::~CompileErrorScope() {
    DeleteList(g_errors);
    g_errors = m_pSaved;
    g_errorWindow = m_savedWindow;
}
