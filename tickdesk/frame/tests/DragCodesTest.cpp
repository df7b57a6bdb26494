// The frame's drag codes against stand-in pages and services, its keyboard lists, the
// inflate of "DOWNLOAD_ZQ_MESSAGE" 1000 and the send operation's refusals.
#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "FrameFixture.h"
#include "tickdesk/globals/tests/ForeignProcess.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "formula/engine/DragStockInfo.h"
#include "formulaui/CalcforgeApi.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/InfoProvider.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/ProgramFolders.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/FrameRequestServices.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/KeyboardLists.h"
#include "tickdesk/frame/ZqChildFrameServices.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// A frame that records the commands it receives, the requests it sends and whether the
// multi-period switch was off while 30062 came.
class CommandFrame : public TestPageFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) {
            commands.push_back(static_cast<int>(LOWORD(wParam)));
            if (LOWORD(wParam) == 30062)
                switchOffAt30062 = IsMultiPeriodDialogOff();
            return 0;
        }
        return TestPageFrame::WindowProc(message, wParam, lParam);
    }
    int SendRequest(const void* packet, int length, uint32_t flags, int channel) override
    {
        const auto* bytes = static_cast<const uint8_t*>(packet);
        sent.emplace_back(bytes, bytes + length);
        sentFlags.push_back(flags);
        (void)channel;
        return 1;
    }
    void OnInfoCommand(int id) override { infoCommands.push_back(id); }
    std::vector<int> commands;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<uint32_t> sentFlags;
    std::vector<int> infoCommands;
    bool switchOffAt30062 = false;
};

class RecordingServices : public FrameDragServices {
public:
    void OpenLinkInShell(LPCSTR url) override { shell.emplace_back(url); }
    CZqChildFrame* FindPageFrame(int type) override
    {
        pageTypes.push_back(type);
        return nullptr;
    }
    void OpenReport(CViewCutPage*, const ChartOpenRequest& request) override { reports.push_back(request); }
    void OpenMultiChart(CViewCutPage*, const void*) override { ++multiCharts; }
    void OpenItem(CViewCutPage*, const void*, int command) override { items.push_back(command); }
    void ShowMessageText(LPCSTR) override { ++messages; }
    int messages = 0;
    std::vector<std::string> shell;
    std::vector<int> pageTypes;
    std::vector<ChartOpenRequest> reports;
    std::vector<int> items;
    int multiCharts = 0;
};

struct DragWorld {
    DragWorld()
    {
        previous = ReplaceFrameDragServices(std::make_unique<RecordingServices>());
        frame = new CommandFrame;
        frame->Create(NULL, "drag", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), World().main);
        page = new CViewCutPage;
        page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 0xE900, nullptr);
        frame->SetMainCutPage(page, FALSE);
        World().main->MDIActivate(frame);
    }
    ~DragWorld()
    {
        frame->DestroyWindow();
        ReplaceFrameDragServices(std::move(previous));
    }
    RecordingServices& services() { return static_cast<RecordingServices&>(GetFrameDragServices()); }
    std::unique_ptr<FrameDragServices> previous;
    CommandFrame* frame = nullptr;
    CViewCutPage* page = nullptr;
};

DragStockInfo Record(int kind, const char* text)
{
    DragStockInfo record;
    record.firstWord = kind;
    record.SetText(text);
    return record;
}

}  // namespace

TEST(DragCodes, ChartPeriodTextSwitchesThePeriodOfTheActiveFrame)
{
    DragWorld world;
    struct Case {
        const char* text;
        std::vector<int> commands;
    } cases[] = {
        {",D30", {30222, 30061}}, {",D1", {30222, 30059}}, {",M5", {30222, 30055}}, {",M0", {30222, 30248}},
        {",X5", {30222}},         {"D30", {30222}},        {",M10", {30222, 30062}}, {",S15", {30222, 30062}},
    };
    for (const Case& c : cases) {
        world.frame->commands.clear();
        DragStockInfo record = Record(0, c.text);
        EXPECT_EQ(world.frame->OnCompileDragData(0x1012, &record), 0);
        EXPECT_EQ(world.frame->commands, c.commands) << c.text;
    }
    DragStockInfo minutes = Record(0, ",M10");
    world.frame->OnCompileDragData(0x1012, &minutes);
    EXPECT_TRUE(world.frame->switchOffAt30062) << "30062 asks for no period";
    EXPECT_FALSE(IsMultiPeriodDialogOff()) << "and the switch is on again";
    EXPECT_EQ(AfxGetApp()->GetProfileInt("多日线天数", "多周期类型", -1), 1u);
    EXPECT_EQ(AfxGetApp()->GetProfileInt("多日线天数", "多分钟", -1), 10u);
}

TEST(DragCodes, OnlyWebLinksReachTheShellAndKindThreeOpensNothing)
{
    DragWorld world;
    DragStockInfo web = Record(2, "https://example.invalid/");
    DragStockInfo program = Record(2, "C:\\x.exe");
    DragStockInfo plain = Record(2, "HTTP://example.invalid/a");
    DragStockInfo three = Record(3, "https://example.invalid/");
    world.frame->OnCompileDragData(0x1009, &web);
    world.frame->OnCompileDragData(0x1013, &program);
    world.frame->OnCompileDragData(0x1009, &plain);
    world.frame->OnCompileDragData(0x1009, &three);
    EXPECT_EQ(world.services().shell, (std::vector<std::string>{"https://example.invalid/", "HTTP://example.invalid/a"}));
    EXPECT_TRUE(world.services().pageTypes.empty()) << "kind 3 opens no browser page";
}

TEST(DragCodes, DraggedItemsBlocksAndInformationCodesGoToTheirPages)
{
    DragWorld world;
    DragStockInfo item = Record(0, "");
    const DraggedItem multi{272, 'J'};
    std::memcpy(item.extra, &multi, sizeof multi);
    world.frame->OnCompileDragData(0x1011, &item);
    EXPECT_EQ(world.services().multiCharts, 1);
    const DraggedItem report{130, 0};
    std::memcpy(item.extra, &report, sizeof report);
    world.frame->OnCompileDragData(0x1011, &item);
    EXPECT_EQ(world.services().items, std::vector<int>{26201});

    DragStockInfo seventyTwo = Record(0x1000, "72");
    EXPECT_EQ(world.frame->RunDragCode(0x1000, &seventyTwo), 1);
    EXPECT_EQ(world.frame->infoCommands, std::vector<int>{-72});
    // The keyboard wizard's command 10 on a page that is no information page asks for that page.
    world.services().pageTypes.clear();
    DragStockInfo ten = Record(0x1001, "10");
    world.frame->RunDragCode(0x1000, &ten);
    EXPECT_EQ(world.services().pageTypes, std::vector<int>{28491});

    // The exchange's information resolves in InfoTree.ini under the current provider.
    SetInfoProvider("演示资讯", false);
    const CString tree = GetFolderPath(kFolderSetting) + "InfoTree.ini";
    ::WritePrivateProfileStringA("演示资讯", "上证信息", "http://127.0.0.1/sh.htm;;html", tree);
    ::WritePrivateProfileStringA("演示资讯", "深证信息", "http://127.0.0.1/sz.htm;;html", tree);
    DragStockInfo fifteen = Record(0x1000, "15");
    EXPECT_EQ(world.frame->RunDragCode(0x1000, &fifteen), 1);
    ASSERT_EQ(world.frame->sent.size(), 1u);
    // The page's current security names the exchange's information.
    const StockEntry* shown = world.page->GetCurrentStock(0);
    ASSERT_NE(shown, nullptr);
    const char* name = (shown->key.type & 0xF000) != 0x1000 ? "" : (shown->key.type & 0x0F00) == 0x0100 ? "上证信息" : "深证信息";
    int16_t length = 0;
    std::unique_ptr<uint8_t[]> expected(BuildInfoRequest(&shown->key, world.frame->sent[0][2], &length, 0x0502,
                                                         "%s特色资讯路径", world.frame->GetRequesterId(), nullptr, "",
                                                         name, "InfoTree.ini"));
    ASSERT_EQ(length, kInfoRequestSize);
    EXPECT_EQ(world.frame->sent[0], std::vector<uint8_t>(expected.get(), expected.get() + length));
    EXPECT_EQ(world.frame->sentFlags[0], 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&world.frame->sent[0][36])),
              std::string("%s特色资讯路径; ;") + name + ";InfoTree.ini");
    EXPECT_EQ(std::memcmp(&world.frame->sent[0][8], &shown->key, 8), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&world.frame->sent[0][228])).substr(0, 17), "http://127.0.0.1/");
    SetInfoProvider("", false);

    DragStockInfo known = Record(0x1005, "自选板块");
    DragStockInfo other = Record(0x1005, "一个很长很长很长的板块名称超过三十二个字节的名字");
    EXPECT_EQ(world.frame->RunDragCode(0x1005, &known), 1);
    EXPECT_EQ(world.frame->RunDragCode(0x1005, &other), 1);
    ASSERT_EQ(world.services().reports.size(), 2u);
    EXPECT_EQ(world.services().reports[0].openType, 130);
    EXPECT_EQ(world.services().reports[0].subType, 0x8300u);
    EXPECT_EQ(std::string(world.services().reports[0].name, 8), "自选板块");
    EXPECT_EQ(world.services().reports[1].subType, 0x8200u);
    EXPECT_EQ(std::memcmp(world.services().reports[1].name, other.text, 32), 0) << "32 bytes of the name";
}

TEST(DragCodes, SendRefusesWhileAPageFileOpensAndWithoutAChannel)
{
    DragWorld world;
    std::vector<uint8_t> packet(24, 0);
    packet[0] = 0x01;
    packet[1] = 0x02;
    PageOpenMode = 0;
    EXPECT_EQ(world.frame->CZqChildFrame::SendRequest(packet.data(), 24, 0, 3), 0);
    PageOpenMode = 1;
    packet[3] = 0;  // no server kind in the channel bits
    EXPECT_EQ(world.frame->CZqChildFrame::SendRequest(packet.data(), 24, 0, 0), -1);
}

// --- keyboard lists

namespace {

void SetCategory(MarketInfo& market, int index, MarketType type, int first, int count, const char* name)
{
    MarketCategory& category = market.block.categories[index];
    category.type = type;
    category.firstIndex = static_cast<int16_t>(first);
    category.stockCount = static_cast<int16_t>(count);
    std::strncpy(category.name, name, sizeof category.name);
}

std::vector<MarketType> Markets(const std::vector<KeyboardCategoryEntry*>& entries)
{
    std::vector<MarketType> words;
    for (const KeyboardCategoryEntry* entry : entries)
        words.push_back(entry->market);
    return words;
}

}  // namespace

TEST(KeyboardLists, TheFileOrdersTheCategoriesAndNewOnesAreAppended)
{
    MarketTempFolder folder;
    const std::string file = folder.File("KeyboardOrder.ini");
    MarketTempFolder::WriteBytes(file, std::string("[默认]\r\n1201=深证A股\r\n1101=上证A股\r\n"));
    MarketInfo shanghai(0x1100);
    shanghai.block.categoryCount = 4;
    SetCategory(shanghai, 0, 0x1100, 0, 30, "上证");
    SetCategory(shanghai, 1, 0x1101, 0, 20, "上证A股");
    SetCategory(shanghai, 2, 0x1102, 20, 0, "上证B股");  // empty: left out
    SetCategory(shanghai, 3, 0x1103, 20, 10, "上证债券");
    MarketInfo shenzhen(0x1200);
    shenzhen.block.categoryCount = 2;
    SetCategory(shenzhen, 0, 0x1200, 0, 0, "");
    SetCategory(shenzhen, 1, 0x1201, 0, 5, "深证A股");
    MarketInfo excluded(0x2100);
    excluded.block.categoryCount = 2;
    SetCategory(excluded, 0, 0x2100, 0, 5, "港股");
    SetCategory(excluded, 1, 0x210C, 0, 5, "不列");

    KeyboardListState state;
    state.section = "默认";
    state.file = file.c_str();
    state.order = {{"1201", 0}, {"1101", 1}};
    for (MarketInfo* market : {&shanghai, &shenzhen, &excluded})
        AppendKeyboardCategories(market, state);
    const std::vector<KeyboardCategoryEntry*> ordered = OrderKeyboardCategories(state);
    // Listed positions first, the other slots in their place, what is left after them.
    EXPECT_EQ(Markets(ordered), (std::vector<MarketType>{0x1201, 0x1101, 0x1100, 0x1200, 0x2100, 0x1103}));
    EXPECT_EQ(ordered[0]->list, shenzhen.stocks);
    EXPECT_EQ(ordered[5]->first, 20);
    EXPECT_EQ(ordered[5]->count, 10);
    char value[64] = {};
    ::GetPrivateProfileStringA("默认", "1103", "", value, sizeof value, file.c_str());
    EXPECT_STREQ(value, "上证债券") << "a category new to the file is appended with its name";
    ::GetPrivateProfileStringA("默认", "1200", "-", value, sizeof value, file.c_str());
    EXPECT_STREQ(value, "-") << "category 0 without a name is not written";
    ::GetPrivateProfileStringA("默认", "210C", "-", value, sizeof value, file.c_str());
    EXPECT_STREQ(value, "-");
    for (KeyboardCategoryEntry* entry : ordered)
        delete entry;
}

TEST(KeyboardLists, ACallFromAWorkerRunsOnTheApplicationThread)
{
    class ListLibrary : public ExpressLibrary {
    public:
        bool IsBound() override { return true; }
        LRESULT OpenExpress(int kind, OpenExpressRequest* request) override
        {
            if (kind == 0x500 && request->type == 0x500)
                threads.push_back(::GetCurrentThreadId());
            return 0;
        }
        std::vector<DWORD> threads;
    };
    auto previous = ReplaceExpressLibrary(std::make_unique<ListLibrary>());
    auto& library = static_cast<ListLibrary&>(GetExpressLibrary());
    InstallKeyboardListsRelay();
    std::thread worker([] { BuildKeyboardLists(); });
    worker.join();
    EXPECT_TRUE(library.threads.empty()) << "nothing built on the worker";
    MSG msg;
    for (int i = 0; i < 50 && library.threads.empty(); ++i) {
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ::Sleep(5);
    }
    ASSERT_EQ(library.threads.size(), 1u);
    EXPECT_EQ(library.threads[0], ::GetCurrentThreadId());
    ReplaceExpressLibrary(std::move(previous));
}

// --- "DOWNLOAD_ZQ_MESSAGE" 1000

namespace {

std::vector<uint8_t> DownloadPacket(const std::vector<uint8_t>& data, int32_t statedLength)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> packet(12 + size);
    compress(packet.data() + 12, &size, data.data(), static_cast<uLong>(data.size()));
    packet.resize(12 + size);
    const int32_t compressed = static_cast<int32_t>(size);
    std::memcpy(&packet[4], &compressed, 4);
    std::memcpy(&packet[8], &statedLength, 4);
    return packet;
}

}  // namespace

TEST(DownloadMessage, InflatesWithinItsLimitsAndKeepsTheLastGoodBuffer)
{
    std::vector<uint8_t> data(10000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + i / 300);
    std::vector<uint8_t> packet = DownloadPacket(data, 10000);
    CZqChildFrame* frame = World().first;
    const auto* out = reinterpret_cast<const uint8_t*>(frame->OnDownloadMessage(1000, reinterpret_cast<LPARAM>(packet.data())));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 10000), data);

    std::vector<uint8_t> zero = DownloadPacket(data, 0);
    EXPECT_EQ(frame->OnDownloadMessage(1000, reinterpret_cast<LPARAM>(zero.data())), 0);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 10000), data) << "the previous buffer stays";
    std::vector<uint8_t> lying = DownloadPacket(data, 9999);
    EXPECT_EQ(frame->OnDownloadMessage(1000, reinterpret_cast<LPARAM>(lying.data())), 0);
    std::vector<uint8_t> longer = DownloadPacket(data, 10001);
    EXPECT_EQ(frame->OnDownloadMessage(1000, reinterpret_cast<LPARAM>(longer.data())), 0);
    std::vector<uint8_t> huge = DownloadPacket(data, 200000000);
    EXPECT_EQ(frame->OnDownloadMessage(1000, reinterpret_cast<LPARAM>(huge.data())), 0) << "refused before allocating";
    EXPECT_EQ(std::vector<uint8_t>(out, out + 10000), data);
    EXPECT_EQ(frame->OnDownloadMessage(1000, 0), 0);
}

TEST(DownloadMessage, MutatedPacketsNeverReadPastTheirBytes)
{
    std::mt19937 random(82);
    std::vector<uint8_t> data(600);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(random() % 7);
    const std::vector<uint8_t> good = DownloadPacket(data, 600);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> packet = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e)
            packet[random() % packet.size()] = static_cast<uint8_t>(random());
        packet.resize(random() % 2 ? packet.size() : random() % packet.size());
        const uint8_t* out = InflateDownloadPacket(packet.data(), packet.size());
        if (out != nullptr) {
            int32_t stated = 0;
            std::memcpy(&stated, packet.data() + 8, 4);
            EXPECT_GT(stated, 0);
        }
    }
}

// --- seeded random inputs

TEST(DragCodes, RandomRecordsNeverReadPastTheirBytes)
{
    DragWorld world;
    std::mt19937 random(8207);
    const int codes[] = {0x1000, 0x1003, 0x1004, 0x1005, 0x1006, 0x1008, 0x1009, 0x100C,
                         0x100D, 0x1010, 0x1011, 0x1012, 0x1013, 0x1014, 0x1001, 0x7777};
    const char* texts[] = {"", ",D30", ",M", ",", "72", "15", "08", "http://x", "\\x\\y", "..\\a", "0"};
    for (int round = 0; round < 3000; ++round) {
        DragStockInfo record;
        record.firstWord = static_cast<int32_t>(random() % 7);
        if (random() % 3 == 0) {
            // Text filling all 256 bytes, no terminator.
            for (char& c : record.text)
                c = static_cast<char>(' ' + random() % 90);
        } else {
            record.SetText(texts[random() % (sizeof texts / sizeof texts[0])]);
        }
        record.key.type = static_cast<MarketType>(random());
        for (char& c : record.key.code)
            c = static_cast<char>('0' + random() % 10);
        for (uint8_t& b : record.extra)
            b = static_cast<uint8_t>(random());
        const int code = codes[random() % (sizeof codes / sizeof codes[0])];
        world.frame->OnCompileDragData(code, &record);
    }
    for (const std::string& url : world.services().shell)
        EXPECT_TRUE(IsWebAddress(url.c_str())) << url;
}

TEST(KeyboardLists, RandomOrderFilesHandOverEveryCategoryOnce)
{
    class ListLibrary : public ExpressLibrary {
    public:
        bool IsBound() override { return true; }
        LRESULT OpenExpress(int kind, OpenExpressRequest* request) override
        {
            if (kind != 0x500)
                return 0;
            const auto* list = static_cast<const KeyboardCategoryList*>(request->argument);
            std::vector<const KeyboardCategoryEntry*> entries(list->entries, list->entries + list->count);
            lists.push_back(entries);
            return 0;
        }
        std::vector<std::vector<const KeyboardCategoryEntry*>> lists;
    };
    auto previous = ReplaceExpressLibrary(std::make_unique<ListLibrary>());
    auto& library = static_cast<ListLibrary&>(GetExpressLibrary());
    InstallKeyboardListsRelay();
    // A market of the test, so that the list is never empty.
    auto* market = new MarketInfo(0x7200);
    market->ResizeStocks(3);
    market->block.categoryCount = 3;
    SetCategory(*market, 0, 0x7200, 0, 3, "测试");
    SetCategory(*market, 1, 0x7201, 0, 2, "测试A");
    SetCategory(*market, 2, 0x7202, 2, 1, "测试B");
    SwapInMarket(market);
    const std::string file = std::string(GetFolderPath(kFolderSetting).GetString()) + "KeyboardOrder.ini";
    ::DeleteFileA(file.c_str());
    BuildKeyboardLists();
    ASSERT_EQ(library.lists.size(), 1u);
    const size_t expected = library.lists[0].size();
    ASSERT_GE(expected, 3u);
    std::mt19937 random(4711);
    const std::string section = GetPublicData()->GetStyleName().GetString();
    const char* keys[] = {"7200", "7201", "7202", "1101", "7201", "ZZ", "", "=", "7202 "};
    for (int round = 0; round < 1000; ++round) {
        std::string text;
        const int lines = static_cast<int>(random() % 8);
        for (int i = 0; i < lines; ++i) {
            switch (random() % 4) {
            case 0: text += "[" + (random() % 2 ? section : std::string("x")) + "]\r\n"; break;
            case 1: text += std::string(keys[random() % 9]) + "=" + (random() % 3 ? "名" : "") + "\r\n"; break;
            case 2: text += std::string(1 + random() % 40, static_cast<char>(random() % 256)) + "\r\n"; break;
            default: text += "\r\n"; break;
            }
        }
        MarketTempFolder::WriteBytes(file, text);
        library.lists.clear();
        BuildKeyboardLists();
        ASSERT_EQ(library.lists.size(), 1u);
        const auto& list = library.lists[0];
        ASSERT_EQ(list.size(), expected) << "round " << round;
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j)
                ASSERT_NE(list[i], list[j]);
    }
    ::DeleteFileA(file.c_str());
    ReplaceExpressLibrary(std::move(previous));
}

TEST(RequestServices, MutatedStockUpdatesReadOnlyWholeEntries)
{
    std::mt19937 random(105);
    for (int round = 0; round < 5000; ++round) {
        std::vector<uint8_t> packet(random() % 400);
        for (uint8_t& b : packet)
            b = static_cast<uint8_t>(random());
        const int entries = CountStockUpdateEntries(packet.data(), packet.size());
        ASSERT_GE(entries, 0);
        ASSERT_LE(20 + 32 * static_cast<size_t>(entries), std::max<size_t>(packet.size(), 20));
        World().first->ApplyStockUpdates(packet.data(), packet.size());
    }
}

// --- address-carrying messages from another process

TEST(FrameForeignSender, SendsRecordsOfItsOwnAddresses)
{
    const HWND target = foreign::Target();
    if (target == nullptr)
        GTEST_SKIP() << "runs as the second process only";
    const UINT download = ::RegisterWindowMessageA("DOWNLOAD_ZQ_MESSAGE");
    const UINT service = ::RegisterWindowMessageA("VEL_GET_VELMAIN");
    const UINT drag = ::RegisterWindowMessageA("Compile Drag Data");
    std::vector<uint8_t> data(500, 7);
    std::vector<uint8_t> packet = DownloadPacket(data, 500);
    EXPECT_EQ(::SendMessageA(target, download, 1000, reinterpret_cast<LPARAM>(packet.data())), 0);
    for (WPARAM k : {5u, 105u, 107u, 109u}) {
        auto* record = new ServiceNoticeRecord{"外来"};
        EXPECT_EQ(::SendMessageA(target, service, service + k, reinterpret_cast<LPARAM>(record)), 0) << k;
        delete record;
    }
    DragStockInfo period = Record(0, ",D30");
    EXPECT_EQ(::SendMessageA(target, drag, 0x1012, reinterpret_cast<LPARAM>(&period)), 0);
}

TEST(FrameForeign, ASecondProcessIsNotHeard)
{
    DragWorld world;
    std::vector<uint8_t> data(800);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 13);
    std::vector<uint8_t> packet = DownloadPacket(data, 800);
    const auto* kept =
        reinterpret_cast<const uint8_t*>(world.frame->OnDownloadMessage(1000, reinterpret_cast<LPARAM>(packet.data())));
    ASSERT_NE(kept, nullptr);
    world.frame->commands.clear();
    ASSERT_EQ(0, foreign::Run("FrameForeignSender.SendsRecordsOfItsOwnAddresses", world.frame->GetSafeHwnd(), 1));
    EXPECT_EQ(std::vector<uint8_t>(kept, kept + 800), data) << "the kept buffer is the same";
    EXPECT_TRUE(world.frame->commands.empty()) << "no period switched";
}
