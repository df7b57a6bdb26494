#include "shared/skin/VelNewsPreView.h"
#include <cstdlib>
#include <initializer_list>
#include "platform/bars/BarStyles.h"
#include "platform/bars/DialogBar.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/skin/PrintOptions.h"

IMPLEMENT_DYNCREATE(CVelNewsPreView, CPreviewView)

BEGIN_MESSAGE_MAP(CVelNewsPreView, CPreviewView)
    ON_WM_CREATE()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

// The preview bar goes with its window, and hands its edits' notifications to the frame,
// whose active view is the preview.
class PreviewBar : public CDialogBar {
protected:
    void PostNcDestroy() override { delete this; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const UINT id = LOWORD(wParam);
        CWnd* pFrame = GetOwnerFrame();
        if (lParam != 0 && id >= kPreviewTitleEdit && id <= kPreviewBottomEdit && pFrame != nullptr &&
            pFrame->GetSafeHwnd() != nullptr) {
            pFrame->OnCmdMsg(id, HIWORD(wParam), nullptr, nullptr);
            return TRUE;
        }
        return CDialogBar::OnCommand(wParam, lParam);
    }
};

CString MarginText(int32_t margin)
{
    CString text;
    text.Format("%i", margin);
    return text;
}

}  // namespace

CVelNewsPreView::CVelNewsPreView() : m_bMarginsEditable(TRUE), m_hBar(nullptr) {}

int CVelNewsPreView::OnCreate(LPCREATESTRUCT lpcs)
{
    GetPrintOptions()->title.Empty();
    if (CPreviewView::OnCreate(lpcs) == -1)
        return -1;
    CFrameWnd* pFrame = GetParentFrame();
    auto* pBar = new PreviewBar;
    if (pFrame == nullptr || !pBar->Create(pFrame, kPreviewBarTemplate, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS, AFX_IDW_PREVIEW_BAR)) {
        // The preview stays, without its bar.
        if (pBar->GetSafeHwnd() != nullptr)
            pBar->DestroyWindow();
        else
            delete pBar;
        return 0;
    }
    m_hBar = pBar->GetSafeHwnd();
    const PrintOptions* options = GetPrintOptions();
    pBar->SetDlgItemText(kPreviewLeftEdit, MarginText(options->leftMargin));
    pBar->SetDlgItemText(kPreviewTopEdit, MarginText(options->topMargin));
    for (UINT id : {kPreviewLeftEdit, kPreviewTopEdit, kPreviewTitleEdit})
        ::EnableWindow(::GetDlgItem(m_hBar, static_cast<int>(id)), m_bMarginsEditable);
    // The frame lays out again with the bar on top.
    RECT client = {};
    pFrame->GetClientRect(&client);
    pFrame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    return 0;
}

void CVelNewsPreView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE) {
        OnPreviewClose();
        return;
    }
    Default();
}

void CVelNewsPreView::OnPreviewClose()
{
    if (CWnd* pTop = GetTopLevelParent())
        pTop->SetFocus();
    PostMessage(WM_CLOSE, 0, 0);
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->PostMessage(WM_CLOSE, 0, 0);
}

void CVelNewsPreView::OnPreviewPrint()
{
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    OnPreviewClose();
}

void CVelNewsPreView::ReadEdit(UINT nID)
{
    CString text;
    if (m_hBar == nullptr)
        return;
    const int length = ::GetWindowTextLengthA(::GetDlgItem(m_hBar, static_cast<int>(nID)));
    ::GetDlgItemTextA(m_hBar, static_cast<int>(nID), text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer();
    PrintOptions* options = GetPrintOptions();
    if (nID == kPreviewTitleEdit) {
        options->title = text;
        return;
    }
    // Not a number reads as 0.
    const int32_t value = static_cast<int32_t>(std::strtol(text, nullptr, 10));
    switch (nID) {
    case kPreviewLeftEdit: options->leftMargin = value; break;
    case kPreviewTopEdit: options->topMargin = value; break;
    case kPreviewRightEdit: options->rightMargin = value; break;
    case kPreviewBottomEdit: options->bottomMargin = value; break;
    default: break;
    }
}

BOOL CVelNewsPreView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID >= kPreviewTitleEdit && nID <= kPreviewBottomEdit) {
        if (nCode == EN_UPDATE) {
            ReadEdit(nID);
            Invalidate(TRUE);
        }
        return TRUE;
    }
    return CPreviewView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
