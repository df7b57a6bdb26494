// CDlgShowCang: a small borderless black pop-up showing the position gauge over its whole
// client area, dragged by any point of it, with a small "X" that closes it.
#pragma once
#include "shared/skin/MyButtonEX.h"
#include "shared/skin/VelBaseDialog.h"

class CPositionGauge;

constexpr UINT kShowCangDialog = 10315;
constexpr int kShowCangClose = 10436;
constexpr COLORREF kShowCangCloseFill = 0x310D0D;

class CDlgShowCang : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgShowCang)
public:
    // With an owner slot the window is modeless: "X" destroys it, deletes it and clears the slot.
    explicit CDlgShowCang(CWnd* pParent = NULL, CVelBaseDialog** ppOwnerRef = nullptr);
    ~CDlgShowCang() override;

    BOOL OnInitDialog() override;
    LRESULT HitTestCaption(CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CPositionGauge* GetGauge() const { return m_pGauge; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CMyButtonEX m_close;
    CPositionGauge* m_pGauge = nullptr;
};
