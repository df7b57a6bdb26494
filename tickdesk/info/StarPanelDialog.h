// CSpecialDialog: the panel in the right bar's strip: the current stock's star rating from
// stockstar.ini (re-read at every paint), "深度分析" (the stock's research summary in an HTML
// window) and "仓" (the position window).
#pragma once
#include <memory>
#include "platform/classlib/String.h"
#include "shared/skin/MyButtonEX.h"
#include "shared/skin/VelBaseDialog.h"

class CDlgHtmlShow;
class CDlgShowCang;

constexpr UINT kSpecialDialog = 10312;
constexpr UINT kSpecialRating = 1;
constexpr UINT kSpecialResearch = 2;
constexpr UINT kSpecialCaption = 10070;
constexpr UINT kSpecialStars = 10434;
constexpr UINT kSpecialPosition = 10435;

class CSpecialDialog : public CVelBaseDialog {
public:
    explicit CSpecialDialog(CWnd* pParent = nullptr);
    ~CSpecialDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    // The rating of a six-character code: "SH" + code, then "SZ" + code when that is empty;
    // a value that is no number counts as 0.
    static int ReadRating(const CString& code);
    // The label of a rating 1 to 5 ("★", "★ ★", ...), a blank for another non-zero one, empty for 0.
    static CString StarsText(int rating);
    // The summary page of a code: the base address (http: or https:) and the fixed path;
    // empty when either is not usable.
    static CString SummaryAddress(const CString& base, const CString& code);
    // The paint's rating step: the file read again, the label rewritten on a code change.
    void UpdateRating();

    int GetRating() const { return m_nRating; }
    const CString& GetLastCode() const { return m_strLastCode; }
    CDlgHtmlShow* GetSummaryWindow() const { return m_pSummary.get(); }
    CDlgShowCang* GetPositionWindow() const { return m_pPosition; }
    void OnResearch();
    void OnPosition();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    bool MakeSummaryWindow();

    CMyButtonEX m_buttons[5];
    CString m_strLastCode;
    int m_nRating = 0;
    std::unique_ptr<CDlgHtmlShow> m_pSummary;
    CDlgShowCang* m_pPosition = nullptr;  // deletes itself when closed and clears this
};
