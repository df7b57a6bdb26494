// The ticker's items and sources: the quote fields of a stock line, the services on
// "Compile Data", dynnews.ini, the announcement answers and their file, and the quote answers.
#include <gtest/gtest.h>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include "DynNewsFixture.h"
#include "chartlib/settings/NoValueText.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/InfoItem.h"
#include "shared/market/QuoteSize.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/infoservice/DynNewsLinks.h"
#include "tickdesk/infoservice/DynNewsQuoteFields.h"

namespace {

// T is named at the call because it decides the width written, and memcpy copes with unaligned
// offsets in records and packets.
template <class T>
void Put(uint8_t* p, int at, T value)
{
    std::memcpy(p + at, &value, sizeof value);
}

// Turns the formatter's list into a map by field id, so a test can tell a field that was left out
// from one given the no-value text.
std::map<int32_t, std::string> Fields(const uint8_t* record, const DynNewsQuoteBasis& basis)
{
    std::map<int32_t, std::string> map;
    for (const auto& f : FormatDynNewsQuoteFields(record, basis))
        map[f.first] = f.second.GetString();
    return map;
}

// The key is zeroed and at most six characters are copied, without a terminator, so keys can be
// compared with memcmp.
StockKey KeyOf(uint16_t market, const char* code)
{
    StockKey key = {};
    key.type = market;
    std::memcpy(key.code, code, std::min<size_t>(6, std::strlen(code)));
    return key;
}

// Each row starts from an empty record and a fresh copy of the basis, sets a few values by offset
// and checks one formatted field.
TEST(DynNewsQuoteFieldsTest, FieldsOfOneRecord)
{
    DynNewsQuoteBasis basis;
    basis.previousClose = 1000;
    // Prices are whole numbers in thousandths: 1050 is shown as 1.05 with two decimals, and
    // against a close of 1000 it is up 0.05, or 5.00 %.
    basis.priceUnit = 1000;
    basis.decimals = 2;
    basis.averageVolume = 0;
    const std::string none = GetNoValueText().GetString();
    struct Case {
        const char* what;
        std::function<void(uint8_t*, DynNewsQuoteBasis&)> set;
        int32_t id;
        std::string expected;
    } cases[] = {
        {"last 1050", [](uint8_t* r, DynNewsQuoteBasis&) { Put<int32_t>(r, 204, 1050); }, 10049, "+1.05"},
        {"last 980", [](uint8_t* r, DynNewsQuoteBasis&) { Put<int32_t>(r, 204, 980); }, 10050, "-0.02"},
        {"change % of 1050", [](uint8_t* r, DynNewsQuoteBasis&) { Put<int32_t>(r, 204, 1050); }, 10057, "+5.00"},
        {"last 0: change", [](uint8_t*, DynNewsQuoteBasis&) {}, 10050, none},
        {"last 0: change %", [](uint8_t*, DynNewsQuoteBasis&) {}, 10057, none},
        {"bids 300000 against none", [](uint8_t* r, DynNewsQuoteBasis&) { Put<uint32_t>(r, 220, 300000); }, 10071,
         "+100.00"},
        {"asks of five levels", [](uint8_t* r, DynNewsQuoteBasis&) {
             // Five levels of 400000000 make 2000000000, which still fits in 32 bits, but not once
             // it is scaled to a percentage.
             for (int k = 0; k < 5; ++k)
                 Put<uint32_t>(r, 260 + 8 * k, 400000000);  // B - S far past 32 bits once multiplied
             // One bid against them keeps the result just short of -100 %. It must be cut to
             // -99.99, not rounded to -100.00.
             Put<uint32_t>(r, 220, 1);
         }, 10071, "-99.99"},
        {"prev 0: change %", [](uint8_t* r, DynNewsQuoteBasis& b) { b.previousClose = 0; Put<int32_t>(r, 204, 1050); },
         10057, none},
        {"prev 0: amplitude", [](uint8_t* r, DynNewsQuoteBasis& b) {
             b.previousClose = 0;
             Put<int32_t>(r, 196, 1100);
             Put<int32_t>(r, 200, 900);
         }, 10070, none},
        {"amplitude", [](uint8_t* r, DynNewsQuoteBasis&) {
             // The range of 200 over the previous close of 1000 gives 20 %.
             Put<int32_t>(r, 196, 1100);
             Put<int32_t>(r, 200, 900);
         }, 10070, "+20.00"},
        {"total volume in hands of 100", [](uint8_t* r, DynNewsQuoteBasis&) { Put<uint32_t>(r, 208, 123400); }, 10051,
         "+1234"},
        {"a volume unit of 10", [](uint8_t* r, DynNewsQuoteBasis&) {
             // The unit at offset 296 divides the volume: 123450 by 10 is 12345. In the row above
             // it is 0, and 100 is used.
             Put<uint32_t>(r, 208, 123450);
             Put<uint32_t>(r, 296, 10);
         }, 10051, "+12345"},
        {"volume ratio", [](uint8_t* r, DynNewsQuoteBasis& b) {
             // Twice the average volume over a full day gives 2.00. The 241 points must count as
             // 240 minutes, for a factor of 240/241 would show 1.99.
             b.averageVolume = 1000;
             b.minutePoints = 241;
             b.tradeMinutes = 240;
             Put<uint32_t>(r, 208, 2000);
         }, 10060, "+2.00"},
        {"average price", [](uint8_t* r, DynNewsQuoteBasis&) {
             // Amount over volume: 101.0 for 100 shares is 1.01.
             Put<uint32_t>(r, 208, 100);
             Put<float>(r, 212, 101.0f);
         }, 10069, "+1.01"},
    };
    for (const Case& c : cases) {
        uint8_t record[kDynNewsQuoteBuffer] = {};
        DynNewsQuoteBasis b = basis;
        c.set(record, b);
        const auto map = Fields(record, b);
        // Checked first because at() throws for a missing id, which would hide the name of the
        // failing row.
        ASSERT_TRUE(map.count(c.id)) << c.what;
        EXPECT_EQ(map.at(c.id), c.expected) << c.what;
    }
    uint8_t record[kDynNewsQuoteBuffer] = {};
    const auto map = Fields(record, basis);
    EXPECT_FALSE(map.count(10060));  // no average volume: the field keeps " -"
    EXPECT_FALSE(map.count(10068));
}

// Gives the owner a block of three stocks with a previous close of 1000 and offers both ways into
// the window: service requests and received packets.
class DynNewsSourcesTest : public DynNewsFixture {
protected:
    void SetUp() override
    {
        DynNewsFixture::SetUp();
        BuildColumnDictionary();
        for (int i = 0; i < 3; ++i) {
            auto stock = std::make_unique<StockEntry>();
            stock->key = KeyOf(0x1101, i == 0 ? "600000" : i == 1 ? "600001" : "600002");
            std::snprintf(stock->name, sizeof stock->name, "股票%d", i);
            stock->previousClose = 1000;
            stocks.push_back(std::move(stock));
            // The log gets a raw pointer and stocks keeps the ownership, so the stocks outlive the
            // windows that use them.
            TheOwnerLog().block.push_back(stocks.back().get());
        }
    }
    LRESULT Compile(CDynNewsWnd* wnd, WPARAM wParam, void* data)
    {
        return AfxSendInProcess(wnd->GetSafeHwnd(), ::RegisterWindowMessageA("Compile Data"), wParam,
                                reinterpret_cast<LPARAM>(data));
    }
    LRESULT Answer(CDynNewsWnd* wnd, const std::vector<uint8_t>& packet)
    {
        CommNotify notify{};
        notify.size = sizeof notify;
        notify.event = kCommReceived;
        notify.subKind = kCommComplete;
        notify.data = packet.data();
        notify.total = notify.done = static_cast<int32_t>(packet.size());
        return AfxSendInProcess(wnd->GetSafeHwnd(), ::RegisterWindowMessageA("VEL Comm Data"), 0,
                                reinterpret_cast<LPARAM>(&notify));
    }
    // Written in binary so the line ends stay as given. The stream is a temporary, closed at the
    // end of the statement, so the file is complete before a ticker reads it.
    void WriteNews(const std::string& text)
    {
        std::ofstream(std::string(GetFolderPath(kFolderSetting).GetString()) + "dynnews.ini", std::ios::binary) << text;
    }
    // A 0x0502 answer of the minute-information kind with the items, owned by 0x0502.
    static std::vector<uint8_t> AnnouncementAnswer(const std::vector<InfoItem>& items)
    {
        std::vector<uint8_t> packet(420 + items.size() * 256, 0);
        Put<uint16_t>(packet.data(), 0, 0x0502);
        Put<uint32_t>(packet.data(), 4, 0x0502);
        const StockKey key = KeyOf(0x1101, "600000");
        // The stock key in the head belongs to the whole answer; the window later writes it beside
        // each record in its file.
        std::memcpy(packet.data() + 8, &key, 8);
        std::strcpy(reinterpret_cast<char*>(packet.data() + 32), "%s分时资讯路径");
        Put<int32_t>(packet.data(), 416, static_cast<int32_t>(items.size() * 256));
        for (size_t i = 0; i < items.size(); ++i)
            std::memcpy(packet.data() + 420 + i * 256, &items[i], 256);
        return packet;
    }
    // The path is made from the time, so two items with different times also have different links.
    static InfoItem Announcement(int32_t date, int32_t time, const char* title)
    {
        InfoItem item = {};
        item.date = date;
        item.number = time;
        std::snprintf(item.title, sizeof item.title, "%s", title);
        std::snprintf(item.path, sizeof item.path, "路径%d", time);
        return item;
    }
    std::vector<std::unique_ptr<StockEntry>> stocks;
};

TEST_F(DynNewsSourcesTest, BlockServicesOnCompileData)
{
    GetDynNewsShared().settings.flags = kDynNewsSingleLine | kDynNewsBlockSource;
    CDynNewsWnd* wnd = Docked();
    // One item per stock of the owner's block.
    ASSERT_EQ(wnd->GetItemCount(), 3u);
    EXPECT_EQ(TheOwnerLog().blockAsked, "自选板块");
    EXPECT_EQ(wnd->GetItem(1)->text, "股票1");
    EXPECT_EQ(wnd->GetItem(1)->GetFieldText(10049), " -");

    // Goes in with the request's tag in its low byte and comes back holding the size of the buffer
    // returned.
    uint16_t word = 0x42;
    auto* request = reinterpret_cast<uint8_t*>(Compile(wnd, 3, &word));
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(word, 52);
    // The 52 bytes are a 20-byte head, three keys of 8 bytes up to offset 44 and eight zero bytes
    // at the end.
    std::vector<uint8_t> expected(52, 0);
    Put<uint16_t>(expected.data(), 0, 0x0A03);
    // The tag passed in comes back here; the window's handle follows at 4 and the number of stocks
    // at 16.
    expected[2] = 0x42;
    Put<uint32_t>(expected.data(), 4, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(wnd->GetSafeHwnd())));
    Put<int16_t>(expected.data(), 16, 3);
    for (int i = 0; i < 3; ++i)
        std::memcpy(expected.data() + 20 + 8 * i, &stocks[static_cast<size_t>(i)]->key, 8);
    EXPECT_EQ(std::vector<uint8_t>(request, request + 52), expected);
    // The service hands the buffer over, and the caller frees it with delete[].
    delete[] request;

    // Service 7 fills the caller's vector with the keys and returns their count; given a null
    // pointer it returns 0.
    std::vector<StockKey> keys;
    EXPECT_EQ(Compile(wnd, 7, &keys), 3);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(std::memcmp(&keys[2], &stocks[2]->key, 8), 0);
    EXPECT_EQ(Compile(wnd, 7, nullptr), 0);
    // From outside the process the address is never read.
    std::vector<StockKey> outside;
    // A plain SendMessageA, without AfxSendInProcess, is treated as coming from outside even
    // though the test runs in the same process.
    EXPECT_EQ(::SendMessageA(wnd->GetSafeHwnd(), ::RegisterWindowMessageA("Compile Data"), 7,
                             reinterpret_cast<LPARAM>(&outside)), 0);
    EXPECT_TRUE(outside.empty());

    // Longer than the 32-byte field, so the name is cut; it then fills the field without a
    // terminator and is compared by length.
    const std::string name(40, 'N');
    const char* text = name.c_str();
    // The block shrinks to one stock, so the item count below shows that the new name led to a
    // rebuild.
    TheOwnerLog().block.resize(1);
    EXPECT_EQ(Compile(wnd, 2, &text), 0);
    EXPECT_EQ(std::string(GetDynNewsShared().settings.blockName, 32), std::string(32, 'N'));
    EXPECT_EQ(TheOwnerLog().blockAsked, std::string(32, 'N'));
    EXPECT_EQ(wnd->GetItemCount(), 1u);
}

TEST_F(DynNewsSourcesTest, QuoteAnswersFillTheirStocksOnly)
{
    GetDynNewsShared().settings.flags = kDynNewsSingleLine | kDynNewsBlockSource;
    CDynNewsWnd* wnd = Docked();
    ASSERT_EQ(wnd->GetItemCount(), 3u);
    const int size = GetMarketSpecificPart(&stocks[1]->key, 192);
    // Each record takes 304 bytes, so two behind the 20-byte head make a packet of 628.
    ASSERT_EQ(size, 304);
    // Two records: a stranger's first, then the second stock's; the count says three.
    std::vector<uint8_t> packet(20 + 2 * size, 0);
    Put<uint16_t>(packet.data(), 0, 0x0201);
    // One more than the packet holds: the reader has to stop at the end of the data and not trust
    // the count.
    Put<uint32_t>(packet.data(), 16, 3);
    // A stock the ticker does not show. Its record must be passed over without its price landing
    // in an item.
    const StockKey stranger = KeyOf(0x1101, "999999");
    std::memcpy(packet.data() + 20, &stranger, 8);
    Put<int32_t>(packet.data(), 20 + 204, 1200);
    std::memcpy(packet.data() + 20 + size, &stocks[1]->key, 8);
    Put<int32_t>(packet.data(), 20 + size + 204, 1050);
    Answer(wnd, packet);
    EXPECT_EQ(wnd->GetItem(1)->GetFieldText(10049), "+1.05");
    EXPECT_EQ(wnd->GetItem(1)->GetFieldText(10068), " -");
    EXPECT_EQ(wnd->GetItem(0)->GetFieldText(10049), " -");
    EXPECT_EQ(wnd->GetItem(2)->GetFieldText(10049), " -");
    // A record cut short by the end of the packet is not read.
    std::vector<uint8_t> cut(packet.begin(), packet.end() - 1);
    // Would show as +1.10 if the record were read, but it now ends one byte early and the old
    // +1.05 must stay.
    Put<int32_t>(cut.data(), 20 + size + 204, 1100);
    Answer(wnd, cut);
    EXPECT_EQ(wnd->GetItem(1)->GetFieldText(10049), "+1.05");
}

TEST_F(DynNewsSourcesTest, NewsFileSectionsAndTheirLinks)
{
    WriteNews("[a]\r\nx=甲\r\ny=乙\r\nz=http://example.com/a\r\n"
              "[b]\r\nk=two\r\nl=keys\r\n"
              "[c]\r\nonly=one\r\n"
              "[d]\r\np=act\r\nq=now\r\nr=#x#0\r\n"
              "[e]\r\np=local\r\nq=file\r\nr=C:\\Windows\\notepad.exe\r\n");
    GetDynNewsShared().settings.flags = kDynNewsSingleLine | kDynNewsNewsSource;
    CDynNewsWnd* wnd = Docked();
    // Five sections but four items: [c] has a single value and gives none.
    ASSERT_EQ(wnd->GetItemCount(), 4u);
    // The first two values are joined by a space, and the third becomes the link.
    EXPECT_EQ(wnd->GetItem(0)->text, "甲 乙");
    EXPECT_EQ(wnd->GetItem(0)->link, "http://example.com/a");
    EXPECT_EQ(wnd->GetItem(0)->image, 2);
    EXPECT_EQ(wnd->GetItem(1)->text, "two keys");
    EXPECT_TRUE(wnd->GetItem(1)->link.IsEmpty());
    EXPECT_EQ(wnd->GetItem(2)->link, "#x#0");
    // Items 1 to 3 have no link, an action numbered 0 and a local program, and opening them must
    // do nothing.
    for (size_t i = 1; i < 4; ++i)
        wnd->GetItem(static_cast<int>(i))->Open(false);
    EXPECT_TRUE(TheOwnerLog().drags.empty());  // no link, no action 0, no program
    wnd->GetItem(0)->Open(false);
    ASSERT_EQ(TheOwnerLog().drags.size(), 1u);
    EXPECT_EQ(TheOwnerLog().drags[0].first, 4105u);

    // A page of the program's html folder opens; one that climbs out of it does not.
    const std::string html = GetFolderPath(kFolderHtml).GetString();
    EXPECT_TRUE(IsOpenableDynNewsLink((html + "news.htm").c_str()));
    EXPECT_FALSE(IsOpenableDynNewsLink((html + "..\\..\\x.htm").c_str()));
    EXPECT_FALSE(IsOpenableDynNewsLink("\\\\server\\share\\x.htm"));
    EXPECT_FALSE(IsOpenableDynNewsLink("file:///C:/x.htm"));

    // Only actions of the table run, and with their argument.
    static CString taken;
    // The action is still registered when the test ends, so it writes to a static and not to a
    // local that would be gone.
    RegisterDynNewsAction(77, [](const CString& argument) {
        taken = argument;
        return true;
    });
    EXPECT_TRUE(RunDynNewsActionLink("#abc#77"));
    EXPECT_EQ(taken, "abc");
    EXPECT_FALSE(RunDynNewsActionLink("#abc#78"));
    EXPECT_FALSE(RunDynNewsActionLink("#abc#0"));
    // The part after the last # has to be a number throughout; "7x7" must not pass as 7.
    EXPECT_FALSE(RunDynNewsActionLink("#abc#7x7"));

    // An answer naming dynnews.ini rebuilds from the new file.
    WriteNews("[only]\r\na=新\r\nb=闻\r\n");
    std::vector<uint8_t> file(420, 0);
    Put<uint16_t>(file.data(), 0, 0x0505);
    // Written in other letter case than the file on disk, so the name must be compared without
    // regard to case.
    std::strcpy(reinterpret_cast<char*>(file.data() + 224), "DynNews.INI");
    Answer(wnd, file);
    ASSERT_EQ(wnd->GetItemCount(), 1u);
    EXPECT_EQ(wnd->GetItem(0)->text, "新 闻");
}

TEST_F(DynNewsSourcesTest, AnnouncementAnswerWritesTheTwentyNewest)
{
    GetDynNewsShared().settings.flags = kDynNewsSingleLine | kDynNewsAnnounceSource;
    CDynNewsWnd* wnd = Docked();
    EXPECT_EQ(wnd->GetItemCount(), 0u);
    std::vector<InfoItem> items;
    // Since 7 and 25 have no common factor, i * 7 % 25 gives 25 different times, and the sort
    // below meets no ties.
    for (int i = 0; i < 25; ++i) {
        char title[32];
        std::snprintf(title, sizeof title, "公告%02d", i);
        // Shuffled times over two dates; item 3 has no title.
        items.push_back(Announcement(i % 2 == 0 ? 20261230 : 20261229, 90000 + i * 7 % 25, i == 3 ? "" : title));
    }
    const std::vector<uint8_t> packet = AnnouncementAnswer(items);
    Answer(wnd, packet);

    std::vector<const InfoItem*> order;
    for (const InfoItem& item : items)
        order.push_back(&item);
    std::sort(order.begin(), order.end(), [](const InfoItem* a, const InfoItem* b) {
        // Date and time become one number, such as 20261230090023, which a double holds exactly.
        return static_cast<double>(a->date) * 1e6 + a->number > static_cast<double>(b->date) * 1e6 + b->number;
    });
    // Cut to twenty before the untitled item is dropped. Item 3, at 90021 on the older date, is
    // among the twenty, so 19 records remain.
    order.resize(20);
    std::string expected;
    for (const InfoItem* item : order) {
        if (item->title[0] == 0)
            continue;
        // A stored record is 520 bytes: the 256-byte item, the 8-byte key and the 256 bytes of the
        // path, the last two from the packet's head.
        expected.append(reinterpret_cast<const char*>(item), 256);
        expected.append(reinterpret_cast<const char*>(packet.data() + 8), 8);
        expected.append(reinterpret_cast<const char*>(packet.data() + 32), 256);
    }
    const std::string path = CDynNewsWnd::GetAnnouncementFile().GetString();
    EXPECT_EQ(MarketTempFolder::ReadBytes(path), expected);
    ASSERT_EQ(wnd->GetItemCount(), expected.size() / 520);
    // The newest is item 14, at 90023 on the later date.
    EXPECT_EQ(wnd->GetItem(0)->text, order[0]->title);
    EXPECT_EQ(wnd->GetItem(0)->image, 18);
    EXPECT_EQ(wnd->GetItem(0)->link, order[0]->path);

    // Another owner's list, or one with the source off, changes nothing.
    std::vector<uint8_t> stranger = AnnouncementAnswer({items[0], items[1]});
    Put<uint32_t>(stranger.data(), 4, 0x1234);
    Answer(wnd, stranger);
    EXPECT_EQ(wnd->GetItemCount(), expected.size() / 520);

    // The destructor writes the held records back.
    ::DeleteFileA(path.c_str());
    // The file was deleted just before, so what is read back can only come from the windows being
    // destroyed.
    DestroyDynNewsWnds(nullptr);
    EXPECT_EQ(MarketTempFolder::ReadBytes(path), expected);
    // And the next ticker reads them at its start.
    CDynNewsWnd* again = Docked();
    EXPECT_EQ(again->GetItemCount(), expected.size() / 520);
    EXPECT_EQ(again->GetAnnouncements().size(), expected.size() / 520);
}

}  // namespace
