// CExtControlBarVel: the program's docking bar (the information-tree bar, the order bar).
// Its creation and sizing are virtual, and the sizing lays the bar out afterwards.
#pragma once
#include "platform/bars/ControlBar.h"

class CExtControlBarVel : public CControlBar {
    DECLARE_DYNCREATE(CExtControlBarVel)
public:
    CExtControlBarVel() = default;
    ~CExtControlBarVel() override = default;

    // The bar's window as a child of its frame; FALSE when it cannot be made.
    BOOL Create(LPCSTR lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwBarStyle = CBRS_ALIGN_TOP);

    afx_msg virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg virtual void OnSize(UINT nType, int cx, int cy);
    // Called by OnSize once the bar has its new size; the base lays out nothing.
    virtual void RecalcLayout() {}

protected:
    DECLARE_MESSAGE_MAP()
};
