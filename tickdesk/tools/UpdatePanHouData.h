// CUpdatePanHouData: the modeless "修改服务器数据" of the server edition: one bar of one security
// typed and handed to the data download window, which confirms and sends it to the server.
// Prices are rounded to the nearest price unit and the amount to the nearest thousand.
#pragma once
#include <cstdint>
#include "shared/market/BarRecord.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kServerBarDialog = 30862;
constexpr int kServerBarCode = 10036;
constexpr int kServerBarFields[7] = {10132, 1158, 1159, 1160, 1161, 1162, 1163};  // date, open, high, low, close, volume, amount
constexpr int kServerBarSend = 1017;
constexpr int kServerBarClear = 1016;

// What the dialog needs of its owner, the data download window.
class ServerBarEditOwner {
public:
    virtual ~ServerBarEditOwner() = default;
    virtual CWnd* OwnerWindow() = 0;
    // Asks for confirmation and sends the edit (operation code 109 to 111).
    virtual void SendModifyRequest(int operation, const StockKey& key, const BarRecord* bars, int count) = 0;
};

// The bar of the typed texts (date, open, high, low, close, volume, amount) for a price unit;
// a text that is not a number gives 0.
BarRecord BuildServerEditBar(const CString (&texts)[7], int priceUnit);

class CUpdatePanHouData : public CVelBaseDialog {
public:
    // Made modeless and shown for the owner; *ppSelf holds it until it closes.
    CUpdatePanHouData(ServerBarEditOwner* pOwner, CUpdatePanHouData** ppSelf, int operation);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void SendBar();
    const StockEntry& Stock() const { return m_stock; }
    int Operation() const { return m_operation; }

private:
    ServerBarEditOwner* m_pOwner;
    int m_operation;
    StockEntry m_stock;
};
