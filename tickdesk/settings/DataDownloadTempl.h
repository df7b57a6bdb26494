// CDataDownloadTempl: the transfer relay of one server kind (1 quotes, 2 futures, 4 foreign
// exchange, 5 Hong Kong, 6 outer markets). A small hidden window with its own connection to
// the server of the main program's live channel of its kind: it sends the request packets
// handed to it, then a 0x1905 mark, and passes every complete answer on to the main window as
// "VEL Comm Data". The windows are made once and live until the program ends.
//
// Each relay runs on a thread of its own (ShowTransferRelays / GetTransferRelay start it): its
// socket, timers and notices all live in that thread's loop. The application thread only
// queues packets and posts commands to it; the program's exit stops and joins the threads
// while the main window still lives.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include "shared/market/CommDataManager.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/settings/DataDownloadThread.h"
#include "tickdesk/settings/TransferRelayState.h"

constexpr UINT kDataDownloadTemplate = 30882;
constexpr UINT kDataDownloadStatusEdit = 10036;
// Fixed timer ids, acted on only while armed.
constexpr UINT_PTR kRelayConnectTimer = 1;
constexpr UINT_PTR kRelayWatchdogTimer = 2;
constexpr UINT kRelayConnectDelay = 1000;
constexpr UINT kRelayWatchdogPeriod = 180000;

class CDataDownloadTempl : public CVelBaseDialog, public ThreadOwnedWindow, private CommDataSink {
public:
    explicit CDataDownloadTempl(int nKind);
    ~CDataDownloadTempl() override;

    int GetKind() const { return m_nKind; }
    // The window from its template, not shown, on the calling thread.
    BOOL CreateHidden();
    // The relay's thread: the window made there.
    CWnd* CreateOnThread() override;
    // The window's handle as any thread may read it; null before it exists and once it went.
    HWND RelayWindow() const { return m_hRelayWnd.load(); }
    // From any thread: shows the window (skinned) on its own thread.
    void ShowFromAnyThread();
    // From any thread: the window is destroyed on its own thread, which then ends.
    void StopFromAnyThread();
    // The status line; the edit shows it while the window is visible.
    void SetStatusText(LPCSTR lpszText);
    CString GetStatusText() const;

    // Queues a copy of a request packet for the kind's server and (re)arms the connect timer;
    // FALSE for an empty packet or another kind. The relay sends it once its own connection
    // has logged in. Any thread (the page frame calls it from the application thread); the
    // main program's live connection of the kind is copied here, on the caller's thread,
    // which owns the main manager.
    BOOL QueueRequest(const void* pPacket, int nLength, uint16_t nOption, int nKind);
    // Copies the main program's live connection of the kind (on the main manager's thread).
    void CopyMainSite();
    // Connects the relay's own channel to the copied site (on the relay's thread).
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
    afx_msg LRESULT OnRelayCommand(WPARAM wParam, LPARAM lParam);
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
    void ArmConnectTimer();
    void PostCommand(WPARAM nCommand);
    void ShowOnOwnThread();

    int m_nKind;
    CommDataManager m_comm;
    TransferRelayState m_state;
    bool m_bConnectArmed = false;
    UINT_PTR m_nWatchdogTimer = 0;
    UINT m_nWatchdogPeriod = kRelayWatchdogPeriod;
    int64_t (*m_clock)() = nullptr;
    HWND m_hAnswerWindow = NULL;
    uint32_t m_nSession = 0;
    std::atomic<HWND> m_hRelayWnd{NULL};
    mutable std::mutex m_statusLock;
    CString m_strStatus;
    HANDLE m_hMade = NULL;  // set once the relay's thread has tried to make the window
    friend CDataDownloadTempl* GetTransferRelay(int nKind);
};

// The windows of kinds 1, 2, 4, 5 and 6, each made once (the first call registers their
// release at exit); mode 1 shows each, any other mode only makes them.
void ShowTransferRelays(int nMode);
// The window of a kind, made (hidden) on first request; null when it cannot be made.
CDataDownloadTempl* GetTransferRelay(int nKind);
// The window of a kind, or null before it was made.
CDataDownloadTempl* FindTransferRelay(int nKind);
// Stops every relay: each window is destroyed on its thread and the thread joined, the answers
// still in flight to the main window handled meanwhile (the main frame's destruction runs it
// while the main window lives; the program's exit runs it again, finding nothing).
void ReleaseTransferRelays();
// While set (the program is closing), relays pass no answer on to the main window.
void SetTransferRelaysClosing(bool bClosing);
