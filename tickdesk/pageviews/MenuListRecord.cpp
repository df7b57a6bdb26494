#include "tickdesk/pageviews/MenuListRecord.h"
#include <cstring>

size_t GbkPrefixLength(const char* text, size_t length, size_t limit)
{
    size_t i = 0;
    while (i < length && i < limit) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const size_t width = byte >= 0x81 && byte <= 0xFE && i + 1 < length ? 2 : 1;
        if (i + width > limit)
            break;
        i += width;
    }
    return i;
}

void MenuListRecord::SetText(const char* source)
{
    std::memset(text, 0, sizeof text);
    if (source == nullptr)
        return;
    const size_t n = GbkPrefixLength(source, std::strlen(source), sizeof text - 1);
    std::memcpy(text, source, n);
}

namespace {

MenuListRecord& Append(std::vector<MenuListRecord>& out, int& count, const char* text, int32_t id, int16_t group,
                       int32_t state)
{
    MenuListRecord& record = out.emplace_back();
    record.SetText(text);
    record.commandId = id;
    record.group = group;
    record.state = state;
    ++count;
    return record;
}

}  // namespace

int FlattenMenuItems(std::vector<MenuListRecord>& out, int& count, HMENU hMenu, int16_t group, BOOL bSkipDisabled)
{
    if (hMenu == NULL || !::IsMenu(hMenu))
        return 0;
    const int items = ::GetMenuItemCount(hMenu);
    for (int p = 0; p < items; ++p) {
        char text[256] = {};
        ::GetMenuStringA(hMenu, static_cast<UINT>(p), text, sizeof text, MF_BYPOSITION);
        if (HMENU hSub = ::GetSubMenu(hMenu, p)) {
            Append(out, count, text, -1, -1, 0);
            FlattenMenuItems(out, count, hSub, static_cast<int16_t>(p + 1), FALSE);
            continue;
        }
        const UINT id = ::GetMenuItemID(hMenu, p);
        const UINT state = ::GetMenuState(hMenu, static_cast<UINT>(p), MF_BYPOSITION);
        if (id == 0) {
            Append(out, count, "-", 0, group, 0);
            continue;
        }
        if (bSkipDisabled && (state & (MF_GRAYED | MF_DISABLED)) != 0)
            continue;
        Append(out, count, text, static_cast<int32_t>(id), group, static_cast<int32_t>(state));
    }
    return 1;
}
