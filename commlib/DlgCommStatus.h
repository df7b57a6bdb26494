// The communication status window "通信状态": every notice of the library's sessions is copied
// here; connection events, each request sent and each answer received get a coloured line, the
// packets and bytes are counted and five kinds of pushed data show the seconds since the last.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <cstdint>
#include <string>
#include "commlib/PacketDescriber.h"
#include "platform/classlib/String.h"
#include "shared/skin/ChatRichEd.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelStatic.h"

struct CommNotify;

constexpr UINT IDD_COMM_STATUS = 11000;

class CDlgCommStatus : public CVelBaseDialog {
public:
    // owner: the library-wide pointer to the window, cleared when it closes.
    explicit CDlgCommStatus(CWnd* parent, CDlgCommStatus** owner);
    ~CDlgCommStatus() override;

    // flag: the opener's test-packet flag (may be null), used only while the window lives.
    void SetTestPacketFlag(int* flag);
    void OnCancel() override;
    const PacketNameTable& Names() const { return m_names; }

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnCommNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnOption();
    afx_msg void OnServerMenu();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void HandleNotify(const CommNotify& notice, HWND client);
    void LogSend(const CommNotify& notice, HWND client);
    void LogReceive(const CommNotify& notice, HWND client);
    CString Describe(const CommNotify& notice, HWND client, size_t offset, bool sent);
    CString WithPrefixes(const CommNotify& notice, const CString& text);
    void Append(const CString& text, COLORREF colour);
    void SetLabel(int id, const CString& text);
    bool Accepts(const CommNotify& notice) const;

    int m_sentBytes = 0, m_sentPackets = 0, m_receivedBytes = 0, m_receivedPackets = 0;
    CChatRichEd m_log;
    PacketNameTable m_names;
    int m_receiveStartPending = 1, m_sendStartPending = 1;
    int m_receivedBase = 0, m_sentBase = 0;
    CString m_monitored;
    CDlgCommStatus** m_owner;
    COLORREF m_receiveColour = RGB(83, 83, 255), m_sendStartColour = RGB(240, 80, 80);
    COLORREF m_receiveDoneColour = RGB(0, 0, 213), m_sendDoneColour = RGB(240, 0, 0);
    COLORREF m_eventColour = RGB(0, 0, 0);
    int m_clearOnSend = 0, m_addTick = 0, m_stopReceiving = 0, m_addKind = 0, m_testPacket = 0;
    int m_pushTimers[5] = {};  // index bar, real time, alert, ticks, broker
    int* m_testFlag = nullptr;
    uint32_t m_filter = 0;
    CVelStatic m_labels[6];
};

// VelSetCommOptions code 5 without text, window or value: list[0] the session handle, list[1]
// the opener's test-packet flag (may be null), list[2] optionally a parent window. Fewer than
// two entries do nothing; an open window is only shown.
int ShowCommStatusWindow(void* const* list, int count);
// Destroys the window (session option 0).
void CloseCommStatusWindow();
