#include "tickdesk/frame/RequestRoad.h"
#include "shared/market/SeamRegistry.h"
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/LocalCommLibrary.h"
#include "platform/classlib/String.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/Channels.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/reports/DetailHostHooks.h"

namespace {

constexpr uint16_t kRequestToAnswer = 3090;
constexpr uint16_t kAnswerToFile = 3089;
constexpr uint16_t kInitMarker = 0x2AA9;
constexpr int kRelayLengthArgument = 4;  // the store recognises the record by its command

PushStockProvider g_pushStocks = nullptr;
PushAnswerHandler g_pushAnswers = nullptr;

bool OnApplicationThread()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->m_nThreadID == ::GetCurrentThreadId();
}

// 1 when the option's value begins with "1"; -1 when the option has no value record.
int AutoLocalOption()
{
    CPublicData* data = GetPublicData();
    OptionItem* item = data != nullptr ? data->FindOptionByKey(kAutoLocalDataOption) : nullptr;
    if (item == nullptr)
        return -1;
    return !item->value.IsEmpty() && item->value[0] == '1' ? 1 : 0;
}

int HandToLocalStore(uint16_t command, int32_t date, const void* packet, int length, int32_t last)
{
    LocalCommLibrary* library = GetLocalCommLibrary();
    const uint32_t session = GetLocalStoreSession();
    if (library == nullptr || session == 0)
        return 0;
    LocalCommand record = {};
    record.code = static_cast<int16_t>(command);
    record.tradingDate = date;
    record.length = length;
    record.packet = packet;
    record.flag = last;
    return library->Send(session, &record, kRelayLengthArgument);
}

bool AlwaysFiled(uint16_t type) { return (type >= 0x0501 && type <= 0x0505) || type == 0x0A08; }

// The Shanghai and Shenzhen trading date when both markets exist and agree, else 0.
int32_t MarketDate()
{
    MarketInfo* shanghai = FindMarketInfo(0x1100);
    MarketInfo* shenzhen = FindMarketInfo(0x1200);
    if (shanghai == nullptr || shenzhen == nullptr || shanghai->marketWord != 0x1100 || shenzhen->marketWord != 0x1200)
        return 0;
    return shanghai->block.tradingDate == shenzhen->block.tradingDate ? shanghai->block.tradingDate : 0;
}

int MarketGroupOfKind(int serverKind)
{
    switch (serverKind) {
    case kServerQuotes: return 0x1000;
    case kServerHongKong: return 0x2000;
    case kServerFutures: return 0x4000;
    case kServerForex: return 0x8000;
    case kServerOuter: return 0x5000;
    default: return -1;
    }
}


void CopyField(CString& out, const char* field, size_t size)
{
    out = CString(field, static_cast<int>(strnlen(field, size)));
}

}  // namespace

bool SendRequestToServer(const void* packet, int length, uint32_t flags, int channel)
{
    if (!OnApplicationThread() || PageOpenMode == 0 || packet == nullptr || length <= 0)
        return false;
    if (GetMultiServerSwitch() == 0)
        channel = kChannelQuotes;  // requests are not spread over the servers
    CommConnection* connection = nullptr;
    int sent = 0;
    if ((flags & kSendLocalOnly) == 0) {
        CommThreadData* chosen = nullptr;
        connection = GetCommDataManager().GetLiveConnection(static_cast<uint16_t>(channel), &chosen);
        if ((flags & kSendOwnChannel) != 0 && chosen != nullptr && chosen->Channel() != channel)
            connection = nullptr;
        if (connection != nullptr && connection->HasSession()) {
            SetCommActivity(0.0f);
            sent = connection->SendData(packet, length);
        }
    }
    const bool live = connection != nullptr && connection->HasSession();
    if (live && (flags & kSendAlsoLocal) == 0 && sent != 0)
        return true;
    // Offline, or after a failed send, the local files answer whatever the option says.
    const int answerLocally = live && sent != 0 ? (AutoLocalOption() == 1 ? 1 : 0) : 1;
    HandToLocalStore(kRequestToAnswer, 0, packet, length, answerLocally);
    return live && sent != 0;
}

void HandRelayedRequestToLocalStore(const void* packet, int length)
{
    if (packet == nullptr || length <= 0)
        return;
    HandToLocalStore(kRequestToAnswer, 0, packet, length, AutoLocalOption() == 1 ? 1 : 0);
}

void ConnectRequestRoad()
{
    SetDataRequestSender([](const void* composite, int length, uint32_t flags, int kind) {
        SendRequestToServer(composite, length, flags, kind);
    });
    SetGridActiveFrameHandler([]() -> CWnd* { return GetActiveChildFrame(); });
    SetDetailNotifyRegistrar([](CWnd* window, bool add) {
        if (add)
            AddNotifyWindow(window);
        else
            RemoveNotifyWindow(window);
    });
    // The local data store answers as server kind 0; sessions carry their own kind.
    SetDetailLocalAnswerQuery([](const CommNotify* notify) { return notify != nullptr && notify->serverKind == 0; });
}

int RelayAnswerToLocalStoreData(const void* packet, int length, int length2)
{
    if (packet == nullptr || length < 2)
        return 0;
    uint16_t type = 0;
    std::memcpy(&type, packet, sizeof type);
    if (!AlwaysFiled(type) && AutoLocalOption() == 0)
        return 0;
    return HandToLocalStore(kAnswerToFile, MarketDate(), packet, length, length2);
}

void CZqChildFrame::RelayAnswerToLocalStore(const uint8_t* pPacket, int nLength, int nLength2)
{
    RelayAnswerToLocalStoreData(pPacket, nLength, nLength2);
}

int CollectInitMarkets(std::vector<MarketType>& words)
{
    words.clear();
    ForEachMarket([&words](MarketType word, MarketInfo* market) {
        if (word != 0x1400 && word != 0xF000 && market != nullptr && market->block.tradingDate != 0)
            words.push_back(word);
        return true;
    });
    return static_cast<int>(words.size());
}

std::unique_ptr<uint8_t[]> BuildInitRequest(uint8_t sequence, int* length, int mode, int serverKind,
                                            uint32_t requester)
{
    std::vector<MarketType> markets;
    const int n = CollectInitMarkets(markets);
    const int size = static_cast<int>(kPacketHeaderSize) + 8 * (n + 2);
    std::unique_ptr<uint8_t[]> packet(new uint8_t[size]());
    WriteU16(packet.get(), kInitRequestType);
    packet[2] = sequence;
    WriteU32(packet.get() + 4, requester);
    WriteU16(packet.get() + 16, static_cast<uint16_t>(n + 2));
    if (mode != kInitRequestModeFull) {
        WriteU16(packet.get() + 22, kInitMarker);
        const int group = MarketGroupOfKind(serverKind);
        uint16_t entries = 0;
        for (MarketType word : markets) {
            if ((word & 0xF000) != group)
                continue;
            uint8_t* entry = packet.get() + 24 + 8 * entries;
            WriteU16(entry, word);
            const MarketInfo* market = FindMarketInfo(static_cast<MarketType>(word & 0xFFF0));
            WriteU32(entry + 4, market != nullptr ? static_cast<uint32_t>(market->block.checkWord) : 0);
            ++entries;
        }
        WriteU16(packet.get() + 20, entries);
    }
    if (length != nullptr)
        *length = size;
    return packet;
}

ZQ_SEAM(PushStockProvider);
void SetPushStockProvider(PushStockProvider provider) { ZQ_SEAM_SET(PushStockProvider, provider); g_pushStocks = provider; }

ZQ_SEAM(PushAnswerHandler);
void SetPushAnswerHandler(PushAnswerHandler handler) { ZQ_SEAM_SET(PushAnswerHandler, handler); g_pushAnswers = handler; }

void HandlePushAnswer(const uint8_t* packet, int length)
{
    if (g_pushAnswers != nullptr && packet != nullptr && length > 0)
        g_pushAnswers(packet, length);
}

std::vector<StockKey>& ComparisonPushStocks()
{
    static std::vector<StockKey> stocks;
    return stocks;
}

void SetComparisonPushStocks(const std::vector<StockKey>& stocks) { ComparisonPushStocks() = stocks; }

int BuildPushRequests(std::vector<uint8_t*>& requests, std::vector<uint16_t>& lengths)
{
    std::vector<StockKey> stocks = g_pushStocks != nullptr ? g_pushStocks() : std::vector<StockKey>();
    stocks.insert(stocks.end(), ComparisonPushStocks().begin(), ComparisonPushStocks().end());
    if (stocks.empty())
        return 0;
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        std::vector<StockKey> mine;
        for (const StockKey& key : stocks)
            if (GetMarketChannel(&key) == channel)
                mine.push_back(key);
        const size_t size = kPacketHeaderSize + sizeof(StockKey) * mine.size();
        if (mine.empty() || size > 0xFFFF)
            continue;
        auto* packet = new uint8_t[size]();
        auto* head = reinterpret_cast<PacketHeader*>(packet);
        head->type = kPushRequestType;
        head->count = static_cast<int16_t>(mine.size());
        head->SetChannelNumber(channel);
        std::memcpy(packet + kPacketHeaderSize, mine.data(), sizeof(StockKey) * mine.size());
        requests.push_back(packet);
        lengths.push_back(static_cast<uint16_t>(size));
    }
    return static_cast<int>(requests.size());
}

void GetLoginUserName(CString& out, CommConnection* connection)
{
    if (connection == nullptr)
        connection = GetCommDataManager().GetCommConnection(kChannelQuotes);
    out.Empty();
    if (connection != nullptr)
        CopyField(out, connection->Info().userId, sizeof connection->Info().userId);
}

void GetLoginPassword(CString& out, CommConnection* connection)
{
    if (connection == nullptr)
        connection = GetCommDataManager().GetCommConnection(kChannelQuotes);
    out.Empty();
    if (connection != nullptr)
        CopyField(out, connection->Info().password, sizeof connection->Info().password);
}
