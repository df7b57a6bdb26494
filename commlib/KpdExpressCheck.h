// CKpdExpressCheck: the formula check dialog behind the export CheckKpdExpress, for outside
// programs. The library holds no dialog template 11024 and the class checks nothing, so its
// modal run ends at once without a window; both results are 0 from the start.
#pragma once
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelStatic.h"

constexpr UINT kKpdExpressCheckTemplate = 11024;

class CKpdExpressCheck : public CVelBaseDialog
{
    DECLARE_DYNAMIC(CKpdExpressCheck)
public:
    CKpdExpressCheck(const char* formula, const char* text, int value);

    // Lives on its caller's stack: nothing to delete with the window.
    void PostNcDestroy() override {}
    void OnOK() override {}

    int Result() const { return m_nResult; }
    int SecondResult() const { return m_nSecondResult; }

protected:
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CString m_strText;
    int m_nValue;
    CString m_strFormula;
    int m_nResult = 0;
    int m_nSecondResult = 0;
    CVelStatic m_stcInfo;
    CString m_strFirst;
    CString m_strSecond;
};
