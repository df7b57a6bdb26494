// The stock title bar: its rows, the marks it draws and where, the lines a click on them
// lists, the page buttons and the answers that bring the marks.
#include <cstring>
#include <fstream>
#include "TableFixture.h"
#include "chartlib/quotepanels/DrawRStockTitle.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/MainWndTip.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

// Stands in for the application's data object and keeps each command with its parameter in the
// order sent. The parameter is a number carried in a pointer, so it is narrowed back to int, not
// dereferenced.
class CommandRecorder : public MainDataObject {
public:
    int OnAppCommand(int code, void* parameter) override
    {
        commands.emplace_back(code, static_cast<int>(reinterpret_cast<intptr_t>(parameter)));
        return 1;
    }
    std::vector<std::pair<int, int>> commands;
};

constexpr COLORREF kBlue = RGB(0, 0, 255);

// The array type admits just literals of four characters plus the terminator, so a mark string of
// another length does not compile. Copying the bytes keeps the first mark at the lowest address,
// as it lies in an answer.
int32_t Marks(const char (&four)[5])
{
    int32_t v = 0;
    std::memcpy(&v, four, 4);
    return v;
}

class StockTitle : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadSettingsOnce();
        RegisterFixtureMarkets();
        host.SetDataObject(&data);
        saved = GetModuleFolder();
        char temp[MAX_PATH];
        ::GetTempPathA(sizeof temp, temp);
        folder = CString(temp) + "qp_stocktitle\\";
        ::CreateDirectoryA(folder, nullptr);
        SetModuleFolder(folder);
        const StockKey key = FixtureKey(0x1101, "600000");
        share = FindStockOrDefault(&key, false);
        ASSERT_NE(nullptr, share);
        title.SetHost(&host);
        ASSERT_EQ(1, title.BuildRows(&host));
        title.SetStocks(share, 1, &host);
        // The click positions used below are measured in this bar, whose right edge is at 300.
        title.bounds = CRect(0, 0, 300, 24);
    }
    void TearDown() override
    {
        host.SetDataObject(nullptr);
        SetModuleFolder(saved);
    }
    bool Update(const std::vector<uint8_t>& packet)
    {
        return TakeAnswer(title, packet, &host);
    }
    // An answer of the type for the shown stock, marks at the offset.
    std::vector<uint8_t> Answer(uint16_t type, size_t length, size_t marksAt, int32_t marks)
    {
        std::vector<uint8_t> p(length, 0);
        PutValue(p.data(), 0, type);
        p[2] = AdvanceRequestSequence(0);
        PutValue(p.data(), 8, share->key);
        PutValue(p.data(), 16, int32_t{1});
        PutValue(p.data(), 20, share->key);
        // Written last, so it wins over any header field it overlaps; the four bytes must fit
        // inside length.
        PutValue(p.data(), marksAt, marks);
        return p;
    }
    // Drawing also sets hintRect, so some tests call this for that effect and ignore the count.
    int BluePixels()
    {
        MemoryCanvas canvas(300, 24);
        title.Draw(&canvas.dc, title.bounds);
        return canvas.Count(CRect(0, 0, 300, 24), kBlue);
    }

    PlainHost host;
    CommandRecorder data;
    CDrawRStockTitle title{nullptr};
    StockEntry* share = nullptr;
    CString saved;
    CString folder;
};

TEST_F(StockTitle, HasTheCodeAsRowLabelAndTheNameAsValue)
{
    EXPECT_EQ(kStockTitleStyle, title.GetStyle() & kStockTitleStyle);
    ASSERT_EQ(1u, title.rowDefs.size());
    EXPECT_STREQ("600000", title.rowDefs[0]->label);
    EXPECT_EQ(0x8a, title.rowDefs[0]->flags);
    EXPECT_STREQ("股票名称", title.columnDefs[0]->label);
    CString cell;
    title.GetCellText(0, cell);
    EXPECT_STREQ(" 浦发银行", cell);
    EXPECT_EQ(200, title.labelWidth);  // half the host's 400
    // Without a stock the code label must be cleared, not left showing the previous share.
    title.SetStocks(nullptr, 0, &host);
    EXPECT_STREQ("", title.rowDefs[0]->label);
}

TEST_F(StockTitle, DrawsMarksInBlueOnlyForShanghaiAndShenzhenAndNotForDots)
{
    title.hintMarks = Marks("A.B.");
    EXPECT_GT(BluePixels(), 10);
    EXPECT_FALSE(title.hintRect.IsRectEmpty());
    // MarkText fills exactly four characters with no terminator, which is why memcmp is used. Each
    // dot becomes a blank, so the letters keep their positions.
    char text[4];
    CDrawRStockTitle::MarkText(title.hintMarks, text);
    EXPECT_EQ(0, std::memcmp(text, "A B ", 4));

    // Four dots mean no mark at all. The rectangle left by the previous drawing has to be emptied
    // too, or a click could still hit it.
    title.hintMarks = Marks("....");
    EXPECT_EQ(0, BluePixels());
    EXPECT_TRUE(title.hintRect.IsRectEmpty());

    StockEntry hk;
    hk.key = FixtureKey(0x2101, "00001");
    std::strcpy(hk.name, "HK");
    title.SetStocks(&hk, 1, &host);
    // The same marks that gave blue pixels for the Shanghai share must give none for this market.
    title.hintMarks = Marks("A.B.");
    title.hintRect.SetRectEmpty();
    EXPECT_EQ(0, BluePixels());
    EXPECT_TRUE(title.hintRect.IsRectEmpty());
}

TEST_F(StockTitle, AClickOnTheMarksListsTheirLinesFromTheSettingsFile)
{
    // Sections are named by mark position: 第一位 is the first and 第三位 the third, so "A.B." finds A
    // in one and B in the other. The temporary stream closes at the end of the statement, before
    // HintLines reads the file, and binary mode keeps the line ends as written.
    std::ofstream(std::string(GetFolderPath(kFolderSetting)) + "sjsxxn.ini", std::ios::binary)
        << "[第一位]\r\nA=有公告\r\n[第三位]\r\nB=有新闻\r\n";
    title.hintMarks = Marks("A.B.");
    // The click below aims at the centre of hintRect, so the bar must be drawn first.
    BluePixels();
    EXPECT_STREQ("[A] 有公告\r\n[B] 有新闻\r\n", title.HintLines());
    EXPECT_EQ(1, title.OnClick(0, title.hintRect.CenterPoint().x, title.hintRect.CenterPoint().y));
    CloseDataTip();
    // A key the file lacks still lists its mark.
    title.hintMarks = Marks(".C..");
    EXPECT_STREQ("[C] \r\n", title.HintLines());
    ::DeleteFileA(GetFolderPath(kFolderSetting) + "sjsxxn.ini");
    // A had a text while the file existed and now comes back bare, so the texts are not kept from
    // the earlier call.
    title.hintMarks = Marks("A...");
    EXPECT_STREQ("[A] \r\n", title.HintLines());
}

TEST_F(StockTitle, ThePageButtonsSendTheirParametersFromTheRightEnd)
{
    title.hintMarks = Marks("....");
    BluePixels();
    EXPECT_EQ(1, title.OnClick(kStockTitlePageKind, 290, 12));
    EXPECT_EQ(1, title.OnClick(kStockTitlePageKind, 260, 12));
    EXPECT_EQ(1, title.OnClick(kStockTitlePageKind, 283, 12));
    EXPECT_EQ(1, title.OnClick(kStockTitlePageKind, 236, 12));
    EXPECT_EQ(0, title.OnClick(kStockTitlePageKind, 200, 12));
    EXPECT_EQ(0, title.OnClick(0, 290, 12));
    // The list follows the order of the clicks, not the order of the buttons: x 290 sends 27, 260
    // sends 58, 283 sends 59 and 236 sends 57. Comparing whole lists also proves that the misses
    // at x 200 and with kind 0 sent nothing.
    const std::vector<std::pair<int, int>> expected = {{30068, 27}, {30068, 58}, {30068, 59}, {30068, 57}};
    EXPECT_EQ(expected, data.commands);
    // In history mode a position that worked before must be refused.
    title.AddStyle(kTableHistoryMode);
    EXPECT_EQ(0, title.OnClick(kStockTitlePageKind, 290, 12));
}

TEST_F(StockTitle, TakesTheMarksFromEachAnswerAtItsOffset)
{
    // The first entry starts at 20, so 48 is its word at +28, the same place the pushed quote uses
    // further down.
    EXPECT_TRUE(Update(Answer(0x0201, 400, 48, Marks("A..."))));
    EXPECT_EQ(Marks("A..."), title.hintMarks);
    EXPECT_TRUE(Update(Answer(0x0301, 400, 196, Marks(".B.."))));
    EXPECT_EQ(Marks(".B.."), title.hintMarks);
    // The word covers bytes 36 to 39, so the 38-byte answer tried later ends inside it and is
    // refused.
    EXPECT_TRUE(Update(Answer(0x0305, 100, 36, Marks("..C."))));
    EXPECT_EQ(Marks("..C."), title.hintMarks);
    // This type is taken, yet it leaves the marks alone: a true result does not mean that they
    // changed.
    EXPECT_TRUE(Update(Answer(0x0307, 100, 36, Marks("ZZZZ"))));
    EXPECT_EQ(Marks("..C."), title.hintMarks);
    // The pushed quote: the entry's word at +28.
    std::vector<uint8_t> push = Answer(0x0A01, 20 + 192 + 200, 20 + 28, Marks("...D"));
    EXPECT_TRUE(Update(push));
    EXPECT_EQ(Marks("...D"), title.hintMarks);
    // Cut before the word, for another stock, or without entries: nothing.
    EXPECT_FALSE(Update(Answer(0x0305, 38, 30, Marks("XXXX"))));
    std::vector<uint8_t> other = Answer(0x0201, 400, 48, Marks("XXXX"));
    // Just the header key is changed while the entry still names the shown stock, so the refusal
    // has to come from the header.
    PutValue(other.data(), 8, FixtureKey(0x1101, "600001"));
    EXPECT_FALSE(Update(other));
    std::vector<uint8_t> none = Answer(0x0201, 400, 48, Marks("XXXX"));
    PutValue(none.data(), 16, int32_t{0});
    EXPECT_FALSE(Update(none));
    title.AddStyle(kTableHistoryMode);
    EXPECT_FALSE(Update(Answer(0x0201, 400, 48, Marks("XXXX"))));
    // One check covers all four refusals above, since any XXXX that got through would have
    // replaced the pushed marks.
    EXPECT_EQ(Marks("...D"), title.hintMarks);
}

}  // namespace
