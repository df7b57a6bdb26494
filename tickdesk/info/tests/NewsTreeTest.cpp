// The information tree control in the information tree bar under the display, with a
// recording page frame: clicks and keys that open columns, links, favourites and stock
// selections, the selection answer's block file, the items it adds, and what it saves.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/InfoIndexRecord.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/SelectStockRequest.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/DlgToolBarInfoTree.h"
#include "tickdesk/info/InfoOperateNotice.h"
#include "tickdesk/info/InfoTreeDisp.h"
#include "tickdesk/info/NewsTreeCtrl.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

// Runs the tree in its real bar and main window and records what leaves it: requests and
// registered messages at the page frame, composites at the dispatcher's sender, message boxes and
// page openings. The fixture gives each test a temporary program folder with its own ini files and
// profile, and empties the tree so that a test works with the items it adds. Selection answers are
// built by hand and handed to the tree directly or through the bar; the record's id and the
// current request sequence tie them to an item. Effects on disk are checked by reading the files
// back.
struct Drag {
    WPARAM code;
    std::string text;
};

// Takes the place of the page frame and keeps copies of what the tree sends, so a test can look at
// them after the call has returned.
class TreeFrame : public CZqChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Creation goes straight to the default handler, so the base class's WindowProc does not
        // run for it.
        if (message == WM_CREATE)
            return DefWindowProc(message, wParam, lParam);
        // lParam is a pointer and means something only in the process that sent it, so it is read
        // after the in-process check; a message that fails the check goes on to the base class.
        if (message == GetRegisteredMessageId(kMsgCompileDragData) && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            drags.push_back({wParam, reinterpret_cast<const DragStockInfo*>(lParam)->text});
            return 1;
        }
        if (message == GetRegisteredMessageId(kMsgInfoModuleOperate) && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            const auto& notice = *reinterpret_cast<const InfoOperateNotice*>(lParam);
            notices.push_back(notice);
            // The copied notice still holds the sender's data pointer. The entry behind it is
            // copied as well, because the tests read it after the send has ended.
            if (notice.dataKind == kInfoDataEntry)
                removed.push_back(*static_cast<const MyInfoEntry*>(notice.data));
            return 0;
        }
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
    // Reports success without sending anything on. The bytes are copied because the packet belongs
    // to the caller.
    int SendRequest(const void* pPacket, int nLength, uint32_t, int) override
    {
        const auto* bytes = static_cast<const uint8_t*>(pPacket);
        sent.emplace_back(bytes, bytes + nLength);
        return 1;
    }
    std::vector<std::vector<uint8_t>> sent;
    std::vector<Drag> drags;
    std::vector<InfoOperateNotice> notices;
    std::vector<MyInfoEntry> removed;
};

int g_pageOpened = 0;
// Gives back no frame; the request that follows still reaches the frame set with
// SetCurrentPageFrame.
CZqChildFrame* CountPageOpen()
{
    ++g_pageOpened;
    return nullptr;
}

std::vector<std::vector<uint8_t>> g_composites;
// Receives what goes through the dispatcher instead of the page frame. A composite wraps the
// requests of a batch, so tests search inside it.
void RecordComposite(const void* composite, int length, uint32_t, int)
{
    const auto* bytes = static_cast<const uint8_t*>(composite);
    g_composites.emplace_back(bytes, bytes + length);
}

int g_boxes = 0;
std::string g_lastBox;
// Answers IDOK without showing anything; a real box would hold the test thread until someone
// closed it.
int RecordBox(HWND, LPCSTR text, LPCSTR, UINT)
{
    ++g_boxes;
    g_lastBox = text;
    return IDOK;
}

// Lays out an answer with the type at 0, the sequence at 2, the owner's id at 4 and the text at
// kSelectStockTextAt. The buffer starts as zeros and is one byte longer than the text, which ends
// the text with a zero.
std::vector<uint8_t> SelectionAnswer(uint32_t owner, uint8_t sequence, const std::string& text)
{
    std::vector<uint8_t> answer(kSelectStockTextAt + text.size() + 1, 0);
    const uint16_t type = kSelectStockAnswer;
    std::memcpy(answer.data(), &type, 2);
    answer[2] = sequence;
    std::memcpy(answer.data() + 4, &owner, 4);
    std::memcpy(answer.data() + kSelectStockTextAt, text.data(), text.size());
    return answer;
}

// Equal total and done mark the packet as fully received. The notice only points at the packet, so
// the vector must outlive it and must not be resized meanwhile.
CommNotify Notice(const std::vector<uint8_t>& packet)
{
    CommNotify notice{};
    notice.size = sizeof notice;
    notice.event = kCommReceived;
    notice.subKind = kCommComplete;
    notice.total = notice.done = static_cast<int32_t>(packet.size());
    notice.data = packet.data();
    return notice;
}

// Binary mode keeps the \r\n pairs for exact comparison. A missing file reads as an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The low byte comes first: 02 05 gives 0x0502. The packet must hold at least two bytes.
uint16_t TypeOf(const std::vector<uint8_t>& p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

class NewsTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the first GetFolderPath call, so the settings and block files of the test lie
        // in its temporary folder.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("newstree");
        // The old name is released with free and the new one made with _strdup, so both belong to
        // the C heap. The profile in the temporary folder is where the destroy test finds the
        // saved item.
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Pelto.UIstate").c_str());
        // The static loads the tables once for the whole process. The fixture markets are
        // registered only if the defaults loaded, and the comma expression turns that call into
        // true.
        static const bool loaded = GetPublicData()->LoadDefaults() >= 0 && (RegisterFixtureMarkets(), true);
        ASSERT_TRUE(loaded);
        Setting("InfoTree.ini", "[演示]\r\n公司新闻=http://127.0.0.1/info/demonews.nws;;html\r\n");
        Setting("SecretTree.INI", "[内参]\r\n内参一=http://127.0.0.1/info/secret.nws;;html\r\n");
        // Turns the market letters and type numbers of a selection answer into block file entries:
        // SH becomes 1101, and type 1 becomes A股.
        Setting("SelectStockType.ini", "[交易所代码]\r\nSH=1101\r\nSZ=1201\r\n[类型代号]\r\n1=A股\r\n");
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(NULL, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        frame = new TreeFrame;
        ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(200, 0, 700, 500), main));
        page = new CViewCutPage;
        ASSERT_TRUE(page->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 400), frame, AFX_IDW_PANE_FIRST));
        frame->SetActiveView(page, FALSE);
        // The page's open request supplies the stock for column requests and links, here 600000.
        page->GetOpenRequest()->stock = FindStockByCode("600000", 0x1101, 1, false)->key;
        SetCurrentPageFrame(frame);
        bar = std::make_unique<CDlgToolBarInfoTree>();
        ASSERT_TRUE(bar->Create("资讯树", main, 4101, CBRS_ALIGN_LEFT));
        bar->MoveWindow(0, 0, 200, 500);
        bar->ShowWindow(SW_SHOW);
        tree = bar->GetInfoTree();
        ASSERT_NE(tree, nullptr);
        bar->ShowTreePage(1);
        // The records are reached through their items, so their data is dropped while the items
        // still exist.
        tree->DeleteItemData(nullptr);
        tree->DeleteAllItems();
        SetInfoTreePageOpenerForTests(&CountPageOpen);
        g_pageOpened = 0;
        previousBox = SetToolMessageBox(RecordBox);
        g_boxes = 0;
        FlushPendingRequests();  // nothing of an earlier test's batch
        g_composites.clear();
        SetDataRequestSender(RecordComposite);
    }
    void TearDown() override
    {
        // Flushes while the recording sender is still set, so requests left by this test neither
        // go elsewhere nor wait for the next test.
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
        SetToolMessageBox(previousBox);
        SetInfoTreePageOpenerForTests(nullptr);
        SetCurrentPageFrame(nullptr);
        // A test may already have destroyed the bar's window, so the handle is checked. The bar
        // goes before the main window that is its parent.
        if (bar->GetSafeHwnd() != NULL)
            bar->DestroyWindow();
        bar.reset();
        if (main->IsWindow())
            main->DestroyWindow();
        delete app;
        SetModuleFolder("");
    }
    // Replaces the whole file, so a test can call it again to change a value the tree has already
    // seen.
    void Setting(const char* name, const std::string& text)
    {
        MarketTempFolder::WriteBytes(std::string(GetFolderPath(kFolderSetting)) + name, text);
    }
    // Makes the record with new and hands it to the tree together with the item; tests get it back
    // through RecordOf.
    HTREEITEM Add(const char* text, uint8_t kind, const char* target, const char* column, HTREEITEM parent = nullptr)
    {
        auto* record = new InfoTreeItem;
        record->kind = kind;
        record->target = target;
        record->column = column;
        return tree->InsertRecordItem(text, parent, record);
    }
    // Casts the const away so that a test can change a record in place. The pointer is of no use
    // once the item and its data are deleted.
    InfoTreeItem* RecordOf(HTREEITEM item) { return const_cast<InfoTreeItem*>(tree->GetRecord(item)); }
    // A press on the item's label, as the mouse gives it (the release queued first, which
    // ends the tree's own tracking of the press).
    void ClickLabel(HTREEITEM item, UINT message = WM_LBUTTONDOWN)
    {
        ::SendMessageA(tree->GetSafeHwnd(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
        // TVM_GETITEMRECT expects the item's handle in the first bytes of the rectangle it then
        // fills. TRUE asks for the label alone, so the middle of the rectangle lies on the text.
        RECT rect{};
        *reinterpret_cast<HTREEITEM*>(&rect) = item;
        ASSERT_TRUE(::SendMessageA(tree->GetSafeHwnd(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
        const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ::PostMessageA(tree->GetSafeHwnd(), WM_LBUTTONUP, 0, at);
        tree->SendMessage(message, MK_LBUTTON, at);
        // Takes out a release the tree did not consume, so it cannot end the press of a later
        // click.
        MSG msg;
        while (::PeekMessageA(&msg, tree->GetSafeHwnd(), WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE)) {
        }
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    CMDIFrameWnd* main = nullptr;
    TreeFrame* frame = nullptr;
    CViewCutPage* page = nullptr;
    std::unique_ptr<CDlgToolBarInfoTree> bar;
    CNewsTreeCtrl* tree = nullptr;
    ToolMessageBoxFn previousBox = nullptr;
};

TEST_F(NewsTreeTest, ClickOnAColumnOpensTheTreePageAndAsksForTheColumn)
{
    HTREEITEM node = tree->InsertNode("演示", nullptr);
    HTREEITEM stockColumn = Add("公司新闻", kInfoTreeStockColumn, "", "演示", node);
    tree->Expand(node, TVE_EXPAND);
    ClickLabel(stockColumn);
    EXPECT_EQ(g_pageOpened, 1) << "the tree page is opened first";
    ASSERT_EQ(frame->sent.size(), 1u);
    const std::vector<uint8_t>& request = frame->sent[0];
    EXPECT_EQ(TypeOf(request), 0x0502);
    uint32_t owner = 0;
    std::memcpy(&owner, request.data() + 4, 4);
    EXPECT_EQ(owner, tree->GetRequesterId());
    // The stock's key stands at 8, behind the header and the requester's id at 4.
    EXPECT_EQ(std::memcmp(request.data() + 8, &page->GetOpenRequest()->stock, sizeof(StockKey)), 0);
    // The text field has a fixed size and may be full, so its length is measured with an upper
    // bound. The %s in it is sent as it stands.
    const char* text = reinterpret_cast<const char*>(request.data() + kInfoRequestTextOffset);
    EXPECT_EQ(std::string(text, strnlen(text, kInfoRequestTextSize)), "%s特色资讯路径;演示;公司新闻;InfoTree.ini");

    // A column without stock sends no key; a double click on an information tree does no more.
    RecordOf(stockColumn)->kind = kInfoTreeColumnItem;
    ClickLabel(stockColumn);
    ASSERT_EQ(frame->sent.size(), 2u);
    const StockKey none{};
    EXPECT_EQ(std::memcmp(frame->sent[1].data() + 8, &none, sizeof none), 0);
    // The tree acts on the first press, so the double click leaves the two requests as they were.
    tree->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_EQ(frame->sent.size(), 2u);
    EXPECT_TRUE(frame->drags.empty());
}

TEST_F(NewsTreeTest, ASecretTreeAsksTheInformationServerAndRestoresItsCheckValue)
{
    // The tree's file name decides the kind of request: the type is 0x0501 here and 0x0502 in the
    // click test.
    tree->m_strTreeFile = "SecretTree.INI";
    HTREEITEM node = tree->InsertNode("内参", nullptr);
    HTREEITEM item = Add("内参一", kInfoTreeColumnItem, "", "内参", node);
    // Holds the value the file had at setup. The file is changed on the next line, so reading the
    // old value afterwards proves that opening the item wrote it back.
    RecordOf(item)->checkValue = "http://127.0.0.1/info/secret.nws;;html";
    Setting("SecretTree.INI", "[内参]\r\n内参一=被改过\r\n");
    tree->Expand(node, TVE_EXPAND);
    tree->OpenItem(item);
    ASSERT_EQ(frame->sent.size(), 1u);
    EXPECT_EQ(TypeOf(frame->sent[0]), 0x0501);
    // The channel lies above the two lowest bits of byte 3, so 12 to 15 in that byte all read as
    // 3.
    EXPECT_EQ(frame->sent[0][3] >> 2, 3) << "the information server's channel bits";
    char value[128] = "";
    ::GetPrivateProfileStringA("内参", "内参一", "", value, sizeof value,
                               std::string(GetFolderPath(kFolderSetting) + "SecretTree.INI").c_str());
    EXPECT_STREQ(value, "http://127.0.0.1/info/secret.nws;;html");
    EXPECT_EQ(g_boxes, 0);
}

TEST_F(NewsTreeTest, EnterTogglesBranchesAndOpensLeaves)
{
    HTREEITEM node = tree->InsertNode("演示", nullptr);
    HTREEITEM leaf = Add("公司新闻", kInfoTreeColumnItem, "", "演示", node);
    tree->Expand(node, TVE_EXPAND);
    tree->SelectItem(node);
    // Enter works on the selected item. The node was expanded above, so the first press closes it
    // and the second opens it again, and neither sends a request.
    tree->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(tree->GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED, 0u) << "an expanded branch collapses";
    tree->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_NE(tree->GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
    EXPECT_TRUE(frame->sent.empty());
    // The right-button menu names what the item's state allows; its commands work the branch.
    auto menuText = [&](HTREEITEM item) {
        // The menu belongs to the caller and is destroyed after reading. An item without children
        // gives no menu, which reads as an empty text.
        HMENU menu = tree->BuildItemMenu(item);
        char text[32] = "";
        if (menu != NULL) {
            ::GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
            ::DestroyMenu(menu);
        }
        return std::string(text);
    };
    EXPECT_EQ(menuText(node), "折叠");
    // The menu commands carry no item and act on the selected one, so the node is selected first.
    tree->SelectItem(node);
    tree->SendMessage(WM_COMMAND, kNewsTreeCollapseCommand, 0);
    EXPECT_EQ(tree->GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
    EXPECT_EQ(menuText(node), "展开");
    EXPECT_EQ(menuText(leaf), "") << "no menu without children";
    tree->SendMessage(WM_COMMAND, kNewsTreeExpandCommand, 0);
    tree->SelectItem(leaf);
    tree->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(frame->sent.size(), 1u) << "Enter on a leaf opens it";
    // The bar's activation request does the same with the selected item.
    AfxSendInProcess(tree->GetSafeHwnd(), ::RegisterWindowMessageA("VEL Comm Data"),
                     ::RegisterWindowMessageA("VEL Comm Data"), 0);
    // The message's own number in wParam asks for activation; with 0 there, as in the selection
    // test, lParam carries a notice.
    EXPECT_EQ(frame->sent.size(), 2u);
}

TEST_F(NewsTreeTest, AddChildItemAddsNoDuplicateAndFallsBackToTheRoot)
{
    HTREEITEM mine = tree->InsertNode("我的资讯", nullptr);
    HTREEITEM fav = tree->InsertNode("我的收藏", mine);
    // TRUE as the last argument also selects the new item.
    HTREEITEM added = tree->AddChildItem("我的资讯", "新收藏", kInfoTreeStoredList, "x.fav", TRUE);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(tree->GetParentItem(added), mine);
    EXPECT_EQ(tree->GetSelectedItem(), added);
    int image = 0, selected = 0;
    tree->GetItemImage(added, image, selected);
    EXPECT_EQ(image, 42);
    EXPECT_EQ(selected, 65);
    // The name is looked for below the whole parent node and not in its stored file, so the empty
    // path makes no difference.
    EXPECT_EQ(tree->AddChildItem("我的资讯", "我的收藏", kInfoTreeStoredList, "", FALSE), nullptr) << "a descendant";
    EXPECT_EQ(tree->AddChildItem("我的资讯", "新收藏", kInfoTreeStoredList, "", FALSE), nullptr);
    // An unknown parent name does not refuse the item; it is put at the top level instead.
    HTREEITEM rooted = tree->AddChildItem("没有这个", "根上", kInfoTreeStoredList, "", FALSE);
    ASSERT_NE(rooted, nullptr);
    EXPECT_EQ(tree->GetParentItem(rooted), nullptr);
    (void)fav;
    // The search goes by the record's address, so it finds the item whatever its text is.
    EXPECT_TRUE(tree->FindItemByData(reinterpret_cast<DWORD_PTR>(tree->GetRecord(added))));
    EXPECT_FALSE(tree->FindItemByData(0));
}

TEST_F(NewsTreeTest, DestroySavesTheSelectedItemName)
{
    HTREEITEM item = Add("公司新闻", kInfoTreeColumnItem, "", "演示");
    tree->SelectItem(item);
    // Destroying the window does the saving, with the tree's file name as the key. The value is
    // read from the profile before the rest of the teardown runs.
    tree->DestroyWindow();
    char value[64] = "";
    ::GetPrivateProfileStringA("UserData", "InfoTree.ini", "", value, sizeof value, folder.File("Pelto.UIstate").c_str());
    EXPECT_STREQ(value, "公司新闻");
}

TEST_F(NewsTreeTest, SelectionAnswerBecomesTheBlockFileAndOpensIt)
{
    HTREEITEM item = Add("低价股", kInfoTreeStockSelect, "收盘价<5", "选股");
    // The block name, not the item's text, gives the file its name.
    RecordOf(item)->blockName = "低价股";
    RecordOf(item)->parameter = 7;
    tree->OpenItem(item);
    FlushPendingRequests();  // the dispatcher's batch timer, without waiting for it
    ASSERT_EQ(g_composites.size(), 1u) << "sent through the dispatcher";
    // A composite holds zero bytes, so the string is built from the full range and not from a C
    // string.
    const std::string composite(g_composites[0].begin(), g_composites[0].end());
    EXPECT_NE(composite.find("收盘价<5"), std::string::npos);

    const uint32_t id = RecordOf(item)->id;
    const std::string path = std::string(GetFolderPath(kFolderBlock)) + "低价股.blk";
    // Line one has no fourth field, so its type number 1 is looked up and gives A股. Line two
    // brings its own type, ETF, which is used as it is. Line three has too few fields and gives no
    // entry.
    const std::string text = "1,SH,600000\r\n2,SZ,000001,ETF\r\nx,y\r\n";
    // A stale sequence writes nothing.
    std::vector<uint8_t> stale = SelectionAnswer(id, static_cast<uint8_t>(AdvanceRequestSequence(0) - 1), text);
    // Advancing by 0 reads the current sequence without changing it. One less is an older request,
    // and the cast makes the number before 0 come out as 255.
    CommNotify staleNotice = Notice(stale);
    EXPECT_EQ(tree->OnCommData(0, reinterpret_cast<LPARAM>(&staleNotice)), 0);
    EXPECT_EQ(::GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);

    // The answer through the bar's answer road.
    std::vector<uint8_t> answer = SelectionAnswer(id, AdvanceRequestSequence(0), text);
    CommNotify notice = Notice(answer);
    AfxSendInProcess(bar->GetSafeHwnd(), ::RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notice));
    // The header SELF comes first, then one line for each stock with the market code, the stock
    // code, the name from the market tables and the type in brackets.
    EXPECT_EQ(ReadFile(path), "SELF\r\n1101.600000=浦发银行 [A股]\r\n1201.000001=深发展A [ETF]\r\n");
    ASSERT_EQ(frame->drags.size(), 1u);
    EXPECT_EQ(frame->drags[0].code, 4101u);
    // The frame gets the bare block name, without folder or extension.
    EXPECT_EQ(frame->drags[0].text, "低价股");

    // An answer for an item removed meanwhile finds nothing.
    ::DeleteFileA(path.c_str());
    // The notice is the one that succeeded above and the file was deleted first, so a new file
    // could only come from this call.
    tree->DeleteItemAndData(item);
    EXPECT_EQ(tree->OnCommData(0, reinterpret_cast<LPARAM>(&notice)), 0);
    EXPECT_EQ(::GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);

    // A block name that is no plain file name writes nothing anywhere.
    InfoTreeItem outside;
    // This record is not in the tree; the writer is called directly. The name would lead out of
    // the block folder, and an empty result says nothing was written.
    outside.blockName = "..\\x";
    EXPECT_TRUE(tree->WriteSelectionBlock(outside, answer.data(), static_cast<int>(answer.size())).IsEmpty());
    EXPECT_EQ(::GetFileAttributesA((std::string(GetFolderPath(kFolderBlock)) + "..\\x.blk").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(NewsTreeTest, LinksFillOnlyTheCodeAndEmptyFavouritesAreRemoved)
{
    HTREEITEM link = Add("链接", kInfoTreeWebPage, "http://h/?c=%s&n=%d", "网上");
    tree->OpenItem(link);
    ASSERT_EQ(frame->drags.size(), 1u);
    EXPECT_EQ(frame->drags[0].code, 4105u);
    // Only %s is replaced, by the code 600000. The %d stays, so the link is not used as a format
    // string with further arguments.
    EXPECT_EQ(frame->drags[0].text, "http://h/?c=600000&n=%d");

    HTREEITEM mine = tree->InsertNode(kMyInfoNode, nullptr);
    const std::string file = std::string(GetFavoritesFolder("Favorites")) + "空的.fav";
    MarketTempFolder::WriteBytes(file, "");
    // For a stored list the target is the name and the column holds the file's path.
    HTREEITEM empty = Add("空的", kInfoTreeStoredList, "空的", file.c_str(), mine);
    // The bar's removal is the bar's own: found through the finder the shell sets.
    static CDlgToolBarInfoTree* s_bar = nullptr;
    // The finder lambda captures nothing, so it reaches the bar through a static.
    s_bar = bar.get();
    SetInfoTreeBarFinder([]() { return s_bar; });
    tree->OpenItem(empty);
    // The box, the removal and the notices all happen inside OpenItem, so they can be checked
    // straight after it.
    EXPECT_EQ(g_boxes, 1);
    EXPECT_EQ(g_lastBox, "没有数据,名称将被自动删除!");
    EXPECT_EQ(tree->FindItem("空的"), nullptr) << "the entry went";
    ASSERT_EQ(frame->notices.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // One notice goes to each receiver, in the order of the table. removed has the same index
        // as notices here because all three carry an entry.
        EXPECT_EQ(frame->notices[i].receiver, kInfoOperateReceivers[i]);
        EXPECT_EQ(frame->notices[i].dataKind, 2);
        EXPECT_EQ(std::string(frame->removed[i].node), "我的资讯");
        EXPECT_EQ(std::string(frame->removed[i].item), "空的");
    }
    // The static still points at the bar, which ends with this test, so the finder is taken out.
    SetInfoTreeBarFinder(nullptr);
    // A stored list's path outside the favourites folders is never opened.
    HTREEITEM outside = Add("外面", kInfoTreeStoredList, "外面", (folder.Path() + "\\外面.fav").c_str(), mine);
    tree->OpenItem(outside);
    EXPECT_EQ(g_boxes, 2) << "shown as having no data";
}

TEST_F(NewsTreeTest, RandomSelectionAnswersAndTypeFilesStayInTheBlockFolder)
{
    // A fixed seed repeats the same rounds, so a failure can be reproduced.
    std::mt19937 random(1850);
    // Mixes valid fields with separators, a single high byte, a step up the folders and format
    // characters.
    const char* pieces[] = {"1", "SH", "SZ", "600000", "000001", ",", "\r\n", "ETF", "-", "x", "\xb0", "..\\", "%s%n"};
    InfoTreeItem record;
    record.blockName = "随机";
    const std::string block = std::string(GetFolderPath(kFolderBlock)) + "随机.blk";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int n = static_cast<int>(random() % 24); n > 0; --n)
            text += pieces[random() % std::size(pieces)];
        // The SH number runs up to 0x1FFFF, twice the range of 16 bits, so oversized market codes
        // occur too.
        std::string types = "[交易所代码]\r\nSH=" + std::to_string(random() % 0x20000) + "\r\nSZ=" + pieces[random() % 5] +
                            "\r\n[类型代号]\r\n1=" + pieces[random() % std::size(pieces)] + "\r\n";
        Setting("SelectStockType.ini", types);
        std::vector<uint8_t> answer = SelectionAnswer(1, 0, text);
        if (!answer.empty() && random() % 2 == 0)
            answer.back() = 'Z';  // no terminator inside the bytes received
        // Cuts the answer anywhere from 0 bytes to its full length, so headers and lines end in
        // the middle.
        answer.resize(random() % (answer.size() + 1));
        // Shrinking a vector keeps its old memory, so the bytes are copied into a new one where a
        // read past the end leaves the allocation.
        const std::vector<uint8_t> exact(answer);
        const CString name = tree->WriteSelectionBlock(record, exact.data(), static_cast<int>(exact.size()));
        // An empty name is an allowed outcome and means no block was written. Otherwise the file
        // must begin with its header.
        if (!name.IsEmpty()) {
            const std::string written = ReadFile(block);
            ASSERT_EQ(written.rfind("SELF\r\n", 0), 0u);
        }
    }
}

}  // namespace
