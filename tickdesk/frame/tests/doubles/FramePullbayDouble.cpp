// A stand-in for the download library Pullbay.dll that records every job it is handed: one
// line per job with its fields as the program filled them.
#include <windows.h>
#include <cstdio>
#include <string>
#include "shared/market/tests/doubles/LibraryDoubleLog.h"
#include "tickdesk/frame/InfoDownloads.h"

namespace {
LibraryDoubleLog g_log;

std::string Text(const char* text) { return text != nullptr ? text : ""; }
}  // namespace

extern "C" {

LibraryDoubleLog* DoubleLog() { return &g_log; }

int WINAPI VelStart() { return 1; }
int WINAPI VelEnd() { return 1; }
int WINAPI VelSetOption() { return 1; }

// "url|site|flags|mode|option|target|program|temp|window|message|key=value;..."
int WINAPI OperatorA(const DownloadJob* job)
{
    if (job == nullptr)
        return 0;
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%#x|%d|%d|", job->flags, job->mode, job->option);
    std::string line = Text(job->url) + "|" + Text(job->siteName) + "|" + numbers + Text(job->targetFolder) + "|" +
                       Text(job->programFolder) + "|" + Text(job->tempFolder) + "|";
    std::snprintf(numbers, sizeof numbers, "%llu|%u|",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(job->notifyWindow)), job->notifyMessage);
    line += numbers;
    for (const auto& field : job->formFields)
        line += Text(field->key) + "=" + Text(field->value) + ";";
    AppendCall(g_log, line);
    return 1;
}

}  // extern "C"
