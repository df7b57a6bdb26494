// CDataDownloadTempl: the transfer relay of one server kind (1 quotes, 2 futures, 4 foreign
// exchange, 5 Hong Kong, 6 outer markets). A small hidden window with its own connection to
// the server of the main program's live channel of its kind: it sends the request packets
// handed to it, then a 0x1905 mark, and passes every complete answer on to the main window as
// "VEL Comm Data". The windows are made once and live until the program ends.
#pragma once
#include <cstdint>
#include "shared/market/CommDataManager.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/settings/TransferRelayState.h"

constexpr UINT kDataDownloadTemplate = 30882;
constexpr UINT kDataDownloadStatusEdit = 10036;
// Fixed timer ids, acted on only while armed.
constexpr UINT_PTR kRelayConnectTimer = 1;
constexpr UINT_PTR kRelayWatchdogTimer = 2;
constexpr UINT kRelayConnectDelay = 1000;
constexpr UINT kRelayWatchdogPeriod = 180000;

class CDataDownloadTempl : public CVelBaseDialog, private CommDataSink {
public:
    explicit CDataDownloadTempl(int nKind);
    ~CDataDownloadTempl() override;

    int GetKind() const { return m_nKind; }
    // The window from its template, not shown.
    BOOL CreateHidden();
    void SetStatusText(LPCSTR lpszText);
    CString GetStatusText() const;

    // Queues a copy of a request packet for the kind's server and (re)arms the connect timer;
    // FALSE for an empty packet or another kind. The relay sends it once its own connection
    // has logged in.
    BOOL QueueRequest(const void* pPacket, int nLength, uint16_t nOption, int nKind);
    // Copies the main program's live connection of the kind and connects to it.
    BOOL ConnectLikeMain();
    // The relay's own channel of its kind, made on first use; null when it cannot be made.
    CommConnection* EnsureChannel();

    const TransferRelayState& State() const { return m_state; }
    CommDataManager& Channels() { return m_comm; }
    // The watchdog's period and the clock (seconds), changed by tests only.
    void SetWatchdogPeriodForTest(UINT nMilliseconds) { m_nWatchdogPeriod = nMilliseconds; }
    void SetClockForTest(int64_t (*clock)()) { m_clock = clock; }
    // The window the answers go to; the program's main window unless set.
    void SetAnswerWindow(HWND hWnd) { m_hAnswerWindow = hWnd; }

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int OnQuoteNotify(WPARAM wParam, CommNotify* pNotify) override;
    bool IsOwnSession(const CommNotify* pNotify);
    void OnLoggedIn();
    void OnReceived(WPARAM wParam, CommNotify* pNotify);
    void OnWatchdog();
    void ArmWatchdog();
    void RunThreadIdle();
    void CloseChannels();
    HWND AnswerWindow() const;

    int m_nKind;
    CommDataManager m_comm;
    TransferRelayState m_state;
    bool m_bConnectArmed = false;
    UINT_PTR m_nWatchdogTimer = 0;
    UINT m_nWatchdogPeriod = kRelayWatchdogPeriod;
    int64_t (*m_clock)() = nullptr;
    HWND m_hAnswerWindow = NULL;
    uint32_t m_nSession = 0;
};

// The windows of kinds 1, 2, 4, 5 and 6, each made once (the first call registers their
// release at exit); mode 1 shows each, any other mode only makes them.
void ShowTransferRelays(int nMode);
// The window of a kind, made (hidden) on first request; null when it cannot be made.
CDataDownloadTempl* GetTransferRelay(int nKind);
// The window of a kind, or null before it was made.
CDataDownloadTempl* FindTransferRelay(int nKind);
// Destroys every window made (the program's exit runs it).
void ReleaseTransferRelays();
