#include "tickdesk/tools/HQAlarmSetSheet.h"
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/tools/DlgHQAlarmList.h"

CHQAlarmSetSheet::CHQAlarmSetSheet(LPCSTR pszCaption, CWnd* pParent, UINT iSelectPage, CHQAlarmManager* pEngine)
    : CZqPropertySheetBase(pszCaption, pParent, iSelectPage), m_pEngine(pEngine), m_conditions(pEngine)
{
    AddPage(&m_conditions);
    AddPage(&m_stocks);
    m_stocks.CopyFromEngine(pEngine);
}

BOOL CHQAlarmSetSheet::OnInitDialog()
{
    const BOOL result = CZqPropertySheetBase::OnInitDialog();
    // No Apply: Cancel takes its place and OK Cancel's.
    const HWND ok = ::GetDlgItem(m_hWnd, IDOK), cancel = ::GetDlgItem(m_hWnd, IDCANCEL),
               apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
    if (apply != NULL && cancel != NULL && ok != NULL) {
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
    if ((GetStyle() & WS_CHILD) == 0)
        CenterWindow();
    return result;
}

void CHQAlarmSetSheet::OnOK()
{
    if (!m_conditions.ApplyToEngine())
        return;
    if (const HWND frame = GetAlarmActiveFrame()) {
        static const UINT compileData = ::RegisterWindowMessageA("Compile Data");
        AfxSendInProcess(frame, compileData, 43, -1);
    }
    CZqPropertySheetBase::OnOK();
    // The stock page hands its list back after the conditions were saved: saved again, so
    // the stocks do not wait for the program's exit to reach the file.
    if (m_pEngine != nullptr && m_stocks.m_hWnd != NULL && !::IsWindowVisible(m_hWnd))
        m_pEngine->Save(m_pEngine->GetPath());
}
