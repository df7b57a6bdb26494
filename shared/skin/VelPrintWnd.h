// CVelPrintWnd: the frame a print preview opens in. When it goes it tells the previewed
// view ("VEL PRINT ONPRINT"), clears its creator's open flag and gives the focus back.
#pragma once
#include "platform/classlib/FrameWnd.h"

class CView;
class CVelNewsPreView;

class CVelPrintWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CVelPrintWnd)
public:
    CVelPrintWnd();
    // focusBack gets the focus when the window goes; *openFlag is set to 0 then.
    CVelPrintWnd(CWnd* focusBack, int* openFlag, CView* view);
    ~CVelPrintWnd() override;

    // The preview bar along the top, the view below it.
    void RecalcLayout(BOOL bNotify = TRUE) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM) { return 0; }

private:
    // Windows, not objects: the view or the focus window may be gone before this one.
    HWND m_hFocusBack;
    int* m_pOpenFlag;
    HWND m_hPrintedView;

    DECLARE_MESSAGE_MAP()
};

// Opens a print window previewing the view: the preview of the view's pages with its bar,
// margins editable or not. Null when the window or the preview cannot be made (or the view
// refuses to print); the open flag is 1 while the window exists. With a frame resource the
// window is loaded from it (its menu, keys and icon) with the parent given.
CVelNewsPreView* OpenPrintPreview(CView* view, CWnd* focusBack, int* openFlag, BOOL marginsEditable, LPCSTR caption,
                                  UINT frameResource = 0, CWnd* parent = nullptr);
