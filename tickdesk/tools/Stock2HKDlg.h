// CStock2HKDlg: the single modeless "HA股价差比较": the companies of HACompare.txt with the
// latest price of their A share and of their H share and the difference between them. The
// prices are asked for once, 800 ms after opening, and then follow the pushed records.
// Requests carry the window's identity; answers of other owners are not read.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "shared/market/StockEntry.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelListCtrlBase.h"

constexpr UINT kStock2HKDialog = 10272;
constexpr int kStock2HKList = 1205;
constexpr BYTE kStock2HKListKind = 23;
constexpr UINT kStock2HKTimerDelay = 800;
constexpr int kStock2HKColumnWidth = 72;

struct CommNotify;

struct AHPair {
    StockEntry a;
    StockEntry h;
    float priceA = 0;
    float priceH = 0;
    int32_t line = -1;
};

class CStock2HKDlg : public CVelBaseDialog {
public:
    // Made modeless over the parent (centred, shown animated); the slot holds it until it goes.
    CStock2HKDlg(CWnd* pParent, CStock2HKDlg** ppSlot);
    ~CStock2HKDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Reads HACompare.txt of the Setting folder into pairs and lines.
    void LoadPairs();
    // The price request (0x0201) of the A (bHShares false) or H securities of every pair.
    std::vector<uint8_t> BuildPriceRequest(bool bHShares, uint8_t sequence) const;
    // Both requests and the push registrations to the dispatcher; false when nothing was sent.
    bool RequestPrices();
    // A complete answer: quote records (0x0201 of this window, 0x0A02 pushes) fill the prices.
    void OnQuoteAnswer(const CommNotify* pNotify);
    void UpdateDifferences();
    // The line's security of column 0 (A) or 1 (H) opens in a chart page; false otherwise.
    bool OpenLineStock(int line, int column);

    const std::vector<std::unique_ptr<AHPair>>& Pairs() const { return m_pairs; }
    uint32_t Identity() const { return m_identity; }
    CString LineText(int line, int column) const;

private:
    AHPair* FindPair(const StockKey& key);
    void SetPrice(AHPair& pair, bool bHShare, int32_t price);
    void ReadQuoteRecords(const uint8_t* packet, int length);
    void ReadPushRecords(const uint8_t* packet, int length);
    void OnPick();

    uint32_t m_identity;
    CVelListCtrlBase m_list;
    std::vector<std::unique_ptr<AHPair>> m_pairs;
};

// The one comparison window: made over the parent when none exists; while it exists the
// command does nothing. Null when it could not be made.
CStock2HKDlg* ShowStock2HKDialog(CWnd* pParent);
CStock2HKDlg* GetStock2HKDialog();
