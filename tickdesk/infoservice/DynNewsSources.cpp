// The ticker's items and where they come from: dynnews.ini, the stocks of a block with
// their quotes, and the current announcements of the information lists.
#include <algorithm>
#include <cstring>
#include "shared/market/CommNotify.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/InfoFavorites.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/RecordSort.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/FormulaServices.h"
#include "tickdesk/infoservice/DynNewsMenu.h"
#include "tickdesk/infoservice/DynNewsQuoteFields.h"
#include "tickdesk/infoservice/DynNewsWnd.h"

namespace {

constexpr int kNewsSectionBytes = 64 * 1024;
// The title fills bytes 11 to 74 and the second text follows directly at 75, running to byte 154.
constexpr int kTitleAt = 11;
constexpr int kTitleMax = 64;
constexpr int kSecondTextAt = 75;
constexpr int kSecondTextMax = 80;
constexpr int kMinuteInfoKind = 96;
constexpr uint32_t kAnnouncementOwner = 0x0502;
constexpr int kAnswerKeyAt = 8;
constexpr int kAnswerPathFrom = 32;
constexpr int kAnswerPathBytes = 256;
constexpr int kQuoteRecordsAt = 20;
constexpr int kQuoteCountAt = 16;
constexpr int kFileNameAt = 224;
constexpr int kBlockCapacity = 8192;
constexpr int kRequestHead = 20;
constexpr int kRequestTail = 8;

// A field may fill its whole width without a NUL, so the length is bounded by the width given.
CString TextWithin(const uint8_t* bytes, int max)
{
    return CString(reinterpret_cast<const char*>(bytes), static_cast<int>(strnlen(reinterpret_cast<const char*>(bytes), max)));
}

CString NewsFilePath() { return GetFolderPath(kFolderSetting) + "dynnews.ini"; }

// The values of a section's keys in file order.
std::vector<CString> SectionValues(const char* section, const char* path)
{
    // The system returns "a=1", NUL, "b=2", NUL and a final NUL. The loop steps over each line and
    // its NUL, here from 0 to 4, and stops at the empty line. A line without "=" is kept whole.
    std::vector<char> buffer(kNewsSectionBytes, '\0');
    const DWORD n = ::GetPrivateProfileSectionA(section, buffer.data(), static_cast<DWORD>(buffer.size()), path);
    std::vector<CString> values;
    for (DWORD at = 0; at < n && buffer[at] != '\0';) {
        const char* line = buffer.data() + at;
        const size_t length = strnlen(line, n - at);
        const char* equal = static_cast<const char*>(std::memchr(line, '=', length));
        values.push_back(equal != nullptr ? CString(equal + 1, static_cast<int>(line + length - equal - 1)) : CString(line));
        at += static_cast<DWORD>(length) + 1;
    }
    return values;
}

// Writes whole records aside and moves the file into place; false leaves the old one.
bool WriteRecordsAside(const CString& path, const std::vector<std::vector<uint8_t>>& records)
{
    FileWriteAside file(path);
    if (!file.IsOpen())
        return false;
    for (const auto& record : records)
        file.Write(record.data(), record.size());
    return file.Commit();
}

// Sorting moves these small entries instead of the items. The pointer refers into the caller's
// item list, which must stay unchanged while the entries are in use.
struct AnnouncementSortEntry {
    const InfoItemCopy* item;
    double key;
};

}  // namespace

// The path is empty when the folder is not available; code that writes the file tests for this
// first.
CString CDynNewsWnd::GetAnnouncementFile()
{
    const CString folder = GetFavoritesFolder("实时解盘");
    return folder.IsEmpty() ? CString() : folder + "当前实时公告.fav";
}

void CDynNewsWnd::DeleteItems() { m_items.clear(); }

// Rebuilds the list from the sources switched on in the flags, in the order news, block stocks,
// announcements. The old items are destroyed, so pointers to them become invalid, and the callers
// here lay the ticker out again afterwards.
void CDynNewsWnd::RebuildItems()
{
    DeleteItems();
    const uint16_t flags = GetDynNewsShared().settings.flags;
    if (flags & kDynNewsNewsSource)
        LoadNewsItems();
    // With the block source off the stocks are dropped too, so that the quote request and the key
    // list in HandleCompileData no longer name them.
    if (flags & kDynNewsBlockSource)
        LoadBlockQuoteItems();
    else
        m_block.stocks.clear();
    if (flags & kDynNewsAnnounceSource) {
        // The file is read when no announcements are held in memory; otherwise the held records
        // are reused.
        if (m_announcements.empty())
            LoadAnnouncements(kDynNewsMaxAnnouncements);
        for (const auto& record : m_announcements) {
            auto item = std::make_unique<DynNewsItem>();
            item->image = kDynNewsAnnounceImage;
            item->kind = kDynNewsAnnounceKind;
            item->text = TextWithin(record.data() + kTitleAt, kTitleMax);
            item->link = TextWithin(record.data() + kSecondTextAt, kSecondTextMax);
            // Points into the record's bytes in m_announcements, so changing that list requires a
            // rebuild of the items.
            item->source = record.data();
            m_items.push_back(std::move(item));
        }
    }
}

void CDynNewsWnd::LoadNewsItems()
{
    const CString path = NewsFilePath();
    std::vector<char> names(kNewsSectionBytes, '\0');
    const DWORD n = ::GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()), path);
    for (DWORD at = 0; at < n && names[at] != '\0';) {
        const char* section = names.data() + at;
        const size_t length = strnlen(section, n - at);
        const std::vector<CString> values = SectionValues(section, path);
        // The first two values are joined by a space to form the text and a third becomes the
        // link. A section with a single value gives no item.
        if (values.size() >= 2) {
            auto item = std::make_unique<DynNewsItem>();
            item->image = kDynNewsNewsImage;
            item->text = values[0] + " " + values[1];
            if (values.size() >= 3)
                item->link = values[2];
            m_items.push_back(std::move(item));
        }
        at += static_cast<DWORD>(length) + 1;
    }
}

void CDynNewsWnd::LoadBlockQuoteItems()
{
    DynNewsShared& shared = GetDynNewsShared();
    if (shared.owner == NULL || !::IsWindow(shared.owner))
        return;
    m_block.name = TextWithin(reinterpret_cast<const uint8_t*>(shared.settings.blockName), kDynNewsBlockNameSize);
    m_block.stocks.clear();
    // The owner writes stock pointers into this array and answers with their count. The count is
    // capped at the capacity before anything is read, and null entries are skipped.
    std::vector<StockEntry*> stocks(kBlockCapacity, nullptr);
    BlockStocksRequest request = {m_block.name, stocks.data(), kBlockCapacity};
    const LRESULT count = SendToDynNewsOwner("Compile Data", 80, &request);
    for (LRESULT i = 0; i < std::min<LRESULT>(count, kBlockCapacity); ++i)
        if (stocks[static_cast<size_t>(i)] != nullptr)
            m_block.stocks.push_back(stocks[static_cast<size_t>(i)]);
    // The item refers to the stock entry without copying it; UpdateQuoteItem later reads the key
    // and reference figures through this pointer.
    for (StockEntry* stock : m_block.stocks) {
        auto item = std::make_unique<DynNewsItem>();
        item->text = stock->GetName();
        item->source = stock;
        item->image = kDynNewsQuoteImage;
        // Placeholder texts for the chosen fields, replaced once UpdateQuoteItem receives a quote
        // for the stock.
        for (int32_t id : shared.fieldIds)
            item->GetFieldText(id) = " -";
        m_items.push_back(std::move(item));
    }
}

int CDynNewsWnd::LoadAnnouncements(int maximum)
{
    m_announcements.clear();
    int count = 0;
    const std::vector<uint8_t> file = LoadFavoriteFile(&count, GetAnnouncementFile());
    // The reported count is limited to the whole records that the loaded bytes really hold.
    count = std::min<int>(count, static_cast<int>(file.size() / kDynNewsRecordSize));
    // Takes the records at the end of the file: with 120 records and a maximum of 50 it reads 70
    // to 119. Records with an empty title are left out, so the result can be smaller than the
    // maximum.
    for (int i = std::max(0, count - maximum); i < count; ++i) {
        const uint8_t* record = file.data() + static_cast<size_t>(i) * kDynNewsRecordSize;
        if (record[kTitleAt] != 0)
            m_announcements.emplace_back(record, record + kDynNewsRecordSize);
    }
    return static_cast<int>(m_announcements.size());
}

// Empties the list in memory, writing it to the file beforehand when asked. Announcement items
// still point into the dropped records, so the items must be rebuilt before they are used again.
void CDynNewsWnd::SaveAnnouncements(bool write)
{
    if (write && !m_announcements.empty()) {
        const CString path = GetAnnouncementFile();
        if (!path.IsEmpty())
            WriteRecordsAside(path, m_announcements);
    }
    m_announcements.clear();
}

// Searches from the end, so if a stock is listed twice the later item is found. The kind of item
// is tested before the cast because an announcement's source points to record bytes, not to a
// stock entry.
DynNewsItem* CDynNewsWnd::FindQuoteItem(const void* key) const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        const DynNewsItem* item = it->get();
        if (item->IsQuoteItem() && item->source != nullptr &&
            std::memcmp(&static_cast<const StockEntry*>(item->source)->key, key, sizeof(StockKey)) == 0)
            return it->get();
    }
    return nullptr;
}

// Relies on the record beginning with the stock's key. A quote for a stock that is not on the
// ticker is ignored.
void CDynNewsWnd::UpdateQuoteItem(const uint8_t* record)
{
    DynNewsItem* item = FindQuoteItem(record);
    if (item == nullptr)
        return;
    const auto* stock = static_cast<const StockEntry*>(item->source);
    DynNewsQuoteBasis basis;
    basis.priceUnit = SendToDynNewsOwner("Compile Data", 65538, &stock->key);
    basis.decimals = static_cast<int16_t>(SendToDynNewsOwner("Compile Data", 65539, &stock->key));
    basis.previousClose = stock->previousClose;
    basis.averageVolume = stock->averageVolume;
    basis.minutePoints = GetMinutePointCount(stock->key.type);
    basis.tradeMinutes = GetTotalTradeMinutes(stock->key.type);
    // Stores all the formatted fields, including ids that are not in the chosen list.
    for (auto& field : FormatDynNewsQuoteFields(record, basis))
        item->GetFieldText(field.first) = field.second;
    RedrawItem(item);
}

// Handles a completed reception by its packet type and returns 0 in all cases. Shorter or
// unfinished notifications are dropped before the header is read.
LRESULT CDynNewsWnd::HandleCommData(const CommNotify* notify)
{
    if (notify == nullptr || notify->event != kCommReceived || notify->subKind != kCommComplete ||
        notify->data == nullptr || notify->total < static_cast<int32_t>(kPacketHeaderSize))
        return 0;
    const auto* packet = static_cast<const uint8_t*>(notify->data);
    // What arrived: the packet's length, never more than the bytes done.
    const int length = notify->done > 0 ? std::min(notify->total, notify->done) : notify->total;
    // Checked again because fewer bytes may be done than the total says: a total of 500 with 10
    // done gives a length of 10.
    if (length < static_cast<int>(kPacketHeaderSize))
        return 0;
    PacketHeader head;
    std::memcpy(&head, packet, sizeof head);
    const DynNewsShared& shared = GetDynNewsShared();
    const uint16_t flags = shared.settings.flags;
    switch (head.type) {
    case 0x0A02:
        // The index band above the items exists for repainting just in the floating multi-line
        // form with a strip painter set, so other forms ignore this packet.
        if ((flags & kDynNewsFloating) && (flags & kDynNewsMultiLine) && shared.strip != nullptr && m_hWnd != NULL) {
            const CRect band(m_rcDraw.left, m_rcDraw.top - kDynNewsIndexBand, m_rcDraw.right - 16, m_rcDraw.top);
            InvalidateRect(&band, TRUE);
        }
        return 0;
    case 0x0A03:
    case 0x0201: {
        if (length < kQuoteRecordsAt)
            return 0;
        uint32_t count = 0;
        std::memcpy(&count, packet + kQuoteCountAt, sizeof count);
        int at = kQuoteRecordsAt;
        // The packet's count does not bound the loop alone; the bytes that arrived must also hold
        // the next record. With a market part of 60 bytes the records start at 20 and 272.
        for (uint32_t i = 0; i < count && at + static_cast<int>(sizeof(MarketType)) <= length; ++i) {
            const int size = GetMarketSpecificPart(packet + at, 0);
            // A size of zero or less gives no way to find the next record, and a record cut short
            // at the end is not used.
            if (size <= 0 || at + kDynNewsQuoteCommon + size > length)
                break;
            // The copy is limited but the step is not: a market part of 150 bytes copies 192 + 112
            // = 304 bytes, yet the next record starts 342 bytes on. The buffer is zeroed anew for
            // each record, so a short part leaves zeros behind it.
            const int taken = std::min(size, kDynNewsQuoteMarketMax);
            uint8_t buffer[kDynNewsQuoteBuffer] = {};
            std::memcpy(buffer, packet + at, static_cast<size_t>(kDynNewsQuoteCommon + taken));
            UpdateQuoteItem(buffer);
            at += kDynNewsQuoteCommon + size;
        }
        if (m_nTimer == 0 && m_hWnd != NULL)
            Invalidate(TRUE);
        return 0;
    }
    case 0x0505:
        // The packet must reach at least one byte into the file name. The name is compared without
        // regard to case, and a match reads the file again.
        if ((flags & kDynNewsNewsSource) && length >= kFileNameAt + 1 &&
            TextWithin(packet + kFileNameAt, length - kFileNameAt).CompareNoCase("dynnews.ini") == 0) {
            RebuildItems();
            Relayout(nullptr);
        }
        return 0;
    case 0x0502:
        // Answers of this type that carry another tag are left alone.
        if (head.tag == kAnnouncementOwner && (flags & kDynNewsAnnounceSource))
            TakeAnnouncements(notify);
        return 0;
    default:
        return 0;
    }
}

// Turns an information list answer into the newest announcement records, writes them to the file
// and shows them. An answer without items leaves the present announcements as they are.
void CDynNewsWnd::TakeAnnouncements(const CommNotify* notify)
{
    std::vector<InfoItemCopy> items;
    if (OnInfoListAnswer(kMinuteInfoKind, notify, &items, nullptr, 0) == 0 || items.empty())
        return;
    std::vector<AnnouncementSortEntry> entries;
    entries.reserve(items.size());
    // The date weighs 1000000 times the number, so the number decides within one date: date 5 with
    // number 42 gives 5000042, below date 6 with number 1 at 6000001.
    for (const InfoItemCopy& item : items)
        entries.push_back({&item, static_cast<double>(ItemOf(item).date) * 1000000.0 + ItemOf(item).number});
    // The sort is told the entry size, the key's offset and the first and last index, so three
    // entries give 0 and 2. The early return on an empty list keeps the last index from being -1.
    RecordSortSpec spec = {entries.data(), static_cast<int16_t>(sizeof(AnnouncementSortEntry)),
                           static_cast<int16_t>(offsetof(AnnouncementSortEntry, key)), kKeyDouble, 0,
                           static_cast<int32_t>(entries.size()) - 1};
    QuickSortRecordsDesc(&spec);
    // The order is descending, so cutting the tail keeps the highest keys. Entries without a title
    // are dropped later and are not replaced from the part cut off.
    if (entries.size() > static_cast<size_t>(kDynNewsMaxAnnouncements))
        entries.resize(kDynNewsMaxAnnouncements);
    const auto* packet = static_cast<const uint8_t*>(notify->data);
    const int length = std::min(notify->total, notify->done);
    std::vector<std::vector<uint8_t>> records;
    for (const AnnouncementSortEntry& entry : entries) {
        const uint8_t* item = entry.item->data();
        if (item[kTitleAt] == 0)
            continue;
        // A stored record is the item, then the stock key from the packet, then the path. Starting
        // from zeros leaves the unused rest of the path area as NULs.
        std::vector<uint8_t> record(kDynNewsRecordSize, 0);
        std::memcpy(record.data(), item, kInfoItemSize);
        std::memcpy(record.data() + kInfoItemSize, packet + kAnswerKeyAt, sizeof(StockKey));
        // An answer of 100 bytes gives 68 path bytes, a longer one at most 256, and one that ends
        // before byte 32 gives none.
        const int path = std::clamp(length - kAnswerPathFrom, 0, kAnswerPathBytes);
        std::memcpy(record.data() + kInfoItemSize + sizeof(StockKey), packet + kAnswerPathFrom, static_cast<size_t>(path));
        records.push_back(std::move(record));
    }
    const CString file = GetAnnouncementFile();
    if (!file.IsEmpty())
        WriteRecordsAside(file, records);
    // From here until RebuildItems the announcement items point to released records, so these
    // steps must stay together. The new list goes in before the rebuild, which would otherwise
    // read the file.
    SaveAnnouncements(false);
    m_announcements = std::move(records);
    RebuildItems();
    Relayout(nullptr);
}

// Serves requests chosen by wParam; the meaning of lParam depends on the request.
LRESULT CDynNewsWnd::HandleCompileData(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case 1:
        ShowContextMenu();
        return 0;
    case 2: {
        // The parameter is the address of a string pointer, not the string itself, so both levels
        // are tested for null.
        const auto* name = reinterpret_cast<const char* const*>(lParam);
        if (name == nullptr || *name == nullptr)
            return 0;
        SetDynNewsBlockName(GetDynNewsShared().settings, *name);
        RebuildItems();
        Relayout(nullptr);
        return 0;
    }
    case 3: {
        // The word works both ways: its low byte comes in as the packet's sequence and the
        // request's length goes out.
        auto* word = reinterpret_cast<uint16_t*>(lParam);
        if (word == nullptr || m_block.stocks.empty())
            return 0;
        const size_t count = m_block.stocks.size();
        const size_t length = count * sizeof(StockKey) + kRequestHead + kRequestTail;
        // The length must fit into the 16-bit word it is returned in.
        if (length > 0xFFFF)
            return 0;
        // Allocated with new[] and handed to the caller, who becomes its owner. The zero fill also
        // provides the eight bytes after the last key, which nothing else sets.
        auto* request = new uint8_t[length]();
        PacketHeader head = {};
        head.type = 0x0A03;
        head.sequence = static_cast<uint8_t>(*word & 0xFF);
        head.tag = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_hWnd));
        head.count = static_cast<int16_t>(count);
        std::memcpy(request, &head, sizeof head);
        for (size_t i = 0; i < count; ++i)
            std::memcpy(request + kRequestHead + i * sizeof(StockKey), &m_block.stocks[i]->key, sizeof(StockKey));
        *word = static_cast<uint16_t>(length);
        return reinterpret_cast<LRESULT>(request);
    }
    case 7: {
        // Appends to the caller's list without clearing it or removing duplicates, and returns the
        // number of keys added here, not the size of the list.
        auto* list = reinterpret_cast<std::vector<StockKey>*>(lParam);
        if (list == nullptr)
            return 0;
        for (StockEntry* stock : m_block.stocks)
            list->push_back(stock->key);
        return static_cast<LRESULT>(m_block.stocks.size());
    }
    default:
        return 0;
    }
}
