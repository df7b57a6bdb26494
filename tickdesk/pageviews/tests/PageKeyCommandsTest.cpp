// The function-key operations and the keyboard wizard's Enter on a stand-in page: which request
// each leaves, which page it hands a request to, and when the wizard's record is cleared.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/pageviews/PageKeyCommands.h"

namespace {

// Each call that would open or send something adds a label to calls, so a test can compare what
// was asked and in which order. The flags and answers below are set by the test before the
// operation runs.
class FakeKeyPage : public PageKeyTarget {
public:
    ChartOpenRequest* Request() override { return &request; }
    // Null stands for a frame without an active page.
    ChartOpenRequest* ActiveRequest() override { return hasActive ? &active : nullptr; }
    const StockEntry* CurrentStock() override { return stock; }
    bool IsUnitPage() override { return unit; }
    bool HasNoIndexViewBack() override { return noBack; }
    int OpenInReportPage(const ChartOpenRequest& r) override { return record("report", r); }
    int OpenInInfoPage(const ChartOpenRequest& r) override { return record("info", r); }
    int OpenInRankingPage(const ChartOpenRequest& r) override { return record("ranking", r); }
    int OpenLeadIndexChart(int command) override
    {
        calls.push_back("lead " + std::to_string(command));
        return kKeyHandled;
    }
    int PassKeyToChartPage(UINT key) override
    {
        calls.push_back("chart page key " + std::to_string(key));
        return kKeyHandled;
    }
    int OpenTechnicalPeriod(BOOL alt) override
    {
        calls.push_back(alt ? "period alt" : "period");
        return 1;
    }
    int SendKeyToSplitter(UINT key) override
    {
        calls.push_back("splitter " + std::to_string(key));
        return splitterTakes ? 1 : 0;
    }
    void PostKey(UINT key) override { calls.push_back("post " + std::to_string(key)); }
    int ShowWebMenuPage() override
    {
        calls.push_back("web");
        return kKeyWebPage;
    }
    int SwitchByCommandPage() override { return commandPageAnswer; }
    int ShowInBrowserPage(const StockEntry*) override
    {
        calls.push_back("browser");
        return 1;
    }
    void RelayStock(const StockEntry* s) override
    {
        // The code is read within its field, which may be full and have no terminator.
        calls.push_back("relay " + std::string(s->key.code, strnlen(s->key.code, sizeof s->key.code)));
    }

    int record(const char* what, const ChartOpenRequest& r)
    {
        calls.push_back(what);
        // A copy, so a test can tell the request handed over from the page's own, which may have
        // to stay unchanged.
        handed = r;
        return 1;
    }

    ChartOpenRequest request;
    ChartOpenRequest active;
    ChartOpenRequest handed;
    bool hasActive = true;
    const StockEntry* stock = nullptr;
    bool unit = false;
    bool noBack = false;
    bool splitterTakes = false;
    int commandPageAnswer = 0;
    std::vector<std::string> calls;
};

// The typed-code table of the page frame, as far as these cases reach it.
int FakeKeyMapper(int code, ChartOpenRequest* out)
{
    // Code 1 becomes open type 130, 71 becomes 80, and 61, 81 and 8103 all become 272. Any other
    // code gives 0 and leaves the request alone.
    if (code == 1 || code == 61 || code == 71 || code == 81 || code == 8103) {
        out->openType = code == 1 ? 130 : code == 71 ? 80 : 272;
        out->key.type = 0x1101;
        return 1;
    }
    return 0;
}

class PageKeyCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFixtureMarkets();
        SetKeyboardWizardRecord(&wizard);
        SetKeyCommandMapper(FakeKeyMapper);
    }
    void TearDown() override
    {
        // The record is a member of the fixture, so the pointer to it must go before the fixture
        // does.
        SetKeyboardWizardRecord(nullptr);
        SetKeyCommandMapper(nullptr);
        FreeAllMarkets();
    }
    // Without a key only the text is set here. Cases that mean to search by code rely on the key
    // being empty, as an applied input leaves it.
    void Type(const char* text, const StockKey* key = nullptr)
    {
        wizard.SetText(text);
        if (key != nullptr)
            wizard.key = *key;
    }
    // The entry belongs to the market tables and is valid until TearDown frees them. It is null
    // for an unknown code, so tests check it before use.
    static const StockEntry* Stock(MarketType word, const char* code)
    {
        const StockKey key = FixtureKey(word, code);
        return FindStock(&key, false);
    }
    bool WizardCleared() const { return wizard.text[0] == '\0' && wizard.key.type == 0; }

    DragStockInfo wizard;
    FakeKeyPage page;
};

// Next and previous walk a ring: on a Shanghai index 17, 18, 21 and so on up to 23, then 17 again,
// on a Shenzhen index from 26 up to 32. The market word picks the ring, and a view outside it
// leaves the request as it was.
TEST_F(PageKeyCommandsTest, IndexViewsCycleThroughTheFiveViewsOfTheExchange)
{
    struct Case {
        MarketType market;
        int32_t type;
        bool next;
        int32_t expected;  // 0: unchanged, result 0
    };
    const Case cases[] = {
        {0x1100, 23, true, 17}, {0x1100, 17, false, 23}, {0x1100, 18, true, 21}, {0x1100, 21, false, 18},
        {0x1200, 32, true, 26}, {0x1200, 26, false, 32}, {0x1200, 27, true, 30},
        {0x1100, 19, true, 0},   // not one of the five views
        {0x1200, 17, true, 0},   // a Shanghai view on a Shenzhen index
        {0x4100, 17, true, 0},   // no exchange
        {0x1100, 96, true, 0},   // outside the index kinds
    };
    for (const Case& c : cases) {
        // A fresh page for each case, because the operation changes the request in place.
        FakeKeyPage own;
        own.request.openType = c.type;
        own.request.stock = FixtureKey(c.market, "1A0001");
        const int result = c.next ? OnIndexViewNext(own, &own) : OnIndexViewPrevious(own, &own);
        EXPECT_EQ(result, c.expected != 0 ? 1 : 0) << c.type;
        EXPECT_EQ(own.request.openType, c.expected != 0 ? c.expected : c.type) << c.type;
        EXPECT_EQ(own.request.stock, FixtureKey(c.market, "1A0001")) << "the stock stays";
    }
    // The previous view needs a given page, and one whose host allows it.
    page.request.openType = 17;
    page.request.stock = FixtureKey(0x1100, "1A0001");
    EXPECT_EQ(OnIndexViewPrevious(page, nullptr), 0);
    page.noBack = true;
    EXPECT_EQ(OnIndexViewPrevious(page, &page), 0);
    EXPECT_EQ(OnIndexViewNext(page, nullptr), 1) << "the next view has no such test";
    // The two refused steps back left 17 in place, so one step forward gives 18.
    EXPECT_EQ(page.request.openType, 18);
}

// A switch rewrites open type and sub type together. In the first case 0xAB121230 becomes
// 0xAB001206: the low byte goes from 0x30 to 0x06, the 0x12 in bits 16-23 is cleared, and bits
// 8-15 stay. On the way back the low byte is 0x30 again, the 48 of the type 80 case.
TEST_F(PageKeyCommandsTest, TrendAndTechnicalSwitchByOpenType)
{
    const StockEntry* pufa = Stock(0x1101, "600000");
    const StockEntry* composite = Stock(0x1100, "1A0001");
    ASSERT_TRUE(pufa && composite);
    struct Case {
        int32_t type;
        uint32_t subType;
        const StockEntry* stock;
        bool unit;
        int32_t newType;
        uint32_t newSub;
        int result;
    };
    const Case cases[] = {
        // The minute chart becomes the day K-line: bits 24-31 kept off a unit page, 2 in bits 16-23 on one.
        {96, 0xAB121230u, pufa, false, 105, 0xAB001206u, 1},
        {96, 0xAB121230u, pufa, true, 105, 0x00021206u, 1},
        // The index K-line goes back to the index's trend kind, period bits cleared.
        {36, 0xAB121206u, composite, false, 18, 0xAB001200u, 1},
        {17, 0x01000230u, composite, false, 36, 0x01000206u, 1},
        {40, 0, composite, false, 36, 6, 1},
        {105, 0x02000306u, pufa, false, 96, 0x02000330u, 1},
        {80, 0, pufa, false, 96, 48, 1},
        {24, 0x55, composite, false, 24, 0x55, 0},  // not in the table: unchanged
        {130, 0x8100, pufa, false, 130, 0x8100, 0},
    };
    for (const Case& c : cases) {
        FakeKeyPage own;
        own.request.openType = c.type;
        own.request.subType = c.subType;
        // The request's own stock is left empty here, so the later comparison proves that it was
        // filled from the shown stock.
        own.stock = c.stock;
        own.unit = c.unit;
        EXPECT_EQ(SwitchTrendTechnical(own), c.result) << c.type;
        EXPECT_EQ(own.request.openType, c.newType) << c.type;
        EXPECT_EQ(own.request.subType, c.newSub) << c.type << std::hex << " " << own.request.subType;
        if (c.result != 0)
            EXPECT_EQ(own.request.stock, c.stock->key) << "the request follows the shown stock";
    }
    // A stored command page takes F5 over.
    page.request.openType = 96;
    // The command page is asked first: its answer other than 0 is returned as it is and the
    // request is not touched.
    page.commandPageAnswer = kKeyHandled;
    EXPECT_EQ(SwitchTrendTechnical(page), kKeyHandled);
    EXPECT_EQ(page.request.openType, 96);
}

TEST_F(PageKeyCommandsTest, LeadIndicesAndTheSelfSelectedBlock)
{
    page.request.openType = 96;
    page.request.stock = FixtureKey(0x1101, "600000");
    EXPECT_EQ(OpenShanghaiLeadIndex(page), kKeyHandled);
    EXPECT_EQ(OpenShenzhenLeadIndex(page), kKeyHandled);
    // A unit page does not open the index itself but passes the key on, 114 being VK_F3, so no
    // third "lead" entry appears.
    page.unit = true;
    EXPECT_EQ(OpenShanghaiLeadIndex(page), kKeyHandled);
    EXPECT_EQ(page.calls, (std::vector<std::string>{"lead 28467", "lead 28476", "chart page key 114"}));
    page.unit = false;
    page.calls.clear();
    // On open type 1 the two operations differ: the index key answers 0, while the block key
    // counts as handled though it opens nothing.
    page.request.openType = 1;
    EXPECT_EQ(OpenShanghaiLeadIndex(page), 0);
    EXPECT_EQ(OpenSelfBlockReport(page), kKeyHandled);
    EXPECT_TRUE(page.calls.empty()) << "open type 1 opens nothing";

    page.request.openType = 96;
    EXPECT_EQ(OpenSelfBlockReport(page), kKeyHandled);
    // Checked with ASSERT, as the lines below read the request that this call handed over.
    ASSERT_EQ(page.calls, std::vector<std::string>{"report"});
    EXPECT_EQ(page.handed.openType, 130);
    EXPECT_EQ(page.handed.flags, 0x8300u);
    EXPECT_EQ(page.handed.stock.type, 0x1102) << "the market word + 1";
    EXPECT_EQ(std::string(page.handed.name, strnlen(page.handed.name, 32)), "自选板块");
    EXPECT_EQ(page.request.openType, 96) << "a copy went to the report page";
}

TEST_F(PageKeyCommandsTest, WizardInputOfOneTwoAndFourCharacters)
{
    struct Case {
        const char* text;
        int result;
        std::vector<std::string> calls;
    };
    // The text, not just the mapped open type, picks the target: 61, 81 and 8103 all map to 272,
    // yet 61 goes to the report page and the other two to the ranking page. An unknown single
    // figure answers 0, but an unknown pair such as 99 answers 1 with nothing opened. The 116 in
    // the "05" case is VK_F5.
    const std::vector<Case> cases = {
        {"0", kKeyWebPage, {"web"}},
        {"A", kKeyWebPage, {"web"}},
        {"1", kKeyReportPage, {"report"}},
        {"9", 0, {}},
        {"01", kKeyAsF1, {}},
        {"02", kKeyAsF2, {}},
        {"03", kKeyHandled, {"lead 28467"}},
        {"04", kKeyHandled, {"lead 28476"}},
        {"06", kKeyHandled, {"report"}},
        {"07", 1, {"period"}},
        {"05", kKeyHandled, {"post 116"}},
        {"08", 1, {"period alt"}},
        {"61", kKeyRankingReport, {"report"}},
        {"71", kKeyInfoBoard, {"info"}},
        {"81", kKeyMultiPage, {"ranking"}},
        {"8103", kKeyMultiPage, {"ranking"}},
        {"99", 1, {}},  // no request: nothing opens
    };
    for (const Case& c : cases) {
        FakeKeyPage own;
        own.request.openType = 96;
        own.active.openType = 96;
        Type(c.text);
        EXPECT_EQ(ApplyWizardInput(own, false), c.result) << c.text;
        EXPECT_EQ(own.calls, c.calls) << c.text;
        // The web page path leaves the wizard as it was; every other use clears it.
        EXPECT_EQ(WizardCleared(), c.result != kKeyWebPage) << c.text;
    }
    // "05" and "08" on a unit page in a splitter go to the splitter.
    page.unit = true;
    // With the splitter taking the key, no "post 116" follows. In the table above, a page that is
    // no unit page posted it.
    page.splitterTakes = true;
    page.active.openType = 96;
    Type("05");
    EXPECT_EQ(ApplyWizardInput(page, false), kKeySplitter);
    EXPECT_EQ(page.calls, std::vector<std::string>{"splitter 116"});
    // Ctrl held, or no active page: nothing, and the record stays.
    Type("61");
    // The second argument is the Ctrl state. The refusal comes before the record is used, so the
    // same "61" is still there for the next call.
    EXPECT_EQ(ApplyWizardInput(page, true), 0);
    page.hasActive = false;
    EXPECT_EQ(ApplyWizardInput(page, false), 0);
    EXPECT_FALSE(WizardCleared());
}

// The second figure of 51 to 58 is the place of a block in the list of system blocks, counted
// across sections. The user section of block.def is left out of the count: 钢铁 is 1, 银行 2 and 上海 3,
// so 53 gives 上海 and 54 is past the end.
TEST_F(PageKeyCommandsTest, SystemBlocksByTheirPlaceInTheList)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
    ::CreateDirectoryA(GetFolderPath(kFolderBlock), nullptr);
    const std::string blocks(GetFolderPath(kFolderBlock).GetString());
    // A failed ASSERT returns from the lambda alone, so the test would run on without the file.
    auto write = [](const std::string& path, const std::string& text) {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    };
    write(blocks + "block.def", "[行业]\r\n钢铁=\r\n银行=\r\n[自定义板块]\r\n我的=\r\n[地区]\r\n上海=\r\n");
    // The same name as a system block, which is what gives 53 the flags 0x8300 instead of 0x8200.
    write(blocks + "UsrDefblock.def", "[自定义板块]\r\n上海=\r\n");
    struct Case {
        const char* text;
        int result;
        const char* name;
        uint32_t flags;
    };
    const Case cases[] = {
        {"51", 1, "钢铁", 0x8200}, {"53", 1, "上海", 0x8300}, {"54", 0, nullptr, 0}, {"58", 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        FakeKeyPage own;
        own.request.openType = 96;
        own.request.stock = FixtureKey(0x1101, "600000");
        own.active = own.request;
        Type(c.text);
        EXPECT_EQ(ApplyWizardInput(own, false), c.result) << c.text;
        // Past the end of the list the page's request must stay as it was.
        if (c.name == nullptr) {
            EXPECT_EQ(own.request.openType, 96) << c.text;
            continue;
        }
        EXPECT_EQ(own.request.openType, 130) << c.text;
        EXPECT_EQ(own.request.flags, c.flags) << c.text;
        EXPECT_EQ(own.request.stock.type, 0x1102) << c.text;
        EXPECT_STREQ(own.request.name, c.name) << c.text;
        EXPECT_TRUE(WizardCleared());
    }
    SetModuleFolder("");
}

TEST_F(PageKeyCommandsTest, WizardStockByItsKeyThenByCode)
{
    const StockEntry* pufa = Stock(0x1101, "600000");
    const StockEntry* composite = Stock(0x1100, "1A0001");
    ASSERT_TRUE(pufa && composite);
    struct Case {
        int32_t activeType;
        uint32_t activeSub;
        const char* text;
        const StockKey key;
        int result;
        int32_t newType;
        uint32_t newSub;
    };
    // The active page's type sets the family, the chosen stock the member. From a minute chart a
    // share stays at 96 and an index gets 18, both with sub type 0. From a K-line chart, 36 or
    // 105, a share gets 105 and an index 36, and the sub type is kept. From 40 or 17 a share gets
    // 96 with sub type 48.
    const Case cases[] = {
        {96, 0x1230, "600000", pufa->key, 1, 96, 0},
        {96, 0x1230, "1A0001", composite->key, 1, 18, 0},
        {36, 0x1206, "600000", pufa->key, 1, 105, 0x1206},
        {36, 0x1206, "1A0001", composite->key, 1, 36, 0x1206},
        {105, 0x1206, "1A0001", composite->key, 1, 36, 0x1206},
        {40, 0, "600000", pufa->key, 1, 96, 48},
        {17, 0, "600000", pufa->key, 1, 96, 48},
        {17, 0, "1A0001", composite->key, 1, 18, 0},
    };
    for (const Case& c : cases) {
        FakeKeyPage own;
        own.active.openType = c.activeType;
        own.active.subType = c.activeSub;
        // The page's own request is always 96, so the results can only follow the active page's
        // type.
        own.request.openType = 96;
        Type(c.text, &c.key);
        EXPECT_EQ(ApplyWizardInput(own, false), c.result) << c.text << " on " << c.activeType;
        EXPECT_EQ(own.request.openType, c.newType) << c.text << " on " << c.activeType;
        EXPECT_EQ(own.request.subType, c.newSub) << c.text << " on " << c.activeType;
        EXPECT_EQ(own.request.stock, c.key);
        EXPECT_TRUE(WizardCleared());
    }
    // The wizard's key wins over a code: the code names another stock of another market.
    page.active.openType = 96;
    const StockKey shenzhen = FixtureKey(0x1201, "000001");
    Type("600000", &shenzhen);
    EXPECT_EQ(ApplyWizardInput(page, false), 1);
    EXPECT_EQ(page.request.stock, shenzhen);
    // Without a key the code finds the stock; an unknown code gives 0.
    Type("600001");
    // The code search works here because the input before it cleared the wizard's key.
    EXPECT_EQ(ApplyWizardInput(page, false), 1);
    EXPECT_EQ(page.request.stock, FixtureKey(0x1101, "600001"));
    Type("777777");
    EXPECT_EQ(ApplyWizardInput(page, false), 0);
    // A code that finds nothing still uses up the input.
    EXPECT_TRUE(WizardCleared());
    // A block report page hands the stock to the report page.
    page.active.openType = 130;
    page.request.openType = 130;
    Type("600000");
    EXPECT_EQ(ApplyWizardInput(page, false), kKeyReportPage);
    EXPECT_EQ(page.calls, std::vector<std::string>{"report"});
    EXPECT_EQ(page.handed.stock, pufa->key);
    // The browser page shows the stock; another information page gets a minute request.
    page.calls.clear();
    page.active.openType = 80;
    // Both pages have open type 80; sub type 28490 is what marks the browser page.
    page.active.subType = 28490;
    Type("600000");
    EXPECT_EQ(ApplyWizardInput(page, false), kKeyBrowserPage);
    page.active.subType = 28491;
    Type("600000");
    EXPECT_EQ(ApplyWizardInput(page, false), kKeyInfoPage);
    // The information page is opened before the stock is relayed.
    EXPECT_EQ(page.calls, (std::vector<std::string>{"browser", "info", "relay 600000"}));
    EXPECT_EQ(page.handed.openType, 96);
    EXPECT_EQ(page.handed.stock, pufa->key);
}

// A block entry the wizard chose (market words 0x1400 to 0x140F) opens its block's report.
TEST_F(PageKeyCommandsTest, AChosenBlockEntryOpensItsBlockReport)
{
    // Registers a block market whose one entry has the market word 0x1401, inside the range that
    // is read as a block and not as a stock.
    RegisterMarketInfo(BuildMarket(0x1400, 20261216, {{"甲", 0x1401, 1000, 2, {{"T00001", "某", "M", 1}}}}));
    const StockEntry* block = Stock(0x1401, "T00001");
    ASSERT_NE(block, nullptr);
    page.active.openType = 96;
    page.request.openType = 96;
    Type("T00001", &block->key);
    // The page's own request has been rewritten and nothing opened yet: this result tells the
    // caller to open the page again.
    EXPECT_EQ(ApplyWizardInput(page, false), kKeyReopen);
    EXPECT_EQ(page.request.openType, kOpenBlockReport);
    EXPECT_EQ(page.request.flags, kSystemBlockFlags) << "no user block of that name";
    EXPECT_EQ(page.request.stock.type, 0x1402) << "the market word + 1";
    EXPECT_EQ(std::string(page.request.name, strnlen(page.request.name, sizeof page.request.name)), "某");
    EXPECT_TRUE(page.calls.empty()) << "the page itself opens it again";
    EXPECT_TRUE(WizardCleared());
}

TEST_F(PageKeyCommandsTest, TheWizardTextIsReadWithinItsRecord)
{
    // A record whose text fills all 256 bytes with no terminator.
    std::memset(wizard.text, '7', sizeof wizard.text);
    // The length stops at the size of the field, so the bytes behind the record are not read.
    EXPECT_EQ(KeyboardWizardText().GetLength(), 256);
    page.active.openType = 96;
    EXPECT_EQ(ApplyWizardInput(page, false), 0) << "no stock has such a code";
    // Block names longer than the request's name field are cut at 32 bytes.
    ChartOpenRequest request;
    request.stock.type = 0x1400;
    // A mark in a field the copied name must not reach. The name has 20 characters, 40 bytes in a
    // two-byte code page, and the first 16 of them fill the 32 bytes.
    request.marketList[0] = 0x5A5A;
    MakeBlockReport(request, "一二三四五六七八九十一二三四五六七八九十", 0x8200);
    EXPECT_EQ(std::memcmp(request.name, "一二三四五六七八九十一二三四五六", 32), 0);
    EXPECT_EQ(request.marketList[0], 0x5A5A) << "nothing past the name field";
    // The report takes the market word + 1, here from 0x1400.
    EXPECT_EQ(request.stock.type, 0x1401);
}

}  // namespace
