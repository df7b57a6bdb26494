#include "shared/market/InfoRequest.h"
#include <cstring>
#include "shared/market/InfoPathResolve.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/PathParts.h"

namespace {

constexpr int16_t kInfoRequestMarker = 50;
constexpr uint8_t kQuoteServerBits = 1 << 2;
constexpr uint8_t kInfoServerBits = 3 << 2;
constexpr int kItemOffsetAt = 24;
constexpr int kItemEndAt = 28;

// A truncating copy: a text of the field's width is not terminated.
void CopyField(uint8_t* packet, int offset, int width, const char* text)
{
    if (text == nullptr)
        return;
    std::memcpy(packet + offset, text, ::strnlen(text, static_cast<size_t>(width)));
}

bool IsInfoServerTree(const char* iniFile)
{
    return iniFile != nullptr && (_stricmp(iniFile, "secrettree.ini") == 0 || _stricmp(iniFile, "baseinfotree.ini") == 0);
}

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

void CopyTitle(uint8_t* packet, const InfoItem& item)
{
    std::memcpy(packet + kInfoRequestTitleOffset, item.title, ::strnlen(item.title, sizeof item.title));
}

}  // namespace

uint8_t* BuildInfoRequest(const StockKey* pStock, uint8_t sequence, int16_t* pLength, uint16_t type,
                          const char* pattern, uint32_t owner, const InfoItem* pItem, const char* section,
                          const char* key, const char* iniFile)
{
    if (pLength != nullptr)
        *pLength = 0;
    if ((type & 0x1F00) != 0x0500)
        return nullptr;
    if (pLength != nullptr)
        *pLength = kInfoRequestSize;
    auto* packet = new uint8_t[kInfoRequestSize]();
    std::memcpy(packet, &type, 2);
    packet[2] = sequence;
    packet[3] = IsInfoServerTree(iniFile) ? kInfoServerBits : kQuoteServerBits;
    std::memcpy(packet + 4, &owner, 4);
    std::memcpy(packet + 16, &kInfoRequestMarker, 2);
    const CString joined = JoinInfoFields(pattern, section, key, iniFile);
    CString path, folder;
    switch (type) {
    case 0x0501:
    case 0x0502:
        if (ResolveInfoTextPath(pStock, OrEmpty(pattern), &path, &folder, OrEmpty(section), OrEmpty(key),
                                OrEmpty(iniFile), nullptr) == 0)
            break;
        CopyField(packet, kInfoRequestPathOffset, kInfoRequestPathSize, path);
        if (pStock != nullptr)
            std::memcpy(packet + 8, pStock, sizeof(StockKey));
        CopyField(packet, kInfoRequestTextOffset, kInfoRequestTextSize, joined);
        return packet;
    case 0x0503:
    case 0x0507: {
        if (pItem == nullptr || ResolveInfoItemPath(pStock, pItem, OrEmpty(pattern), &path, &folder, OrEmpty(section),
                                                    OrEmpty(key), OrEmpty(iniFile), nullptr) == 0)
            break;
        // Commentary items without an ini file travel on the channel of their own server.
        if (std::strcmp(OrEmpty(section), "实时解盘") == 0 && *OrEmpty(iniFile) == '\0')
            SetPacketChannel(packet, kInfoRequestSize, pItem->serverKind);
        CopyTitle(packet, *pItem);
        CopyField(packet, kInfoRequestPathOffset, kInfoRequestPathSize, path);
        if (pStock != nullptr)
            std::memcpy(packet + 8, pStock, sizeof(StockKey));
        CopyField(packet, kInfoRequestTextOffset, kInfoRequestTextSize, joined);
        const int32_t offset = pItem->textOffset;
        const int32_t end = static_cast<int32_t>(static_cast<uint32_t>(offset) + static_cast<uint32_t>(pItem->textLength));
        std::memcpy(packet + kItemOffsetAt, &offset, 4);
        std::memcpy(packet + kItemEndAt, &end, 4);
        return packet;
    }
    case 0x0504:
        if (pItem == nullptr)
            break;
        CopyTitle(packet, *pItem);
        CopyField(packet, kInfoRequestPathOffset, kInfoRequestPathSize, pattern);
        GetUserDefInfoFolder();
        return packet;
    default:
        break;
    }
    delete[] packet;
    return nullptr;
}

CString InfoItemCacheName(const uint8_t* body)
{
    if (body == nullptr)
        return CString();
    constexpr int kTitleAt = kInfoRequestTitleOffset - 20;
    constexpr int kPathAt = kInfoRequestPathOffset - 20;
    const auto* title = reinterpret_cast<const char*>(body + kTitleAt);
    const auto* path = reinterpret_cast<const char*>(body + kPathAt);
    const CString titleText(title, static_cast<int>(::strnlen(title, kInfoRequestTitleSize)));
    const CString pathText(path, static_cast<int>(::strnlen(path, kInfoRequestPathSize)));
    return titleText + "-" + PathLastElement(pathText);
}
