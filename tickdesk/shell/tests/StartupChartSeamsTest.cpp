// What the start-up installs for the charts, on the started program's road: the minute page of
// 600000 asks for its information list (0x0502 for "%s分时资讯路径" of infopath.ini) with the
// rest of its request, and an answer to it marks the dated items, grouped by date; the K-line
// page takes a list of its own kind (105) and none of another; the cost distribution's stored
// settings are read.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include "chartlib/indicators/MoveCostSettings.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/InfoMineList.h"
#include "shared/market/CommNotify.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/PacketBytes.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/globals/SettingsFilePath.h"
#include "tools/quoteserver/ServerRequests.h"

namespace {

std::vector<std::vector<uint8_t>> g_sent;

// The parts of every request, then the program's own road, so that the local store answers.
void RecordParts(const void* composite, int length, uint32_t flags, int kind)
{
    std::vector<std::pair<const uint8_t*, size_t>> parts;
    if (length > 0 && SplitComposite(static_cast<const uint8_t*>(composite), static_cast<size_t>(length), parts))
        for (const auto& [bytes, size] : parts)
            g_sent.emplace_back(bytes, bytes + size);
    SendRequestToServer(composite, length, flags, kind);
}

// The information requests that left, of the key text.
std::vector<std::vector<uint8_t>> InfoRequestsOf(const char* text)
{
    FlushPendingRequests();
    std::vector<std::vector<uint8_t>> found;
    for (const auto& packet : g_sent)
        if (packet.size() == kInfoRequestSize && ValueAt<uint16_t>(packet.data(), 0) == 0x0502 &&
            std::strncmp(reinterpret_cast<const char*>(packet.data() + kInfoRequestTextOffset), text,
                         kInfoRequestTextSize) == 0)
            found.push_back(packet);
    return found;
}

struct Item {
    int32_t date;
    int32_t time;
    std::string title;
};

// The server's answer to a request: the request's head and key text, then the items.
std::vector<uint8_t> ListAnswer(const std::vector<uint8_t>& request, const std::vector<Item>& items)
{
    std::vector<uint8_t> answer(request.begin(), request.end());
    answer.resize(kInfoAnswerDataAt + items.size() * kInfoItemSize, 0);
    // The answer repeats the key text and path four bytes earlier than the request.
    std::memmove(answer.data() + kInfoAnswerTextAt, request.data() + kInfoRequestTextOffset,
                 kInfoRequestTextSize + kInfoRequestTitleSize + kInfoRequestPathSize);
    std::memset(answer.data() + kInfoAnswerLengthAt - 4, 0, 4);
    answer[2] = AdvanceRequestSequence(0);  // the answer of the pane's current request
    PutValue<int32_t>(answer.data(), kInfoAnswerLengthAt, static_cast<int32_t>(items.size() * kInfoItemSize));
    for (size_t i = 0; i < items.size(); ++i) {
        uint8_t* item = answer.data() + kInfoAnswerDataAt + i * kInfoItemSize;
        std::memcpy(item + 3, &items[i].date, 4);
        std::memcpy(item + 7, &items[i].time, 4);
        std::memcpy(item + kInfoItemTitleAt, items[i].title.c_str(), std::min<size_t>(items[i].title.size(), 63));
    }
    return answer;
}

void Deliver(CWnd* page, const std::vector<uint8_t>& answer)
{
    // As the offline answers come: from the local store's session, not the information channel's.
    CommNotify notice{};
    notice.session = GetLocalStoreSession();
    notice.size = kCommNotifyDataSize;
    notice.event = kCommReceived;
    notice.subKind = kCommComplete;
    notice.total = notice.done = static_cast<int32_t>(answer.size());
    notice.data = answer.data();
    ::SendMessageA(page->GetSafeHwnd(), ::RegisterWindowMessageA("VEL Comm Data"), 0,
                   reinterpret_cast<LPARAM>(&notice));
}

class ChartInfoRoad : public demo_road::DemoProgramRoad {
protected:
    void SetUp() override
    {
        DemoProgramRoad::SetUp();
        g_sent.clear();
        SetDataRequestSender(RecordParts);
    }
    void TearDown() override
    {
        DemoProgramRoad::TearDown();
        g_sent.clear();
    }
};

const char kMinuteKey[] = "%s分时资讯路径; ; ;infopath.ini";
const char kKLineKey[] = "%s盘后资讯路径; ; ;infopath.ini";

}  // namespace

TEST_F(ChartInfoRoad, TheMinutePageAsksForItsListAndMarksTheDatedItemsByDay)
{
    CViewCutPage* page = OpenMinutePage("600000");
    ASSERT_NE(page, nullptr);
    auto* pane = dynamic_cast<CCutStockTrend*>(page->GetActivePane());
    ASSERT_NE(pane, nullptr);
    const std::vector<std::vector<uint8_t>> requests = InfoRequestsOf(kMinuteKey);
    ASSERT_EQ(requests.size(), 1u) << "one information-list request with the minute request";
    const std::vector<uint8_t>& request = requests[0];
    EXPECT_TRUE(ValueAt<StockKey>(request.data(), 8) == page->GetOpenRequest()->stock) << "the page's whole key";
    EXPECT_EQ(ValueAt<int16_t>(request.data(), 16), 50);

    const std::string longTitle(70, 'T');
    Deliver(page, ListAnswer(request, {{20261216, 93000, "first"},
                                       {20261216, 101500, "second"},
                                       {0, 110000, "undated"},
                                       {20261215, 140000, longTitle}}));
    EXPECT_EQ(pane->infoMinesReceived, 1);
    ASSERT_EQ(pane->infoMines.groups.size(), 2u) << "one group a day, the undated item left out";
    ASSERT_EQ(pane->infoMines.groups[0].size(), 2u);
    EXPECT_EQ(pane->infoMines.groups[0][1].time, 101500);
    EXPECT_EQ(pane->infoMines.groups[0][0].title, CString("first"));
    ASSERT_EQ(pane->infoMines.groups[1].size(), 1u);
    EXPECT_EQ(pane->infoMines.groups[1][0].title, CString(longTitle.substr(0, 62).c_str())) << "cut to 62 bytes";
}

TEST_F(ChartInfoRoad, TheKLinePageTakesAListOfItsOwnKindOnly)
{
    CViewCutPage* page = nullptr;
    CCutTechAnalysis* pane = OpenKLinePage("600000", &page);
    ASSERT_NE(pane, nullptr);
    // The pane host's request for the K-line kind, as its batch would carry it.
    int16_t length = 0;
    const StockKey key = page->GetOpenRequest()->stock;
    std::unique_ptr<uint8_t[]> built(BuildInfoRequest(&key, 0, &length, 0x0502, "%s盘后资讯路径", 0, nullptr, "", "",
                                                      "infopath.ini"));
    ASSERT_NE(built, nullptr);
    std::vector<uint8_t> request(built.get(), built.get() + length);
    ASSERT_EQ(pane->skipRightPane, 0);

    // A list of the minute kind for the same stock is not the K-line's.
    std::vector<uint8_t> other = request;
    std::memset(other.data() + kInfoRequestTextOffset, 0, kInfoRequestTextSize);
    std::memcpy(other.data() + kInfoRequestTextOffset, kMinuteKey, sizeof kMinuteKey);
    Deliver(page, ListAnswer(other, {{20261216, 93000, "minute"}}));
    EXPECT_EQ(pane->skipRightPane, 0) << "another kind's list is not taken";

    Deliver(page, ListAnswer(request, {{20261216, 93000, "day"}}));
    EXPECT_EQ(pane->skipRightPane, 1) << "the K-line pane took its list";
    EXPECT_EQ(pane->GetCursorIndex(), pane->mainDataSet->barCount - 1) << "the cursor on the newest bar";
}

namespace {

// The cost distribution's settings stored in the program's profile before it starts.
class StoredMoveCost : public demo_road::DemoProgramRoad {
protected:
    void BeforeStart() override
    {
        saved = *GetMoveCostSettings();
        GetMoveCostSettings()->SetDefaults();
        MoveCostSettings stored = *GetMoveCostSettings();
        stored.mode = 2;
        stored.daysB[0] = 3;
        profile = CompleteSettingsFilePath();
        CWinApp writer("movecost");
        ASSERT_TRUE(writer.SetProfileNameOnce(profile));
        ASSERT_TRUE(writer.WriteProfileBinary("UserData", "MoveCostData", reinterpret_cast<LPBYTE>(&stored),
                                              sizeof stored));
    }
    void TearDown() override
    {
        DemoProgramRoad::TearDown();
        ::WritePrivateProfileStringA("UserData", "MoveCostData", nullptr, profile);
        *GetMoveCostSettings() = saved;
    }
    MoveCostSettings saved{};
    CString profile;
};

}  // namespace

// The start-up reads the stored block: the cost distribution spreads and layers as it was set.
TEST_F(StoredMoveCost, TheStartUpReadsTheStoredCostDistributionSettings)
{
    EXPECT_EQ(GetMoveCostSettings()->SpreadMode(), 2);
    EXPECT_EQ(GetMoveCostSettings()->daysB[0], 3);
}
