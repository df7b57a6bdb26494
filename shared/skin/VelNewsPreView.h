// CVelNewsPreView: the print preview of a page view, with a bar on top that holds the
// preview buttons and the edits of the page margins and the print title.
#pragma once
#include "platform/classlib/PreviewView.h"

// The preview bar's dialog template and its edits.
constexpr UINT kPreviewBarTemplate = 26100;
constexpr UINT kPreviewTitleEdit = 26101;
constexpr UINT kPreviewLeftEdit = 26102;
constexpr UINT kPreviewTopEdit = 26103;
constexpr UINT kPreviewRightEdit = 26104;
constexpr UINT kPreviewBottomEdit = 26105;

class CVelNewsPreView : public CPreviewView {
    DECLARE_DYNCREATE(CVelNewsPreView)
public:
    CVelNewsPreView();

    // Set before the window is made: information views show their margins read-only.
    void SetMarginsEditable(BOOL bEditable) { m_bMarginsEditable = bEditable; }
    BOOL AreMarginsEditable() const { return m_bMarginsEditable; }
    // The preview bar, or null when it could not be made.
    HWND GetBarWindow() const { return m_hBar; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    // 58112: the focus to the top-level window around the preview, then the preview and its
    // frame closed.
    void OnPreviewClose() override;
    // 58116: the main window prints (57607), then the preview closes.
    void OnPreviewPrint() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

private:
    void ReadEdit(UINT nID);

    BOOL m_bMarginsEditable;
    HWND m_hBar;

    DECLARE_MESSAGE_MAP()
};
