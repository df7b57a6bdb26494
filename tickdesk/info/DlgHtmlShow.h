// CDlgHtmlShow: the small modeless window that shows one web page in an HTML control at the
// bottom right of the screen, above other windows, like a notifier (templates 10313, 30889).
#pragma once
#include <cstdint>
#include "platform/html/HtmlCtrl.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kHtmlShowTemplate = 10313;
constexpr UINT kHtmlShowSmallTemplate = 30889;
constexpr UINT kHtmlShowStaticId = 10433;
constexpr int kHtmlShowWidth = 666;
constexpr int kHtmlShowHeight = 434;

// Tells the video button its dialog is open; the dialog clears it when it closes.
int32_t& HtmlShowOpenFlag();

class CDlgHtmlShow : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgHtmlShow)
public:
    explicit CDlgHtmlShow(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void Navigate(LPCSTR lpszAddress);
    CHtmlCtrl& GetHtmlCtrl() { return m_html; }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    CHtmlCtrl m_html;
};
