// CCatchScreenDlg: cuts a rectangle out of the screen as it was when the dialog was made, with
// a title and a source line; the picture goes to the clipboard and, when the user chooses a
// file, into a ".bmp" file.
#pragma once
#include <cstdint>
#include "platform/classlib/Rect.h"
#include "platform/classlib/RectTracker.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelEdit.h"

constexpr UINT kCatchScreenDialog = 9;
constexpr UINT kCatchScreenCursor = 135;
constexpr UINT kCatchScreenHelpBitmap = 139;
constexpr int kCatchHelpEdit = 10036, kCatchTitleEdit = 10037, kCatchSourceEdit = 10038;
constexpr int kCatchPrompt = 10186, kCatchSaveButton = 1006;

class CCatchScreenDlg;

// The help window: its own background picture, and it moves to the other top corner when
// the mouse comes over it.
class CCaptureHelpEdit : public CVelEdit {
public:
    int GetSide() const { return m_nSide; }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    int m_nSide = 0;  // 0 top-left, 1 top-right
};

// The selection: drawn inverted so it shows over any picture; a change repaints the dialog.
class CCaptureTracker : public CRectTracker {
public:
    CCatchScreenDlg* m_pDialog = nullptr;
    void Draw(CDC* pDC) const override;
    void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd) override;
    void OnChangedRect(const CRect& rectOld) override;
};

class CCatchScreenDlg : public CVelBaseDialog {
    DECLARE_DYNAMIC(CCatchScreenDlg)
public:
    explicit CCatchScreenDlg(CWnd* pParent = nullptr);
    ~CCatchScreenDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;

    // A bitmap of a screen rectangle (clipped to the screen), null for an empty one. With
    // bAnnotate: the frozen picture under title and source bands, also put on the clipboard.
    HBITMAP CaptureRect(const CRect& rect, BOOL bAnnotate);
    // Writes a ".bmp" file in the display's colour depth (24 bits above 8); 1 written, 0 not.
    static BOOL SaveBitmapFile(HBITMAP hBitmap, LPCSTR lpszPath);
    // The size of such a file; one past 4 GB cannot be described by its header.
    static uint64_t BitmapFileBytes(int nWidth, int nHeight, int nBits);
    // The height of a title or source band for a text of nLength bytes over nWidth pixels.
    static int BandHeight(int nLength, int nWidth) { return 25 * (1 + nLength / nWidth); }

    const CRect& GetSelection() const { return m_tracker.m_rect; }
    void SetSelection(const CRect& rect);
    BOOL HasSelection() const { return m_bHasSelection; }
    HBITMAP GetScreenPicture() const { return m_hScreen; }
    CSize GetScreenSize() const { return m_screen; }
    void InvalidateLessHelp();

protected:
    // The save dialog; FALSE when the user cancels.
    virtual BOOL ChooseSavePath(CString& path);
    virtual void ShowSavedNotice();

    afx_msg void OnPaint();
    afx_msg LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnSave();
    DECLARE_MESSAGE_MAP()

private:
    void ShowEditControls(BOOL bShow);
    void ClearSelection();
    void UpdateHelpText();
    void DrawPositionBox(CDC* pDC);

    CSize m_screen;
    HBITMAP m_hScreen = NULL;
    CCaptureTracker m_tracker;
    BOOL m_bButtonDown = FALSE;
    BOOL m_bDrawing = FALSE;
    BOOL m_bHasSelection = FALSE;
    CPoint m_ptStart{0, 0};
    CPoint m_ptCursor{0, 0};
    CString m_title, m_source;
    HCURSOR m_hCursor = NULL;
    HICON m_hIcon = NULL;
    HRGN m_hInvalidRgn = NULL;
    CCaptureHelpEdit m_help;
    CVelEdit m_titleEdit, m_sourceEdit;
};
