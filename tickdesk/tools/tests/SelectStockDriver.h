// Drives the select-stock dialog that a command runs modally on this thread: a thread timer
// finds it once, notes its mode and filter, then types the code and presses OK, or cancels
// when there is no code.
#pragma once
#include <windows.h>
#include <string>
#include "tickdesk/tools/DlgSelectStock.h"

struct SelectStockDriver {
    std::string code;
    bool seen = false;
    MarketType filter = 0xFFFF;
    WORD mode = 0;

    static SelectStockDriver& Current()
    {
        static SelectStockDriver driver;
        return driver;
    }

    // Runs run() (which opens the dialog) with the timer in place; the driver's record after.
    template <class Run>
    static const SelectStockDriver& During(const std::string& code, Run run, UINT elapse = 200)
    {
        Current() = SelectStockDriver{code};
        const UINT_PTR timer = ::SetTimer(NULL, 0, elapse, &OnTimer);
        run();
        ::KillTimer(NULL, timer);
        return Current();
    }

private:
    static BOOL CALLBACK Drive(HWND window, LPARAM)
    {
        SelectStockDriver& driver = Current();
        auto* dialog = dynamic_cast<CDlgSelectStock*>(CWnd::FromHandlePermanent(window));
        if (dialog == nullptr || driver.seen)
            return TRUE;
        driver.seen = true;
        driver.filter = dialog->m_marketFilter;
        driver.mode = dialog->m_nMode;
        if (driver.code.empty()) {
            dialog->PostMessage(WM_COMMAND, IDCANCEL, 0);
            return FALSE;
        }
        for (char ch : driver.code)
            dialog->TypeCharacter(ch);
        dialog->OnOK();
        return FALSE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) { ::EnumThreadWindows(::GetCurrentThreadId(), &Drive, 0); }
};
