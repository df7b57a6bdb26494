// The order bar with a stand-in container library: the commands the container sends, the
// blocks it gets back for answers, pushes and dropped stocks, and the senders it refuses.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/quotepanels/OrderRequest.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/DealcaseLibrary.h"
#include "tickdesk/infoservice/ZiXunUserGrade.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ContainerBlocks.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/DlgToolBarInfoXiaDan.h"

namespace {

// Drives the order bar from both sides against a test library placed under the name Dealcase.dll,
// which sends commands to the bar and records the blocks it gets. List command 2 makes the bar
// look up the keys, send a block at once and queue market requests under a new sequence. Answers
// are then handed in by hand and must match that sequence and the bar's requester id to become
// blocks, while pushes need neither. Requests leave on the dispatcher's timer, so tests that look
// at them must pump messages first. The tests without the fixture check the block builder and the
// command reader on plain bytes.
class PlainFrame : public CZqChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Keeps the base class's WindowProc out of the window's creation; later messages reach it.
        if (message == WM_CREATE)
            return DefWindowProc(message, wParam, lParam);
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
};

// One block as the library received it: the length given with it and a copy of its bytes.
struct Block {
    WPARAM length;
    std::vector<uint8_t> bytes;
    // A block too short for the field gives 0. Kind 0 has no record size, so such a block fails
    // the size check of the random test.
    uint32_t Kind() const { return bytes.size() >= 4 ? *reinterpret_cast<const uint32_t*>(bytes.data()) : 0; }
    uint32_t Count() const { return bytes.size() >= 8 ? *reinterpret_cast<const uint32_t*>(bytes.data() + 4) : 0; }
};

// The request types of every composite sent, in order.
std::vector<std::vector<uint16_t>> g_sent;
// Unpacks a composite: the number of requests at 16, their 16-bit lengths from 18, then the
// requests one after another. With two requests of 28 and 36 bytes the first starts at 18 + 2 * 2
// = 22 and the second at 50.
void RecordComposite(const void* composite, int length, uint32_t, int)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(composite);
    // Fewer than 18 bytes cannot hold the count.
    if (length < 18)
        return;
    uint16_t count = 0;
    std::memcpy(&count, bytes + 16, 2);
    size_t at = 18 + 2 * static_cast<size_t>(count);
    std::vector<uint16_t> types;
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t entry = 0;
        std::memcpy(&entry, bytes + 18 + 2 * i, 2);
        // A type is read only if the request has room for it and ends inside the composite. The
        // position moves on either way, so the later requests stay aligned.
        if (entry >= 2 && at + entry <= static_cast<size_t>(length)) {
            uint16_t type = 0;
            std::memcpy(&type, bytes + at, 2);
            types.push_back(type);
        }
        at += entry;
    }
    g_sent.push_back(types);
}

bool Contains(const std::vector<uint16_t>& types, uint16_t type)
{
    for (uint16_t t : types)
        if (t == type)
            return true;
    return false;
}

// Keeps the trailing backslash so that a file name can be added directly. A path without one gives
// an empty string.
std::string ThisProgramFolder()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

class OrderBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops a library left by an earlier test, so the bar loads the copy from this test's
        // folder.
        GetDealcaseLibrary().Release();
        ASSERT_TRUE(::CopyFileA((ThisProgramFolder() + "DealcaseDouble.dll").c_str(), folder.File("Dealcase.dll").c_str(),
                                FALSE));
        SetModuleFolder(folder.Path().c_str());
        app = new CWinApp("orderbar");
        // Loaded once for the process. The extra market brings IF0703 of 0x4501, the stock that
        // makes the bar send a 0x0209 request.
        static const bool loaded = GetPublicData()->LoadDefaults() >= 0 && (RegisterFixtureMarkets(), true) &&
                                   (RegisterMarketInfo(BuildMarket(0x4500, 20070305,
                                                                   {{"股指", 0x4501, 1, 0, {{"IF0703", "股指0703", "GZ", 0}}}})),
                                    true);
        ASSERT_TRUE(loaded);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(NULL, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400)));
        // The bar ignores container commands while the program has no main frame, so the pointer
        // is set by hand.
        app->m_pMainWnd = main;
        frame = new PlainFrame;
        ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 480, 360), main));
        SetCurrentPageFrame(frame);
        savedSender = GetDataRequestSender();
        SetDataRequestSender(RecordComposite);
        g_sent.clear();
    }
    void TearDown() override
    {
        // Puts the earlier sender back before the windows go, so nothing sent while they close is
        // recorded.
        SetDataRequestSender(savedSender);
        SetCurrentPageFrame(nullptr);
        if (bar.m_hWnd != NULL)
            bar.DestroyWindow();
        if (main->IsWindow())
            main->DestroyWindow();
        app->m_pMainWnd = nullptr;
        delete app;
        // The library is released after the windows whose code lies in it, and before the
        // temporary folder goes, since Windows does not delete a loaded DLL.
        GetDealcaseLibrary().Release();
        SetModuleFolder("");
    }
    // Not part of SetUp, because some tests remove the library or prepare it before the bar is
    // made.
    void MakeBar()
    {
        ASSERT_TRUE(bar.CreateBar(main, CRect(0, 0, 200, 254), 0xE910));
        // The full path picks the copy the bar has loaded. The handle adds no reference, so the
        // function pointers end with the library's release.
        double_ = ::GetModuleHandleA(folder.File("Dealcase.dll").c_str());
        ASSERT_NE(double_, nullptr);
        blockCount = reinterpret_cast<int(WINAPI*)()>(::GetProcAddress(double_, "DealcaseBlockCount"));
        blockAt = reinterpret_cast<int(WINAPI*)(int, void*, int)>(::GetProcAddress(double_, "DealcaseBlock"));
        clear = reinterpret_cast<void(WINAPI*)()>(::GetProcAddress(double_, "DealcaseClear"));
        send = reinterpret_cast<LRESULT(WINAPI*)(const void*, int)>(::GetProcAddress(double_, "DealcaseSend"));
        ASSERT_TRUE(blockCount && blockAt && clear && send);
    }
    // The first call for a block passes no buffer and gives the length, the second fills the
    // bytes. The library keeps its blocks until clear is called, so the result covers everything
    // since then.
    std::vector<Block> Blocks()
    {
        std::vector<Block> blocks;
        for (int i = 0; i < blockCount(); ++i) {
            Block block;
            block.length = static_cast<WPARAM>(blockAt(i, nullptr, 0));
            block.bytes.resize(block.length);
            blockAt(i, block.bytes.data(), static_cast<int>(block.bytes.size()));
            blocks.push_back(block);
        }
        return blocks;
    }
    // A list command of the keys.
    static std::vector<uint8_t> ListCommand(uint32_t command, const std::vector<StockKey>& keys)
    {
        // The command stands at 0, the number of keys at 4 and the keys of 8 bytes each from 8, so
        // two keys make 24 bytes.
        std::vector<uint8_t> block(8 + 8 * keys.size());
        const uint32_t n = static_cast<uint32_t>(keys.size());
        std::memcpy(block.data(), &command, 4);
        std::memcpy(block.data() + 4, &n, 4);
        // An empty vector may have a null data pointer, which memcpy must not be given.
        if (!keys.empty())
            std::memcpy(block.data() + 8, keys.data(), 8 * keys.size());
        return block;
    }
    // The library itself sends the command, so it reaches the bar the way the container's own
    // commands do.
    LRESULT Send(const std::vector<uint8_t>& block) { return send(block.data(), static_cast<int>(block.size())); }
    // Pumps until the dispatcher has sent the quote request (its batch timer); then every
    // type sent so far.
    bool WaitForDispatch(uint16_t type = 0x0201)
    {
        const DWORD start = ::GetTickCount();
        // The unsigned difference stays right when the tick count wraps. After ten seconds the
        // wait ends and the result tells whether the type came.
        while (!Contains(AllSent(), type) && ::GetTickCount() - start < 10000) {
            MSG msg;
            // The batch timer fires only while this thread takes messages from its queue.
            while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        // Joins what several batches may have sent into one list, so the tests need to look at
        // g_sent[0] alone. The entry exists even if nothing was sent.
        g_sent.assign(1, AllSent());
        return Contains(g_sent[0], type);
    }
    static std::vector<uint16_t> AllSent()
    {
        std::vector<uint16_t> all;
        for (const auto& types : g_sent)
            all.insert(all.end(), types.begin(), types.end());
        return all;
    }
    // An answer of the type with n records of the size, from the bar's own request or not.
    std::vector<uint8_t> Answer(uint16_t type, int8_t sequence, uint32_t requester, uint32_t count, size_t size,
                                bool wideCount)
    {
        // A header of 20 bytes and then the records. The 0x5A filling lets a test recognise record
        // bytes in a block.
        std::vector<uint8_t> packet(20 + count * size, 0x5A);
        std::memcpy(packet.data(), &type, 2);
        packet[2] = static_cast<uint8_t>(sequence);
        std::memcpy(packet.data() + 4, &requester, 4);
        // Pushes carry a 32-bit count at 16, answers a 16-bit one.
        if (wideCount) {
            std::memcpy(packet.data() + 16, &count, 4);
        } else {
            const uint16_t narrow = static_cast<uint16_t>(count);
            std::memcpy(packet.data() + 16, &narrow, 2);
            // Clears the filling behind the narrow count; otherwise a count of 1 read as 32 bits
            // would be 0x5A5A0001.
            packet[18] = packet[19] = 0;
        }
        return packet;
    }
    // A total below the packet's size claims that fewer bytes were received; -1 takes the real
    // size.
    void Deliver(const std::vector<uint8_t>& packet, int total = -1)
    {
        CommNotify notify{};
        notify.size = kCommNotifyDataSize;
        notify.subKind = kCommComplete;
        notify.total = total >= 0 ? total : static_cast<int32_t>(packet.size());
        notify.done = notify.total;
        notify.data = packet.data();
        // The send returns after the bar has handled the notice, so the local notice and the
        // packet live long enough.
        SendInProcess(bar.m_hWnd, GetRegisteredMessageId(kMsgCommData), 0, reinterpret_cast<LPARAM>(&notify));
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    CMDIFrameWnd* main = nullptr;
    PlainFrame* frame = nullptr;
    CDlgToolBarInfoXiaDan bar;
    DataRequestSender savedSender = nullptr;
    HMODULE double_ = nullptr;
    int(WINAPI* blockCount)() = nullptr;
    int(WINAPI* blockAt)(int, void*, int) = nullptr;
    void(WINAPI* clear)() = nullptr;
    LRESULT(WINAPI* send)(const void*, int) = nullptr;
};

TEST_F(OrderBarTest, ListCommandsResolveTheirStocksAndKeepOnlyTheirOwnAnswers)
{
    MakeBar();
    ASSERT_NE(GetDealcaseLibrary().GetContainerWindow(), nullptr);
    // The container is a child of the bar, so it goes when the bar's window is destroyed.
    EXPECT_EQ(::GetParent(GetDealcaseLibrary().GetContainerWindow()), bar.m_hWnd);

    // Three keys, one of them unknown: two entries, and requests for those two.
    Send(ListCommand(2, {FixtureKey(0x1101, "600000"), FixtureKey(0x1101, "699999"), FixtureKey(0x1201, "000001")}));
    std::vector<Block> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].Kind(), 5u);
    EXPECT_EQ(blocks[0].Count(), 2u);
    // The 8-byte header and two records of 52 bytes; the unknown key leaves no empty record.
    EXPECT_EQ(blocks[0].length, 112u);
    StockKey first{};
    // The key stands 4 bytes into the record, so the first one is at 12.
    std::memcpy(&first, blocks[0].bytes.data() + 8 + 4, 8);
    EXPECT_EQ(first.GetCode(), "600000");
    ASSERT_TRUE(WaitForDispatch());
    EXPECT_TRUE(Contains(g_sent[0], 0x0201));
    EXPECT_TRUE(Contains(g_sent[0], 0x0207));
    EXPECT_FALSE(Contains(g_sent[0], 0x0209)) << "no stock of 0x4501 in the list";
    ASSERT_EQ(bar.GetListA().size(), 2u);
    // Kept before the next command replaces it. The sequence travels in one byte of the packet,
    // hence the cast.
    const int8_t firstSequence = static_cast<int8_t>(bar.m_nRequestSeq);

    // Command 4 right after: the first request's answers are dropped, its own come as kind 4.
    clear();
    Send(ListCommand(4, {FixtureKey(0x1101, "600001")}));
    // The command is answered at once; that block is cleared so that the ones below come from the
    // delivered packets.
    ASSERT_EQ(Blocks().size(), 1u);
    clear();
    Deliver(Answer(0x0201, firstSequence, bar.GetRequesterId(), 2, 304, false));
    EXPECT_TRUE(Blocks().empty()) << "an answer of the earlier request";
    Deliver(Answer(0x0201, static_cast<int8_t>(bar.m_nRequestSeq), bar.GetRequesterId() + 1, 1, 304, false));
    EXPECT_TRUE(Blocks().empty()) << "an answer for another requester";
    // Sequence and requester both match now. The 0x0201 answer becomes kind 4 after command 4, and
    // the 0x0207 answer becomes kind 8.
    Deliver(Answer(0x0201, static_cast<int8_t>(bar.m_nRequestSeq), bar.GetRequesterId(), 1, 304, false));
    Deliver(Answer(0x0207, static_cast<int8_t>(bar.m_nRequestSeq), bar.GetRequesterId(), 1, 16, false));
    blocks = Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].Kind(), 4u);
    EXPECT_EQ(blocks[0].length, 8u + 304u);
    EXPECT_EQ(blocks[0].bytes[8], 0x5A) << "the records copied unchanged";
    EXPECT_EQ(blocks[1].Kind(), 8u);
    EXPECT_EQ(blocks[1].length, 8u + 16u);
}

TEST_F(OrderBarTest, ADetailRequestGoesOnlyForAListWithA4501Stock)
{
    MakeBar();
    Send(ListCommand(2, {FixtureKey(0x1101, "600000"), FixtureKey(0x4501, "IF0703")}));
    // Waits for the rarer type; by then the quote request has to be among those sent.
    ASSERT_TRUE(WaitForDispatch(0x0209));
    EXPECT_TRUE(Contains(g_sent[0], 0x0201));
    // The builder alone: a list without one gives nothing.
    int length = -1;
    const StockKey plainKey = FixtureKey(0x1101, "600000");
    std::vector<StockEntry*> plain{FindStock(&plainKey, false)};
    ASSERT_NE(plain[0], nullptr);
    EXPECT_EQ(bar.BuildType0209Request(plain, 1, &length), nullptr);
    // The length started at -1, so the 0 shows that the builder sets it even when it returns
    // nothing.
    EXPECT_EQ(length, 0);
    // An empty list takes both lists; every stock of them is in the request.
    std::vector<StockEntry*> empty;
    uint8_t* packet = bar.BuildType0209Request(empty, 7, &length);
    ASSERT_NE(packet, nullptr);
    // The header and two keys of 8 bytes: both stocks of the command are in, not just the one of
    // 0x4501.
    EXPECT_EQ(length, 20 + 16);
    EXPECT_EQ(packet[2], 7);
    EXPECT_EQ(*reinterpret_cast<uint16_t*>(packet + 16), 2);
    // The builders return an array made with new[], which belongs to the caller.
    delete[] packet;
    // One stock: its key at 20 and at 8.
    packet = bar.BuildType0207Request(plain, 3, &length);
    ASSERT_NE(packet, nullptr);
    // The header of 20 bytes and a single key of 8.
    EXPECT_EQ(length, 28);
    EXPECT_EQ(std::memcmp(packet + 8, packet + 20, 8), 0);
    EXPECT_EQ(*reinterpret_cast<uint32_t*>(packet + 4), bar.GetRequesterId());
    delete[] packet;
}

TEST_F(OrderBarTest, PushesReachTheContainerWithoutSubscriptionWhenTheirRecordsWereReceived)
{
    MakeBar();
    // Sequence and requester are 0 here and the push still gets through: neither is compared for
    // it.
    Deliver(Answer(0x0A01, 0, 0, 3, 304, true));
    std::vector<Block> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].Kind(), 2u);
    // 8 + 3 * 304 = 920.
    EXPECT_EQ(blocks[0].length, 920u);
    clear();
    // A count past the received bytes sends nothing.
    const std::vector<uint8_t> pushed = Answer(0x0A01, 0, 0, 3, 304, true);
    // Three records need 20 + 912 = 932 bytes and 931 are reported, so the whole push is dropped,
    // not only its last record.
    Deliver(pushed, static_cast<int>(pushed.size()) - 1);
    std::vector<uint8_t> huge = Answer(0x0A0A, 0, 0, 1, 88, true);
    // 0x40000000 * 88 is a multiple of 2 to the 32nd, so a product in 32 bits would be 0 and seem
    // to fit any packet.
    const uint32_t wild = 0x40000000;
    std::memcpy(huge.data() + 16, &wild, 4);
    Deliver(huge);
    EXPECT_TRUE(Blocks().empty());
    // The same type with a true count passes, so the refusals above come from the sizes.
    Deliver(Answer(0x0A0A, 0, 0, 1, 88, true));
    ASSERT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(Blocks()[0].Kind(), 3u);
}

TEST_F(OrderBarTest, DroppedStocksAndOrdersReachTheContainer)
{
    MakeBar();
    const UINT drag = GetRegisteredMessageId(kMsgCompileDragData);
    // Puts one stock in the list, so the drops below show whether they keep or replace it.
    Send(ListCommand(2, {FixtureKey(0x1101, "600000")}));
    clear();
    DragStockInfo unknown;
    const StockKey unknownKey = FixtureKey(0x1101, "699999");
    unknown.SetCode(&unknownKey);
    // The message counts as handled although the stock is unknown; no block goes out and the list
    // stays as it was.
    EXPECT_EQ(SendInProcess(bar.m_hWnd, drag, 4096, reinterpret_cast<LPARAM>(&unknown)), 1);
    EXPECT_TRUE(Blocks().empty());
    ASSERT_EQ(bar.GetListA().size(), 1u);
    EXPECT_EQ(bar.GetListA()[0]->GetCode(), "600000");

    DragStockInfo known;
    const StockKey knownKey = FixtureKey(0x1201, "000001");
    known.SetCode(&knownKey);
    EXPECT_EQ(SendInProcess(bar.m_hWnd, drag, 4096, reinterpret_cast<LPARAM>(&known)), 1);
    std::vector<Block> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].Kind(), 1u);
    // The header and one record of 52 bytes.
    EXPECT_EQ(blocks[0].length, 60u);
    // A known stock replaces the list and is not added to it.
    ASSERT_EQ(bar.GetListA().size(), 1u);
    EXPECT_EQ(bar.GetListA()[0]->GetCode(), "000001");

    clear();
    OrderRequest order{};
    order.kind = 4;
    order.price = 10.5f;
    EXPECT_EQ(SendInProcess(bar.m_hWnd, drag, 3344, reinterpret_cast<LPARAM>(&order)), 1);
    blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].Kind(), 16u);
    // The header and the 61 bytes of the order, which follow it unchanged.
    EXPECT_EQ(blocks[0].length, 69u);
    EXPECT_EQ(std::memcmp(blocks[0].bytes.data() + 8, &order, sizeof order), 0);
    // Not entered in the register (as another process would send it): refused.
    clear();
    EXPECT_EQ(::SendMessageA(bar.m_hWnd, drag, 3344, reinterpret_cast<LPARAM>(&order)), 0);
    EXPECT_TRUE(Blocks().empty());
}

// The service-grade dialog makes a container of its own with no parent through the same
// binder: the blocks go to the container made last; a block from a container while the main
// window is not the main frame is ignored.
TEST_F(OrderBarTest, BlocksGoToTheContainerMadeLast)
{
    MakeBar();
    const HWND first = GetDealcaseLibrary().GetContainerWindow();
    ASSERT_NE(first, nullptr);
    // Tells which window a recorded block was sent to; the block's bytes do not show that.
    auto blockWindow = reinterpret_cast<HWND(WINAPI*)(int)>(::GetProcAddress(double_, "DealcaseBlockWindow"));
    ASSERT_NE(blockWindow, nullptr);
    const UINT drag = GetRegisteredMessageId(kMsgCompileDragData);
    DragStockInfo known;
    const StockKey knownKey = FixtureKey(0x1201, "000001");
    known.SetCode(&knownKey);
    {
        // The constructor makes the second container, which from then on is the library's current
        // one.
        CZiXunUserGrade grade(nullptr);
        const HWND second = GetDealcaseLibrary().GetContainerWindow();
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first);
        // Without a parent it would not go with the bar, so the end of this scope destroys it.
        EXPECT_EQ(::GetParent(second), nullptr);
        clear();
        // The drop is sent to the bar, yet the block arrives at the second container: the target
        // is the library's current container and not the bar's child.
        EXPECT_EQ(SendInProcess(bar.m_hWnd, drag, 4096, reinterpret_cast<LPARAM>(&known)), 1);
        ASSERT_EQ(blockCount(), 1);
        EXPECT_EQ(blockWindow(0), second);
        ::DestroyWindow(second);
    }
    // The container of the bar speaks while the program has no main frame: nothing is done.
    CWnd* const mainFrame = app->m_pMainWnd;
    app->m_pMainWnd = nullptr;
    clear();
    const std::vector<uint8_t> list = ListCommand(2, {FixtureKey(0x1101, "600000")});
    EXPECT_EQ(::SendMessageA(bar.m_hWnd, GetContainerMessage(), list.size(), reinterpret_cast<LPARAM>(list.data())), 0);
    EXPECT_EQ(blockCount(), 0);
    // Put back because the rest of the program state expects a main window until the teardown
    // clears it.
    app->m_pMainWnd = mainFrame;
}

TEST_F(OrderBarTest, CommandsFromAnotherThreadOrRunningPastTheirBytesAreRefused)
{
    MakeBar();
    const std::vector<uint8_t> command = ListCommand(2, {FixtureKey(0x1101, "600000")});
    const HWND target = bar.m_hWnd;
    const UINT message = GetContainerMessage();
    std::atomic<bool> done{false};
    // Sends the same kind of command that is accepted from the library on this thread, so the
    // sending thread is what differs.
    std::thread other([&] {
        ::SendMessageA(target, message, command.size(), reinterpret_cast<LPARAM>(command.data()));
        done = true;
    });
    // The other thread's send is taken while this thread pumps.
    while (!done) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
        // A send from another thread is handled only while the receiver looks at its messages.
        // Without this loop the sender would wait for good and the join would not return.
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }
    other.join();
    EXPECT_TRUE(Blocks().empty());
    EXPECT_TRUE(bar.GetListA().empty());

    // Keys running past the length given: nothing read, nothing sent.
    std::vector<uint8_t> past = ListCommand(2, {FixtureKey(0x1101, "600000"), FixtureKey(0x1201, "000001")});
    // Two keys need 8 + 2 * 8 = 24 bytes and 23 are given. The first key is complete, yet the
    // whole command is refused.
    EXPECT_EQ(send(past.data(), static_cast<int>(past.size()) - 1), 0);
    const uint32_t tooMany = 1001;
    // All 1001 keys are present and known, so this command is refused for its number of keys and
    // not for its length.
    std::vector<uint8_t> many = ListCommand(2, std::vector<StockKey>(1001, FixtureKey(0x1101, "600000")));
    std::memcpy(many.data() + 4, &tooMany, 4);
    Send(many);
    EXPECT_TRUE(Blocks().empty());
    EXPECT_TRUE(bar.GetListA().empty());
}

TEST_F(OrderBarTest, SeededRandomCommandsAndAnswersNeverReadPastTheirBytes)
{
    MakeBar();
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(192);
    for (int round = 0; round < 3000; ++round) {
        const size_t size = random() % 64;
        // The bytes lie at the end of a buffer of exactly that size, so a read past it is caught by the heap checks.
        std::vector<uint8_t> bytes(size);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        if (size >= 4) {
            // Mixes commands the reader knows with numbers it may not know.
            static const uint32_t commands[] = {1, 2, 4, 17, 38, 99};
            std::memcpy(bytes.data(), &commands[random() % 6], 4);
        }
        if (size >= 8) {
            // Half of the counts lie at the limit: 30 bytes hold two whole keys, so the count is
            // 2, 3 or 4. The others are any 32-bit number.
            const uint32_t n = random() % 2 ? (size - 8) / 8 + random() % 3 : random();
            std::memcpy(bytes.data() + 4, &n, 4);
        }
        if (round % 2 == 0) {
            send(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(size));
        } else {
            std::vector<uint8_t> packet(20 + size);
            static const uint16_t types[] = {0x0201, 0x0207, 0x0209, 0x0A01, 0x0A0A};
            std::memcpy(packet.data(), &types[random() % 5], 2);
            // The current sequence and the right requester let the packet past the matching, so
            // the check of its count is what gets tested.
            packet[2] = static_cast<uint8_t>(bar.m_nRequestSeq);
            const uint32_t requester = bar.GetRequesterId();
            std::memcpy(packet.data() + 4, &requester, 4);
            // One count in four is any 32-bit number; the others are 0 to 2, small enough to fit
            // some packets.
            const uint32_t count = random() % 4 == 0 ? random() : random() % 3;
            std::memcpy(packet.data() + 16, &count, 4);
            if (size > 0)
                std::memcpy(packet.data() + 20, bytes.data(), size);
            Deliver(packet);
        }
    }
    // Whatever went to the container is a whole block of its kind.
    for (const Block& block : Blocks()) {
        ASSERT_GT(ContainerRecordSize(block.Kind()), 0u);
        // The given length must agree with the count inside the block; a kind without a record
        // size has already failed above.
        EXPECT_EQ(block.length, 8 + block.Count() * ContainerRecordSize(block.Kind()));
    }
}

TEST_F(OrderBarTest, WithoutTheLibraryTheBarStaysEmpty)
{
    ::DeleteFileA(folder.File("Dealcase.dll").c_str());
    // The library's file is gone before the bar first asks for it. The bar is made all the same,
    // without a container in it.
    ASSERT_TRUE(bar.CreateBar(main, CRect(0, 0, 200, 254), 0xE910));
    EXPECT_FALSE(GetDealcaseLibrary().IsLoaded());
    EXPECT_EQ(GetDealcaseLibrary().GetContainerWindow(), nullptr);
    EXPECT_EQ(::GetWindow(bar.m_hWnd, GW_CHILD), nullptr);
    // A command still finds nothing to answer to.
    const std::vector<uint8_t> command = ListCommand(2, {FixtureKey(0x1101, "600000")});
    EXPECT_EQ(::SendMessageA(bar.m_hWnd, GetContainerMessage(), command.size(), reinterpret_cast<LPARAM>(command.data())), 0);
}

TEST_F(OrderBarTest, AThrowInTheLibraryLeavesNoContainer)
{
    // Loaded ahead of the bar, so the library can be told to throw before the container is made.
    ASSERT_EQ(GetDealcaseLibrary().Load(), 1);
    HMODULE library = ::GetModuleHandleA(folder.File("Dealcase.dll").c_str());
    ASSERT_NE(library, nullptr);
    auto throwNext = reinterpret_cast<void(WINAPI*)()>(::GetProcAddress(library, "DealcaseThrowNext"));
    ASSERT_NE(throwNext, nullptr);
    throwNext();
    // The exception does not reach the caller: the bar's window is made and only the container is
    // absent.
    ASSERT_TRUE(bar.CreateBar(main, CRect(0, 0, 200, 254), 0xE910));
    EXPECT_EQ(GetDealcaseLibrary().GetContainerWindow(), nullptr);
    EXPECT_EQ(::GetWindow(bar.m_hWnd, GW_CHILD), nullptr);
}

TEST(ContainerBlocksTest, KindsHaveTheirSizesAndUnknownKindsNoBlock)
{
    // A record size of 0 means the kind has no block.
    const struct {
        uint32_t kind;
        size_t size;
    } table[] = {{1, 52}, {2, 304}, {3, 88}, {4, 304}, {5, 52}, {8, 16}, {16, 61}, {0, 0}, {6, 0}, {35, 0}};
    for (const auto& row : table)
        EXPECT_EQ(ContainerRecordSize(row.kind), row.size) << row.kind;
    std::vector<uint8_t> block;
    const uint8_t records[2 * 16] = {1, 2, 3};
    ASSERT_TRUE(BuildContainerBlock(8, records, 2, block));
    // The buffer is one byte longer than the header and records together. The lengths seen by the
    // library, such as 920 for three records, do not count that byte.
    ASSERT_EQ(block.size(), 8u + 32u + 1u);
    EXPECT_EQ(block[0], 8);
    EXPECT_EQ(block[4], 2);
    EXPECT_EQ(block[8], 1);
    EXPECT_FALSE(BuildContainerBlock(17, records, 1, block));
    // The vector still held the block of kind 8; a refused call empties it, so no old block can be
    // sent by mistake.
    EXPECT_TRUE(block.empty());
    // The size is refused before any record is copied; the array here holds just 32 bytes.
    EXPECT_FALSE(BuildContainerBlock(2, records, 0x7FFFFFFF, block)) << "past 2 GB";
}

TEST(ContainerBlocksTest, CommandsAreReadOnlyWithinTheirLength)
{
    // The first byte alone sets the command number, since the low byte comes first and the rest is
    // zero.
    uint8_t bytes[24] = {1};
    ContainerCommand command;
    EXPECT_TRUE(ReadContainerCommand(bytes, 24, command));
    EXPECT_FALSE(ReadContainerCommand(bytes, 23, command)) << "command 1 reads x and y";
    bytes[0] = 17;
    EXPECT_TRUE(ReadContainerCommand(bytes, 16, command));
    // Command 17 needs 16 bytes, fewer than command 1, so each command has its own least length.
    EXPECT_FALSE(ReadContainerCommand(bytes, 15, command));
    bytes[0] = 2;
    bytes[4] = 2;
    // A count of 2 makes the list exactly 8 + 2 * 8 = 24 bytes long.
    EXPECT_TRUE(ReadContainerCommand(bytes, 24, command));
    EXPECT_EQ(command.keys.size(), 2u);
    EXPECT_FALSE(ReadContainerCommand(bytes, 23, command));
    // Three bytes cannot hold the command number itself.
    EXPECT_FALSE(ReadContainerCommand(bytes, 3, command));
    // A null pointer is refused even when the length claims there are bytes.
    EXPECT_FALSE(ReadContainerCommand(nullptr, 24, command));
}

}  // namespace
