// CDlgExRightEdit: "除权数据", one ex-rights record: its date and the per-ten-shares bonus
// shares, dividend and rights shares and the rights price. The caller fills the record before
// the modal run and reads it after OK.
#pragma once
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/String.h"
#include "shared/market/ExRightItem.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kExRightEditDialog = 195;
constexpr UINT kExRightEditDate = 10084;
constexpr UINT kExRightEditBonus = 1211;
constexpr UINT kExRightEditDividend = 1216;
constexpr UINT kExRightEditRights = 1212;
constexpr UINT kExRightEditRightsPrice = 1213;
constexpr UINT kExRightEditGuess = 3;

// The four edits' texts of a record: bonus, rights and dividend per ten shares, the rights
// price as it is, "%.3f"; zero values empty. In the order bonus, dividend, rights, price.
void FormatExRightTexts(const ExRightItem& record, CString texts[4]);
// The record of a date and the four texts (same order): per-share values; all four 0 makes
// the date 0. false when a text is not a number (its index in *pBad).
bool ReadExRightTexts(int32_t date, const CString texts[4], ExRightItem& record, int* pBad);

class CDlgExRightEdit : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgExRightEdit)
public:
    CDlgExRightEdit(CWnd* pParent, int nMode);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The OK button: a date after today is refused and the dialog stays.
    void OnConfirm();

    ExRightItem m_record{};
    int m_nMode = 0;

protected:
    void OnGuess() {}
    DECLARE_MESSAGE_MAP()

private:
    int32_t PickedDate() const;
};
