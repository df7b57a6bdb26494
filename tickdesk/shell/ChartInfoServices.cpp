#include "tickdesk/shell/ChartInfoServices.h"
#include <cstring>
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/InfoMineList.h"
#include "chartlib/panes/KLineAnswerHooks.h"
#include "shared/market/CommNotify.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/PacketBytes.h"

namespace {

CString TitleOf(const InfoItemCopy& item, size_t most)
{
    const auto* title = reinterpret_cast<const char*>(item.data() + kInfoItemTitleAt);
    return CString(title, static_cast<int>(strnlen(title, most)));
}

}  // namespace

uint8_t* BuildChartInfoRequest(const StockKey* key, uint8_t sequence, int16_t* length, int type, const char* pathKey,
                               const char* iniFile)
{
    // The key comes from the pattern and the security's source name ("上证分时资讯路径").
    return BuildInfoRequest(key, sequence, length, static_cast<uint16_t>(type), pathKey, 0, nullptr, "", "", iniFile);
}

int ReadKLineInfoList(const void* notice, int channel, std::vector<CString>* items)
{
    std::vector<InfoItemCopy> copies;
    if (items == nullptr || OnInfoListAnswer(channel, static_cast<const CommNotify*>(notice), &copies, nullptr, 0) == 0)
        return 0;
    items->clear();
    for (const InfoItemCopy& copy : copies)
        items->push_back(TitleOf(copy, kInfoItemSize - kInfoItemTitleAt));
    return 1;
}

int ReadInfoMineList(const uint8_t* packet, int length, int code, InfoMineList* out)
{
    if (packet == nullptr || length <= 0 || out == nullptr)
        return 0;
    // The panes hand the received packet itself: it is read as the completed receipt it came in.
    CommNotify notice{};
    notice.size = kCommNotifyDataSize;
    notice.event = kCommReceived;
    notice.subKind = kCommComplete;
    notice.total = length;
    notice.done = length;
    notice.data = packet;
    std::vector<InfoGroup> groups;
    if (OnInfoListAnswer(code, &notice, nullptr, &groups, 0) == 0)
        return 0;
    for (const InfoGroup& group : groups) {
        out->groups.emplace_back();
        for (const InfoItemCopy& copy : group.items) {
            InfoMineItem item;
            item.time = ItemOf(copy).number;
            item.title = TitleOf(copy, sizeof(InfoItem::title));
            out->groups.back().push_back(item);
        }
    }
    return 1;
}

void InstallChartInfoServices()
{
    SetInfoRequestBuilder(BuildChartInfoRequest);
    SetKLineInfoListReader(ReadKLineInfoList);
    SetInfoMineListReader(ReadInfoMineList);
}
