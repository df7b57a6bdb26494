/*
 * Measures, draws and opens the items of the ticker's strip. Draw with the measure flag turns the
 * item's rectangle into its extent, and a later call without it paints inside that rectangle. An
 * item with entries in its field map is drawn as columns in the order of the shared field ids, any
 * other as plain text. Open looks at the source record first and at the link only when there is
 * none; stocks and page addresses go to the owner window in a DragStockInfo, announcements to the
 * browser dialog. Font, images, colours and field ids come from the shared ticker state.
 */
#include "tickdesk/infoservice/DynNewsItem.h"
#include <algorithm>
#include <cstring>
#include "formula/engine/DragStockInfo.h"
#include "shared/market/InfoFavorites.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/grid/ColumnValueText.h"
#include "tickdesk/infoservice/DynNewsLinks.h"
#include "tickdesk/infoservice/DynNewsShared.h"
#include "tickdesk/infoservice/DynNewsWnd.h"

namespace {

constexpr int kImageSize = 16;
constexpr UINT kOpenStockCode = 4096;
constexpr UINT kOpenTextCode = 4105;
constexpr int kAnnouncementExtra = '-';

// Selects the ticker font for the life of the object.
class FontScope {
public:
    explicit FontScope(HDC dc) : m_dc(dc)
    {
        // Without a shared font m_old stays NULL and the destructor puts nothing back.
        if (GetDynNewsShared().font != NULL)
            m_old = ::SelectObject(dc, GetDynNewsShared().font);
    }
    ~FontScope()
    {
        if (m_old != NULL)
            ::SelectObject(m_dc, m_old);
    }

private:
    HDC m_dc;
    HGDIOBJ m_old = NULL;
};

SIZE ExtentOfA(HDC dc)
{
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, "A", 1, &size);
    return size;
}

bool HasImage(int index)
{
    // The default index -1 means no image, and an index beyond the list's end is treated the same
    // way.
    const HIMAGELIST images = GetDynNewsShared().images;
    return images != NULL && index >= 0 && index < ::ImageList_GetImageCount(images);
}

}  // namespace

// This only reserves buckets. The map stays empty, so a new item is not a quote item until a field
// is stored.
DynNewsItem::DynNewsItem() { fields.rehash(17); }

// Asking for a missing id stores an entry, and one entry is enough to make IsQuoteItem true. Call
// this only on items meant as quote lines; Draw uses find instead, so painting adds nothing.
CString& DynNewsItem::GetFieldText(int32_t id)
{
    auto it = fields.find(id);
    if (it == fields.end())
        it = fields.emplace(id, CString(" -")).first;
    return it->second;
}

int DynNewsItem::DrawImage(HDC dc)
{
    if (!HasImage(image))
        return 0;
    // In a rectangle 26 high the 16 high image starts (26 - 16) / 2 = 5 below the top.
    const int top = rect.top + (rect.bottom - rect.top - kImageSize) / 2;
    ::ImageList_Draw(GetDynNewsShared().images, image, dc, rect.left, top, ILD_NORMAL);
    return kImageSize;
}

RECT DynNewsItem::Draw(HDC dc, int flags)
{
    if (dc == NULL)
        return rect;
    FontScope font(dc);
    const std::vector<int32_t>& ids = GetDynNewsShared().fieldIds;
    if (flags & kDynNewsMeasure) {
        if (!IsQuoteItem()) {
            // The rectangle's present width is where the text wraps, so it has to be set before
            // measuring.
            RECT r = rect;
            ::DrawTextA(dc, text, text.GetLength(), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | formatFlags);
            rect.right = r.right;
            rect.bottom = r.bottom;
        } else {
            const SIZE a = ExtentOfA(dc);
            // Each column counts as ten widths of "A": with an "A" 8 wide and 5 fields that is
            // 400, and 417 after the pixel and the image added below.
            rect.right = rect.left + 10 * a.cx * static_cast<int>(ids.size());
            rect.bottom = rect.top + a.cy;
        }
        // This pixel and the image width are what drawing takes off the left edge again.
        rect.right += 1;
        if (HasImage(image))
            rect.right += kImageSize;
        return rect;
    }
    RECT r = rect;
    r.left += DrawImage(dc) + 1;
    ::SetTextColor(dc, GetDynNewsShared().settings.scrollText);
    if (!IsQuoteItem()) {
        const UINT form = (flags & kDynNewsMultiLine) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
        ::DrawTextA(dc, text, text.GetLength(), &r, form | DT_NOPREFIX | static_cast<UINT>(formatFlags));
        return rect;
    }
    // An empty field list would make the next line divide by zero.
    if (ids.empty())
        return rect;
    const int width = (r.right - r.left) / static_cast<int>(ids.size());
    RECT column = r;
    column.right = column.left + width;
    for (size_t k = 0; k < ids.size(); ++k) {
        // The first column shows the item's own text, whatever id stands first. A later id without
        // a stored text leaves its column blank, and the following ones keep their places.
        if (k == 0) {
            DrawColumnValueText(dc, text, ids[0], column, kColumnTextLeft);
        } else {
            const auto it = fields.find(ids[k]);
            if (it != fields.end())
                DrawColumnValueText(dc, it->second, ids[k], column, kColumnTextRight);
        }
        ::OffsetRect(&column, width, 0);
    }
    return rect;
}

void DynNewsItem::Open(bool floating)
{
    const bool owner = GetDynNewsShared().owner != NULL && ::IsWindow(GetDynNewsShared().owner);
    // Announcements are tested first; both they and stocks carry a source, and only the kind tells
    // which type it points to.
    if (IsAnnouncement()) {
        if (owner)
            ShowAnnouncementList(source);
        return;
    }
    if (IsStockItem()) {
        if (!owner)
            return;
        DragStockInfo info;
        info.Reset();
        info.SetCode(&static_cast<const StockEntry*>(source)->key);
        if (floating)
            ActivateMainWindow();
        SendToDynNewsOwner("Compile Drag Data", kOpenStockCode, &info);
        return;
    }
    if (link.IsEmpty())
        return;
    // Action links run even without an owner window; pages need one to receive the address.
    if (link[0] == '#') {
        RunDynNewsActionLink(link);
        return;
    }
    const CString address = ResolveDynNewsLink(link);
    // The length is checked again because a short relative link grows when the program folder is
    // put before it.
    if (!owner || address.IsEmpty() || address.GetLength() > 255)
        return;
    DragStockInfo info;
    info.Reset();
    info.SetText(address);
    SendToDynNewsOwner("Compile Drag Data", kOpenTextCode, &info);
}

void ShowAnnouncementList(const void* record)
{
    if (record == nullptr)
        return;
    int count = 0;
    const std::vector<uint8_t> file = LoadFavoriteFile(&count, CDynNewsWnd::GetAnnouncementFile());
    const HWND owner = GetDynNewsShared().owner;
    CWnd* pOwner = owner != NULL ? CWnd::FromHandle(owner) : nullptr;
    const CString title = "当前实时公告";
    // The count is believed only if the file holds that many whole records: 3 records of 520 bytes
    // need 1560. Otherwise the given record is shown alone.
    if (count > 0 && file.size() >= static_cast<size_t>(count) * kDynNewsRecordSize) {
        const void* equal = nullptr;
        for (int i = 0; i < count && equal == nullptr; ++i)
            if (std::memcmp(file.data() + static_cast<size_t>(i) * kDynNewsRecordSize, record, kDynNewsRecordSize) == 0)
                equal = file.data() + static_cast<size_t>(i) * kDynNewsRecordSize;
        // The selected record points into the file buffer, which therefore has to live through
        // this call. It is null when no record matches byte for byte.
        GetDialogueWindows().ShowAnnouncementBrowse(pOwner, equal, file, count, kAnnouncementExtra, title, title);
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(record);
    const std::vector<uint8_t> one(bytes, bytes + kDynNewsRecordSize);
    GetDialogueWindows().ShowAnnouncementBrowse(pOwner, record, one, 1, kAnnouncementExtra, title, title);
}
