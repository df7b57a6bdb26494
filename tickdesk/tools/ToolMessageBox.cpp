/*
 * Routes the tools' message boxes through g_box, which is never null because SetToolMessageBox
 * puts SystemBox in place of a null, and checks typed numbers.
 */
#include "tickdesk/tools/ToolMessageBox.h"

namespace {
int SystemBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) { return ::MessageBoxA(owner, text, caption, type); }
ToolMessageBoxFn g_box = &SystemBox;
}  // namespace

int ToolMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) { return g_box(owner, text, caption, type); }

ToolMessageBoxFn SetToolMessageBox(ToolMessageBoxFn box)
{
    const ToolMessageBoxFn previous = g_box;
    g_box = box != nullptr ? box : &SystemBox;
    return previous;
}

bool IsNumericText(const char* text)
{
    bool point = false;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        if (*c >= '0' && *c <= '9')
            continue;
        if (*c == '.' && !point) {
            point = true;
            continue;
        }
        // The sign counts at the first character alone: "-1.5" passes and "1-5" does not.
        if (*c == '-' && c == text)
            continue;
        return false;
    }
    return true;
}
