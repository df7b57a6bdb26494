// CSetProperty: the ticker's page "外观设置": the three colours, the font, the scrolling speed
// and the opening rule. Every change goes straight into the shared record and, where it
// matters, to the running tickers; the page's own OK and Cancel do nothing.
#pragma once
#include <windows.h>
#include "platform/classlib/SliderCtrl.h"
#include "shared/skin/VelPropertyPage.h"
#include "shared/skin/VelStatic.h"

constexpr UINT kDynNewsPageTemplate = 133;
constexpr int kSwatchWindowBack = 1014;
constexpr int kSwatchScrollBack = 1004;
constexpr int kSwatchScrollText = 1010;
constexpr int kSpeedSlider = 1009;
constexpr int kFontButton = 1008;
constexpr int kSingleClickRadio = 1011;
constexpr int kDoubleClickRadio = 1012;

// The colour and font dialogs the page opens; a test puts its own answers in place. Each is
// true when the user chose (the value then holds the choice).
struct DynNewsSheetDialogs {
    bool (*chooseColour)(HWND owner, COLORREF* colour) = nullptr;
    bool (*chooseFont)(HWND owner, LOGFONTA* font) = nullptr;
};
// Null members take the system dialogs; returns what was set before.
DynNewsSheetDialogs SetDynNewsSheetDialogs(const DynNewsSheetDialogs& dialogs);

class CSetProperty : public CVelPropertyPage {
    DECLARE_DYNCREATE(CSetProperty)
public:
    CSetProperty();

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    // The handlers, reachable for the tests as the window calls them.
    void OnSpeedReleased();
    void OnChooseFont();
    void OnSingleClick();
    void OnDoubleClick();
    // A press at a point of the page: true when it fell in a swatch (the dialog then ran).
    bool PressAt(CPoint point);

    CSliderCtrl& Slider() { return m_slider; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnSliderCapture(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void ShowFontCaption(const LOGFONTA& font);
    HBRUSH SwatchBrush(int slot, COLORREF colour);

    CVelStatic m_windowBack;  // 1014
    CSliderCtrl m_slider;     // 1009
    CVelStatic m_scrollBack;  // 1004
    CVelStatic m_scrollText;  // 1010
    HBRUSH m_brushes[3] = {};
    COLORREF m_brushColours[3] = {};
};
