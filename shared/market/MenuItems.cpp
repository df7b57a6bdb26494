#include "shared/market/MenuItems.h"

int RemoveMenuItemsFrom(HMENU menu, int position)
{
    if (menu == nullptr || position < 0)
        return 0;
    const int count = GetMenuItemCount(menu);
    int deleted = 0;
    for (int item = count - 1; item >= position; --item)
        if (DeleteMenu(menu, static_cast<UINT>(item), MF_BYPOSITION))
            ++deleted;
    return deleted;
}
