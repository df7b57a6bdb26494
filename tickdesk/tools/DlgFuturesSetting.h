// CDlgFuturesSetting: the contract settings "费率设置" of the futures calculator. It edits the
// calculator's settings in place: contracts are added and removed at once, and OK applies the
// fields to the chosen contract only when every field is a number.
#pragma once
#include "shared/skin/VelBaseDialog.h"

class FuturesCalcSettings;
struct FuturesContract;

constexpr UINT kFuturesSettingDialog = 10188;
constexpr int kSettingContracts = 10042;
constexpr int kSettingMargin = 10036;
constexpr int kSettingFee = 10037;
constexpr int kSettingTonnes = 10038;
constexpr int kSettingMinimumProfit = 10039;
constexpr int kSettingMaximumLoss = 10040;
constexpr int kSettingSameDayFee = 10041;
constexpr int kSettingFeePerMille = 10307;
constexpr int kSettingFeePerHand = 10324;
constexpr int kSettingSameDayPerMille = 10308;
constexpr int kSettingSameDayPerHand = 10325;
constexpr int kSettingAdd = 3;
constexpr int kSettingDelete = 4;

class CDlgFuturesSetting : public CVelBaseDialog {
public:
    CDlgFuturesSetting(FuturesCalcSettings* pSettings, int selected, CWnd* pParent = NULL);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The contract OK applied to (-1 before OK).
    int PickedIndex() const { return m_picked; }

private:
    void FillContracts(int select);
    void ShowContract(int index);
    void OnAdd();
    void OnDelete();
    // The contract OK applies to: the selection, the one named by the text, or a new one.
    int PickContract();
    // The trimmed text of the edit as a number; false (with its message) when it is not one.
    bool ReadField(int id, const char* message, float& value);

    FuturesCalcSettings* m_pSettings;
    int m_selected;
    int m_picked = -1;
};
