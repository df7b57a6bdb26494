#include "shared/market/InitPacketItem.h"
#include <cstring>

InitPacketItem* NewInitPacketItem(uint32_t session, int serverKind, HWND owner, const void* answer, int length,
                                  uint32_t tag)
{
    auto* item = new InitPacketItem;
    item->tag = tag;
    item->session = session;
    item->serverKind = serverKind;
    item->owner = owner;
    if (answer && length > 0) {
        item->answer = new uint8_t[static_cast<size_t>(length)];
        std::memcpy(item->answer, answer, static_cast<size_t>(length));
        item->length = length;
    }
    return item;
}

void FreeInitPacketItem(InitPacketItem* item)
{
    if (!item)
        return;
    delete[] item->answer;
    delete item;
}
