#include "tickdesk/info/NewsTreeCtrl.h"

IMPLEMENT_DYNAMIC(CNewsTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CNewsTreeCtrl, CTreeCtrl)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNewsTreeCtrl::~CNewsTreeCtrl() = default;

void CNewsTreeCtrl::OnDestroy()
{
    DeleteItemData(nullptr);
    CTreeCtrl::OnDestroy();
}

HTREEITEM CNewsTreeCtrl::InsertNode(LPCSTR text, HTREEITEM parent)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent != nullptr ? parent : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(text);
    insert.item.iImage = insert.item.iSelectedImage = kNewsTreeFolderImage;
    insert.item.lParam = 0;
    return InsertItem(&insert);
}

HTREEITEM CNewsTreeCtrl::InsertRecordItem(LPCSTR text, HTREEITEM parent, InfoTreeItem* record)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent != nullptr ? parent : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(text);
    insert.item.iImage = insert.item.iSelectedImage = kNewsTreeItemImage;
    insert.item.lParam = reinterpret_cast<LPARAM>(record);
    HTREEITEM item = InsertItem(&insert);
    if (item == nullptr)
        delete record;  // never owned by an item
    return item;
}

const InfoTreeItem* CNewsTreeCtrl::GetRecord(HTREEITEM item) const
{
    return item != nullptr ? reinterpret_cast<const InfoTreeItem*>(GetItemData(item)) : nullptr;
}

HTREEITEM CNewsTreeCtrl::FindItem(LPCSTR text, HTREEITEM start) const
{
    if (text == nullptr || *text == '\0' || GetSafeHwnd() == NULL)
        return nullptr;
    // Iterative depth first: children first, then the next sibling, climbing up as needed.
    HTREEITEM item = start != nullptr ? start : GetRootItem();
    while (item != nullptr) {
        if (GetItemText(item).CompareNoCase(text) == 0)
            return item;
        if (HTREEITEM child = GetChildItem(item)) {
            item = child;
            continue;
        }
        HTREEITEM next = GetNextSiblingItem(item);
        for (HTREEITEM up = item; next == nullptr && up != nullptr;) {
            up = GetParentItem(up);
            next = up != nullptr ? GetNextSiblingItem(up) : nullptr;
        }
        item = next;
    }
    return nullptr;
}

HTREEITEM CNewsTreeCtrl::AddMyInfoItem(LPCSTR node, LPCSTR text, int32_t kind, LPCSTR path, int32_t flag)
{
    if (GetSafeHwnd() == NULL || text == nullptr || *text == '\0')
        return nullptr;
    HTREEITEM parent = FindItem(node);
    for (HTREEITEM child = parent != nullptr ? GetChildItem(parent) : GetRootItem(); child != nullptr;
         child = GetNextSiblingItem(child))
        if (GetItemText(child).CompareNoCase(text) == 0)
            return nullptr;
    auto* record = new InfoTreeItem;
    record->kind = static_cast<uint8_t>(kind);
    record->target = text;
    record->column = path != nullptr ? path : "";
    HTREEITEM item = InsertRecordItem(text, parent, record);
    if (item != nullptr && flag != 0) {
        if (parent != nullptr)
            Expand(parent, TVE_EXPAND);
        SelectItem(item);
    }
    return item;
}

void CNewsTreeCtrl::ReleaseOne(HTREEITEM item)
{
    delete reinterpret_cast<InfoTreeItem*>(GetItemData(item));
    SetItemData(item, 0);
}

void CNewsTreeCtrl::DeleteItemData(HTREEITEM item)
{
    if (GetSafeHwnd() == NULL)
        return;
    if (item == nullptr) {
        for (HTREEITEM top = GetRootItem(); top != nullptr; top = GetNextSiblingItem(top))
            DeleteItemData(top);
        return;
    }
    ReleaseOne(item);
    for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child))
        DeleteItemData(child);
}

void CNewsTreeCtrl::DeleteItemAndData(HTREEITEM item)
{
    if (item == nullptr)
        return;
    DeleteItemData(item);
    DeleteItem(item);
}
