// CVelBaseDialog: the base of the system's dialogs. The system caption is replaced by a
// strip painted from the skin pictures (Face\4\images) with the window text and close,
// maximise and minimise pictures that light up under the mouse; plain push buttons get the
// shaded look; modal runs show the window with an animation; a modeless dialog (made with
// the address of its creator's pointer to it) destroys itself on OK and Cancel, clears
// that pointer and deletes itself.
#pragma once
#include <type_traits>
#include "platform/classlib/Dialog.h"
#include "platform/classlib/Rect.h"
#include "shared/skin/ControlSkinner.h"

class CDC;

class CVelBaseDialog : public CDialog {
    DECLARE_DYNAMIC(CVelBaseDialog)
public:
    // ppOwnerRef: for a modeless dialog, the creator's variable that holds it.
    explicit CVelBaseDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL, CVelBaseDialog** ppOwnerRef = NULL);
    template <class T>
    CVelBaseDialog(UINT nIDTemplate, CWnd* pParentWnd, T** ppOwnerRef)
        : CVelBaseDialog(nIDTemplate, pParentWnd, reinterpret_cast<CVelBaseDialog**>(ppOwnerRef))
    {
        static_assert(std::is_base_of_v<CVelBaseDialog, T>);
    }
    ~CVelBaseDialog() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    virtual int OnAttachToThread();
    virtual BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    virtual void OnHelp();
    virtual LRESULT HitTestCaption(CPoint point);
    virtual void OnNcLButtonDown(UINT nHitTest, CPoint point);
    virtual int ShowDialog(int nCommand);
    virtual void OnDestroyed();
    virtual void OnBeforeCancel();
    virtual void StopModalLoop();

    BOOL ShowWindowAnimated(int nCmdShow);
    int RunAnimatedModalLoop(DWORD dwFlags);
    LRESULT OnOpenDataTip(WPARAM wParam, LPARAM lParam);

    // Paints the caption strip in a state: 1, 2 normal; 3 close, 4 maximise, 5 minimise
    // under the mouse.
    void PaintCaption(int nState);

    // The registered message "Open DataTip".
    static UINT OpenDataTipMessage();

    // Button rectangles in window coordinates (valid once the caption was painted).
    CRect GetCloseButtonRect() const;
    CRect GetMaximizeButtonRect() const;
    CRect GetMinimizeButtonRect() const;
    const CControlSkinner& GetSkinner() const { return m_skinner; }
    BOOL HasCaption() const { return m_bHasCaption; }

    HACCEL m_hAccel;
    BYTE m_nShowMode;  // 0 normal, 1 closing, 2 plain show without animation
    CVelBaseDialog** m_ppOwnerRef;

protected:
    void ShowForModalLoop() override;

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnNcPaint();
    afx_msg void OnDestroy();
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg void OnPaint();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CControlSkinner m_skinner;
    BOOL m_bHasMinBox;
    BOOL m_bHasMaxBox;
    BOOL m_bHasCaption;
    int m_nLeftInset, m_nTopInset, m_nRightInset, m_nBottomInset;
    CRect m_rcHit;
    int m_nCloseX, m_nCloseY;
    CRect m_rcButton;
    short m_nCaptionHeight, m_nLeftBorder, m_nBottomBorder, m_nRightBorder;

private:
    bool IsModeless() const { return m_ppOwnerRef != nullptr && *m_ppOwnerRef != nullptr; }
    void SetFullRegion();
    // A window rectangle of a caption button moved to client coordinates for hit tests.
    CRect ToHitRect(const CRect& rcWindow) const;
};
