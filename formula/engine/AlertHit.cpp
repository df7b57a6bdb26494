/*
 * Packs a local time into one decimal number, two digits per field, and unpacks it for display:
 * March 9, 14:05 becomes 3091405, shown as "03-09 14:05".
 */
#include "formula/engine/AlertHit.h"
#include <windows.h>

AlertHit::AlertHit() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    time = MakeTime(now.wMonth, now.wDay, now.wHour, now.wMinute);
}

int32_t AlertHit::MakeTime(int month, int day, int hour, int minute) {
    return month * 1000000 + day * 10000 + hour * 100 + minute;
}

CString AlertHit::FormatTime(int32_t time) {
    CString text;
    text.Format("%02d-%02d %02d:%02d", (time / 1000000) % 100, (time / 10000) % 100, (time / 100) % 100, time % 100);
    return text;
}
