// The transfer of one download window apart from its controls: Start checks what the user
// chose and builds the request, each complete answer is filed and tells the window what its
// lines and its bar show, and the end or a stop returns it to idle. The window owns one and
// runs it on its own thread.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"
#include "tickdesk/settings/DownloadAnswer.h"

struct DownloadDay {
    int year = 0, month = 0, day = 0;
};

// What the window's controls hold when Start is pressed.
struct DownloadChoice {
    int code = 104;                  // item data of the operation list
    bool fillAll = true;             // "全部补充"
    DownloadDay first, last;         // the two pickers
    bool hasConnection = true;       // a connection object for the channel
    bool connected = true;           // and it is live
    bool hasRoot = false;            // the tree has its root "所有品种"
    std::vector<StockKey> checked;   // the checked children, in tree order
    uint32_t password = 0;           // edit 10363
    bool skipToday = true;
    bool wantTicks = false;
    bool serverFiles = false;        // the server edition's day files may be asked for (code 100)
};

enum class DownloadFocus { None, Operation, FirstDate, Tree };

struct DownloadStart {
    bool started = false;       // the request is in packet and the window runs
    bool needsConfirm = false;  // a deletion: ask before sending
    CString message;            // for line 1011, or a message box when box is set
    bool box = false;
    DownloadFocus focus = DownloadFocus::None;
    std::vector<uint8_t> packet;
    int expected = 0;           // the bar's range
};

// What a handled answer asks of the window.
struct DownloadStep {
    CString line;         // line 1011, when lineSet
    bool lineSet = false;
    CString counter;      // line 1020, when counterSet
    bool counterSet = false;
    int progress = -1;    // the bar's position, -1 unchanged
    bool markets = false; // the tree is to be filled from marketList
    std::vector<std::pair<MarketType, CString>> marketList;
    CString notice;       // a server notice to show, when noticeSet
    bool noticeSet = false;
    bool ended = false;   // the transfer ended: controls back, auto close when asked
};

class DataDownloadSession {
public:
    using StockCount = std::function<int(MarketType)>;
    DataDownloadSession(uint32_t requester, StockCount stockCount);

    DownloadStart Start(const DownloadChoice& choice, bool confirmed);
    // "&S终止": back to idle with "用户终止".
    DownloadStep Stop();
    DownloadStep OnAnswer(const uint8_t* packet, size_t size, const DownloadFiling& filing);

    bool Running() const { return m_running; }
    int Done() const { return m_done; }
    int Expected() const { return m_expected; }
    uint32_t Requester() const { return m_requester; }
    uint16_t Operation() const { return m_operation; }
    const std::vector<MarketType>& Markets() const { return m_markets; }

private:
    uint32_t m_requester;
    StockCount m_stockCount;
    bool m_running = false;
    uint16_t m_operation = 0;
    int m_done = 0;
    int m_expected = 0;
    std::vector<MarketType> m_markets;
};
