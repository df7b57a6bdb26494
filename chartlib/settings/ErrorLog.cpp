/*
 * Builds a stamped record in memory and appends it to the log in one write, opening and closing
 * the file on each call.
 */
#include "chartlib/settings/ErrorLog.h"
#include <cstdio>
#include "shared/market/ProgramFolders.h"

std::string FormatErrorRecord(const SYSTEMTIME& t, const char* text, int length)
{
    char stamp[32];
    // The remainders hold each part to two digits, so the stamp is 14 characters and fits the
    // buffer.
    std::snprintf(stamp, sizeof stamp, "***%02d%02d%02d%02d***", t.wDay % 100, t.wHour % 100, t.wMinute % 100,
                  t.wSecond % 100);
    std::string record(stamp);
    // Exactly length bytes are copied without looking for a terminator, so the caller must supply
    // at least that many.
    if (text != nullptr && length > 0)
        record.append(text, static_cast<size_t>(length));
    record += "\r\n";
    return record;
}

void WriteErrorLog(const char* text, int length)
{
    if (text == nullptr || length <= 0)
        return;
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const std::string record = FormatErrorRecord(now, text, length);
    // Binary append: the record carries its own CR LF and the caller's line breaks stay as given.
    FILE* file = std::fopen(GetModuleFolder() + "error.dat", "ab");
    if (file == nullptr)
        return;
    std::fwrite(record.data(), 1, record.size(), file);
    std::fclose(file);
}
