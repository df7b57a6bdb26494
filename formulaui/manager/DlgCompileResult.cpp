/*
 * Lists what a compile reported, one row per message. The constructor registers the window with
 * the engine, whose kCompileErrorMessage reaches WindowProc and from there AddResultLine. Whether
 * an error counts as the first is judged by the list being empty, so Clear has to run between
 * compiles for the next error to be selected in the source.
 */
#include "formulaui/manager/DlgCompileResult.h"
#include <richedit.h>
#include "formula/engine/CompileError.h"
#include "formula/engine/CompileErrors.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

CString WithoutLineBreaks(CString text) {
    text.Replace("\r\n", "");
    return text;
}

}  // namespace

CDlgCompileResult::CDlgCompileResult(CWnd* parent, CWnd* view) : CVelBaseDialog(kCompileResultTemplate, parent), m_pView(view) {
    if (Create(kCompileResultTemplate, parent)) SetCompileErrorWindow(m_hWnd);
}

CDlgCompileResult::~CDlgCompileResult() {
    // Compared first, so that a window registered later by someone else stays registered.
    if (m_hWnd != NULL && GetCompileErrorWindow() == m_hWnd) SetCompileErrorWindow(NULL);
}

BOOL CDlgCompileResult::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    m_list.SubclassWindow(::GetDlgItem(m_hWnd, kResultList));
    if (m_images.Create(kResultImages, 16, 0, RGB(0, 128, 128))) m_list.SetImageList(&m_images, LVSIL_SMALL);
    // One very wide column without a title holds the whole line.
    m_list.InsertColumn(0, "", LVCFMT_CENTER, 10000);
    ::SendMessageA(m_list.m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    ::ShowScrollBar(m_list.m_hWnd, SB_HORZ, FALSE);
    ::ShowScrollBar(m_list.m_hWnd, SB_VERT, TRUE);
    return TRUE;
}

CString CDlgCompileResult::FormatResultLine(const CompileError* record) {
    if (record == nullptr) return "公式编译（测试）通过!";
    CString line;
    // A record with code 3, start 10 and end 14 gives a line that begins with code 3 and ends in
    // "10-14".
    line.Format("错误号:%i;错误信息:%s (%s)错误行列:%i-%i", record->m_code,
                static_cast<LPCSTR>(WithoutLineBreaks(record->GetDetailText())),
                static_cast<LPCSTR>(GetCompileErrorText(record->m_code)), record->m_start, record->m_end);
    return line;
}

void CDlgCompileResult::AddResultLine(const CompileError* record) {
    if (m_list.m_hWnd == NULL) return;
    const int count = m_list.GetItemCount();
    // Negative positions mark no text to select; the row is still added below.
    if (record != nullptr && count == 0 && record->m_start >= 0 && record->m_end >= 0 && m_pView != nullptr &&
        m_pView->GetSafeHwnd() != NULL) {
        // The first error brings its text into view.
        CHARRANGE range{record->m_start, record->m_end};
        ::SendMessageA(m_pView->m_hWnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        ::SendMessageA(m_pView->m_hWnd, EM_SCROLLCARET, 0, 0);
    }
    // Image 0 marks an error and image 1 the pass line.
    m_list.InsertItem(count, FormatResultLine(record), record != nullptr ? 0 : 1);
}

void CDlgCompileResult::Clear() {
    if (m_list.m_hWnd != NULL) m_list.DeleteAllItems();
}

LRESULT CDlgCompileResult::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCompileErrorMessage) {
        // The record's address is read only when the engine of this process sent it.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        AddResultLine(reinterpret_cast<const CompileError*>(lParam));
        return 0;
    }
    // WM_SIZE can arrive during creation, before OnInitDialog has attached the list.
    if (message == WM_SIZE && m_list.m_hWnd != NULL) m_list.MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
