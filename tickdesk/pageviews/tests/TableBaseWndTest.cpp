// The table window: report tabs from ReportTab.ini and the saved lines, finding tabs for
// requests, captions, the tabs' archive, the grid's archive byte, the page's table slots, and
// the layout, splitter and prompt under the display.
#include "MenuTestText.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "chartlib/objects/tests/ArchiveBytes.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "platform/classlib/MemFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "platform/classlib/FrameWnd.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/ReportTabFiles.h"
#include "tickdesk/pageviews/SavedViewState.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

void Write(const std::string& path, const std::string& text) { WriteTestFile(path, text); }

// Builds a request with the fields that tab matching and captions read. The copy stops one byte
// short of the array, so a long name leaves the last byte as the constructor set it.
ChartOpenRequest Request(int type, uint32_t sub, uint16_t market, const char* name = "")
{
    ChartOpenRequest r;
    r.openType = type;
    r.subType = sub;
    r.stock.type = market;
    std::strncpy(r.name, name, sizeof r.name - 1);
    return r;
}

// Turns a missing item into a text, so that a failed search shows up as an unequal name and not as
// a read through null.
std::string Name(const ReportTabItem* item) { return item != nullptr ? std::string(item->name) : "<null>"; }

// Gives each test its own program folder, one registered market, a parent window and a table
// object that has no window yet. A test first writes its ini text, then calls Make, since creating
// the window reads the files.
class TableBaseWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module folder has to be set before the setting folder is asked for and created on
        // the next line.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        GetPublicData()->LoadDefaults();
        // Registers one market with two categories, 0x1100 for the index and 0x1101 for A shares.
        // The other market words in the tests are there to be unknown or merely different.
        RegisterMarketInfo(BuildMarket(0x1100, 20240102, {{"指数", 0x1100, 100, 2, {}}, {"A股", 0x1101, 100, 2, {}}}));
        // The popup is not made visible and has no border, so its client area is the full 600 by
        // 400 and the tests need no shown window.
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 600, 400, NULL, NULL));
        table = std::make_unique<CTableBaseWnd>();
        // The version is a global that the grid byte test changes, so it is put back before each
        // test.
        PageFileVersion = kPageFileVersion;
    }
    void TearDown() override
    {
        // The table's window goes before its object and before the parent, which would otherwise
        // destroy the child window itself. Tests that build their own page leave this table
        // without a window, hence the handle check.
        if (table && table->GetSafeHwnd() != NULL)
            table->DestroyWindow();
        table.reset();
        host.DestroyWindow();
        FreeAllMarkets();
        SetModuleFolder("");
    }
    // Write the system and the user ini file. The text replaces the former file, but a window
    // already made sees it only after another LoadTabs.
    void System(const std::string& text) { Write(std::string(GetReportTabIniPath()), text); }
    void User(const std::string& text) { Write(std::string(GetReportTabUsrIniPath()), text); }
    // A window made for a request of the market (its tabs read from the files).
    void Make(uint16_t market = 0x1101, int type = 130)
    {
        const ChartOpenRequest r = Request(type, 0x100, market);
        ASSERT_TRUE(table->Create(&r, CRect(0, 0, 600, 400), &host, 101));
    }
    // Reads the captions from the strip and not from the item list. The two differ: a button is an
    // item without a strip tab.
    std::vector<std::string> Tabs()
    {
        std::vector<std::string> out;
        for (int i = 0; i < table->GetTabStrip().GetItemCount(); ++i)
            out.push_back(table->GetTabStrip().GetItemPtr(i)->text.GetString());
        return out;
    }

    // Declared first and so destroyed last, after the table and the parent window.
    MarketTempFolder folder;
    CWnd host;
    std::unique_ptr<CTableBaseWnd> table;
};

TEST_F(TableBaseWndTest, ReportTabEntriesBecomeTabsButtonsLinksOrNothing)
{
    // The fields are hexadecimal: open type, sub-type, market or comma list, then source, key,
    // text and command. 82;100;1101 is thus type 130, sub-type 0x100, market 0x1101. The key
    // decides what the entry becomes: 20 a button, 100 a group, 800 an HTML tab, 40000000 a link.
    System("[1000]\r\n"
           "A股=82;100;1101\r\n"
           "外盘=82;100;5110,5120;源\r\n"
           "按钮=82;100;1101;;20\r\n"
           "分组=82;100;1101;;100;组\r\n"
           "网页=82;100;1101;;800;report.htm\r\n"
           "连接6=82;100;1101;;40000000;看看\r\n"
           "连接7=82;100;1101;;40000000;看看;cmd\r\n"
           "两段=82;100\r\n"
           "市场名x=82;100;1101\r\n"
           "市场名y=82;100;3301\r\n"
           "市场名z=82;100;110f\r\n"
           "a股=82;100;1102\r\n"
           "[组]\r\n甲=82;100;1100\r\n乙=82;200;0;板块\r\n");
    Make();
    const auto& items = table->GetTabItems();
    // The entry a股 is dropped because names are compared without regard to case, although its
    // market differs from that of A股.
    ASSERT_EQ(Tabs(), (std::vector<std::string>{"A股", "外盘", "分组", "网页"}))
        << "buttons go to the left list; links, two fields, unknown markets and duplicates add no tab";
    const ReportTabItem* a = table->GetTabItem(0);
    EXPECT_EQ(a->request.openType, 0x82);
    EXPECT_EQ(a->request.subType, 0x100u);
    EXPECT_EQ(a->request.stock.type, 0x1101);
    const ReportTabItem* outer = table->GetTabItem(1);
    // A single market goes into stock.type. A list leaves that at 0 and fills marketList, which a
    // 0 ends.
    EXPECT_EQ(outer->request.stock.type, 0);
    EXPECT_EQ(outer->request.marketList[0], 0x5110);
    EXPECT_EQ(outer->request.marketList[1], 0x5120);
    EXPECT_EQ(outer->request.marketList[2], 0);
    EXPECT_STREQ(outer->source, "源");
    const ReportTabItem* group = table->GetTabItem(2);
    // The sixth field of a group names another section, here [组], whose entries become children of
    // the tab and not tabs of the strip.
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_EQ(Name(group->children[1].get()), "乙");
    EXPECT_EQ(table->GetTabStrip().GetItemPtr(2)->key, 0x100);
    EXPECT_EQ(table->GetTabItem(3)->htmlPath, CString("report.htm"));
    // The button and the "市场名" entry of a known category; the link tab with seven fields.
    int buttons = 0;
    int links = 0;
    // Buttons and links share the category list and are told apart by their key. The link with six
    // fields is absent, so one link is counted.
    for (TabItem* tab : table->GetTabStrip().GetCategoryTabs()) {
        buttons += tab->key == 0x20 ? 1 : 0;
        links += tab->key == kTabImageLink ? 1 : 0;
    }
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(links, 1) << "a link needs its command text";
    bool category = false;
    for (const auto& item : items)
        category = category || Name(item.get()) == "A股";
    EXPECT_TRUE(category);
    // The button counts as an item though it has no strip tab, while the link has no item at all.
    EXPECT_EQ(items.size(), 5u) << "A股, 外盘, 按钮, 分组, 网页; the 市场名 entry named A股 is a duplicate";
    // The twelve lines include the refused entries, so saving the lines does not lose what could
    // not be shown. The two entries of [组] are not among them.
    EXPECT_EQ(table->GetTabLines().GetSize(), 12) << "every key of the section is a tab line";
}

// The files are not merged key by key: the single user entry hides both system entries of [1000].
// The choice is made per section, so [2000], which the user file lacks, still comes from the
// system file.
TEST_F(TableBaseWndTest, AUserSectionWithOneKeyHidesTheSystemSection)
{
    System("[1000]\r\nA股=82;100;1101\r\n指数=82;100;1100\r\n[2000]\r\n深=82;100;1201\r\n");
    User("[1000]\r\n我的=82;100;1100\r\n");
    Make();
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"我的"}));
    // Another open type is refused and leaves the tabs.
    ChartOpenRequest other = Request(131, 0x100, 0x1101);
    // A refused load returns 0 before it touches the strip, so the old tab is still there.
    EXPECT_EQ(table->LoadTabs(&other, 0, "", nullptr, nullptr), 0);
    EXPECT_EQ(Tabs().size(), 1u);
    // An explicit key names the section.
    ChartOpenRequest r = Request(130, 0x100, 0x1101);
    EXPECT_EQ(table->LoadTabs(&r, 0, "2000", nullptr, nullptr), 1);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"深"}));
}

// FindTabForRequest does more than search. On a match it selects the tab and copies the request
// into its item; without one it adds an item off the strip and reports index -1. A non-null result
// therefore does not prove that there is a tab.
TEST_F(TableBaseWndTest, FindingTheTabOfARequest)
{
    // Type 0x99 is 153 and compares the low four bits of the sub-type: 0x13 & 0xF is 3, which
    // matches the first tab. The last tab has kind 0x700, so the refusal of that kind below is a
    // rule and not a lack of tabs.
    System("[1000]\r\n排名=99;3;1101\r\n沪A=82;100;1101\r\n板块=82;200;0\r\n条件=82;700;0\r\n");
    Make();
    // Starts at a value that no case expects, so the call has to write the index.
    int index = -2;
    struct Case {
        ChartOpenRequest request;
        int index;
    } cases[] = {
        {Request(0x99, 0x13, 0x1101), 0},  // 153 by the low four bits
        {Request(0x82, 0x100, 0x1101), 1},
        {Request(0x82, 0x100, 0x1102), -1},  // another market
        {Request(0x82, 0x200, 0, "银行"), 2},
        {Request(0x82, 0x300, 0), -1},  // kind 0x300: no tab of it
        {Request(0x82, 0x700, 0), -1},  // other kinds never match
    };
    for (const Case& c : cases) {
        // Counted anew for each case, since an unmatched request makes the list grow.
        const size_t before = table->GetTabItems().size();
        ReportTabItem* item = table->FindTabForRequest(&c.request, &index, "新");
        EXPECT_EQ(index, c.index) << c.request.subType;
        ASSERT_NE(item, nullptr);
        if (c.index >= 0) {
            EXPECT_EQ(table->GetTabStrip().GetCurSel(), c.index);
            EXPECT_EQ(item->request.stock.type, c.request.stock.type) << "the request is copied into the item";
        } else {
            EXPECT_EQ(table->GetTabItems().size(), before + 1) << "an unmatched request gets an item off the strip";
            EXPECT_EQ(Name(item), "新");
        }
    }
    // Open type 131 matches by market, else the first item.
    System("[1000]\r\n指=83;100;1100\r\nA=83;100;1101\r\n");
    // The request of type 130 picks the section to load, while the tabs in it carry type 0x83,
    // that is 131.
    ChartOpenRequest r = Request(130, 0x100, 0x1101);
    table->LoadTabs(&r, 0, "", nullptr, nullptr);
    ChartOpenRequest q = Request(131, 0, 0x1101);
    EXPECT_EQ(Name(table->FindTabForRequest(&q, &index, "")), "A");
    q.stock.type = 0x1234;
    // No tab has market 0x1234, so the first item comes back while the index stays -1: the caller
    // gets something to open but no tab to select.
    EXPECT_EQ(Name(table->FindTabForRequest(&q, &index, "")), "指");
    EXPECT_EQ(index, -1);

    // FindOrAddTab: an empty name, a case-blind match, then the scratch tab.
    const ChartOpenRequest any = Request(130, 0x100, 0x1101);
    // An empty name makes no tab, not even the scratch one.
    EXPECT_EQ(table->FindOrAddTab("", &any, &index, nullptr), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(Name(table->FindOrAddTab("a", &any, &index, nullptr)), "A");
    EXPECT_EQ(index, 1);
    const int count = table->GetTabStrip().GetItemCount();
    // An unknown name takes a new last tab, so its index equals the former count. A second unknown
    // name gets the same item back, which keeps the strip from growing by more than one tab.
    ReportTabItem* scratch = table->FindOrAddTab("别的", &any, &index, nullptr);
    EXPECT_EQ(index, count);
    EXPECT_EQ(table->GetTabStrip().GetItemPtr(index)->key, kTabImageScratch);
    EXPECT_EQ(table->FindOrAddTab("还有", &any, &index, nullptr), scratch);
    EXPECT_EQ(index, count) << "the scratch tab is used again";
}

// The sub-type picks the source of the caption: the market's category for 0x100, the request's own
// name for 0x200 and 0x300, a fixed text for the kinds from 0x700 on. An unhandled kind such as
// 0x500 must empty the old text.
TEST_F(TableBaseWndTest, CaptionsByKind)
{
    Make();
    struct {
        uint32_t sub;
        const char* text;
    } cases[] = {{0x100, "A股"}, {0x200, "银行"}, {0x300, "银行"}, {0x700, "条件选股"}, {0xA00, "股本权息"},
                 {0xB00, "财务数据"}, {0xC00, "财务指标"}, {0xD00, "基金周报"}, {0x500, ""}};
    const MarketType market = 0x1101;
    // The category is looked up and not written out, so the check follows the names in the public
    // data.
    const CString category = GetPublicData()->GetCategoryName(&market);
    for (const auto& c : cases) {
        CString text = "old";
        const ChartOpenRequest r = Request(130, c.sub, 0x1101, "银行");
        table->GetTabCaption(text, &r, 0, 0);
        EXPECT_STREQ(text, c.sub == 0x100 ? static_cast<LPCSTR>(category) : c.text) << std::hex << c.sub;
    }
}

TEST_F(TableBaseWndTest, SavedLinesKeepWholeLinesAndComeBackAsOrdinaryTabs)
{
    System("[1000]\r\nA股=82;100;1101;源\r\n网页=82;100;1100;;800;report.htm\r\n");
    Make();
    // The lines the page keeps, as SaveTabsToPage writes them for a tab not yet listed.
    CStringArray lines;
    // Works on a copy, so adding a line does not change the window's own list.
    lines.Copy(table->GetTabLines());
    lines.Add("新=82;100;1100;");
    SavedViewState state;
    state.selectedTab = 1;
    // The result is the number of lines written: two from the file and the added one.
    EXPECT_EQ(WriteSavedTabText(state, lines), 3);
    CStringArray read;
    ReadSavedTabText(state, read);
    ASSERT_EQ(read.GetSize(), 3);
    ChartOpenRequest r = Request(130, 0x100, 0x1101);
    // Given lines take the place of the ini files, which is why 新 appears although no file has it.
    ASSERT_EQ(table->LoadTabs(&r, 0, "", &read, &state), 1);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"A股", "网页", "新"}));
    EXPECT_EQ(table->GetTabStrip().GetCurSel(), 1) << "the saved index";
    // LoadTabs writes into the request it is given. It went in with 0x1101 and comes out with
    // 0x1100, the market of the tab at index 1.
    EXPECT_EQ(r.stock.type, 0x1100) << "the selected tab's request goes to the caller";
    // A saved line in the page's own form has four fields: a former HTML tab is an ordinary one.
    CStringArray saved;
    saved.Add("网页=82;100;1100;");
    state.selectedTab = 9;  // out of range: tab 0
    ASSERT_EQ(table->LoadTabs(&r, 0, "", &saved, &state), 1);
    // Without a fifth and a sixth field there is neither a key nor a path, so the name alone does
    // not make it an HTML tab again.
    EXPECT_EQ(table->GetTabStrip().GetItemPtr(0)->key, 0);
    EXPECT_TRUE(table->GetTabItem(0)->htmlPath.IsEmpty());
    // No line makes a tab: 0.
    CStringArray none;
    // A line without an equals sign has no name to split off, so it is skipped and the load ends
    // with no tab.
    none.Add("没有等号");
    EXPECT_EQ(table->LoadTabs(&r, 0, "", &none, &state), 0);

    // The room holds whole lines only.
    CStringArray big;
    const std::string line(1000, 'x');
    for (int i = 0; i < 20; ++i)
        big.Add(line.c_str());
    // A line takes its 1000 characters and two bytes for the line end. Fourteen need 14028 bytes;
    // a fifteenth would need 15030 and is left out whole.
    EXPECT_EQ(WriteSavedTabText(state, big), 14) << "14 lines of 1002 bytes fit in 14400";
    CStringArray back;
    ReadSavedTabText(state, back);
    ASSERT_EQ(back.GetSize(), 14);
    EXPECT_EQ(back[13].GetLength(), 1000);
    // Names past 31 bytes are cut on a character boundary.
    ReportTabItem item;
    // The name is 17 characters of two bytes. A cut at 31 bytes would split the sixteenth, so 15
    // characters, or 30 bytes, remain.
    item.SetName("一二三四五六七八九十一二三四五六七");  // 34 bytes
    EXPECT_EQ(std::strlen(item.name), 30u);
}

// Fixes the byte layout of the tab archive, then loads changed and damaged copies of it. Page
// files depend on this layout, so a change of a field's size or order has to show here.
TEST_F(TableBaseWndTest, TheTabArchiveBytesReadBackAndAShortArchiveChangesNothing)
{
    System("[1000]\r\nA=82;100;1101\r\nB=82;200;0\r\n");
    Make();
    CMemFile file;
    {
        // The archive buffers its output, so it is closed before the length of the file is read.
        CArchive ar(&file, CArchive::store);
        table->Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    // Count, then per tab: length-prefixed text, open type, sub-type, market, code, 32 bytes, 12 words.
    const size_t tab = 2 + 4 + 4 + 2 + 1 + 32 + 24;
    // A tab with a name of one letter takes 69 bytes, so two tabs and the count of four bytes make
    // 142.
    ASSERT_EQ(bytes.size(), 4 + 2 * tab);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 'A');
    // Numbers are stored low byte first. The open type fills bytes 6 to 9, the sub-type 10 to 13
    // and the market 14 and 15, so 0x1101 reads as 01 11.
    EXPECT_EQ(bytes[6], 0x82);
    EXPECT_EQ(bytes[10], 0x00);
    EXPECT_EQ(bytes[11], 0x01);
    EXPECT_EQ(bytes[14], 0x01);
    EXPECT_EQ(bytes[15], 0x11);
    EXPECT_EQ(bytes[16], 0) << "an empty code";
    // The second record starts at 4 + 69 = 73 with its length byte. Its letter is at 74, and byte
    // 80 is the second byte of the sub-type 0x200.
    EXPECT_EQ(bytes[4 + tab + 1], 'B');
    EXPECT_EQ(bytes[4 + tab + 2 + 4 + 1], 0x02);

    // Changed bytes come back into the tabs.
    std::vector<BYTE> changed = bytes;
    changed[5] = 'C';
    // Byte 14 is the low byte of the first tab's market, so 0x1101 becomes 0x1102.
    changed[14] = 0x02;
    {
        CMemFile in(changed.data(), static_cast<UINT>(changed.size()));
        CArchive ar(&in, CArchive::load);
        table->Serialize(ar);
    }
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(table->GetTabItem(0)->request.stock.type, 0x1102);
    // A cut or damaged record fails the load, so that the page loader refuses the page, and
    // leaves the tabs as they were.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 1);
    std::vector<BYTE> shorter(bytes.begin(), bytes.end() - 3);
    std::vector<BYTE> counted = bytes;
    // Three tabs need at least 4 + 3 * 68 = 208 bytes, more than the 142 there are, so the count
    // is refused up front.
    counted[0] = 3;  // one tab more than the bytes hold
    std::vector<BYTE> negative = bytes;
    // Byte 3 is the highest of the count, and 0x80 sets its sign bit.
    negative[3] = 0x80;
    const struct {
        const char* what;
        const std::vector<BYTE>& bytes;
        int cause;
    } cases[] = {
        {"cut in the last field", cut, CArchiveException::endOfFile},
        {"shorter than two tabs can be", shorter, CArchiveException::genericException},
        {"a count past the bytes", counted, CArchiveException::genericException},
        {"a negative count", negative, CArchiveException::genericException},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> in(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(LoadArchive(in, [&](CArchive& ar) { table->Serialize(ar); }), c.cause) << c.what;
        // The tabs still hold the values of the last good load. The first record of the cut
        // archive is complete and names its tab A, so a load that stored tabs while reading would
        // show here.
        EXPECT_EQ(Tabs(), (std::vector<std::string>{"C", "B"})) << c.what;
        EXPECT_EQ(table->GetTabItem(0)->request.stock.type, 0x1102) << c.what;
    }
}

TEST_F(TableBaseWndTest, TheGridByteOfThePageFile)
{
    Make();
    // Stores the grid part into a fresh file and returns its length, so that an empty result can
    // be told from a zero byte.
    auto store = [&]() {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            table->SerializeGrid(ar);
            ar.Close();
        }
        return static_cast<int>(file.GetLength());
    };
    // The version is read when storing, so one window writes nothing under 3 and one byte under 4.
    PageFileVersion = 3;
    EXPECT_EQ(store(), 0) << "before schema 4 nothing";
    PageFileVersion = 4;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        table->SerializeGrid(ar);
        ar.Close();
    }
    ASSERT_EQ(file.GetLength(), 1u);
    // Starts at 9, so that the 0 checked below must come from the file.
    BYTE zero = 9;
    file.SeekToBegin();
    file.Read(&zero, 1);
    EXPECT_EQ(zero, 0) << "no grid";
    // A saved grid read without one: a temporary grid takes its data.
    BYTE saved[] = {1, 2, 'a', 'b', 1, 'k', 7};
    // The leading 1 says that a grid follows, where the store above wrote 0. Two texts with length
    // bytes come next, "ab" and "k"; the 7 already belongs to whatever follows the grid in the
    // page.
    CMemFile in(saved, sizeof saved);
    {
        CArchive ar(&in, CArchive::load);
        // The data has to be consumed even without a grid to take it, or the next reader of the
        // page file would start in the middle of it.
        table->SerializeGrid(ar);
        BYTE next = 0;
        ar >> next;
        EXPECT_EQ(next, 7) << "the grid's data was read past";
    }
    // The temporary grid must not stay behind as the window's grid.
    EXPECT_EQ(table->GetGridTable(), nullptr);
}

// The slot depends on the open type and, for 272, on the sub-type too: 0x14A has no slot while 0
// shares the one of the second report. Type 100 has none although it lies between the detail types
// 97 and 104.
TEST_F(TableBaseWndTest, TheSlotOfEachOpenType)
{
    struct {
        int type;
        uint32_t sub;
        int slot;
        int pageType;
    } cases[] = {{131, 0, CViewCutPage::kFirstReportSlot, 26201},  {130, 0, CViewCutPage::kSecondReportSlot, 26201},
                 {272, 0, CViewCutPage::kSecondReportSlot, 26201},  {272, 0x14A, -1, 26201},
                 {97, 0, CViewCutPage::kDetailSlot, 26023},         {100, 0, -1, 26201},
                 {104, 0, CViewCutPage::kDetailSlot, 26023},        {134, 0, CViewCutPage::kAnalysisSlot, 26024},
                 {144, 0, CViewCutPage::kAnalysisSlot, 26024},      {138, 0, -1, 26201},
                 {153, 0, -1, 26201}};
    for (const auto& c : cases) {
        // Starts at 0, since the page type must be set even where the slot is -1; those rows
        // expect 26201.
        int pageType = 0;
        EXPECT_EQ(CViewCutPage::TableSlotOfRequest(Request(c.type, c.sub, 0x1101), nullptr, &pageType), c.slot)
            << c.type;
        EXPECT_EQ(pageType, c.pageType) << c.type;
    }
}

TEST_F(TableBaseWndTest, LayoutWithTabsAtTheBottomAndTheSplitterDrag)
{
    System("[1000]\r\nA股=82;100;1101\r\n指数=82;100;1100\r\n");
    Make();
    ChartOpenRequest r = Request(130, 0x100, 0x1101);
    // Opening a request creates the grid, without which there would be no grid rectangle to check.
    ASSERT_EQ(table->OpenRequest(&r, 0, 0), 1);
    ASSERT_NE(table->GetGridTable(), nullptr);
    table->LayoutChildren(600, 400);
    CRect bar;
    table->GetTabStrip().CalcBarRect(bar);
    // The strip height and the cell size of the scroll bar are asked for and not assumed, so the
    // rectangles below hold for other sizes of either.
    const int h = bar.Height();
    ASSERT_GT(h, 0);
    // GetWindowRect answers in screen coordinates, so the result is turned into the table's client
    // coordinates before it is compared.
    auto rectOf = [&](CWnd* wnd) {
        CRect rc;
        wnd->GetWindowRect(&rc);
        table->ScreenToClient(&rc);
        return rc;
    };
    const int e = table->GetScrollBar(1, nullptr)->GetCellSize();
    ASSERT_GT(e, 0);
    EXPECT_EQ(rectOf(table->GetGrid()), CRect(0, 0, 600 - e, 400 - h));
    EXPECT_EQ(rectOf(table->GetScrollBar(1, nullptr)), CRect(600 - e, 0, 600, 400 - h));
    // The bottom row is split from the right: 120 pixels of scroll bar from 480, five of splitter
    // from 475, and the tab strip in the rest. The splitter begins one pixel above the row.
    EXPECT_EQ(rectOf(table->GetScrollBar(0, nullptr)), CRect(480, 400 - h, 600, 400));
    EXPECT_EQ(table->GetSplitterRect(), CRect(475, 400 - h - 1, 480, 400));
    EXPECT_EQ(rectOf(&table->GetTabStrip()), CRect(0, 400 - h, 475, 400));

    // A drag far to the left and far to the right stops at the limits.
    table->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(477, 400 - h / 2));
    table->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, 400 - h / 2));
    // The pointer at 0 would make the bar as wide as the window, so the upper limit of 600 - 50
    // applies.
    EXPECT_EQ(table->GetHorzBarWidth(), 550) << "the client width less 50";
    table->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2000, 400 - h / 2));
    EXPECT_EQ(table->GetHorzBarWidth(), 2 * h) << "twice the strip height";
    table->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2000, 0));
    // The strip ends five pixels, the width of the splitter, left of the narrowed bar.
    EXPECT_EQ(rectOf(&table->GetTabStrip()).right, 600 - 2 * h - 5);
    table->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(0, 0));
    EXPECT_EQ(table->GetHorzBarWidth(), 2 * h) << "no drag after the release";
}

TEST_F(TableBaseWndTest, WithoutAGridThePromptIsRed)
{
    Make();
    ::MoveWindow(table->GetSafeHwnd(), 0, 0, 600, 400, FALSE);
    HDC screenDc = ::GetDC(NULL);
    CDC dc;
    // The prompt is painted into a memory bitmap, because the parent window is not shown.
    dc.Attach(::CreateCompatibleDC(screenDc));
    CBitmap bitmap;
    // The bitmap is made for the screen DC. One made for the new memory DC would be monochrome and
    // could hold no red.
    bitmap.Attach(::CreateCompatibleBitmap(screenDc, 600, 400));
    ::ReleaseDC(NULL, screenDc);
    CBitmap* old = dc.SelectObject(&bitmap);
    table->PaintContent(&dc);
    int red = 0;
    // Counts pure red pixels in a band near the top instead of comparing a picture, so the exact
    // shape of the font does not matter.
    for (int y = 18; y < 40; ++y)
        for (int x = 150; x < 450; ++x)
            red += dc.GetPixel(x, y) == RGB(255, 0, 0) ? 1 : 0;
    // The bitmap is taken out of the DC first, since GDI does not delete a bitmap that is still
    // selected.
    dc.SelectObject(old);
    EXPECT_GT(red, 20) << "鼠标单击加载报价... in red below the top";
}

// Feeds three parsers with random input: ini entries, saved tab text and the tab archive. Besides
// not crashing, they must keep names terminated, the selection in range and the tabs unchanged
// after a refusal.
TEST_F(TableBaseWndTest, RandomEntriesArchivesAndSavedTextsNeverCrash)
{
    Make();
    // The seed is fixed, so a failing round comes back on the next run.
    std::mt19937 rng(88);
    const char alphabet[] = "0123456789abcdefABCDEF;,=x市场名\r\n";
    auto text = [&](size_t most) {
        std::string s(rng() % most, ' ');
        // Picks single bytes, so the Chinese characters of the alphabet also turn up as halves.
        // The - 1 keeps the closing zero of the array out.
        for (char& c : s)
            c = alphabet[rng() % (sizeof alphabet - 1)];
        return s;
    };
    for (int i = 0; i < 3000; ++i) {
        const std::string key = text(40);
        const std::string value = text(80);
        ReportTabItem* item = table->AddTabFromEntry(key.c_str(), value.c_str(), nullptr);
        if (item != nullptr) {
            // A length below the array size shows that the name is still terminated.
            EXPECT_LT(std::strlen(item->name), sizeof item->name);
            EXPECT_LT(std::strlen(item->source), sizeof item->source);
        }
        // At rounds 199, 399 and so on a normal load meets whatever tabs the random entries have
        // left.
        if (i % 200 == 199) {
            ChartOpenRequest r = Request(130, 0x100, 0x1101);
            table->LoadTabs(&r, 0, "", nullptr, nullptr);
        }
    }
    // Saved texts: whatever the room holds, read and parsed again.
    for (int i = 0; i < 500; ++i) {
        SavedViewState state;
        // Fills the whole room without a zero byte, so the reader has to stop at its end by size.
        // The extra carriage returns make many short lines.
        for (char& c : state.tabText)
            c = (rng() % 8 == 0) ? '\r' : alphabet[rng() % (sizeof alphabet - 1)];
        // The cast also yields negative and far too large indexes, which LoadTabs must bring into
        // range.
        state.selectedTab = static_cast<int16_t>(rng());
        CStringArray lines;
        ReadSavedTabText(state, lines);
        ChartOpenRequest r = Request(130, 0x100, 0x1101);
        table->LoadTabs(&r, 0, "", &lines, &state);
        // With no tab the limit is -1, so the selection must then be none.
        EXPECT_LE(table->GetTabStrip().GetCurSel(), table->GetTabStrip().GetItemCount() - 1);
    }
    // Archives: a good one mutated, and random bytes; a refused archive leaves the tabs.
    System("[1000]\r\nA=82;100;1101\r\nB=82;200;0\r\n");
    ChartOpenRequest r = Request(130, 0x100, 0x1101);
    table->LoadTabs(&r, 0, "", nullptr, nullptr);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        table->Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> good(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(good.data(), static_cast<UINT>(good.size()));
    for (int i = 0; i < 3000; ++i) {
        // Even rounds damage up to four bytes of a good archive and cut it at a random length,
        // which may also be the full one. Odd rounds use up to 63 random bytes.
        std::vector<BYTE> bytes = good;
        if (i % 2 == 0) {
            for (int k = 0; k < 4; ++k)
                bytes[rng() % bytes.size()] = static_cast<BYTE>(rng());
            bytes.resize(rng() % (bytes.size() + 1));
        } else {
            bytes.resize(rng() % 64);
            for (BYTE& b : bytes)
                b = static_cast<BYTE>(rng());
        }
        if (bytes.empty())
            continue;
        // Taken in each round, because an archive that is accepted may rename the tabs.
        const std::vector<std::string> before = Tabs();
        const std::vector<uint8_t> in(bytes.begin(), bytes.end());
        const int cause = LoadArchive(in, [&](CArchive& ar) { table->Serialize(ar); });
        // Accepted or refused, an archive leaves the strip with its two tabs.
        ASSERT_EQ(table->GetTabStrip().GetItemCount(), 2);
        if (cause != 0)
            ASSERT_EQ(Tabs(), before) << "a refused archive changes no tab";
    }
}

}  // namespace

namespace {

// Has no window; the finder just needs a frame to return. It stands at namespace scope because the
// finder is a lambda without captures.
CFrameWnd g_activeFrame;

TEST_F(TableBaseWndTest, OpeningTheReportTwiceOnAPageMakesOneWindowAndThePageDestroysIt)
{
    System("[1000]\r\nA股=82;100;1101\r\n指数=82;100;1100\r\n");
    // Allocated without an owner here, since the page deletes itself when its window is destroyed.
    auto* page = new CViewCutPage;
    ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &host, 0xE900, nullptr));
    page->m_nTableStyle = 0x2;  // the page hosts its own table windows
    ChartOpenRequest r = Request(130, 0x100, 0x1101);
    page->OpenPageWindow(130, r);
    CTableBaseWnd* first = page->GetTableSlot(CViewCutPage::kSecondReportSlot);
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->GetTabStrip().GetItemCount(), 2) << "a page without saved lines reads the files";
    EXPECT_GE(first->GetTabStrip().FindItemByText("指数"), 0);
    EXPECT_EQ(::GetDlgCtrlID(first->GetSafeHwnd()), 101);
    EXPECT_EQ(page->GetTableWnd(), first);
    // Only the market changes between the two calls, so the second must find the slot filled and
    // give the existing grid a new target.
    r.stock.type = 0x1100;
    page->OpenPageWindow(130, r);
    EXPECT_EQ(page->GetTableSlot(CViewCutPage::kSecondReportSlot), first) << "the second call re-uses the window";
    int windows = 0;
    // Walks the child windows, because a second window that was made and then forgotten would not
    // show in the slot. The count comes before the request of type 131 adds a window of its own.
    for (HWND child = ::GetWindow(page->GetSafeHwnd(), GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT))
        windows += ::GetDlgCtrlID(child) == 101 ? 1 : 0;
    EXPECT_EQ(windows, 1);
    ASSERT_NE(first->GetGridTable(), nullptr);
    EXPECT_EQ(first->GetGridTable()->GetReportRequest().stock.type, 0x1100);
    // Open type 131 fills the first report slot.
    ChartOpenRequest q = Request(131, 0x100, 0x1101);
    page->OpenPageWindow(131, q);
    EXPECT_NE(page->GetTableSlot(CViewCutPage::kFirstReportSlot), nullptr);
    EXPECT_NE(page->GetTableSlot(CViewCutPage::kFirstReportSlot), first);
    // Keeps the handle, as the object behind first must not be used once the page is destroyed.
    const HWND hFirst = first->GetSafeHwnd();
    page->DestroyWindow();  // the view deletes itself; its table windows go with it
    EXPECT_FALSE(::IsWindow(hFirst));
}

TEST_F(TableBaseWndTest, ATabSwitchRetargetsTheGridOnlyForItsOwnStripsNotices)
{
    System("[1000]\r\nA股=82;100;1101\r\n指数=82;100;1100\r\n");
    Make();
    ChartOpenRequest r = Request(130, 0x100, 0x1101);
    ASSERT_EQ(table->OpenRequest(&r, 0, 0), 1);
    CZqGridTable* grid = table->GetGridTable();
    ASSERT_NE(grid, nullptr);
    const UINT change = GetRegisteredMessageId(kMsgTabChangeActive);
    SetActivePageFrameFinder([]() -> CFrameWnd* { return &g_activeFrame; });
    // Selecting a tab by call does not move the grid: it still shows 0x1101 below until the
    // strip's notice arrives.
    table->GetTabStrip().SetCurSel(1, TRUE);
    // Another strip's notice, and one not entered by a sender of this process, do nothing.
    CVelCoolTab other;
    // Has the right code but the address of another strip, so the sender alone is the reason to
    // ignore it.
    TabNotify foreign{-1, &other};
    SendInProcess(table->GetSafeHwnd(), change, 1, reinterpret_cast<LPARAM>(&foreign));
    // The message carries a bare pointer. The same notice is ignored when it comes by plain
    // SendMessageA and obeyed when SendInProcess has entered it, so the handler does not follow a
    // pointer from elsewhere.
    TabNotify own{-1, &table->GetTabStrip()};
    ::SendMessageA(table->GetSafeHwnd(), change, 1, reinterpret_cast<LPARAM>(&own));
    EXPECT_EQ(grid->GetReportRequest().stock.type, 0x1101);
    SendInProcess(table->GetSafeHwnd(), change, 1, reinterpret_cast<LPARAM>(&own));
    EXPECT_EQ(table->GetGridTable(), grid) << "the same grid, re-targeted";
    EXPECT_EQ(grid->GetReportRequest().stock.type, 0x1100);
    EXPECT_EQ(table->m_request.stock.type, 0x1100);
    // Hover and double-click codes are not switches.
    table->GetTabStrip().SetCurSel(0, TRUE);
    // Tab 0 is selected again, so obeying this code would bring the grid back to 0x1101; staying
    // at 0x1100 shows that it was ignored.
    TabNotify hover{-6, &table->GetTabStrip()};
    SendInProcess(table->GetSafeHwnd(), change, 0, reinterpret_cast<LPARAM>(&hover));
    EXPECT_EQ(grid->GetReportRequest().stock.type, 0x1100);
    // Without an active page frame nothing happens.
    SetActivePageFrameFinder(nullptr);
    SendInProcess(table->GetSafeHwnd(), change, 0, reinterpret_cast<LPARAM>(&own));
    EXPECT_EQ(grid->GetReportRequest().stock.type, 0x1100);
}

TEST_F(TableBaseWndTest, OuterMarketListsAndTheFirstVisitCaption)
{
    ChartOpenRequest r = Request(130, 0x100, 0x5210);
    // An outer market gets twelve entries in steps of 0x10, the last being 0x5210 + 11 * 0x10 =
    // 0x52C0.
    FillOuterMarketList(r);
    EXPECT_EQ(r.marketList[0], 0x5210);
    EXPECT_EQ(r.marketList[11], 0x52C0);
    // Keeps the list of an outer market and clears it for another, so a list does not outlive a
    // change of market.
    KeepOuterMarketList(r);
    EXPECT_EQ(r.marketList[11], 0x52C0);
    r.stock.type = 0x1101;
    KeepOuterMarketList(r);
    EXPECT_EQ(r.marketList[0], 0);
    // A leftover entry shows that filling also clears the list when the market is not an outer
    // one.
    r.marketList[3] = 7;
    FillOuterMarketList(r);
    EXPECT_EQ(r.marketList[3], 0);
    // With no tab and an empty caption the tab is "自选板块".
    Make(0x1101, 131);
    // No ini file was written, so the strip is empty, and kind 0x200 takes its caption from the
    // name, which is empty too. The fixed caption is the last resort.
    ChartOpenRequest block = Request(130, 0x200, 0x1101);
    table->OpenRequest(&block, 0, 0);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"自选板块"}));
}

}  // namespace

namespace {

// The page-tab manager dialog's stand-in: the lines it was given, and its answer.
struct TabManagerDouble {
    // The members are static because the window is handed a plain function. They outlive a test,
    // so ok is set before each click.
    static inline int shown = 0;
    static inline bool ok = false;
    static inline std::vector<std::string> given;
    static bool Run(CWnd*, CStringArray& lines)
    {
        ++shown;
        given.clear();
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            given.push_back(lines[i].GetString());
        // The lines are changed in place and only on acceptance; the window takes them over when
        // the result is true.
        if (ok) {
            lines.RemoveAll();
            lines.Add("A股=82;100;1101;");
        }
        return ok;
    }
};

TEST_F(TableBaseWndTest, ClickingTheEmptyWindowOpensTheTabManager)
{
    System("[1000]\r\nA股=82;100;1101\r\n");
    auto* page = new CViewCutPage;
    ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &host, 0xE900, nullptr));
    // The window is built and attached by hand, because opening it through the page would load the
    // grid at once and leave no empty window to click. The page destroys it at the end.
    auto* window = new CTableBaseWnd;
    const ChartOpenRequest r = Request(130, 0x100, 0x1101);
    ASSERT_TRUE(window->Create(&r, CRect(0, 0, 600, 400), page, 101));
    page->m_tableSlots[CViewCutPage::kSecondReportSlot] = window;
    page->AttachTableWindow(window);
    SetTableTabManager(&TabManagerDouble::Run);
    TabManagerDouble::ok = false;
    window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(TabManagerDouble::shown, 1);
    // The dialog gets the lines as the file has them, not rebuilt from the tabs.
    EXPECT_EQ(TabManagerDouble::given, (std::vector<std::string>{"A股=82;100;1101"}));
    EXPECT_EQ(window->GetGridTable(), nullptr) << "cancelled: nothing changes";
    TabManagerDouble::ok = true;
    window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(window->GetTabStrip().GetItemCount(), 1);
    EXPECT_STREQ(window->GetTabStrip().GetItemPtr(0)->text, "A股");
    EXPECT_EQ(window->GetTabLines().GetSize(), 1);
    ASSERT_NE(window->GetGridTable(), nullptr) << "mode 2 opens the tab's request";
    EXPECT_EQ(window->GetGridTable()->GetReportRequest().stock.type, 0x1101);
    // The manager is a global hook, so it is removed before another test can click an empty
    // window.
    SetTableTabManager(nullptr);
    page->DestroyWindow();
}

}  // namespace
