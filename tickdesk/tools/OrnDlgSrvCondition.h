// OrnDlgSrvCondition: "系统选股", the screening conditions the quote server evaluates. The
// tabs, condition names and descriptions come from condition.ini of the Setting folder; a
// chosen condition is sent to the server (0x0408), its answer lists the stocks that meet it,
// whose quotes are asked for (0x0201) and kept current from the answers and pushes.
#pragma once
#include <windows.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelListCtrlBase.h"
#include "shared/skin/VelTabCtrl.h"

class StockEntry;

constexpr UINT kSrvConditionDialog = 30866;
constexpr int kSrvConditionTabs = 1100;
constexpr int kSrvConditionNames = 1038;
constexpr int kSrvConditionTree = 10306;
constexpr int kSrvConditionResults = 1037;
constexpr int kSrvConditionText = 10409;
constexpr int kSrvConditionExplain = 10408;
constexpr int kSrvConditionTrend = 3;
constexpr int kSrvConditionTechnical = 4;

constexpr uint16_t kConditionRequestType = 0x0408;
constexpr size_t kConditionRequestSize = 64;
constexpr size_t kConditionNameAt = 24;
constexpr size_t kConditionNameSize = 32;

// The 64-byte condition request: type, sequence, requester at 4, 64 at 16, the name at 24
// (at most 32 bytes, not terminated when that long).
std::array<uint8_t, kConditionRequestSize> BuildConditionRequest(LPCSTR lpszName, uint32_t requester,
                                                                 uint8_t sequence);
// Sends the request through the active page frame (server kind 1); nothing without one.
void SendConditionRequest(LPCSTR lpszName, uint32_t requester);

class OrnDlgSrvCondition : public CVelBaseDialog {
    DECLARE_DYNAMIC(OrnDlgSrvCondition)
public:
    // With an owner slot the window is made and shown at once; it clears the slot and deletes
    // itself when it goes. conditionFile: condition.ini of the Setting folder when empty.
    OrnDlgSrvCondition(CWnd* pParent, OrnDlgSrvCondition** ppOwnerRef, const CString& conditionFile = CString());
    ~OrnDlgSrvCondition() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnDestroyed() override;

    // The id its requests carry at 4 and its answers echo.
    uint32_t GetRequesterId() const { return m_requesterId; }
    const CString& GetConditionFile() const { return m_conditionFile; }

    // The answers: "VEL Comm Data" (answer 0 always).
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    // A 0x0408 answer: the rows of its stocks, then their quotes asked for.
    void FillResultList(const uint8_t* pPacket, size_t nLength);
    void RequestQuotes();
    // Quote records of the 0x0201 form (an answer, or the 0x0A01 push of those stocks).
    void UpdateQuoteRows(const uint8_t* pPacket, size_t nLength);
    // The index push 0x0A02: 32-byte entries, key at 0 and latest price at 8.
    void UpdatePushedRows(const uint8_t* pPacket, size_t nLength);
    // The row of the first entry of the same whole key; -1 for none.
    int FindResultRow(const StockKey& key) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    LRESULT OnResultPicked(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void OnTabChanged();
    void OnConditionChosen(int nRow);
    void ToggleExplanation();
    void OpenSelectedChart(bool bTechnical);
    const StockEntry* SelectedStock() const;
    CString CurrentTabCaption() const;
    void ShowQuote(int nRow, const StockEntry& entry, int32_t open, int32_t current, bool bWithOpen);
    void Layout();

    CVelTabCtrl m_tabs;
    CVelListCtrlBase m_results;
    CString m_conditionFile;
    CString m_description;
    bool m_bShowDescription = false;
    std::vector<const StockEntry*> m_entries;  // the rows' entries, of the stock table
    uint8_t m_quoteSequence = 0;
    uint32_t m_requesterId = 0;
};
