// CDlgBrokerList: the single modeless "经纪信息": a broker found by one of its seat codes, its
// seats, and the buy and sell queues of the stocks where its seats stand (answer 0x0805).
// Requests carry the window's 32-bit identity, and only answers that carry it are read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "shared/market/BrokerTable.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kBrokerListDialog = 10162;
constexpr int kBrokerBuyList = 10158;
constexpr int kBrokerSellList = 16134;
constexpr int kBrokerSeatList = 10317;
constexpr int kBrokerSeatEdit = 10036;
constexpr int kBrokerLookup = 10070;
constexpr int kBrokerName = 10318;
constexpr int kBrokerText = 10319;
constexpr int kBrokerSellLabel = 10186;

struct CommNotify;

class CDlgBrokerList : public CVelBaseDialog {
public:
    // Made modeless over the parent; the slot holds it until it closes.
    CDlgBrokerList(CWnd* pParent, CDlgBrokerList** ppSlot);
    ~CDlgBrokerList() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Looks the seat up; 0 when the table lacks it (with the message when bReport), else the
    // broker shown, the request sent and 1.
    int ShowSeat(const char* seat, BOOL bReport);
    // A complete answer: 0x0805 of this window replaces the stored copy and refills, 1;
    // 0x0A05 1; anything else 0.
    LRESULT OnCommData(const CommNotify* pNotify);

    uint32_t Identity() const { return m_identity; }
    uint8_t RequestCounter() const { return m_counter; }
    const BrokerRecord* Broker() const { return m_pBroker; }
    bool AllSeats() const { return m_allSeats; }

private:
    void Lookup();
    void OnSeatChosen();
    void ShowBroker(const BrokerRecord* pBroker);
    void SendRequest();
    void FillTables();
    void LayOut(int cx, int cy);
    void ClearTables();

    uint32_t m_identity;
    uint8_t m_counter = 0;
    char m_seat[4] = {};
    bool m_allSeats = false;
    const BrokerRecord* m_pBroker = nullptr;
    std::vector<uint8_t> m_answer;
};

// The one broker window: made over the parent (centred, shown animated) on first use, else
// shown and raised. Null when it could not be made.
CDlgBrokerList* ShowBrokerList(CWnd* pParent);
// The window while it lives, else null.
CDlgBrokerList* GetBrokerList();
// The live broker window of an identity, else null.
CDlgBrokerList* FindBrokerListByIdentity(uint32_t identity);
