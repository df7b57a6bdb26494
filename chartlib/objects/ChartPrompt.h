// Messages the chart objects must show the user. Tests put a recorder in place of the box.
#pragma once

using ChartPromptHandler = void (*)(const char* text);
// Null restores the message box.
void SetChartPromptHandler(ChartPromptHandler handler);
void ShowChartPrompt(const char* text);
