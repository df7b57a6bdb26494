// The tip of the day: one line of Setting\tips.txt per showing, in a cycle, optionally at
// every start. A line is "tip", "tip<TAB>header" or "tip<TAB>header<TAB>footer".
#pragma once
#include <cstdio>
#include <memory>
#include "platform/classlib/Font.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kTipDialog = 113;
constexpr UINT kTipBulbBitmap = 112;
constexpr UINT kTipStartupCheck = 2001;
constexpr UINT kTipMoreButton = 1266;
constexpr UINT kTipNextButton = 2002;
constexpr UINT kTipPanel = 2004;
constexpr UINT kTipText = 1003;
constexpr UINT kTipFooter = 1264;
constexpr UINT kTipHeader = 1267;

// The three texts of a line of the tips file.
struct TipLine {
    CString tip;
    CString header;
    CString footer;
};
TipLine SplitTipLine(const CString& line);

class CTipOfTheDayDlg : public CVelBaseDialog {
    DECLARE_DYNAMIC(CTipOfTheDayDlg)
public:
    explicit CTipOfTheDayDlg(CWnd* pParent = nullptr);
    ~CTipOfTheDayDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void GetNextTipString();
    bool HasTipsFile() const { return m_file != nullptr; }

    int m_bStartup;
    CString m_strTip;
    CString m_strFooter;
    CString m_strHeader;
    UINT m_nMoreInfo = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnNextTip();
    afx_msg void OnMoreInfo();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    FILE* m_file = nullptr;
    std::unique_ptr<CFont> m_headerFont;
};

// The program profile (Setting\Peltomark.ini) that holds [Tip].
CString GetTipProfilePath();
// After the main window shows: runs the tip when the command line keeps the splash flag and
// [Tip] "StartUp" asks for it, and there is a tips file to show.
void ShowTipAtStartup();
// The page frame's command.
void ShowTipOfTheDay();
