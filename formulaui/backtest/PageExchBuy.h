// ② 买入设置: the test period, the buy condition over the formula's lines, the money of each
// buy and what repeated signals do.
#pragma once
#include "formulaui/backtest/ExchBuySetting.h"
#include "formulaui/backtest/PageExchBase.h"
#include "platform/classlib/DateTimeCtrl.h"

class CPageExchBuy : public CPageExchBase {
public:
    enum : UINT {
        kStart = 1019,
        kEnd = 1020,
        kExcludeForcedClose = 1838,
        kLine = 1351,
        kOperator = 1465,
        kValue1 = 1258,
        kJoin = 1805,
        kValue2 = 1278,
        kBetween = 1806,
        kCapitalMode = 1407,
        kAmountLabel = 1835,
        kAmount = 1834,
        kAmountUnit = 1836,
        kRepeatMode = 1839,
        kRepeatLabel = 1871,
        kRepeatPercent = 1841,
        kIgnore = 1847,
        kIgnorePeriods = 1840,
    };
    enum Operator : int { kAbove = 0, kBelow, kEqual, kInBetween, kCrossUp, kCrossDown, kKeepUp, kKeepDown };

    explicit CPageExchBuy(CSheetExchMain* sheet);

    int LoadFromEngine(const ExchSettingPart* part) override;
    int ValidateAndStore() override;
    BOOL OnInitPage() override;
    BOOL OnKillActive(int direction) override;
    void OnBeforeShow() override;
    // The controls from the copy and the engine's formula.
    void RefreshBuyControls();
    const ExchBuySetting& Copy() const { return m_copyPart; }

    // A combo's text selected by the page's rule (editable boxes show an unlisted text).
    static void SelectText(HWND box, const CString& text, bool editable);
    // A number of an edit held inside what an i16 field holds.
    static int16_t ClampShort(long value);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillLines();
    void ShowOperator();
    void ShowCapitalMode(bool resetAmount);
    void ShowRepeatMode();
    void RefillOthers();
    void RefillSecond(UINT source);
    void OnLineChanged();
    int SelectedIndex(UINT id) const;

    ExchBuySetting m_copyPart;
    CDateTimeCtrl m_start;
    CDateTimeCtrl m_end;
};
