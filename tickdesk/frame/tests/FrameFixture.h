// The page-frame fixture: one application object and MDI main window for the whole run
// (the frame's start-up is once per process), the first page frame made before any test,
// and windows that record every "VEL Comm Data" they receive.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/Channels.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ZqBaseView.h"

// One received answer: the bytes as they were during the send, the wParam, the record.
struct ReceivedAnswer {
    WPARAM wParam;
    std::vector<uint8_t> bytes;
    CommNotify record;
};

inline ReceivedAnswer CopyAnswer(WPARAM wParam, LPARAM lParam)
{
    ReceivedAnswer answer{wParam, {}, {}};
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (notify != nullptr) {
        answer.record = *notify;
        if (notify->data != nullptr && notify->done > 0) {
            const auto* bytes = static_cast<const uint8_t*>(notify->data);
            answer.bytes.assign(bytes, bytes + notify->done);
        }
    }
    return answer;
}

inline uint16_t TypeOf(const ReceivedAnswer& answer)
{
    return ValueInside<uint16_t>(answer.bytes.data(), answer.bytes.size(), 0);
}

// A top-level window that records the answers it receives.
class AnswerSink : public CWnd {
public:
    AnswerSink() { CreateEx(0, NULL, "answers", WS_POPUP, 0, 0, 10, 10, NULL, NULL); }
    ~AnswerSink() override
    {
        if (IsWindow())
            DestroyWindow();
    }
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam)
    {
        answers.push_back(CopyAnswer(wParam, lParam));
        return 0;
    }
    std::vector<ReceivedAnswer> answers;
    DECLARE_MESSAGE_MAP()
};

// The frame's own base view, recording what the frame distributes to it.
class RecordingView : public CZqBaseView {
public:
    // Views act only on an answer that a sender of this process registered, as the report
    // table does: one that came another way is counted, not recorded.
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam)
    {
        if (!AfxCameFromThisProcess(m_hWnd, GetCommDataMessage(), wParam, lParam)) {
            ++unregistered;
            return 0;
        }
        answers.push_back(CopyAnswer(wParam, lParam));
        return 0;
    }
    std::vector<ReceivedAnswer> answers;
    int unregistered = 0;
    DECLARE_MESSAGE_MAP()
};

// A page frame whose start-up message, login-failure box and local-store relay are recorded.
class TestPageFrame : public CZqChildFrame {
public:
    LRESULT OnServiceMessage(WPARAM wParam, LPARAM lParam) override
    {
        ++serviceMessages;
        return CZqChildFrame::OnServiceMessage(wParam, lParam);
    }
    void ReportLoginFailure(const CString& message) override { failureMessages.push_back(message.GetString()); }
    void RelayAnswerToLocalStore(const uint8_t* packet, int length, int) override
    {
        uint16_t type = 0;
        std::memcpy(&type, packet, 2);
        relayed.push_back(type);
        (void)length;
    }
    int OnLoginReply(CommNotify* notify) override
    {
        loginReplies.push_back(CopyAnswer(0, reinterpret_cast<LPARAM>(notify)));
        return 7;
    }
    int serviceMessages = 0;
    std::vector<std::string> failureMessages;
    std::vector<uint16_t> relayed;
    std::vector<ReceivedAnswer> loginReplies;
};

// Process-wide state of the run, made once by the environment.
struct FrameWorld {
    MarketTempFolder* folder = nullptr;
    CWinApp* app = nullptr;
    CMDIFrameWnd* main = nullptr;
    TestPageFrame* first = nullptr;  // the process's first page frame, unnamed
    int firstServiceMessages = 0;     // what the first frame received during its creation
};
FrameWorld& World();

// A page frame in the main window, with the given page name (empty: no name).
TestPageFrame* MakeFrame(const char* pageName);
// A base view as the frame's first child window.
RecordingView* AddRecordingView(CZqChildFrame* frame);

// Packet builders.
std::vector<uint8_t> MakeAnswer(uint16_t type, size_t length, uint8_t fill);
std::vector<uint8_t> Compress(const std::vector<uint8_t>& packet);
std::vector<uint8_t> MakeComposite(const std::vector<std::vector<uint8_t>>& pieces);
void WriteU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value);
void WriteI32(std::vector<uint8_t>& bytes, size_t at, int32_t value);

// The complete-answer notice of a packet on a session.
CommNotify DataNotice(uint32_t session, const std::vector<uint8_t>& packet);
// Sends "VEL Comm Data" (0, record) to the frame as the main window's relay does.
LRESULT SendToFrame(CZqChildFrame* frame, CommNotify& record);

// Session handles the fixture gives the quotes and futures channels.
constexpr uint32_t kQuotesSession = 0x5101;
constexpr uint32_t kFuturesSession = 0x5102;
constexpr uint32_t kStraySession = 0x7777;  // no channel's
