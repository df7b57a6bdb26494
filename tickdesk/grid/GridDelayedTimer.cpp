#include "tickdesk/grid/GridDelayedTimer.h"
#include "tickdesk/grid/ZqGridTable.h"

static_assert(sizeof(UINT_PTR) == 8, "the timer id carries the tag above the table's 32-bit id");

UINT_PTR GridDelayedTimerId(const CZqGridTable* table)
{
    return table != nullptr ? kGridDelayedTimerTag | table->RequesterId() : 0;
}

void CALLBACK GridTimerProc(HWND hWnd, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(hWnd, id);
    if (id == 0 || (id & ~UINT_PTR{0xFFFFFFFF}) != kGridDelayedTimerTag)
        return;
    // The id names a table by its live id, never by an address that may be stale now.
    CZqGridTable* table = CZqGridTable::FromRequesterId(static_cast<uint32_t>(id & 0xFFFFFFFF));
    if (table != nullptr && table->GetSafeHwnd() == hWnd)
        table->OnDelayedTimer(0, 0);
}

bool StartGridDelayedTimer(CZqGridTable* table)
{
    if (table == nullptr || table->GetSafeHwnd() == NULL)
        return false;
    return ::SetTimer(table->GetSafeHwnd(), GridDelayedTimerId(table), kGridDelayedTimerDelay, GridTimerProc) != 0;
}

int* TempIntPtr(int value)
{
    static int kept = 0;
    kept = value;
    return &kept;
}
