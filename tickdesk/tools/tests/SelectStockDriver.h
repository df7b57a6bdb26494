// Drives the select-stock dialog that a command runs modally on this thread: a thread timer
// finds it once, notes its mode and filter, then picks the security of the code as a user
// does (its category on the left, its row on the right) and presses OK, or cancels when there
// is no code. The category's rows come from the installed ToolFrameServices.
#pragma once
#include <windows.h>
#include <string>
#include "tickdesk/tools/DlgSelectStock.h"

struct SelectStockDriver {
    std::string code;
    bool seen = false;
    bool picked = false;
    MarketType filter = 0xFFFF;
    WORD mode = 0;
    std::string caption;

    static SelectStockDriver& Current()
    {
        static SelectStockDriver driver;
        return driver;
    }

    // Runs run() (which opens the dialog) with the timer in place; the driver's record after.
    template <class Run>
    static const SelectStockDriver& During(const std::string& code, Run run, UINT elapse = 100)
    {
        Current() = SelectStockDriver{code};
        const UINT_PTR timer = ::SetTimer(NULL, 0, elapse, &OnTimer);
        run();
        ::KillTimer(NULL, timer);
        return Current();
    }

private:
    // The first category (in list order) whose rows hold the code, and the row in it.
    static bool Pick(CDlgSelectStock& dialog, const std::string& code)
    {
        dialog.SelectTab(0);
        for (int left = 0; left < dialog.LeftList().GetItemCount(); ++left) {
            if (!dialog.SelectLeftRow(left))
                return false;
            for (int row = 0; row < dialog.GetStockCount(); ++row)
                if (std::string(dialog.GetStockAt(row)->key.GetCode()) == code)
                    return dialog.SelectStockRow(row);
        }
        return false;
    }
    static BOOL CALLBACK Drive(HWND window, LPARAM)
    {
        SelectStockDriver& driver = Current();
        auto* dialog = dynamic_cast<CDlgSelectStock*>(CWnd::FromHandlePermanent(window));
        if (dialog == nullptr || driver.seen)
            return TRUE;
        driver.seen = true;
        driver.filter = dialog->m_marketFilter;
        driver.mode = dialog->m_nMode;
        char caption[64] = {};
        ::GetWindowTextA(window, caption, sizeof caption);
        driver.caption = caption;
        if (driver.code.empty()) {
            dialog->PostMessage(WM_COMMAND, IDCANCEL, 0);
            return FALSE;
        }
        driver.picked = Pick(*dialog, driver.code);
        if (driver.picked)
            dialog->OnOK();
        else
            dialog->PostMessage(WM_COMMAND, IDCANCEL, 0);
        return FALSE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) { ::EnumThreadWindows(::GetCurrentThreadId(), &Drive, 0); }
};
