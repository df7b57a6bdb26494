/*
 * Sends each message to the installed handler, or to AfxMessageBox while the handler pointer is
 * null.
 */
#include "chartlib/objects/ChartPrompt.h"
#include "platform/classlib/WinApp.h"

namespace {
ChartPromptHandler g_prompt = nullptr;
}  // namespace

void SetChartPromptHandler(ChartPromptHandler handler) { g_prompt = handler; }

void ShowChartPrompt(const char* text)
{
    if (g_prompt != nullptr)
        g_prompt(text);
    else
        AfxMessageBox(text);
}
