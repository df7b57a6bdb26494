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
