#include <cstring>
#include "TableFixture.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/quotepanels/DrawRBasicInfo.h"
#include "chartlib/quotepanels/OrderRequest.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"

namespace {

class OrderRecorder : public MainDataObject {
public:
    int OnAppCommand(int code, void* parameter) override
    {
        codes.push_back(code);
        if (code == kOrderCommand)
            std::memcpy(&last, parameter, sizeof last);
        return 1;
    }
    std::vector<int> codes;
    OrderRequest last{};
};

// A stock entry of the key and name.
struct Stock : StockEntry {
    Stock(MarketType word, const char* code, const char* text)
    {
        key.type = word;
        key.SetCode(code);
        std::strncpy(name, text, sizeof name);
        previousClose = 1234;
    }
};

class TableInput : public ::testing::Test {
protected:
    void SetUp() override { LoadSettingsOnce(); }

    // Two value columns of 80 pixels over rows of 20, in groups.
    void Setup(CDrawRTable& table, int rows, int groups, uint32_t styleBits = 0)
    {
        table.bounds = CRect(0, 0, 160 * groups, rows * 20 / groups + 20);
        table.SetupTable(static_cast<uint16_t>(styleBits), 2, 0, groups, font.get(), PS_SOLID, 0, 0, nullptr, nullptr,
                         Lines(2, 80, 0x0200), Lines(rows, 20, 0), &host);
        table.filledRows = rows;
    }
    // A point on the text of a right-aligned value cell.
    POINT OnText(const CDrawRTable& table, int column, int row)
    {
        RECT cell;
        EXPECT_EQ(1, table.GetCellRect(column, row, &cell));
        return POINT{cell.right - 2, (cell.top + cell.bottom) / 2 + 1};
    }

    PlainHost host;
    std::unique_ptr<FontItem> font = MakeFont(12);
};

TEST_F(TableInput, TheQuoteRequestOfTheTablesStockIsTwentyEightBytes)
{
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    Setup(table, 2, 1);
    int16_t length = -1;
    EXPECT_EQ(nullptr, table.BuildRequest(static_cast<const StockEntry**>(nullptr), 7, &length));
    EXPECT_EQ(0, length);

    const Stock stock(0x1101, "600000", "Bank");
    table.SetStocks(&stock, 1, &host);
    const StockEntry* out = nullptr;
    uint8_t* packet = table.BuildRequest(&out, 0x5A, &length);
    ASSERT_NE(nullptr, packet);
    ASSERT_EQ(28, length);
    ASSERT_NE(nullptr, out);
    EXPECT_TRUE(out->key == stock.key);
    uint8_t expected[28] = {0x01, 0x02, 0x5A, 0};
    PutValue<int32_t>(expected, 4, table.id);
    PutValue<StockKey>(expected, 8, stock.key);
    PutValue<uint16_t>(expected, 16, 1);
    PutValue<StockKey>(expected, 20, stock.key);
    EXPECT_EQ(0, std::memcmp(expected, packet, sizeof expected));
    EXPECT_EQ(1, table.IsTargetOf(packet));

    // The dispatcher takes and frees it.
    DispatchArgs args(0x5A);
    EXPECT_TRUE(args.AddPacket(packet, length));
    // Through the chart objects' request slot too.
    std::unique_ptr<uint8_t[]> viaSlot(table.BuildRequest(0, 0x21, &length, 0, 0, 0, 0));
    ASSERT_NE(nullptr, viaSlot);
    EXPECT_EQ(0x21, viaSlot[2]);
    EXPECT_EQ(1, table.IsShowingStock(stock.key));
    EXPECT_EQ(0, table.IsShowingStock(Stock(0x1201, "600000", "").key));
}

TEST_F(TableInput, AHitReportsTheZeroBasedCellAndAMissMinusOne)
{
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    Setup(table, 3, 1);
    for (int i = 0; i < table.CellCount(); ++i)
        table.SetCellText(i % 2, i / 2, "+1.25", nullptr);
    for (int index : {0, 1, 3, 5}) {
        const POINT p = OnText(table, index % 2, index / 2);
        CString text;
        const RTableLineDef* def = nullptr;
        EXPECT_EQ(index, table.HitTest(p.x, p.y, &host, &def, &text)) << index;
        EXPECT_STREQ("+1.25", text);
        EXPECT_NE(nullptr, def);
    }
    RECT cell;
    table.GetCellRect(0, 0, &cell);
    EXPECT_EQ(-1, table.HitTest(cell.left + 1, (cell.top + cell.bottom) / 2, &host, nullptr, nullptr));
    EXPECT_EQ(-1, table.HitTest(500, 500, &host, nullptr, nullptr));
    table.filledRows = 0;
    const POINT p = OnText(table, 0, 0);
    EXPECT_EQ(-1, table.HitTest(p.x, p.y, &host, nullptr, nullptr));
}

TEST_F(TableInput, HoverSetsTheHandCursorAndTheHoveredCell)
{
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    Setup(table, 2, 1);
    table.SetCellText(1, 1, "-3", nullptr);
    const POINT on = OnText(table, 1, 1);
    host.redraws.clear();
    EXPECT_EQ(1, table.OnSetCursor(on));
    EXPECT_EQ(3, table.hoveredCell);
    EXPECT_EQ(::LoadCursorA(NULL, IDC_HAND), ::GetCursor());
    EXPECT_FALSE(host.redraws.empty());

    host.redraws.clear();
    EXPECT_EQ(0, table.OnSetCursor(POINT{500, 500}));
    EXPECT_EQ(-1, table.hoveredCell);
    EXPECT_EQ(1u, host.redraws.size());
    EXPECT_EQ(0, table.OnSetCursor(POINT{500, 500}));
    EXPECT_EQ(1u, host.redraws.size());

    table.AddStyle(kTableHistoryMode);
    EXPECT_EQ(0, table.OnSetCursor(on));
    EXPECT_EQ(-1, table.hoveredCell);
}

TEST_F(TableInput, AnOrderCommandSendsTheCellsPriceWithTheStock)
{
    OrderRecorder data;
    host.SetDataObject(&data);
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    Setup(table, 2, 1);
    const Stock stock(0x1101, "600000", "Bank");
    table.SetStocks(&stock, 1, &host);
    table.filledRows = 2;
    table.SetCellText(1, 0, "-12.5", nullptr);
    table.SetCellText(0, 1, "+8.25", nullptr);

    EXPECT_EQ(0, table.OnOrderClick(2, 0, 0));  // no press yet
    const POINT on = OnText(table, 1, 0);
    EXPECT_EQ(1, table.OnButtonDown(on.x, on.y));
    EXPECT_EQ(1, table.OnOrderClick(2, 0, 0));
    ASSERT_EQ(std::vector<int>{kOrderCommand}, data.codes);
    // Packed fields are copied out before they are compared.
    const float price = data.last.price;
    const int32_t reserved = data.last.reserved;
    const StockKey key = data.last.stock.key;
    const int32_t previousClose = data.last.stock.previousClose;
    EXPECT_EQ(0, data.last.kind);
    EXPECT_FLOAT_EQ(12.5f, price);
    EXPECT_EQ(0, reserved);
    EXPECT_TRUE(key == stock.key);
    EXPECT_EQ(0, std::memcmp(data.last.stock.name, "Bank", 4));
    EXPECT_EQ(1234, previousClose);

    const struct {
        int command;
        uint8_t kind;
    } kinds[] = {{3, 1}, {4, 4}, {5, 5}};
    for (const auto& k : kinds) {
        EXPECT_EQ(1, table.OnOrderClick(k.command, 0, 0));
        EXPECT_EQ(k.kind, data.last.kind) << k.command;
    }
    // Other commands use the given point.
    const POINT other = OnText(table, 0, 1);
    EXPECT_EQ(1, table.OnOrderClick(9, other.x, other.y));
    EXPECT_EQ(5, data.last.kind);
    const float otherPrice = data.last.price;
    EXPECT_FLOAT_EQ(8.25f, otherPrice);
    EXPECT_EQ(0, table.OnOrderClick(9, 500, 500));

    table.AddStyle(kTableHistoryMode);
    const size_t sent = data.codes.size();
    EXPECT_EQ(0, table.OnOrderClick(9, other.x, other.y));
    EXPECT_EQ(0, table.OnButtonDown(on.x, on.y));
    EXPECT_EQ(sent, data.codes.size());
    host.SetDataObject(nullptr);
    table.ClearStyle(kTableHistoryMode);
    EXPECT_EQ(0, table.OnOrderClick(9, other.x, other.y));
}

TEST_F(TableInput, KeysMoveTheFocusWithinTheGroupsAndFilledRows)
{
    struct Case {
        int groups;
        int filled;
        int row;
        UINT key;
        int result;
        int newRow;
    };
    const Case cases[] = {
        {1, 10, 0, VK_UP, 0, 0},      {1, 10, 4, VK_UP, 1, 3},       {1, 10, 4, VK_RIGHT, 0, 4},
        {1, 10, 4, VK_LEFT, 0, 4},    {2, 36, 5, VK_LEFT, 1, 5},     {2, 36, 20, VK_LEFT, 1, 2},
        {2, 36, 5, VK_RIGHT, 1, 23},  {2, 36, 20, VK_RIGHT, 1, 2},   {2, 25, 10, VK_RIGHT, 1, 10}, {2, 30, 10, VK_RIGHT, 1, 28},
        {1, 10, 4, VK_DOWN, 1, 5},    {1, 10, 9, VK_DOWN, 0, 9},     {1, 6, 5, VK_DOWN, 0, 5},
        {1, 10, 4, VK_RETURN, 0, 4},
    };
    for (const Case& c : cases) {
        CDrawRTable table(nullptr);
        table.SetHost(&host);
        Setup(table, c.groups == 1 ? 10 : 36, c.groups);
        table.filledRows = c.filled;
        table.focusColumn = 1;
        table.focusRow = c.row;
        EXPECT_EQ(c.result, table.OnKey(c.key, 1, 0, &host)) << c.key << " at " << c.row;
        EXPECT_EQ(c.newRow, table.focusRow) << c.key << " at " << c.row;
    }
}

TEST_F(TableInput, DownStopsWhereTheNextCellLeavesTheTable)
{
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    Setup(table, 10, 1);
    table.bounds.bottom = table.bounds.top + 90;  // rows 0 to 3 inside
    table.focusRow = 2;
    EXPECT_EQ(1, table.OnKey(VK_DOWN, 1, 0, &host));
    EXPECT_EQ(3, table.focusRow);
    EXPECT_EQ(0, table.OnKey(VK_DOWN, 1, 0, &host));
    EXPECT_EQ(3, table.focusRow);

    CDrawRTable empty(nullptr);

    empty.SetHost(&host);
    EXPECT_EQ(0, empty.OnKey(VK_DOWN, 1, 0, &host));
}

TEST_F(TableInput, SelectingAndClickingCellsOfASelectableTable)
{
    CDrawRTable plain(nullptr);
    plain.SetHost(&host);
    Setup(plain, 4, 1);
    EXPECT_EQ(-1, plain.SelectCell(2, &host));
    EXPECT_EQ(0, plain.OnClickCell(0, 0, &host, 1));

    CDrawRTable table(nullptr);

    table.SetHost(&host);
    Setup(table, 4, 1, kTableSelectable);
    EXPECT_EQ(5, table.SelectCell(5, &host));
    EXPECT_EQ(1, table.focusColumn);
    EXPECT_EQ(2, table.focusRow);
    EXPECT_EQ(-1, table.SelectCell(8, &host));
    EXPECT_EQ(-1, table.focusColumn);
    EXPECT_EQ(-1, table.focusRow);

    for (int i = 0; i < table.CellCount(); ++i)
        table.SetCellText(i % 2, i / 2, "+9", nullptr);
    const POINT first = OnText(table, 0, 3);
    EXPECT_EQ(7, table.OnClickCell(first.x, first.y, &host, 0));  // index 6 + 1
    EXPECT_EQ(0, table.focusColumn);
    EXPECT_EQ(3, table.focusRow);
    const POINT firstAgain = OnText(table, 0, 1);
    EXPECT_EQ(3, table.OnClickCell(firstAgain.x, firstAgain.y, &host, 1));
    EXPECT_EQ(1, table.focusRow);
    const POINT second = OnText(table, 1, 1);
    EXPECT_EQ(0, table.OnClickCell(second.x, second.y, &host, 1));
    EXPECT_EQ(1, table.focusRow);
}

TEST_F(TableInput, EnterReachesTheHostWindowAndTheBasicInfoTableRegisters)
{
    CDrawRTable table(nullptr);
    table.SetHost(&host);
    EXPECT_EQ(0, table.NotifyEnter(1, &host));  // no window
    EXPECT_EQ(0, table.NotifyEnter(0, &SharedHost()));
    EXPECT_EQ(1, table.NotifyEnter(1, &SharedHost()));

    CDrawRBasicInfo info;
    EXPECT_EQ(0, info.AttachToHost(nullptr));
    EXPECT_EQ(1, info.AttachToHost(&host));
    EXPECT_EQ(&host, info.host);
    EXPECT_TRUE(host.IsRegistered(&info));
    host.Unregister(&info);
    EXPECT_STREQ("CDrawRBasicInfo", info.GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(info.IsKindOf(RUNTIME_CLASS(CDrawRTable)));
}

}  // namespace
