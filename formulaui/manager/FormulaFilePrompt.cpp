/*
 * Runs the installed prompter if there is one, otherwise the Windows open or save dialog, and
 * writes the chosen path back into name.
 */
#include "formulaui/manager/FormulaFilePrompt.h"
#include <commdlg.h>
#include <cstring>

namespace {

FormulaFilePrompter g_prompter = nullptr;

// The literal's own terminator follows the last written null, giving the double null that ends the
// list.
constexpr char kFilter[] = "公式类型1 (*.EXP)\0*.EXP\0公式类型2 (*.FNC)\0*.FNC\0公式类型3 (*.DTA)\0*.DTA\0所有文件 (*.*)\0*.*\0";
constexpr DWORD kAllFilesIndex = 4;

}  // namespace

void SetFormulaFilePrompter(FormulaFilePrompter prompter) { g_prompter = prompter; }

int PromptFormulaFile(bool open, CString& name, HWND owner)
{
    if (g_prompter != nullptr)
        return g_prompter(open, name);
    char path[260] = {};
    // At most 259 characters are copied, so the zeroed last byte still terminates the path.
    strncpy(path, name.GetString(), sizeof path - 1);
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = kAllFilesIndex;
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrDefExt = "EXP";
    dialog.lpstrTitle = open ? "引入公式" : "输出公式";
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | (open ? OFN_FILEMUSTEXIST : 0);
    const BOOL chosen = open ? ::GetOpenFileNameA(&dialog) : ::GetSaveFileNameA(&dialog);
    if (!chosen)
        return 0;
    name = path;
    return 1;
}
