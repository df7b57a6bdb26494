// The page frame's run-log lines: "模块：Tickdesk  文件：ZqChildFrame 行：<line> ..." with a text.
#pragma once
#include "shared/market/CommNotify.h"

void WriteFrameErrorLog(int line, const char* text);
// The line for an answer that was dropped, with its type, session and lengths.
void LogDroppedAnswer(int line, const char* why, const CommNotify& record);
