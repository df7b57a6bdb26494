// The futures calculator's model: the contracts and user limits kept in FuturesCalc.ini of the
// Setting folder, and the calculation of one open and close in single precision.
#pragma once
#include <memory>
#include <vector>
#include "platform/classlib/String.h"

struct FuturesContract {
    CString name;          // the ini key
    float marginRatio = 0;  // percent
    float fee = 0;          // per mille of the traded value, or yuan per hand
    float sameDayFee = 0;   // kept only
    float tonnesPerHand = 0;
    unsigned char feePerHand = 0;         // 1: the fee is yuan per hand
    unsigned char sameDayFeePerHand = 0;  // kept only
};

class FuturesCalcSettings {
public:
    // An empty path takes FuturesCalc.ini of the Setting folder.
    explicit FuturesCalcSettings(const CString& path = CString());

    // Replaces what is held by the file's contents; a missing file gives no contracts and
    // every setting 0.
    void Load();
    // The whole "futures" section (so a removed contract is gone) and the "system" keys,
    // through a copy that replaces the file only when complete; false leaves the file as it was.
    bool Save() const;

    // The section value of a contract, "%.3f;%.3f;%2f;%d;%.3f;%d".
    static CString FormatContract(const FuturesContract& contract);

    int IndexOf(const CString& name) const;
    // A new contract of that name with every value 0, appended; null when none can be made.
    FuturesContract* Append(const CString& name);
    void RemoveAt(int index);
    FuturesContract* At(int index) const;
    int Count() const { return static_cast<int>(m_contracts.size()); }

    const CString& Path() const { return m_path; }

    float minimumProfit = 0;  // percent of the open price
    float maximumLoss = 0;
    int direction = 0;  // 0 long, 1 short
    int selected = 0;   // the contract chosen when the calculator opens
    int sameDay = 0;

private:
    CString m_path;
    std::vector<std::unique_ptr<FuturesContract>> m_contracts;
};

// The calculator's eighteen values: three inputs, ten results, five results always 0.
struct FuturesCalcValues {
    float openPrice = 0, closePrice = 0, quantity = 0;  // yuan per tonne, hands
    float openMargin = 0, closeMargin = 0, fee = 0, openValue = 0, closeValue = 0;
    float netProfit = 0, netProfitRate = 0;  // rate in percent
    float breakEven = 0, minimumProfitPrice = 0, maximumLossPrice = 0;
    float unused[5] = {};
};

// The results of the inputs for the contract, the direction and the user limits. A break-even
// price follows the fee per tonne (fee / (Q x u)); with no tonnes traded the three prices are
// 0, and so is the rate when nothing was paid.
void CalculateFutures(const FuturesContract& contract, int direction, float minimumProfit, float maximumLoss,
                      FuturesCalcValues& values);

// The number "%.3f" (or another fixed format) without trailing zeros and point: 12.500 -> 12.5.
CString TrimmedNumber(double value, const char* format = "%.3f");
