/*
 * Runs a tree whose items open information pages, stored lists, links and stock selections.
 * Outside command mode an item's data is either 0 or a heap record owned by the item, and OpenItem
 * acts on the record's kind; in command mode the data is a plain command number, so the record
 * methods refuse to work. A stock selection is asynchronous: RunSelection puts the record's id
 * into the request, and OnCommData uses the id in the answer to find the item again, writes a
 * block file and hands its name to the active frame. WindowProc turns mouse, keyboard and menu
 * input into these calls and frees the records when the window is destroyed.
 */
#include "tickdesk/info/NewsTreeCtrl.h"
#include <windows.h>
#include <commctrl.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/InfoFavorites.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/SplitString.h"
#include "shared/market/StockEntry.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/SelectStockRequest.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "chartlib/objects/LiveRequesters.h"
#include "tickdesk/info/DlgToolBarInfoTree.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoOperateNotice.h"
#include "tickdesk/info/InfoTreeDisp.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/tools/ToolMessageBox.h"

IMPLEMENT_DYNAMIC(CNewsTreeCtrl, CTreeCtrl)

namespace {

constexpr int16_t kTreeBackColour = 83;  // "资讯背景颜色"
constexpr int16_t kTreeTextColour = 84;  // "资讯前景颜色"
constexpr int16_t kTreeFont = 2009;      // "资讯浏览"
constexpr int kItemHeight = 20;
constexpr char kColumnPattern[] = "%s特色资讯路径";
constexpr char kCheckWarning[] = "友情警告：该项数据文件被程序外部修改，遭到破坏，请断开重连！";
constexpr char kEmptyFavorites[] = "没有数据,名称将被自动删除!";
constexpr int32_t kFavoritesOption = 45;
constexpr WPARAM kOpenAddressCode = 4105;
constexpr WPARAM kOpenBlockCode = 4101;
constexpr uint32_t kSelectionDispatchFlags = 0x802;
constexpr int kServerKindQuotes = 258;

std::atomic<uint32_t> g_nextItemId{1};

// Zero is skipped when the counter wraps, because it means "no id yet" to InsertRecordItem and
// "nothing to find" to FindItemById.
uint32_t NewItemId()
{
    uint32_t id = g_nextItemId++;
    if (id == 0)
        id = g_nextItemId++;
    return id;
}

bool IsTreeFile(const CString& file, LPCSTR name) { return file.CompareNoCase(name) == 0; }

// The stock of the page frame's current page: its pane's, else the page's own key.
const StockEntry* FrameStock(CZqChildFrame* frame)
{
    CViewCutPage* page = frame != nullptr ? frame->GetActiveCutPage() : nullptr;
    if (page == nullptr)
        return nullptr;
    if (const StockEntry* stock = page->GetCurrentStock())
        return stock;
    if (const StockKey* shown = page->GetLastShownStock())
        if (const StockEntry* stock = FindStock(shown, false))
            return stock;
    return FindStock(&page->GetOpenRequest()->stock, false);
}

// The message carries the address of the caller's object, so it has meaning only inside this
// process and only while the caller is still in this call.
void SendDrag(CZqChildFrame* frame, WPARAM code, const DragStockInfo& drag)
{
    const UINT message = GetRegisteredMessageId(kMsgCompileDragData);
    if (frame != nullptr && frame->GetSafeHwnd() != NULL && message != 0)
        AfxSendInProcess(frame->GetSafeHwnd(), message, code, reinterpret_cast<LPARAM>(&drag));
}

// An index past the last field gives an empty string, so callers may ask for optional fields
// without counting first.
CString LineField(const CStringArray& fields, INT_PTR i)
{
    CString field = i < fields.GetSize() ? fields[i] : CString();
    field.Trim();
    return field;
}

// A market word written as hexadecimal within 16 bits; false for anything else.
bool ParseMarketWord(const CString& text, uint16_t* word)
{
    // Six characters leave room for "0x" and four digits. "0x0011" gives 0x11; "12G" fails because
    // parsing stops at G, and "12345" and "-1" fail because their values exceed 0xFFFF. On failure
    // the output word is left untouched.
    if (text.IsEmpty() || text.GetLength() > 6)
        return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 16);
    if (end == nullptr || *end != '\0' || value > 0xFFFF)
        return false;
    *word = static_cast<uint16_t>(value);
    return true;
}

// The favourites and search folders the tree lists: a stored list opens only from there.
bool IsStoredListPath(const CString& path)
{
    const int slash = path.ReverseFind('\\');
    if (slash <= 0 || !IsPlainFileName(path.Mid(slash + 1)))
        return false;
    // The folder part keeps its trailing backslash, so it can match only when GetFavoritesFolder
    // returns its path with one too.
    const CString folder = path.Left(slash + 1);
    for (LPCSTR sub : {"Favorites", "Search"}) {
        const CString allowed = GetFavoritesFolder(sub);
        if (!allowed.IsEmpty() && folder.CompareNoCase(allowed) == 0)
            return true;
    }
    return false;
}

}  // namespace

// The id from the list of live requesters goes into the column requests; the destructor takes it
// off the list again.
CNewsTreeCtrl::CNewsTreeCtrl() : m_nRequesterId(AddLiveRequester(this)) {}

CNewsTreeCtrl::~CNewsTreeCtrl() { RemoveLiveRequester(m_nRequesterId); }

// Makes a pure heading: data 0 means there is no record, so opening such an item does nothing. A
// null parent puts it at the top level.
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

// Takes ownership of the record in every case. After a null return the record is already deleted
// and the caller must not touch it. An id set beforehand is kept.
HTREEITEM CNewsTreeCtrl::InsertRecordItem(LPCSTR text, HTREEITEM parent, InfoTreeItem* record)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent != nullptr ? parent : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(text);
    insert.item.iImage = insert.item.iSelectedImage = kNewsTreeItemImage;
    insert.item.lParam = reinterpret_cast<LPARAM>(record);
    if (record != nullptr && record->id == 0)
        record->id = NewItemId();
    HTREEITEM item = InsertItem(&insert);
    if (item == nullptr)
        delete record;  // never owned by an item
    return item;
}

// In command mode the item data is a number, and reading it as a pointer would crash.
const InfoTreeItem* CNewsTreeCtrl::GetRecord(HTREEITEM item) const
{
    if (item == nullptr || m_nMode == kNewsTreeCommandKind)
        return nullptr;
    return reinterpret_cast<const InfoTreeItem*>(GetItemData(item));
}

// With A holding B and D, and B holding C, the step after C finds no child and no sibling, climbs
// to B and returns D. After the last item of the tree the result is null.
HTREEITEM CNewsTreeCtrl::NextInDepthOrder(HTREEITEM item) const
{
    // Children first, then the next sibling, climbing up as needed: no recursion.
    if (HTREEITEM child = GetChildItem(item))
        return child;
    HTREEITEM next = GetNextSiblingItem(item);
    for (HTREEITEM up = item; next == nullptr && up != nullptr;) {
        up = GetParentItem(up);
        next = up != nullptr ? GetNextSiblingItem(up) : nullptr;
    }
    return next;
}

// The walk does not stop at the end of the start item's subtree but runs on to the end of the
// tree. Case is ignored, and null or empty text finds nothing, which callers then treat as the top
// level.
HTREEITEM CNewsTreeCtrl::FindItem(LPCSTR text, HTREEITEM start) const
{
    if (text == nullptr || *text == '\0' || GetSafeHwnd() == NULL)
        return nullptr;
    HTREEITEM item = start != nullptr ? start : GetRootItem();
    while (item != nullptr) {
        if (GetItemText(item).CompareNoCase(text) == 0)
            return item;
        item = NextInDepthOrder(item);
    }
    return nullptr;
}

// Looks at the start item, its later siblings and everything below them, but does not climb to the
// parent's siblings as FindItem does. Data 0 is refused because headings share it.
bool CNewsTreeCtrl::FindItemByData(DWORD_PTR data, HTREEITEM start) const
{
    if (data == 0 || GetSafeHwnd() == NULL)
        return false;
    for (HTREEITEM item = start != nullptr ? start : GetRootItem(); item != nullptr; item = GetNextSiblingItem(item)) {
        if (GetItemData(item) == data)
            return true;
        if (HTREEITEM child = GetChildItem(item); child != nullptr && FindItemByData(data, child))
            return true;
    }
    return false;
}

// Finding the item by number lets a late answer be matched without keeping a handle or pointer
// that may have gone in the meantime. Items without a record are passed over.
HTREEITEM CNewsTreeCtrl::FindItemById(uint32_t id) const
{
    if (id == 0 || GetSafeHwnd() == NULL || m_nMode == kNewsTreeCommandKind)
        return nullptr;
    HTREEITEM item = GetRootItem();
    while (item != nullptr) {
        const auto* record = reinterpret_cast<const InfoTreeItem*>(GetItemData(item));
        if (record != nullptr && record->id == id)
            return item;
        item = NextInDepthOrder(item);
    }
    return nullptr;
}

// The wanted handle is only compared with the handles met on the walk and never given to the
// control, so a stale value simply gives false.
bool CNewsTreeCtrl::IsOwnItem(HTREEITEM wanted) const
{
    if (wanted == nullptr)
        return false;
    HTREEITEM item = GetRootItem();
    while (item != nullptr) {
        if (item == wanted)
            return true;
        item = NextInDepthOrder(item);
    }
    return false;
}

// Only direct children of the node, or the top-level items when the node is not found, are checked
// for the same name; AddChildItem checks the whole subtree. Null means a duplicate, an empty name
// or a failed insert.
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
    // From here on the record belongs to the tree, which has deleted it if the insert failed.
    HTREEITEM item = InsertRecordItem(text, parent, record);
    if (item != nullptr && flag != 0) {
        if (parent != nullptr)
            Expand(parent, TVE_EXPAND);
        SelectItem(item);
    }
    return item;
}

HTREEITEM CNewsTreeCtrl::AddChildItem(LPCSTR parentName, LPCSTR name, int32_t kind, LPCSTR path, BOOL select)
{
    if (GetSafeHwnd() == NULL || name == nullptr || *name == '\0')
        return nullptr;
    HTREEITEM parent = FindItem(parentName);
    if (parent != nullptr) {
        HTREEITEM first = GetChildItem(parent);
        // Only a descendant counts: the search runs on past the parent's subtree.
        for (HTREEITEM found = first != nullptr ? FindItem(name, first) : nullptr; found != nullptr;) {
            // The walk covers the whole subtree of the parent before anything behind it, so a
            // first match outside the subtree proves that there is none inside. One climb is
            // therefore enough, and the loop body runs at most once.
            for (HTREEITEM up = GetParentItem(found); up != nullptr; up = GetParentItem(up))
                if (up == parent)
                    return nullptr;
            break;
        }
    }
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent != nullptr ? parent : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(name);
    insert.item.iImage = kNewsTreeChildImage;
    insert.item.iSelectedImage = kNewsTreeChildSelectedImage;
    auto* record = new InfoTreeItem;
    record->kind = static_cast<uint8_t>(kind);
    record->target = name;
    record->column = path != nullptr ? path : "";
    // This path does not go through InsertRecordItem, so it has to assign the id and delete the
    // record after a failed insert itself.
    record->id = NewItemId();
    insert.item.lParam = reinterpret_cast<LPARAM>(record);
    HTREEITEM item = InsertItem(&insert);
    if (item == nullptr) {
        delete record;
        return nullptr;
    }
    if (select) {
        if (parent != nullptr)
            ExpandBranch(parent, TVE_EXPAND);
        SelectItem(item);
    }
    return item;
}

// A null item stands for the whole tree and applies the code to each top-level branch. The
// recursion is as deep as the tree.
void CNewsTreeCtrl::ExpandBranch(HTREEITEM item, UINT code)
{
    if (GetSafeHwnd() == NULL)
        return;
    if (item == nullptr) {
        for (HTREEITEM top = GetRootItem(); top != nullptr; top = GetNextSiblingItem(top))
            ExpandBranch(top, code);
        return;
    }
    Expand(item, code);
    for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child))
        ExpandBranch(child, code);
}

// Clearing the data after the delete makes a second pass harmless: it deletes null, and GetRecord
// reports no record. The mode is not checked here, so callers must rule out command mode first.
void CNewsTreeCtrl::ReleaseOne(HTREEITEM item)
{
    delete reinterpret_cast<InfoTreeItem*>(GetItemData(item));
    SetItemData(item, 0);
}

// Frees the records of the item and its descendants but leaves the items in the tree. A null item
// frees the records of the whole tree.
void CNewsTreeCtrl::DeleteItemData(HTREEITEM item)
{
    if (GetSafeHwnd() == NULL || m_nMode == kNewsTreeCommandKind)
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

// The records go first, since the item handles are the way to reach them and DeleteItem ends that.
// Unlike in DeleteItemData, null does nothing here.
void CNewsTreeCtrl::DeleteItemAndData(HTREEITEM item)
{
    if (item == nullptr)
        return;
    DeleteItemData(item);
    DeleteItem(item);
}

// --- opening items

void CNewsTreeCtrl::OpenItem(HTREEITEM item)
{
    if (item == nullptr || GetSafeHwnd() == NULL || m_nMode == kNewsTreeCommandKind)
        return;
    // Items open only while the tree is a direct child of the information tree bar; under another
    // parent a click has no effect here.
    if (dynamic_cast<CDlgToolBarInfoTree*>(GetParent()) == nullptr)
        return;
    const InfoTreeItem* record = GetRecord(item);
    CZqChildFrame* frame = GetActiveChildFrame();
    const CString text = GetItemText(item);
    if (record == nullptr || frame == nullptr || text.IsEmpty())
        return;
    const CString treePath = GetFolderPath(kFolderSetting) + m_strTreeFile;
    // The record may go while it is acted on (an empty favourites file removes its entry).
    const InfoTreeItem copy = *record;
    switch (copy.kind) {
    case kInfoTreeStockSelect:
        RunSelection(copy);
        break;
    case kInfoTreeStockColumn:
    case kInfoTreeColumnItem:
        // A failed check leaves at once, so the focus is not taken back below either.
        if (!CheckTreeFileValue(copy, text, treePath))
            return;
        OpenColumn(copy, text, frame);
        break;
    case kInfoTreeStoredList:
        OpenStoredList(copy, text);
        break;
    case kInfoTreeWebPage:
        OpenLink(copy.target);
        break;
    default:
        break;
    }
    // Opening an item can bring other windows forward or remove this one, so the window is tested
    // again before it takes the focus.
    if (m_nMode == kNewsTreeFocusKind && GetSafeHwnd() != NULL)
        SetFocus();
}

// Applies to two tree files; with another file the answer is true at once. A missing or different
// value in the file is replaced by the record's checkValue and the item still opens. The warning
// and false come only when that write fails.
bool CNewsTreeCtrl::CheckTreeFileValue(const InfoTreeItem& record, const CString& text, const CString& treePath)
{
    if (!IsTreeFile(m_strTreeFile, "secrettree.ini") && !IsTreeFile(m_strTreeFile, "baseinfotree.ini"))
        return true;
    CString value;
    ReadProfileString(record.column, text, value, treePath);
    if (!value.IsEmpty() && value.CompareNoCase(record.checkValue) == 0)
        return true;
    // One key through the profile call: the user's file is never rewritten whole.
    if (::WritePrivateProfileStringA(record.column, text, record.checkValue, treePath))
        return true;
    ToolMessageBox(m_hWnd, kCheckWarning, "提示", MB_OK | MB_ICONWARNING);
    return false;
}

void CNewsTreeCtrl::OpenColumn(const InfoTreeItem& record, const CString& text, CZqChildFrame* from)
{
    // The stock is the page's the user was on, taken before the tree page comes forward.
    StockKey key{};
    const StockKey* pKey = nullptr;
    const StockEntry* stock = record.kind == kInfoTreeStockColumn ? FrameStock(from) : nullptr;
    if (stock != nullptr) {
        key = stock->key;
        pKey = &key;
    }
    // The window handle is noted now because the frame object may be gone after the next call, and
    // then only the handle can be tested.
    const HWND fromWindow = from != nullptr ? from->GetSafeHwnd() : NULL;
    ShowInfoInTreePage(from, "", nullptr, nullptr, nullptr, nullptr, "", "", "", "", FavoriteList{}, 2, 0);
    // Showing the tree page may change the active frame, so it is asked for again. The frame the
    // user came from is used only if none is active and its window still exists.
    CZqChildFrame* frame = GetActiveChildFrame();
    if (frame == nullptr && fromWindow != NULL && ::IsWindow(fromWindow))
        frame = from;
    // A stock column needs a stock and sends nothing without one; a column item goes out with a
    // null key.
    if (frame == nullptr || (record.kind == kInfoTreeStockColumn && pKey == nullptr))
        return;
    const uint16_t type = IsTreeFile(m_strTreeFile, "secrettree.ini") ? 0x0501 : 0x0502;
    int16_t length = 0;
    uint8_t* packet = BuildInfoRequest(pKey, AdvanceRequestSequence(1), &length, type, kColumnPattern, m_nRequesterId,
                                       nullptr, record.column, text, m_strTreeFile);
    if (packet == nullptr)
        return;
    // The packet stays this method's to free after SendRequest, unlike in RunSelection, where the
    // dispatcher takes it over.
    if (length > 0)
        frame->SendRequest(packet, length, 1, 0);
    delete[] packet;
}

void CNewsTreeCtrl::OpenStoredList(const InfoTreeItem& record, const CString& text)
{
    CZqChildFrame* frame = GetActiveChildFrame();
    int count = 0;
    std::vector<uint8_t> records;
    // A path outside the two folders leaves the count at 0 and is then treated just like an empty
    // file: message, removal and notices.
    if (IsStoredListPath(record.column))
        records = LoadFavoriteFile(&count, record.column);
    if (count > 0 && !records.empty()) {
        ShowInfoDataBrowse(frame, "", nullptr, nullptr, nullptr, nullptr, text, record.column, "", "",
                           FavoriteList{records.data(), records.size(), count}, kFavoritesOption, 0);
        return;
    }
    ToolMessageBox(m_hWnd, kEmptyFavorites, "提示", MB_OK | MB_ICONWARNING);
    const CString name = text;
    if (CDlgToolBarInfoTree* bar = FindInfoTreeBar())
        bar->RemoveMyInfoItem(kMyInfoNode, name);
    // The entry is removed from the bar first and announced afterwards. The window is tested in
    // between because the notices are sent in its name.
    const MyInfoEntry removed(kMyInfoNode, name, -1, "");
    if (GetSafeHwnd() != NULL)
        SendInfoOperateNotices(GetActiveChildFrame(), m_hWnd, removed);
}

void CNewsTreeCtrl::OpenLink(const CString& name)
{
    CZqChildFrame* frame = GetActiveChildFrame();
    DragStockInfo drag;
    drag.Reset();
    CString text = name;
    if (text.Find('%') >= 0) {
        // Only "%s" is the code; no other '%' sequence means anything.
        const StockEntry* stock = FrameStock(frame);
        text.Replace("%s", stock != nullptr ? static_cast<LPCSTR>(stock->key.GetCode()) : "");
    }
    drag.SetText(text);
    SendDrag(frame, kOpenAddressCode, drag);
}

void CNewsTreeCtrl::RunSelection(const InfoTreeItem& record)
{
    // OnCommData compares an answer's sequence with the current one, so once a later request has
    // advanced it, the answer to this one is dropped.
    const uint8_t sequence = AdvanceRequestSequence(1);
    int16_t length = 0;
    uint8_t* packet = BuildSelectStockRequest(record.target, sequence, &length, record.parameter);
    if (packet == nullptr)
        return;
    // The dispatcher has not been given the packet yet, so it must be freed here.
    if (length <= 0) {
        delete[] packet;
        return;
    }
    SetPacketChannel(packet, static_cast<uint32_t>(length), kServerKindQuotes);
    // The id comes back as the tag in the answer's header, which is how OnCommData finds the
    // record again.
    std::memcpy(packet + 4, &record.id, sizeof record.id);
    DispatchArgs args(sequence, kSelectionDispatchFlags);
    args.AddPacket(packet, length);  // the dispatcher takes it
    DispatchDataRequests(args);
}

// --- answers

LRESULT CNewsTreeCtrl::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The message has two forms. When wParam repeats the message number, lParam is an item handle,
    // or 0 for the selected item, and the item is toggled or opened. Otherwise lParam points to a
    // CommNotify with received data.
    if (wParam == GetCommDataMessage() && wParam != 0) {
        HTREEITEM item = lParam != 0 ? reinterpret_cast<HTREEITEM>(lParam) : GetSelectedItem();
        if (item == nullptr || !IsOwnItem(item))
            return 0;
        ToggleOrOpen(item);
        return 0;
    }
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    // The length is tested before the header is copied out, so a shorter packet is never read past
    // its end.
    if (notify == nullptr || notify->subKind != kCommComplete || notify->data == nullptr ||
        notify->done < static_cast<int32_t>(sizeof(PacketHeader)))
        return 0;
    const auto* packet = static_cast<const uint8_t*>(notify->data);
    PacketHeader head;
    std::memcpy(&head, packet, sizeof head);
    if (head.sequence != AdvanceRequestSequence(0) || head.type != kSelectStockAnswer)
        return 0;
    // The item may have been deleted while the request was under way; the lookup then gives null,
    // GetRecord passes it on and the answer is dropped.
    HTREEITEM item = FindItemById(head.tag);
    const InfoTreeItem* record = GetRecord(item);
    CZqChildFrame* frame = GetActiveChildFrame();
    if (record == nullptr || frame == nullptr)
        return 0;
    const CString block = WriteSelectionBlock(*record, packet, notify->done);
    // An empty name means that no block was written, so nothing is opened; 1 is returned only
    // after the frame has been told.
    if (block.IsEmpty())
        return 0;
    DragStockInfo drag;
    drag.Reset();
    drag.SetText(block);
    SendDrag(frame, kOpenBlockCode, drag);
    return 1;
}

CString CNewsTreeCtrl::WriteSelectionBlock(const InfoTreeItem& record, const uint8_t* packet, int length)
{
    // The block name comes from a server-synchronised file and becomes a file name.
    if (!IsPlainFileName(record.blockName) || packet == nullptr || length <= kSelectStockTextAt)
        return CString();
    const char* text = reinterpret_cast<const char*>(packet + kSelectStockTextAt);
    // The text need not end in a zero byte: the search for one stops at the packet's end. The test
    // above has made sure that at least one byte lies behind the header part.
    const CString answer(text, static_cast<int>(strnlen(text, static_cast<size_t>(length - kSelectStockTextAt))));
    if (answer.IsEmpty())
        return CString();
    CStringArray lines;
    SplitString(answer, "\r\n", lines);
    const CString types = GetFolderPath(kFolderSetting) + "SelectStockType.ini";
    CString content = "SELF\r\n";
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CStringArray fields;
        // Fields 0 to 2 are type, exchange and code, and the fourth is optional. If the ini file
        // maps the type to "T" and the exchange to "0x0011", then "a,b,600000,x" gives
        // "11.600000=", the stock's name and " [T-x]". Lines with an unknown exchange or stock are
        // left out.
        if (SplitString(lines[i], ",", fields) < 3)
            continue;
        CString wordText, typeText;
        uint16_t word = 0;
        ReadProfileString("交易所代码", LineField(fields, 1), wordText, types);
        wordText.Trim();
        if (!ParseMarketWord(wordText, &word))
            continue;
        CString code = LineField(fields, 2);
        code.MakeUpper();
        code = code.Left(6);
        StockKey key{};
        key.type = word;
        key.SetCode(code);
        const StockEntry* stock = FindStock(&key, false);
        if (stock == nullptr)
            continue;
        ReadProfileString("类型代号", LineField(fields, 0), typeText, types);
        const CString extra = LineField(fields, 3);
        // The dash appears only when both parts exist; with one of them the brackets hold that
        // part alone.
        if (!extra.IsEmpty())
            typeText = typeText.IsEmpty() ? extra : typeText + "-" + extra;
        CString display = stock->GetName();
        if (!typeText.IsEmpty())
            display += " [" + typeText + "]";
        CString line;
        line.Format("%hx.%s=%s\r\n", static_cast<unsigned short>(word), static_cast<LPCSTR>(stock->key.GetCode()),
                    static_cast<LPCSTR>(display));
        content += line;
    }
    const CString path = GetFolderPath(kFolderBlock) + record.blockName + ".blk";
    // Written aside and moved into place: a reader never sees half a block.
    if (!WriteFileAside(path, content.GetString(), static_cast<size_t>(content.GetLength())))
        return CString();
    return record.blockName;
}

// --- messages

void CNewsTreeCtrl::ToggleOrOpen(HTREEITEM item)
{
    // An item with children only folds or unfolds, even if it has a record; OpenItem is reached
    // for leaves alone.
    if (ItemHasChildren(item)) {
        const bool expanded = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        Expand(item, expanded ? TVE_COLLAPSE : TVE_EXPAND);
        ::SendMessageA(m_hWnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
        return;
    }
    OpenItem(item);
}

// Takes client coordinates. HitTest also returns an item for its button, icon and indent, so the
// flag is needed to keep clicks there from opening it.
HTREEITEM CNewsTreeCtrl::LabelItemAt(CPoint point) const
{
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    return item != nullptr && (flags & TVHT_ONITEMLABEL) != 0 ? item : nullptr;
}

// In this mode the item data is the WM_COMMAND number for the frame. Data 0 is never sent, and the
// tree with control id 32801 also leaves out 1.
void CNewsTreeCtrl::RunCommandItem(HTREEITEM item)
{
    const DWORD_PTR data = item != nullptr ? GetItemData(item) : 0;
    CZqChildFrame* frame = GetActiveChildFrame();
    if (data == 0 || frame == nullptr || frame->GetSafeHwnd() == NULL)
        return;
    const UINT id = static_cast<UINT>(GetDlgCtrlID());
    if (id == 32801 && data != 1)
        frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(data), 0);
    else if (id == 32802)
        frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(data), 0);
}

// A leaf gets no menu. The caller owns the returned menu and has to destroy it.
HMENU CNewsTreeCtrl::BuildItemMenu(HTREEITEM item) const
{
    if (item == nullptr || !ItemHasChildren(item))
        return NULL;
    const bool expanded = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    HMENU menu = ::CreatePopupMenu();
    if (menu != NULL)
        ::AppendMenuA(menu, MF_STRING, expanded ? kNewsTreeCollapseCommand : kNewsTreeExpandCommand,
                      expanded ? "折叠" : "展开");
    return menu;
}

void CNewsTreeCtrl::ShowItemMenu(CPoint screen)
{
    // The choice arrives as WM_COMMAND at this window, where WindowProc applies it to the selected
    // item. The menu can be destroyed straight away, since the handler needs only the command
    // number.
    HMENU menu = BuildItemMenu(GetSelectedItem());
    if (menu == NULL)
        return;
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

// The label is stored under the tree file's name, so each tree file keeps its own selection; a
// handle would mean nothing in the next run.
void CNewsTreeCtrl::SaveSelection()
{
    HTREEITEM selected = GetSelectedItem();
    CWinApp* app = AfxGetApp();
    if (selected != nullptr && app != nullptr && !m_strTreeFile.IsEmpty())
        app->WriteProfileString("UserData", m_strTreeFile, GetItemText(selected));
}

BOOL CNewsTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // These notices end here as handled, since clicks and keys are dealt with in WindowProc. The
    // result 0 lets the control carry on with its own processing.
    if (message == WM_NOTIFY && header != nullptr &&
        (header->code == TVN_SELCHANGEDA || header->code == TVN_SELCHANGEDW || header->code == TVN_KEYDOWN ||
         header->code == NM_CLICK || header->code == NM_RDBLCLK)) {
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    }
    return CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CNewsTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT commData = GetCommDataMessage();
    // If the registration gave 0, the second test keeps an ordinary message 0 from being taken for
    // this one.
    if (message == commData && commData != 0) {
        // The handle form may come from elsewhere because OnCommData looks the handle up in the
        // tree. The other form carries a pointer that will be read, and an address from another
        // process would be meaningless.
        if (wParam != commData && !AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            return 0;
        return OnCommData(wParam, lParam);
    }
    switch (message) {
    case WM_CREATE: {
        const LRESULT made = CTreeCtrl::WindowProc(message, wParam, lParam);
        // -1 means that the creation failed, so no colours, font or height are set.
        if (made == -1)
            return -1;
        ::SendMessageA(m_hWnd, TVM_SETBKCOLOR, 0, FindColorOr(kTreeBackColour, RGB(0, 0, 0)));
        ::SendMessageA(m_hWnd, TVM_SETTEXTCOLOR, 0, FindColorOr(kTreeTextColour, RGB(255, 255, 0)));
        if (FontItem* font = GetPublicData() != nullptr ? GetPublicData()->FindFontItem(kTreeFont) : nullptr)
            if (font->font != nullptr)
                ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font->font->GetSafeHandle()), FALSE);
        ::SendMessageA(m_hWnd, TVM_SETITEMHEIGHT, kItemHeight, 0);
        return made;
    }
    case WM_LBUTTONDOWN: {
        const LRESULT result = CTreeCtrl::WindowProc(message, wParam, lParam);
        // The casts to short keep the sign: a coordinate word of 0xFFFF is -1, just outside the
        // window, and not 65535.
        if (HTREEITEM item = LabelItemAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
            OpenItem(item);
        return result;
    }
    case WM_LBUTTONDBLCLK: {
        const LRESULT result = CTreeCtrl::WindowProc(message, wParam, lParam);
        // In these three modes the item data is not run as a command; the first press of the
        // double click has already gone through OpenItem.
        if (m_nMode == kNewsTreeFocusKind || m_nMode == kNewsTreeInfoMode || m_nMode == kNewsTreeOtherKind)
            return result;
        if (HTREEITEM item = LabelItemAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
            RunCommandItem(item);
        return result;
    }
    case WM_RBUTTONDOWN: {
        const LRESULT result = CTreeCtrl::WindowProc(message, wParam, lParam);
        CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (HTREEITEM item = HitTest(point)) {
            // The menu and its commands work on the selected item, so the item under the pointer
            // must be selected before the menu is built. TrackPopupMenu wants screen coordinates,
            // hence the conversion.
            SelectItem(item);
            ClientToScreen(&point);
            ShowItemMenu(point);
        }
        return result;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kNewsTreeExpandCommand || LOWORD(wParam) == kNewsTreeCollapseCommand) {
            // The command reaches the whole branch below the selected item, whereas a click on
            // Enter's path in ToggleOrOpen changes one level.
            ExpandBranch(GetSelectedItem(), LOWORD(wParam) == kNewsTreeExpandCommand ? TVE_EXPAND : TVE_COLLAPSE);
            return 0;
        }
        break;
    case WM_KEYDOWN: {
        const LRESULT result = CTreeCtrl::WindowProc(message, wParam, lParam);
        if (wParam == VK_RETURN)
            if (HTREEITEM item = GetSelectedItem())
                ToggleOrOpen(item);
        return result;
    }
    case WM_MOUSEMOVE: {
        const LRESULT result = CTreeCtrl::WindowProc(message, wParam, lParam);
        if (IsWindowVisible())
            ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
        return result;
    }
    case WM_DESTROY:
        // The order counts: the label and the records can be reached only while the items exist,
        // so both steps come before the base handling of the destruction.
        SaveSelection();
        DeleteItemData(nullptr);
        break;
    case WM_ERASEBKGND:
        // TRUE reports the background as already erased, so the base handling never gets to paint
        // it.
        return TRUE;
    case WM_DRAWITEM:
        return 0;
    default:
        break;
    }
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}
