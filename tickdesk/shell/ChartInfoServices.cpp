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

constexpr size_t kItemDateAt = 3;
constexpr size_t kItemTimeAt = 7;
constexpr size_t kGroupedTitleBytes = 62;

CString TitleOf(const InfoItemCopy& item, size_t most)
{
    const auto* title = reinterpret_cast<const char*>(item.data() + kInfoItemTitleAt);
    return CString(title, static_cast<int>(strnlen(title, most)));
}

}  // namespace

uint8_t* BuildChartInfoRequest(const StockKey* key, uint8_t sequence, int16_t* length, int type, const char* pathKey,
                               const char* iniFile)
{
    return BuildInfoRequest(key, sequence, length, static_cast<uint16_t>(type), pathKey, 0, "", pathKey, iniFile);
}

int ReadKLineInfoList(const void* notice, int channel, std::vector<CString>* items)
{
    std::vector<InfoItemCopy> copies;
    if (items == nullptr || OnInfoListAnswer(channel, static_cast<const CommNotify*>(notice), &copies) == 0)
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
    std::vector<InfoItemCopy> copies;
    if (OnInfoListAnswer(code, &notice, &copies) == 0)
        return 0;
    // A new group whenever the date changes from one dated item to the next.
    int32_t lastDate = 0;
    for (const InfoItemCopy& copy : copies) {
        const int32_t date = ValueAt<int32_t>(copy.data(), kItemDateAt);
        if (date == 0)
            continue;
        if (out->groups.empty() || date != lastDate)
            out->groups.emplace_back();
        lastDate = date;
        InfoMineItem item;
        item.time = ValueAt<int32_t>(copy.data(), kItemTimeAt);
        item.title = TitleOf(copy, kGroupedTitleBytes);
        out->groups.back().push_back(item);
    }
    return 1;
}

void InstallChartInfoServices()
{
    SetInfoRequestBuilder(BuildChartInfoRequest);
    SetKLineInfoListReader(ReadKLineInfoList);
    SetInfoMineListReader(ReadInfoMineList);
}
