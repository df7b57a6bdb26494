/*
 * Owns the single state shared by the ticker windows and offers the helpers that work on it:
 * saving and loading, line height, timers, and messages to the owner window. Callers reach the
 * state through one accessor, and owner calls do nothing when that window is missing or gone.
 */
#include "tickdesk/infoservice/DynNewsShared.h"
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/infoservice/DynNewsWnd.h"

DynNewsShared& GetDynNewsShared()
{
    // Built on the first call, with the default settings already in place.
    static DynNewsShared shared;
    return shared;
}

bool SaveDynNewsSettings()
{
    DynNewsShared& shared = GetDynNewsShared();
    // The id list overrides the record's text here, so an empty list erases the text.
    WriteDynNewsFieldIds(shared.settings, shared.fieldIds);
    return SaveDynNewsRecord(shared.settings);
}

bool LoadDynNewsSettings() { return LoadDynNewsRecord(GetDynNewsShared().settings); }

int16_t GetDynNewsLineHeight()
{
    HDC dc = ::GetDC(NULL);
    HGDIOBJ old = GetDynNewsShared().font != NULL ? ::SelectObject(dc, GetDynNewsShared().font) : NULL;
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, "A", 1, &size);
    if (old != NULL)
        ::SelectObject(dc, old);
    ::ReleaseDC(NULL, dc);
    return static_cast<int16_t>(size.cy + 8);
}

void RestartDynNewsTimers(bool restart)
{
    // Stopping first lets a running timer pick up a changed period.
    for (CDynNewsWnd* wnd : GetDynNewsShared().tickers) {
        wnd->StopTimer();
        if (restart)
            wnd->StartTimer();
    }
}

LRESULT SendToDynNewsOwner(const char* message, WPARAM wParam, const void* data)
{
    const HWND owner = GetDynNewsShared().owner;
    if (owner == NULL || !::IsWindow(owner))
        return 0;
    return AfxSendInProcess(owner, ::RegisterWindowMessageA(message), wParam,
                            reinterpret_cast<LPARAM>(const_cast<void*>(data)));
}

void NotifyDynNewsSourcesChanged() { SendToDynNewsOwner("Compile Data", 43, nullptr); }

void ActivateMainWindow()
{
    const HWND owner = GetDynNewsShared().owner;
    if (owner == NULL || !::IsWindow(owner))
        return;
    // Restoring unconditionally would also shrink a maximised window.
    if (::IsIconic(owner) || !::IsWindowVisible(owner))
        ::ShowWindow(owner, SW_RESTORE);
    ::SetForegroundWindow(owner);
}
