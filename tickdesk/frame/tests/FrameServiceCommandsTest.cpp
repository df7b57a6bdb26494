// The frame's data-object service commands, its request and connection services and the
// service message's sub-commands.
#include "tools/quoteserver/ServerRequests.h"  // first: it may bring the sockets header
#include <gtest/gtest.h>
#include "chartlib/objects/ZqBase.h"
#include "platform/classlib/Document.h"
#include "shared/market/InfoProvider.h"
#include "shared/market/ProgramFolders.h"
#include <windows.h>
#include <cstring>
#include <random>
#include <vector>
#include "FrameFixture.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/FormulaRef.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formulaui/CalcforgeApi.h"
#include "platform/classlib/CmdUI.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/FrameRequestServices.h"
#include "tickdesk/frame/LoginReplies.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// Takes the formula library's place and reports itself bound. It notes what each open request
// asked for and opens nothing, so a test can tell which tool a command would have opened.
class ToolLibrary : public ExpressLibrary {
public:
    bool IsBound() override { return true; }
    LRESULT OpenExpress(int kind, OpenExpressRequest* request) override
    {
        calls.push_back({kind, request->type, request->argument});
        return 0;
    }
    struct Call {
        int kind;
        uint16_t type;
        void* argument;
    };
    std::vector<Call> calls;
};

// A frame with a page view whose open request the test sets.
struct PageWorld {
    PageWorld()
    {
        frame = MakeFrame("");
        // The page is a child window of the frame, so destroying the frame's window takes the
        // page's window with it. Neither pointer is deleted here.
        page = new CViewCutPage;
        page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 0xE900, nullptr);
        frame->SetMainCutPage(page, FALSE);
    }
    ~PageWorld() { frame->DestroyWindow(); }
    TestPageFrame* frame = nullptr;
    CViewCutPage* page = nullptr;
};

}  // namespace

TEST(ServiceCommands, CostModesKeepOneFlagAndFormulaToolsFindTheShorterName)
{
    PageWorld world;
    // These flags are shared by the whole program, so the test works on a reference and puts the
    // saved value back before it goes on.
    uint32_t& flags = GetPublicData()->m_displayFlags[0];
    const uint32_t saved = flags;
    // All three mode bits are set first, so the check below proves that the command clears the
    // other two as well as setting its own. Argument 57 selects 0x800000 and 58 selects 0x1000000.
    flags |= 0x3800000;
    EXPECT_EQ(world.frame->OnDataServiceCommand(30068, reinterpret_cast<void*>(58)), 1);
    EXPECT_EQ(flags & 0x3800000, 0x1000000u) << "only the second mode";
    world.frame->OnDataServiceCommand(30068, reinterpret_cast<void*>(57));
    EXPECT_EQ(flags & 0x3800000, 0x800000u);
    flags = saved;
    EXPECT_EQ(world.frame->OnDataServiceCommand(3344, nullptr), 0);

    CExpressionMap formulas;
    auto* formula = new CExpression;
    formula->SetName("MACD");
    formula->m_kind = 1;
    formula->SetSource("1;");
    auto* value = new CExpValue;
    value->SetFormula(formula);
    // The key joins name and kind. The reference below has typeFlags 1 to match the formula's kind
    // 1.
    formulas.SetAt(MakeFormulaKey("MACD", 1), value);
    CExpressionMap* previousMap = GetPublicData()->m_formulaMaps[0];
    // The map is a local object lent to the public data, so the previous pointer has to go back
    // before this function ends.
    GetPublicData()->m_formulaMaps[0] = &formulas;
    auto previous = ReplaceExpressLibrary(std::make_unique<ToolLibrary>());
    auto& library = static_cast<ToolLibrary&>(GetExpressLibrary());

    FormulaRef reference;
    // The map knows only MACD, so the lookup succeeds only when the part from the dash on is left
    // out.
    reference.name = "MACD-公式未定义";
    reference.typeFlags = 1;
    EXPECT_EQ(world.frame->OnDataServiceCommand(28720, &reference), 1);
    EXPECT_EQ(reference.name, CString("MACD")) << "the shorter name is written back";
    ASSERT_EQ(library.calls.size(), 1u);
    EXPECT_EQ(library.calls[0].kind, 0);
    EXPECT_EQ(library.calls[0].type, 0x200);
    EXPECT_EQ(library.calls[0].argument, formula);
    FormulaRef unknown;
    unknown.name = "KDJ-公式未定义";
    unknown.typeFlags = 1;
    EXPECT_EQ(world.frame->OnDataServiceCommand(28720, &unknown), 0);
    EXPECT_EQ(world.frame->OnDataServiceCommand(28735, &reference), 1);
    // Exactly two calls also shows that the unknown name before this opened nothing. This second
    // tool opens without a formula, although the command was given a reference.
    ASSERT_EQ(library.calls.size(), 2u);
    EXPECT_EQ(library.calls[1].type, 0xF00);
    EXPECT_EQ(library.calls[1].argument, nullptr);

    ReplaceExpressLibrary(std::move(previous));
    // The slot gets its old map back before the entries are destroyed, so the public data does not
    // point at a map being emptied.
    GetPublicData()->m_formulaMaps[0] = previousMap;
    DestroyMap(&formulas, false);
}

namespace {

// A chart object that keeps the records it is told changed.
class RecordWatcher : public CZqBase {
public:
    // Keeps only the address and does not look into the record, so an otherwise unfilled
    // StockEntry is enough for the test.
    int RefreshStockRecord(const StockEntry* record) override
    {
        seen.push_back(record);
        return 1;
    }
    std::vector<const StockEntry*> seen;
};

}  // namespace

TEST(RequestServices, AChangedStockRecordReachesTheChartObjectsOfEveryViewOfThePage)
{
    PageWorld world;
    StockEntry stock;
    EXPECT_EQ(world.frame->OnStockRecordChanged(&stock), 0) << "no page document";
    // This view is not the frame's main page. It shares a document with the main page, and that is
    // what the test relies on for the change to reach it.
    auto* second = new CViewCutPage;
    second->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), world.frame, 0xE901, nullptr);
    CDocument document;
    document.AddView(world.page);
    document.AddView(second);
    world.frame->SetActiveView(world.page, FALSE);
    RecordWatcher onMain;
    RecordWatcher onSecond;
    world.page->Register(&onMain);
    second->Register(&onSecond);
    EXPECT_EQ(world.frame->OnStockRecordChanged(&stock), 1);
    // Comparing the whole list proves that the object was told once, and of this very record.
    EXPECT_EQ(onMain.seen, std::vector<const StockEntry*>{&stock});
    EXPECT_EQ(onSecond.seen, std::vector<const StockEntry*>{&stock});
    EXPECT_EQ(world.frame->OnStockRecordChanged(nullptr), 0);
    // The watchers and the document are locals declared after the world, so they go before the
    // frame does. They are detached by hand first, so that no page or document keeps a pointer to
    // something gone.
    world.page->Unregister(&onMain);
    second->Unregister(&onSecond);
    document.RemoveView(world.page);
    document.RemoveView(second);
}

TEST(RequestServices, ExchangeGroupsStockUpdatesAndTheFinanceChartItem)
{
    PageWorld world;
    // The high word is the group. 0x20001 is of group 2 and is answered with 1, while 0x10007 is
    // of the frame's group 1 but has a code it does not know, and gets 0.
    WindowDataExchangeRecord other{0x20001, 0, 0};
    EXPECT_EQ(world.frame->OnWindowDataExchange(0, &other), 1) << "not the frame's group";
    EXPECT_EQ(world.frame->OnWindowDataExchange(0, nullptr), 0);
    WindowDataExchangeRecord unknown{0x10007, 0, 0};
    EXPECT_EQ(world.frame->OnWindowDataExchange(0, &unknown), 0);

    // Two stocks of a market of the test: one whose two values both differ, one where only
    // one does; and a key no table holds.
    auto* market = new MarketInfo(0x7100);
    market->ResizeStocks(2);
    for (int i = 0; i < 2; ++i) {
        StockEntry* stock = market->GetStock(i);
        stock->key.type = 0x7101;
        stock->key.SetCode(i == 0 ? "710001" : "710002");
        stock->previousClose = 1000 + i;
        stock->averageVolume = 5000 + i;
        // Both stocks are indexed by code before the market is handed over. The test then finds
        // them by key, as it does not rely on the pointers used to fill them.
        market->IndexStock(stock->GetCode(), "", "", static_cast<int16_t>(i));
    }
    SwapInMarket(market);
    StockKey firstKey;
    firstKey.type = 0x7101;
    firstKey.SetCode("710001");
    StockKey secondKey = firstKey;
    secondKey.SetCode("710002");
    StockEntry* first = FindStock(&firstKey, false);
    StockEntry* second = FindStock(&secondKey, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const int32_t firstClose = first->previousClose;
    const int32_t secondVolume = second->averageVolume;
    // A 20-byte head with the type at 0 and the entry count at 16, then entries of 32 bytes.
    // Within an entry the key is at 16, the previous close at 24 and the average volume at 28, so
    // the second entry begins at 52.
    std::vector<uint8_t> packet(20 + 2 * 32, 0);
    WriteU16(packet, 0, 0x0105);
    WriteU16(packet, 16, 2);
    std::memcpy(&packet[20 + 16], &first->key, 8);
    WriteI32(packet, 20 + 24, firstClose + 11);
    WriteI32(packet, 20 + 28, first->averageVolume + 22);
    std::memcpy(&packet[52 + 16], &second->key, 8);
    WriteI32(packet, 52 + 24, second->previousClose);  // the same: nothing changes
    WriteI32(packet, 52 + 28, secondVolume + 5);
    EXPECT_EQ(world.frame->ApplyStockUpdates(packet.data(), packet.size()), 1);
    EXPECT_EQ(first->previousClose, firstClose + 11);
    // The volume stays although the packet holds 5 more. The close in that entry equals the stored
    // one, and an entry is taken only when both values differ. The first entry differs in both and
    // is applied.
    EXPECT_EQ(second->averageVolume, secondVolume);
    first->previousClose = firstClose;
    // An unknown key: no stock takes its values.
    StockKey stray = firstKey;
    stray.SetCode("799999");
    std::memcpy(&packet[20 + 16], &stray, 8);
    // With a count of one, only the entry with the stray key is read; the second one is still in
    // the packet.
    WriteU16(packet, 16, 1);
    // A lookup with true may hand out a default stock for an unknown key. Its close is noted
    // before the call, so that a change to it would show.
    const int32_t fallbackClose = FindStock(&stray, true) != nullptr ? FindStock(&stray, true)->previousClose : 0;
    world.frame->ApplyStockUpdates(packet.data(), packet.size());
    EXPECT_EQ(first->previousClose, firstClose);
    if (StockEntry* fallback = FindStock(&stray, true))
        EXPECT_EQ(fallback->previousClose, fallbackClose) << "the default stock keeps its values";
    WriteU16(packet, 16, 2);
    // One byte short leaves 63 bytes after the head. That is one whole entry of 32, whatever the
    // count of two claims.
    EXPECT_EQ(CountStockUpdateEntries(packet.data(), packet.size() - 1), 1) << "only whole entries";
    // Read as a signed 16-bit number this is -1.
    WriteU16(packet, 16, 0xFFFF);
    EXPECT_EQ(CountStockUpdateEntries(packet.data(), packet.size()), 0) << "a negative count reads none";
    EXPECT_EQ(world.frame->ApplyStockUpdates(nullptr, 0), 0);

    struct Case {
        MarketType word;
        BOOL enabled;
    } cases[] = {{0x1100, FALSE}, {0x2000, FALSE}, {0x1101, TRUE}, {0x110E, FALSE}};
    for (const Case& c : cases) {
        ChartOpenRequest request;
        request.stock.type = c.word;
        world.page->SetOpenRequest(request);
        CCmdUI item;
        item.m_nID = 30858;
        // The item starts in the opposite state, so the check passes only if the handler really
        // sets it.
        item.m_bEnabled = !c.enabled;
        world.frame->OnUpdatePageViewCommand(&item);
        EXPECT_EQ(item.m_bEnabled, c.enabled) << std::hex << c.word;
    }
}

TEST(ServiceMessage, UnknownSubCommandsAnswerTheResultWordAndTheFullRequestHoldsTheInfoPath)
{
    TestPageFrame* frame = MakeFrame("");
    const UINT message = GetServiceMessage();
    // A value easy to recognise, which the frame must hand back unchanged for a sub-command it
    // does not know. The handled one at message + 2 answers with it too.
    frame->m_nResultWord = 0x5A5A;
    EXPECT_EQ(frame->OnServiceMessage(message - 1, 0), 0x5A5A);
    EXPECT_EQ(frame->OnServiceMessage(message + 3, 0), 0x5A5A);
    EXPECT_EQ(frame->OnServiceMessage(message + 106, 0), 0x5A5A);

    // The report information's path resolves in infopath.ini under the current provider.
    SetInfoProvider("演示资讯", false);
    ::WritePrivateProfileStringA("演示资讯", "%s报表资讯路径", "http://127.0.0.1/report.txt;;txt",
                                 GetFolderPath(kFolderSetting) + "infopath.ini");
    // Static, because the sender below captures nothing and could not reach a local. It is cleared
    // because it would keep its contents if the test ran again in the same process.
    static std::vector<std::vector<uint8_t>> infoRequests;
    infoRequests.clear();
    const DataRequestSender previous = GetDataRequestSender();
    // The sender may be given several requests joined into one composite. It is split, and only
    // parts whose first two bytes are 02 05 are kept.
    SetDataRequestSender([](const void* composite, int length, uint32_t, int) {
        std::vector<std::pair<const uint8_t*, size_t>> parts;
        if (length > 0 && SplitComposite(static_cast<const uint8_t*>(composite), static_cast<size_t>(length), parts))
            for (const auto& [bytes, size] : parts)
                if (size >= 2 && bytes[0] == 0x02 && bytes[1] == 0x05)
                    infoRequests.emplace_back(bytes, bytes + size);
    });
    EXPECT_EQ(frame->OnServiceMessage(message + 2, 0), 0x5A5A);
    // The request may still be waiting in the queue, so it is flushed while the recording sender
    // is in place. Putting the previous sender back earlier could let it slip past the test.
    FlushPendingRequests();
    SetDataRequestSender(previous);
    ASSERT_EQ(infoRequests.size(), 1u);
    const std::vector<uint8_t>& request = infoRequests[0];
    // The fields checked are 16 zero bytes at 20, the description at 36 and the resolved path at
    // 228. The description names section, key and file, divided by semicolons.
    ASSERT_GE(request.size(), 420u);
    EXPECT_EQ(std::vector<uint8_t>(request.begin() + 20, request.begin() + 36), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&request[36])), "%s报表资讯路径; ;%s报表资讯路径;infopath.ini");
    // The stored setting goes on with ";;txt", but only what stands before the first semicolon is
    // sent as the path.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&request[228])), "http://127.0.0.1/report.txt");
    SetInfoProvider("", false);
    frame->DestroyWindow();
}

// The panels' commands of the frame's data object reach its service commands; codes of no
// panel stay with the object.
TEST(ServiceCommands, PanelCommandsOfTheDataObjectReachTheFrame)
{
    PageWorld world;
    MainDataObject* data = world.frame->GetFrameDataObject();
    ASSERT_NE(data, nullptr);
    uint32_t& flags = GetPublicData()->m_displayFlags[0];
    const uint32_t saved = flags;
    // The three mode bits start cleared, so the one found below was set by this command.
    flags &= ~0x3800000u;
    EXPECT_EQ(data->OnAppCommand(30068, reinterpret_cast<void*>(59)), 1) << "the stock title's button";
    EXPECT_EQ(flags & 0x3800000, 0x2000000u);
    EXPECT_EQ(data->OnAppCommand(3344, nullptr), 0) << "an order without its record";
    EXPECT_EQ(data->OnAppCommand(3089, nullptr), 0) << "no panel's code";
    // The frame itself answers this code with 1. The 0 above therefore comes from the data object,
    // which did not pass the code on.
    EXPECT_EQ(world.frame->OnDataServiceCommand(3089, nullptr), 1);
    flags = saved;
}

TEST(RequestServices, InformationCommandsWithoutChannelOrSecurityTakeTheInformationRoad)
{
    std::vector<uint8_t> addUser(190, 0);
    addUser[0] = 0x30;
    addUser[1] = 0x0B;
    std::memcpy(&addUser[23], "demo", 4);  // texts after the head are no security
    // With neither a channel nor a security in the head, the answer is the number of configured
    // channels.
    EXPECT_EQ(InfoRequestChannel(addUser.data(), static_cast<int>(addUser.size())), CountConfiguredChannels());
    std::vector<uint8_t> named = addUser;
    // The channel is in the upper six bits of byte 3, hence the shift by two.
    named[3] = 3 << 2;  // a channel of its own
    EXPECT_EQ(InfoRequestChannel(named.data(), static_cast<int>(named.size())), 0);
    std::vector<uint8_t> stock = addUser;
    StockKey key = {};
    key.type = 0x1100;
    key.SetCode("600000");
    // The security's key is in bytes 8 to 15, inside the 20-byte head. The text copied to offset
    // 23 lies behind the head and must not be taken for one.
    std::memcpy(&stock[8], &key, sizeof key);
    EXPECT_EQ(InfoRequestChannel(stock.data(), static_cast<int>(stock.size())), 0) << "the security's channel";
    EXPECT_EQ(InfoRequestChannel(addUser.data(), 19), 0) << "shorter than a head";
    EXPECT_EQ(InfoRequestChannel(nullptr, 190), 0);
}
