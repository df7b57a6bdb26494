// CDlgMassData: the modeless window "大单" with the big-order list and its class range, the
// order sizes in hundreds of hands that count as a big order.
#pragma once
#include <cstdint>
#include "platform/classlib/MsgMap.h"
#include "shared/skin/VelBaseDialog.h"

class CGridMassData;
struct StockKey;

constexpr UINT kMassDataDialog = 10152;
constexpr UINT kMassDataGrid = 10312;
constexpr UINT kMassDataLower = 10266;
constexpr UINT kMassDataUpper = 10267;
constexpr UINT kMassDataApply = 10314;

// What a class range is: 0 good, 1 a bound outside 4 to 30000, 2 not ascending.
int CheckMassClassRange(int lower, int upper);

class CDlgMassData : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgMassData)
public:
    CDlgMassData(CWnd* pParent, CDlgMassData** ppOwner);
    ~CDlgMassData() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnApply();

    CGridMassData* GetGrid() const { return m_pGrid; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The grid's range into the edits.
    void ShowRange();
    // The edits as 16-bit integers; false when one is not.
    bool ReadRange(int& lower, int& upper);
    void ShowCurrentRowInPage();

    CGridMassData* m_pGrid = nullptr;
    int16_t m_lower = 0;
    int16_t m_upper = 0;
};

// The page views' runner: the one window, made or shown again, with the page's stock as the
// grid's hint. Null when it cannot be made.
CWnd* OpenMassDataWindow(CWnd* pParent, const StockKey* stock);
// The window while it exists.
CDlgMassData* FindMassDataWindow();
