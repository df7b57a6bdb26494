#include "formula/engine/CompileErrors.h"
#include "formula/engine/CompileError.h"
#include "platform/classlib/PtrArray.h"

namespace {

CPtrArray* g_errors = nullptr;
HWND g_errorWindow = nullptr;

struct ErrorText {
    int32_t code;
    const char* text;
};

const ErrorText kErrorTexts[] = {
    {-1001, "被 0 除"},
    {-1002, "未知错误"},
    {-1003, "变量未定义"},
    {-1004, "log 参数错"},
    {-1005, "变量已经存在"},
    {-1006, "函数已经存在"},
    {-1007, "操作单元复制失败"},
    {-1008, "无效变量"},
    {-1009, "函数不存在"},
    {-1010, "变量不存在"},
    {-1011, "操作符错误"},
    {-1012, "函数参数错误"},
    {-1013, "不能识别的字符"},
    {-1014, "+加号右边错误"},
    {-1015, "-减号右边错误"},
    {-1016, "+乘号右边错误"},
    {-1017, "-除号右边错误"},
    {-1018, "^乘方右边错误"},
    {-1019, "(左括号错误"},
    {-1021, ")右括号错误"},
    {-1022, "| |绝对值左边错误"},
    {-1023, "| |绝对值右边错误"},
    {-1024, "逻辑操作符右边错误(< > = == >= <= <> !=)"},
    {-1025, "逗号右边错误"},
    {-1026, "or || 逻辑或右边错误"},
    {-1027, "and && 逻辑并且右边错误"},
    {-1028, ":=赋值表达式右边错误"},
    {-1029, ":绘图操作符右边错误"},
    {-1030, "!取反右边错误"},
    {-1031, "标识符已经存在"},
    {-1032, "标识符未定义"},
    {-1033, "注释错误/**/ //"},
    {-1034, "至少需要一个表达式"},
    {-1035, "至少需要一个绘图表达式"},
    {-1036, "缺少引用符号"},
    {-1037, "缺少引用参数"},
    {-1038, "不能识别的周期"},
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
        SendMessageA(g_errorWindow, kCompileErrorMessage, 0, reinterpret_cast<LPARAM>(record));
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
