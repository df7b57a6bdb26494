// A leaf page in its page file: the record's items by version, a report page with its table
// window written and read back, the split sizes' forms, and mutated records.
#include "MenuTestText.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/tests/ArchiveBytes.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewQuote.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each int is cut to its low byte, so a list stands for raw file bytes: {0xFF, 0xFF} gives two
// bytes and not two integers.
void Append(Bytes& bytes, std::initializer_list<int> values)
{
    for (int v : values)
        bytes.push_back(static_cast<uint8_t>(v));
}

// One length byte, then the characters without a terminating zero: "CViewQuote" becomes 0x0A and
// ten letters. This is the short string form of an MFC archive, which holds for texts under 255
// characters.
void AppendString(Bytes& bytes, const char* text)
{
    bytes.push_back(static_cast<uint8_t>(std::strlen(text)));
    bytes.insert(bytes.end(), text, text + std::strlen(text));
}

// Low byte first, whatever the order in the number: page id 26201 is 0x6659 and goes in as 59 66
// 00 00.
void AppendInt(Bytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A frame the fixture owns (it does not delete itself with its window).
class OwnedFrame : public CFrameWnd {
public:
    void PostNcDestroy() override {}
};

// The page code works on process-wide state: the module folder, the public data, the registered
// markets and PageFileVersion. SetUp fills it and TearDown puts it back, so a test may lower the
// version without spoiling the next one.
class PageArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, because the settings folder created next and ReportTab.ini written into it
        // should land in the temporary folder.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        GetPublicData()->LoadDefaults();
        // Both market types are registered with empty stock lists. The tests need the types, while
        // a stock such as 600000 is just a key here.
        RegisterMarketInfo(BuildMarket(0x1100, 20240102, {{"指数", 0x1100, 100, 2, {}}, {"A股", 0x1101, 100, 2, {}}}));
        WriteTestFile(std::string(GetFolderPath(kFolderSetting)) + "ReportTab.ini", "[1000]\r\nA股=82;100;1101\r\n");
        saved = PageFileVersion;
        PageFileVersion = kPageFileVersion;
        ASSERT_TRUE(frame.Create(NULL, "archive", WS_POPUP, CRect(0, 0, 600, 400)));
    }
    // Destroying the frame destroys its child page windows too, so tests need not close their
    // pages. The markets go after that, when no page window is left to use them.
    void TearDown() override
    {
        PageFileVersion = saved;
        frame.DestroyWindow();
        FreeAllMarkets();
        SetModuleFolder("");
    }
    // Builds a page the way an open frame would hold it, ready for OpenChart and Serialize. The
    // result is null if the window can't be created, and the running count gives each page its own
    // child id from 0xE900 up.
    template <class Page>
    Page* MakePage()
    {
        auto* page = new Page;
        if (!page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &frame, 0xE900 + count++, nullptr))
            return nullptr;
        // No document template creates this page, so the first update has to be called by hand.
        // The cast changes just the access check: the call is virtual and still reaches the page's
        // own override.
        static_cast<CView*>(page)->OnInitialUpdate();
        page->m_nTableStyle |= 0x2;  // the page hosts its own table windows
        page->SetDataObject(&data);
        return page;
    }
    // A request with a market type but no stock code, so its stored code string can be a lone
    // length byte. The first report test relies on this to open a table window.
    static ChartOpenRequest Report()
    {
        ChartOpenRequest r;
        r.openType = 130;
        r.subType = 0x8100;
        r.stock.type = 0x1101;
        return r;
    }
    static Bytes Store(CObject* object)
    {
        return ArchiveBytes([&](CArchive& ar) { object->Serialize(ar); });
    }
    // The tests take 0 as a complete read. An archive exception becomes -1, so damaged input can
    // be compared like any other result instead of ending the test.
    static int Load(CObject* object, const Bytes& bytes)
    {
        try {
            return LoadArchive(bytes, [&](CArchive& ar) { object->Serialize(ar); });
        } catch (CException* e) {
            // MFC exceptions are thrown as pointers, and whoever catches one has to release it.
            e->Delete();
            return -1;
        }
    }

    MarketTempFolder folder;
    MainDataObject data;
    OwnedFrame frame;
    WORD saved = 0;
    int count = 0;
};

}  // namespace

TEST_F(PageArchiveTest, ALeafPageRecordByVersion)
{
    CViewQuote* page = MakePage<CViewQuote>();
    ASSERT_NE(page, nullptr);
    page->pageId = 26201;
    Bytes v5;
    Append(v5, {0, 0});                  // split mode: a leaf
    AppendString(v5, "CViewQuote");     // the content is the page itself
    AppendInt(v5, 26201);                // the table view: page id
    Append(v5, {0});                     // no table window
    Append(v5, {0xFF, 0xFF});            // unit index: outside a unit
    // The version is a global read while storing, so it must be set before Store is called. The
    // same page then yields a different record for each version.
    PageFileVersion = 5;
    EXPECT_EQ(Store(page), v5) << "version 5: no presence byte";

    PageFileVersion = 3;
    Bytes v3 = v5;
    // The tail 00 FF FF becomes FF FF: the byte taken out is the first of the last three, and the
    // unit index stays.
    v3.erase(v3.end() - 3);              // no table byte before version 4
    EXPECT_EQ(Store(page), v3);

    PageFileVersion = 6;
    ChartOpenRequest request;
    request.openType = 96;
    request.subType = 0x30006;
    request.stock = FixtureKey(0x1101, "600000");
    // The qualified name calls the CZqView version directly, past any override, so the request is
    // set without asking for a chart to open.
    page->CZqView::SetOpenRequest(request);
    Bytes v6;
    Append(v6, {0, 0});
    AppendString(v6, "CViewQuote");
    Append(v6, {1});                     // the page's own request follows
    AppendInt(v6, 96);
    AppendInt(v6, 0x30006);
    // The market word 0x1101, low byte first.
    Append(v6, {0x01, 0x11});
    AppendString(v6, "600000");
    v6.insert(v6.end(), 32, 0);          // the name field
    v6.insert(v6.end(), 24, 0);          // twelve market words
    AppendInt(v6, 26201);
    Append(v6, {0, 0xFF, 0xFF});
    EXPECT_EQ(Store(page), v6);

    // Read back into a fresh page of the class: the same record again.
    CViewQuote* again = MakePage<CViewQuote>();
    // Loading reads PageFileVersion as well, which is still 6 here and so matches the form of v6.
    ASSERT_EQ(Load(again, v6), 0);
    EXPECT_EQ(again->pageId, 26201);
    EXPECT_EQ(again->GetOpenRequest()->openType, 96);
    EXPECT_EQ(again->GetOpenRequest()->stock.GetCode(), "600000");
    // Comparing a second store with v6 covers the fields not checked one by one above, such as the
    // sub-type and the market words.
    EXPECT_EQ(Store(again), v6);
}

TEST_F(PageArchiveTest, AReportPageComesBackWithItsTableWindow)
{
    CViewQuote* page = MakePage<CViewQuote>();
    ASSERT_NE(page, nullptr);
    page->OpenChart(Report(), 1, 1, 0, 0);
    ASSERT_TRUE(page->IsTableMode());
    page->pageId = 7;
    const Bytes stored = Store(page);
    Bytes head;
    Append(head, {0, 0});
    AppendString(head, "CViewQuote");
    Append(head, {1});
    AppendInt(head, 130);
    AppendInt(head, 0x8100);
    Append(head, {0x01, 0x11});          // market word
    // Guards the indexing below, since vector access is unchecked. The sum is the shortest layout:
    // an empty code's length byte, 56 bytes of name and markets, 4 of page id and the table byte.
    ASSERT_GT(stored.size(), head.size() + 1 + 56 + 4 + 1);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + static_cast<long>(head.size())), head);
    // The code has a variable length, so its length byte must be read to find what follows. The
    // head is 24 bytes; with an empty code the table byte is at 24 + 1 + 0 + 56 + 4 = 85.
    const size_t tableByte = head.size() + 1 + stored[head.size()] + 56 + 4;  // code, name, markets, page id
    // The page id is stored low byte first, so its first byte alone shows 7.
    EXPECT_EQ(stored[tableByte - 4], 7) << "the page id";
    EXPECT_EQ(stored[tableByte], 1) << "the grid's record follows";
    EXPECT_EQ(stored[stored.size() - 2], 0xFF);

    CViewQuote* again = MakePage<CViewQuote>();
    ASSERT_EQ(Load(again, stored), 0);
    EXPECT_TRUE(again->IsTableMode()) << "the request opened the table window again";
    // Equal bytes show that the grid's own record came back too, not just the table window.
    EXPECT_EQ(Store(again), stored);

    // A page without a table window reads the grid's record into one of its own and discards it.
    CViewCutPage* plain = MakePage<CViewCutPage>();
    // Bytes 2 to 12 hold the length byte and ten letters of CViewQuote, and they give way to 12
    // and CViewCutPage. The length is inserted last, because each insert at position 2 pushes back
    // what is already there.
    Bytes foreign = stored;
    const char* own = "CViewCutPage";
    foreign.erase(foreign.begin() + 2, foreign.begin() + 3 + 10);
    foreign.insert(foreign.begin() + 2, own, own + 12);
    foreign.insert(foreign.begin() + 2, 12);
    EXPECT_EQ(Load(plain, foreign), 0) << "an unknown class: the rest is still read";
    EXPECT_FALSE(plain->IsTableMode());
}

TEST_F(PageArchiveTest, SplitSizesAndRatios)
{
    int current = 0, minimum = 0;
    // One int packs two 16-bit sizes: the low word 0x012C is the current size 300, the high word
    // 0x0014 the minimum 20.
    CViewCutPage::UnpackCell(0x0014012C, current, minimum);
    EXPECT_EQ(current, 300);
    EXPECT_EQ(minimum, 20);
    // Copies the bit pattern of the float into an int, as the page file holds it; a cast would
    // convert the value and turn 0.25 into 0.
    auto bits = [](float f) {
        int32_t b = 0;
        std::memcpy(&b, &f, 4);
        return b;
    };
    EXPECT_FLOAT_EQ(CViewCutPage::RatioOfBits(bits(0.25f)), 0.25f);
    // A ratio that is not a number, infinite, negative or above 1 falls back to an even split
    // instead of reaching the layout.
    for (float bad : {NAN, INFINITY, -0.1f, 1.5f})
        EXPECT_FLOAT_EQ(CViewCutPage::RatioOfBits(bits(bad)), 0.5f) << bad;
}

TEST_F(PageArchiveTest, FilesOfTheOldFormAndMutatedRecordsNeverCrash)
{
    CViewQuote* page = MakePage<CViewQuote>();
    page->OpenChart(Report(), 1, 1, 0, 0);
    page->pageId = 26201;
    const Bytes good = Store(page);
    // The former record: class name, a byte and the unit number.
    Bytes old;
    // In the present form a record starts with two split mode bytes. Here the reader meets the
    // length byte 10 and the letter C in their place.
    AppendString(old, "CViewQuote");
    Append(old, {0, 0xFF, 0xFF});
    CViewQuote* reader = MakePage<CViewQuote>();
    EXPECT_NE(Load(reader, old), 0) << "read as damaged";
    // A fixed seed gives the same mutations on every run, so the round number printed by a failure
    // is enough to find it again.
    std::mt19937 random(107);
    for (int round = 0; round < 1000; ++round) {
        Bytes bytes = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0: bytes[at] = static_cast<uint8_t>(random()); break;
            case 1: bytes.resize(at); break;
            default: bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<uint8_t>(random())); break;
            }
            // A cut at position 0 leaves nothing, and the next edit would then take a remainder by
            // zero. The empty record itself is still loaded below.
            if (bytes.empty())
                break;
        }
        CViewQuote* target = MakePage<CViewQuote>();
        ASSERT_NE(target, nullptr);
        // A record that is refused ends its round here. One that loads is compared store against
        // store, not with the mutated bytes, since reading need not keep a damaged value as it
        // was.
        if (Load(target, bytes) == 0) {
            // What was read is written and read the same way again.
            const Bytes again = Store(target);
            CViewQuote* second = MakePage<CViewQuote>();
            ASSERT_EQ(Load(second, again), 0) << round;
            EXPECT_EQ(Store(second), again) << round;
            second->DestroyWindow();
        }
        // Up to two pages are made per round, so they are closed at once; otherwise some two
        // thousand child windows could pile up on the frame until TearDown.
        target->DestroyWindow();
    }
}
