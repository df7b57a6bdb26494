/*
 * Joins the condition page and the stock page in one sheet and orders their saving. On opening it
 * trims the tab strip, closes the gap that leaves, and hides the Apply button. On OK the
 * conditions are checked and saved first, the frame is notified, and only then does the base class
 * let the pages finish, after which the engine may be saved a second time.
 */
#include "tickdesk/tools/HQAlarmSetSheet.h"
#include <algorithm>
#include <cstring>
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/RunLog.h"
#include "tickdesk/tools/DlgHQAlarmList.h"
#include "tickdesk/tools/ToolFrameServices.h"

CHQAlarmSetSheet::CHQAlarmSetSheet(LPCSTR pszCaption, CWnd* pParent, UINT iSelectPage, CHQAlarmManager* pEngine)
    : CZqPropertySheetBase(pszCaption, pParent, iSelectPage), m_pEngine(pEngine), m_conditions(pEngine)
{
    AddPage(&m_conditions);
    AddPage(&m_stocks);
    // Must run before the stock page gets its window, because its OnInitDialog fills the list from
    // these copies.
    m_stocks.CopyFromEngine(pEngine);
}

namespace {

// The tab strip is cut to 32 dialog units; the buttons and the sheet's bottom move up by the
// difference, but never over the pages above them.
void CutTabStrip(HWND sheet)
{
    const HWND tab = ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
    if (tab == NULL)
        return;
    // MapDialogRect turns dialog units into pixels in place. One vertical unit is an eighth of the
    // font's height, so with a 16 pixel font 32 units become 64 pixels.
    RECT limit = {0, 0, 0, 32};
    ::MapDialogRect(sheet, &limit);
    RECT tabRect{};
    ::GetWindowRect(tab, &tabRect);
    ::MapWindowPoints(NULL, sheet, reinterpret_cast<POINT*>(&tabRect), 2);
    const LONG height = tabRect.bottom - tabRect.top;
    if (height <= limit.bottom)
        return;
    // The lowest page bottom: the buttons stay below it.
    LONG pagesBottom = tabRect.top + limit.bottom;
    for (HWND child = ::GetWindow(sheet, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {};
        ::GetClassNameA(child, name, sizeof name);
        // "#32770" is the window class of dialogs, which picks out the pages among the sheet's
        // children. Pages without a window yet do not count.
        if (child == tab || std::strcmp(name, "#32770") != 0)
            continue;
        RECT page{};
        ::GetWindowRect(child, &page);
        ::MapWindowPoints(NULL, sheet, reinterpret_cast<POINT*>(&page), 2);
        pagesBottom = std::max(pagesBottom, page.bottom);
    }
    ::SetWindowPos(tab, NULL, 0, 0, tabRect.right - tabRect.left, limit.bottom,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT ok{};
    ::GetWindowRect(::GetDlgItem(sheet, IDOK), &ok);
    ::MapWindowPoints(NULL, sheet, reinterpret_cast<POINT*>(&ok), 2);
    const LONG gap = tabRect.top;
    // With OK at 310, pages ending at 280 and a gap of 7, the buttons rise by 23. The upper bound
    // is what the strip lost; zero keeps buttons that are already close where they are.
    const LONG diff = std::clamp<LONG>(ok.top - (pagesBottom + gap), 0, height - limit.bottom);
    for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
        const HWND button = ::GetDlgItem(sheet, id);
        RECT r{};
        ::GetWindowRect(button, &r);
        ::MapWindowPoints(NULL, sheet, reinterpret_cast<POINT*>(&r), 2);
        ::SetWindowPos(button, NULL, r.left, r.top - diff, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT window{};
    ::GetWindowRect(sheet, &window);
    ::SetWindowPos(sheet, NULL, 0, 0, window.right - window.left, window.bottom - window.top - diff,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    WriteErrorLog("Tickdesk", ".\\HQAlarmSetSheet", 140, "SYSTEM:2K");
}

}  // namespace

BOOL CHQAlarmSetSheet::OnInitDialog()
{
    // The base call comes first, since the tab control and buttons rearranged below must already
    // exist.
    const BOOL result = CZqPropertySheetBase::OnInitDialog();
    CutTabStrip(m_hWnd);
    // No Apply: Cancel takes its place and OK Cancel's.
    const HWND ok = ::GetDlgItem(m_hWnd, IDOK), cancel = ::GetDlgItem(m_hWnd, IDCANCEL),
               apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
    if (apply != NULL && cancel != NULL && ok != NULL) {
        // Both places are read before anything moves, because OK needs the spot Cancel is about to
        // leave.
        RECT applyRect{}, cancelRect{};
        ::GetWindowRect(apply, &applyRect);
        ::GetWindowRect(cancel, &cancelRect);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&applyRect), 2);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&cancelRect), 2);
        ::ShowWindow(apply, SW_HIDE);
        ::SetWindowPos(cancel, NULL, applyRect.left, applyRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::SetWindowPos(ok, NULL, cancelRect.left, cancelRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::SetWindowTextA(cancel, "取消");
        ::SetWindowTextA(ok, "确定");
    }
    // Centred only after the height was cut; a sheet embedded as a child stays where its parent
    // put it.
    if ((GetStyle() & WS_CHILD) == 0)
        CenterWindow();
    return result;
}

void CHQAlarmSetSheet::OnOK()
{
    // A rejected number or failed save keeps the sheet open, and the stock page has handed nothing
    // over yet.
    if (!m_conditions.ApplyToEngine())
        return;
    if (const HWND frame = GetToolActiveFrame()) {
        static const UINT compileData = ::RegisterWindowMessageA("Compile Data");
        AfxSendInProcess(frame, compileData, 43, -1);
    }
    // A sheet still visible after this call is taken as not closed, and the second save is
    // skipped.
    CZqPropertySheetBase::OnOK();
    // The stock page hands its list back after the conditions were saved: saved again, so
    // the stocks do not wait for the program's exit to reach the file.
    if (m_pEngine != nullptr && m_stocks.WasShown() && !::IsWindowVisible(m_hWnd))
        m_pEngine->Save(m_pEngine->GetPath());
}
