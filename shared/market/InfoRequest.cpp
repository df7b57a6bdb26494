#include "shared/market/InfoRequest.h"
#include <cstring>
#include "platform/classlib/String.h"
#include "shared/market/InfoPaths.h"

namespace {

constexpr int16_t kInfoRequestMarker = 50;
constexpr uint8_t kQuoteServerBits = 1 << 2;
constexpr uint8_t kInfoServerBits = 3 << 2;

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

}  // namespace

uint8_t* BuildInfoRequest(const StockKey* pStock, uint8_t sequence, int16_t* pLength, uint16_t type,
                          const char* pattern, uint32_t owner, const char* section, const char* key,
                          const char* iniFile)
{
    if (pLength != nullptr)
        *pLength = 0;
    if ((type & 0x1F00) != 0x0500)
        return nullptr;
    if (pLength != nullptr)
        *pLength = kInfoRequestSize;
    if (type != 0x0501 && type != 0x0502)
        return nullptr;
    auto* packet = new uint8_t[kInfoRequestSize]();
    std::memcpy(packet, &type, 2);
    packet[2] = sequence;
    packet[3] = IsInfoServerTree(iniFile) ? kInfoServerBits : kQuoteServerBits;
    std::memcpy(packet + 4, &owner, 4);
    std::memcpy(packet + 16, &kInfoRequestMarker, 2);
    if (pStock != nullptr)
        std::memcpy(packet + 8, pStock, sizeof(StockKey));
    CString joined;
    joined.Format("%s;%s;%s;%s", pattern != nullptr ? pattern : "", section != nullptr ? section : "",
                  key != nullptr ? key : "", iniFile != nullptr ? iniFile : "");
    CopyField(packet, kInfoRequestTextOffset, kInfoRequestTextSize, joined.GetString());
    // The key's local folder, where the section and key name one.
    CString folder;
    if (section != nullptr && *section != '\0' &&
        GetStockInfoFolder(pStock, pattern != nullptr ? pattern : "", section, key != nullptr ? key : "", folder) != 0)
        CopyField(packet, kInfoRequestPathOffset, kInfoRequestPathSize, folder.GetString());
    return packet;
}
