// The server dialogue's default replies, server notices and file answers, through the real
// answer road into a page frame whose outside windows are recorded.
#include <fstream>
#include <random>
#include <set>
#include "FrameFixture.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/InitPacketItem.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/GuardedBuffer.h"
#include "tickdesk/frame/DialogueUtilities.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/LoginReplies.h"
#include "shared/market/TextTableCodec.h"

namespace {

class DialogueFrame : public TestPageFrame {
public:
    void SendLeftPageCheck(uint32_t session) override { leftPageChecks.push_back(session); }
    void OnGradedServiceReply(TextTableColumns&) override { ++gradedReplies; }
    std::vector<uint32_t> leftPageChecks;
    int gradedReplies = 0;
    int FrameMessageBox(LPCSTR text, LPCSTR caption, UINT) override
    {
        boxes.emplace_back(std::string(caption) + "|" + text);
        return IDOK;
    }
    void ShowOpenPrompt(const CString& text) override { prompts.emplace_back(text.GetString(), text.GetLength()); }
    int OnCompileDragData(int code, DragStockInfo* record) override
    {
        drags.emplace_back(std::to_string(code) + ":" + record->text);
        return 0;
    }
    void QueueInitData(InitPacketItem* item) override
    {
        queued.push_back(item != nullptr ? item->length : -1);
        FreeInitPacketItem(item);
    }
    std::vector<std::string> boxes, prompts, drags;
    std::vector<int> queued;
};

// A window that keeps the blocks "VELMSZQ" brings.
class OrderContainer : public CWnd {
public:
    OrderContainer() { CreateEx(0, NULL, "orders", WS_POPUP, 0, 0, 10, 10, NULL, NULL); }
    ~OrderContainer() override { DestroyWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        static const UINT order = ::RegisterWindowMessageA("VELMSZQ");
        if (message == order) {
            const auto* block = reinterpret_cast<const uint8_t*>(lParam);
            blocks.emplace_back(block, block + wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::vector<uint8_t>> blocks;
};

class RecordingWindows : public DialogueWindows {
public:
    HWND GetOrderContainerWindow() override { return orders != nullptr ? orders->GetSafeHwnd() : NULL; }
    OrderContainer* orders = nullptr;
    HWND GetServiceGradeDialog() override { return grade != nullptr ? grade->GetSafeHwnd() : NULL; }
    void ShowInfoInTreePage(CZqChildFrame*, const CString (&)[4], const std::vector<InfoItemCopy>& items,
                            const CString& title) override
    {
        shownItems = static_cast<int>(items.size());
        shownTitle = title.GetString();
    }
    void ShowAccountReminder(const CString& text) override { reminders.emplace_back(text.GetString()); }
    HWND GetFloatingCommentary() override { return floating != nullptr && floating->IsWindow() ? floating->GetSafeHwnd() : NULL; }
    HWND CreateFloatingCommentary(CZqChildFrame*, UINT id) override
    {
        createdFor = id;
        floating = std::make_unique<AnswerSink>();
        return floating->GetSafeHwnd();
    }
    int GiveFloatingCommentary(HWND, CommNotify*) override { return takeFloating; }
    std::unique_ptr<AnswerSink> floating;
    UINT createdFor = 0;
    int takeFloating = 0;
    AnswerSink* grade = nullptr;
    int shownItems = -1;
    std::string shownTitle;
    std::vector<std::string> reminders;
};

class RecordingExpress : public ExpressLibrary {
public:
    bool IsBound() override { return true; }
    LRESULT OpenExpress(int, OpenExpressRequest* request) override
    {
        imports.push_back({request->type, request->text, request->first});
        std::ifstream in(request->text);
        existedAtImport = in.good();
        return 0;
    }
    struct Import {
        uint16_t type;
        std::string path;
        int32_t flags;
    };
    std::vector<Import> imports;
    bool existedAtImport = false;
};

std::string ProgramFile(const std::string& relative) { return World().folder->File(relative.c_str()); }

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

void PutText(std::vector<uint8_t>& bytes, size_t at, const std::string& text)
{
    std::memcpy(bytes.data() + at, text.data(), text.size());
}

// Every file under the folder, as relative paths.
void ListTree(const std::string& folder, const std::string& prefix, std::set<std::string>& out, bool deep = true)
{
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((folder + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (name == "runlog.dat")  // dropped answers are logged
            continue;
        out.insert(prefix + name);
        if (deep && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ListTree(folder + name + "\\", prefix + name + "\\", out);
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
}

std::set<std::string> Listing(const std::string& folder, bool deep = true)
{
    std::set<std::string> out;
    ListTree(folder, "", out, deep);
    return out;
}

// The entries of a folder the answers' names could have made, as "folder|name". The temporary folder
// is shared with the other test programs running beside this one, so only these names are ours to watch.
std::set<std::string> OwnNamesIn(const std::vector<std::string>& folders, const std::vector<std::string>& names)
{
    std::set<std::string> out;
    for (const std::string& folder : folders)
        for (const std::string& name : names)
            if (::GetFileAttributesA((folder + name).c_str()) != INVALID_FILE_ATTRIBUTES)
                out.insert(folder + "|" + name);
    return out;
}

std::vector<std::string> FoldersAbove()
{
    const std::string parent = World().folder->Path() + "..\\";
    return {parent, parent + "..\\"};
}

class DialogueReplies : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new DialogueFrame;
        ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                                  World().main));
        hFrame = frame->GetSafeHwnd();
        windows.grade = &grade;
        previous = SetDialogueWindows(&windows);
        market = FindMarketInfo(0x1100);
        if (market == nullptr) {  // made for the test alone: other tests look the tables up
            RegisterMarketInfo(new MarketInfo(0x1100));
            market = FindMarketInfo(0x1100);
            madeMarket = true;
        }
        savedDate = market->block.tradingDate;
        market->block.tradingDate = 20261218;
        DrainServiceMessages();
    }
    void TearDown() override
    {
        market->block.tradingDate = savedDate;
        if (madeMarket)
            RemoveMarketInfo(0x1100);
        SetDialogueWindows(previous);
        FileWriteAside::SetFailureHook(nullptr);
        if (::IsWindow(hFrame))
            frame->DestroyWindow();
    }
    LRESULT Send(const std::vector<uint8_t>& packet, uint32_t session = kQuotesSession)
    {
        CommNotify record = DataNotice(session, packet);
        return SendToFrame(frame, record);
    }
    // The "VEL_GET_VELMAIN" sub-commands posted to the frame since the last call.
    std::vector<int> DrainServiceMessages()
    {
        std::vector<int> subs;
        MSG msg;
        const UINT id = GetServiceMessage();
        while (::PeekMessageA(&msg, hFrame, id, id, PM_REMOVE)) {
            subs.push_back(static_cast<int>(msg.wParam - id));
            if (msg.wParam - id == 105)
                delete[] reinterpret_cast<uint8_t*>(msg.lParam);
        }
        return subs;
    }
    int Stamp(const char* key) { return static_cast<int>(AfxGetApp()->GetProfileInt("LastUpdated", key, 0)); }
    void ClearStamp(const char* key) { AfxGetApp()->WriteProfileInt("LastUpdated", key, 0); }

    DialogueFrame* frame = nullptr;
    HWND hFrame = NULL;
    AnswerSink grade;
    RecordingWindows windows;
    DialogueWindows* previous = nullptr;
    MarketInfo* market = nullptr;
    bool madeMarket = false;
    uint32_t savedDate = 0;
};

std::vector<uint8_t> ExternalAnswer(const std::string& name, const std::string& data)
{
    std::vector<uint8_t> packet = MakeAnswer(0x0708, 284 + data.size(), 0);
    for (size_t i = 4; i < 24; ++i)
        packet[i] = static_cast<uint8_t>(i);
    PutText(packet, 24, name);
    WriteI32(packet, 280, static_cast<int32_t>(data.size()));
    PutText(packet, 284, data);
    return packet;
}

std::vector<uint8_t> DataFileAnswer(uint16_t type, const std::string& name, const std::string& data, int folder = 0)
{
    std::vector<uint8_t> packet = MakeAnswer(type, 420 + data.size(), 0);
    PutText(packet, 224, name);
    WriteI32(packet, 28, folder);
    WriteI32(packet, 16, 777);
    WriteI32(packet, 416, static_cast<int32_t>(data.size()));
    PutText(packet, 420, data);
    return packet;
}

std::vector<uint8_t> SettingsAnswer(const std::string& path, const std::string& text)
{
    std::vector<uint8_t> packet = MakeAnswer(0x0405, 280 + text.size(), 0);
    PutText(packet, 20, path);
    WriteI32(packet, 276, static_cast<int32_t>(text.size()));
    PutText(packet, 280, text);
    return packet;
}

}  // namespace

TEST_F(DialogueReplies, ExternalFileIsWrittenSplitOrImported)
{
    const std::vector<uint8_t> packet = ExternalAnswer("three.dat", "abc");
    Send(packet);
    std::string expected;
    const uint32_t half = 1, rest = 2;
    expected.append(reinterpret_cast<const char*>(&half), 4).append("a");
    expected.append(reinterpret_cast<const char*>(packet.data()), 285);
    expected.append(reinterpret_cast<const char*>(&rest), 4).append("bc");
    expected.append(reinterpret_cast<const char*>(packet.data()), 285);
    const std::string written = ReadAll(GetFolderPath(kFolderExternDll).GetString() + std::string("three.dat"));
    ASSERT_EQ(4u + 1 + 285 + 4 + 2 + 285, written.size());
    EXPECT_EQ(expected, written);

    auto express = std::make_unique<RecordingExpress>();
    RecordingExpress* seen = express.get();
    auto old = ReplaceExpressLibrary(std::move(express));
    Send(ExternalAnswer("X.FUN", "formula"));
    ASSERT_EQ(1u, seen->imports.size());
    EXPECT_EQ(0x910, seen->imports[0].type);
    EXPECT_EQ(0x8011, seen->imports[0].flags);
    EXPECT_TRUE(seen->existedAtImport);
    EXPECT_FALSE(Exists(seen->imports[0].path)) << "the imported file is deleted";
    ReplaceExpressLibrary(std::move(old));
}

TEST_F(DialogueReplies, NamesOutsideTheirFolderAreRefused)
{
    const std::vector<std::string> names = {"x.dll", "x.ini", "b.cfg", "Peltomark.exe"};
    const std::set<std::string> before = Listing(World().folder->Path());
    const std::set<std::string> aboveBefore = OwnNamesIn(FoldersAbove(), names);
    Send(ExternalAnswer("..\\..\\x.dll", "abc"));
    Send(SettingsAnswer("..\\x.ini", "[a]\r\nb=1\r\n"));
    Send(SettingsAnswer("Peltomark.exe", "[a]\r\nb=1\r\n"));
    Send(DataFileAnswer(0x0808, "b.cfg", "zip", 99));
    Send(DataFileAnswer(0x0808, "..\\b.cfg", "zip", 4));
    EXPECT_EQ(before, Listing(World().folder->Path()));
    EXPECT_EQ(aboveBefore, OwnNamesIn(FoldersAbove(), names));

    // The statics file is known by its last name component and lands in Setting alone.
    Send(DataFileAnswer(0x0505, "C:\\hkstatic.dat", "HK"));
    EXPECT_EQ("HK", ReadAll(ProgramFile("Setting\\hkstatic.dat")));
    // An archive name is trimmed; without the zip library nothing unpacks or stamps.
    ClearStamp("a.cfg");
    Send(DataFileAnswer(0x0808, " a.cfg ", "zip", 4));
    EXPECT_EQ("zip", ReadAll(ProgramFile("Setting\\a.cfg")));
    EXPECT_EQ(0, Stamp("a.cfg"));
}

TEST_F(DialogueReplies, SiteSettingsMergeOrReplaceWithTheirBackup)
{
    const std::string local = ProgramFile("Setting\\site.ini");
    ::DeleteFileA((local + "Bak").c_str());
    WriteAll(local, "[站点公共信息]\r\n当前版本号=1\r\nkeep=yes\r\n[other]\r\nold=1\r\n");
    Send(SettingsAnswer("Setting\\site.ini",
                        "[站点公共信息]\r\n当前版本号=2\r\n强制使用服务器配置=0\r\n[other]\r\nnew=2\r\n[more]\r\nx=3\r\n"));
    char value[64];
    ::GetPrivateProfileStringA("站点公共信息", "当前版本号", "", value, sizeof(value), local.c_str());
    EXPECT_STREQ("2", value);
    ::GetPrivateProfileStringA("站点公共信息", "keep", "", value, sizeof(value), local.c_str());
    EXPECT_STREQ("yes", value);
    ::GetPrivateProfileStringA("other", "old", "", value, sizeof(value), local.c_str());
    EXPECT_STREQ("1", value);
    ::GetPrivateProfileStringA("other", "new", "", value, sizeof(value), local.c_str());
    EXPECT_STREQ("2", value);
    ::GetPrivateProfileStringA("more", "x", "", value, sizeof(value), local.c_str());
    EXPECT_STREQ("3", value);

    const std::string forced = "[站点公共信息]\r\n强制使用服务器配置=1\r\n";
    const std::string old = ReadAll(local);
    FileWriteAside::SetFailureHook([](int step) { return step == 1; });
    Send(SettingsAnswer("site.ini", forced));
    FileWriteAside::SetFailureHook(nullptr);
    EXPECT_EQ(old, ReadAll(local)) << "a failed write puts the old file back";
    EXPECT_FALSE(Exists(local + "Bak"));

    Send(SettingsAnswer("site.ini", forced));
    EXPECT_EQ(forced, ReadAll(local));
    EXPECT_EQ(old, ReadAll(local + "Bak"));
}

TEST_F(DialogueReplies, ExRightsStreamAndStamps)
{
    StockKey a{0x1101, {'6', '0', '0', '0', '0', '0'}};
    StockKey b{0x1101, {'6', '0', '0', '0', '0', '1'}};
    ExRightList* listA = FindExRightList(&a);
    ExRightList* listB = FindExRightList(&b);
    ASSERT_NE(listA, nullptr);
    ASSERT_NE(listB, nullptr);
    // Other tests read these stocks' events: they come back afterwards.
    struct Restore {
        ExRightList *a, *b, savedA, savedB;
        ~Restore() { *a = savedA, *b = savedB; }
    } restore{listA, listB, *listA, *listB};
    listA->clear();
    listB->clear();
    auto answer = [](const std::vector<uint8_t>& stream) {
        std::vector<uint8_t> packet = MakeAnswer(0x0803, 20 + stream.size(), 0);
        WriteI32(packet, 16, static_cast<int32_t>(stream.size()));
        std::memcpy(packet.data() + 20, stream.data(), stream.size());
        return packet;
    };
    std::vector<uint8_t> stream(4, 0xFF);
    ClearStamp("exright.dat");
    Send(answer(stream));
    EXPECT_EQ(20261218, Stamp("exright.dat"));
    EXPECT_TRUE(listA->empty());

    // a: no records; b: one record with neither bonus nor rights.
    stream.clear();
    auto put = [&stream](const void* p, size_t n) {
        const size_t at = stream.size();
        stream.resize(at + n);
        std::memcpy(stream.data() + at, p, n);
    };
    const int32_t end = -1;
    uint8_t head[16] = {};
    std::memcpy(head, &a, 8);
    put(head, 16);
    put(&end, 4);
    std::memcpy(head, &b, 8);
    put(head, 16);
    const int32_t date = 20260105;
    const float values[4] = {0.0f, 0.0f, 5.0f, 0.25f};
    put(&date, 4);
    put(values, 16);
    put(&end, 4);
    put(&end, 4);
    market->block.tradingDate = 0;
    ClearStamp("exright.dat");
    Send(answer(stream));
    EXPECT_EQ(0, Stamp("exright.dat")) << "no stamp without a market date";
    EXPECT_TRUE(listA->empty());
    ASSERT_EQ(1u, listB->size());
    const ExRightItem item = (*listB)[0];  // packed: its fields are read by value
    const int32_t itemDate = item.date;
    const float ratio = item.ratio, cashTerm = item.cashTerm;
    EXPECT_EQ(date, itemDate);
    EXPECT_FLOAT_EQ(1.0f, ratio);
    EXPECT_FLOAT_EQ(-0.25f, cashTerm);
    EXPECT_TRUE(Exists(ProgramFile("Setting\\default.PWR")));
}

TEST_F(DialogueReplies, StockPoolBlockOnlyForItsCommand)
{
    auto pool = [](int32_t owner) {
        std::vector<uint8_t> packet = MakeAnswer(0x0408, 52 + 6, 0);
        WriteI32(packet, 4, owner);
        PutText(packet, 16, "pooltest");
        WriteI32(packet, 48, 6);
        PutText(packet, 52, "BLOCK!");
        return packet;
    };
    const std::string path = GetFolderPath(kFolderBlock).GetString() + std::string("pooltest.BLK");
    ::DeleteFileA(path.c_str());
    Send(pool(27191));
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(frame->drags.empty());
    Send(pool(27190));
    EXPECT_EQ("BLOCK!", ReadAll(path));
    EXPECT_EQ(std::vector<std::string>{"4101:pooltest"}, frame->drags);
}

TEST_F(DialogueReplies, GradedAnswersAndPasswordResults)
{
    const std::vector<uint8_t> table = BuildTextTableAnswerBlock(20054, "1\x01" "0\x01" "A", 0);
    std::vector<uint8_t> graded = MakeAnswer(0x0C0A, static_cast<int>(20 + table.size()), 0);
    WriteI32(graded, 16, static_cast<int32_t>(table.size()));
    std::memcpy(graded.data() + 20, table.data(), table.size());
    WriteI32(graded, 4, static_cast<int32_t>(frame->GetRequesterId() + 1));
    Send(graded);
    EXPECT_EQ(1u, grade.answers.size());
    EXPECT_EQ(0, frame->gradedReplies);
    EXPECT_TRUE(DrainServiceMessages().empty());
    WriteI32(graded, 4, static_cast<int32_t>(frame->GetRequesterId()));
    Send(graded);
    EXPECT_EQ(2u, grade.answers.size());
    EXPECT_EQ(1, frame->gradedReplies);
    EXPECT_EQ(std::vector<int>{110}, DrainServiceMessages());
    WriteI32(graded, 16, static_cast<int32_t>(table.size() + 1));  // more than came
    Send(graded);
    EXPECT_EQ(1, frame->gradedReplies);
    DrainServiceMessages();

    std::vector<uint8_t> password = MakeAnswer(0x010C, 40, 0);
    Send(password);
    EXPECT_TRUE(frame->boxes.empty());
    PutText(password, 24, "密码已修改");
    Send(password);
    EXPECT_EQ(std::vector<std::string>{"修改密码|密码已修改"}, frame->boxes);
}

TEST_F(DialogueReplies, InitialisationDataAndFloatingCommentary)
{
    std::vector<uint8_t> init = MakeAnswer(0x0101, 300, 1);
    CommNotify record = DataNotice(kQuotesSession, init);
    frame->OnDefaultReply(&record, 0, kQuotesSession);
    EXPECT_TRUE(frame->queued.empty()) << "nothing received, nothing queued";
    Send(init);
    EXPECT_EQ(std::vector<int>{300}, frame->queued);

    std::vector<uint8_t> commentary = MakeAnswer(0x0A08, 40, 0);
    Send(commentary);  // declined by a window made for it: closed again
    EXPECT_EQ(465u, windows.createdFor);
    EXPECT_EQ(nullptr, windows.GetFloatingCommentary());
    windows.createdFor = 0;
    windows.takeFloating = 1;
    Send(commentary);
    ASSERT_NE(nullptr, windows.GetFloatingCommentary());
    EXPECT_TRUE(::IsWindowVisible(windows.GetFloatingCommentary()));
    windows.createdFor = 0;
    windows.takeFloating = 0;
    Send(commentary);  // an open window that declines stays open
    EXPECT_EQ(0u, windows.createdFor);
    EXPECT_NE(nullptr, windows.GetFloatingCommentary());
}

TEST_F(DialogueReplies, OrderAnswersGoToTheContainerWithTheirLengthChecked)
{
    OrderContainer orders;
    windows.orders = &orders;
    std::vector<uint8_t> answer = MakeAnswer(0x0D04, 20 + 3, 0);
    WriteI32(answer, 16, 3);
    PutText(answer, 20, "xyz");
    Send(answer);
    ASSERT_EQ(1u, orders.blocks.size());
    const uint8_t expected[] = {35, 0, 0, 0, 11, 0, 0, 0, 'x', 'y', 'z'};
    EXPECT_EQ(std::vector<uint8_t>(expected, expected + sizeof expected), orders.blocks[0]);
    EXPECT_EQ(1u, grade.answers.size());
    EXPECT_EQ(std::vector<uint32_t>{kQuotesSession}, frame->leftPageChecks);
    WriteI32(answer, 16, 4);  // one byte more than came
    Send(answer);
    EXPECT_EQ(1u, orders.blocks.size());
    windows.orders = nullptr;
}

TEST_F(DialogueReplies, FinanceRecordsUpdateOrJoinTheMapAndAreSaved)
{
    auto records = [](const std::vector<std::pair<const char*, float>>& stocks) {
        std::vector<uint8_t> packet = MakeAnswer(0x0801, 20 + 168 * stocks.size(), 0);
        WriteU16(packet, 16, static_cast<uint16_t>(stocks.size()));
        for (size_t i = 0; i < stocks.size(); ++i) {
            WriteU16(packet, 20 + 168 * i, 0x1101);
            PutText(packet, 22 + 168 * i, stocks[i].first);
            WriteI32(packet, 28 + 168 * i, 1);
            std::memcpy(packet.data() + 32 + 168 * i, &stocks[i].second, 4);
        }
        return packet;
    };
    InsertFinanceRecord("600000", FinanceRecord{1, {}});
    ClearStamp("curfinance.fin");
    Send(records({{"600000", 2.5f}, {"600009", 7.0f}, {"600009", 9.0f}}));
    StockKey known{0x1101, {'6', '0', '0', '0', '0', '0'}};
    StockKey added{0x1101, {'6', '0', '0', '0', '0', '9'}};
    ASSERT_NE(nullptr, FindFinanceData(&known));
    ASSERT_NE(nullptr, FindFinanceData(&added));
    EXPECT_FLOAT_EQ(2.5f, FindFinanceData(&known)->items[0]);
    EXPECT_FLOAT_EQ(9.0f, FindFinanceData(&added)->items[0]) << "the found record takes the later values";
    EXPECT_EQ(20261218, Stamp("curfinance.fin"));
    const std::string saved = ReadAll(ProgramFile("Setting\\curfinance.fin"));
    EXPECT_NE(std::string::npos, saved.find("600009"));

    std::vector<uint8_t> lying = records({{"600000", 4.0f}});
    WriteU16(lying, 16, 2);  // two records claimed, one came
    Send(lying);
    EXPECT_FLOAT_EQ(2.5f, FindFinanceData(&known)->items[0]);
}

TEST_F(DialogueReplies, InformationListsAndReportPaths)
{
    auto list = [](uint16_t market, const std::vector<std::string>& titles, uint8_t sequence) {
        std::vector<uint8_t> packet = MakeAnswer(0x0502, 420 + 256 * titles.size(), 0);
        packet[2] = sequence;
        WriteU16(packet, 8, market);
        PutText(packet, 10, "600000");
        PutText(packet, 32, "%s特色资讯路径;sec;key");
        WriteI32(packet, 416, static_cast<int32_t>(256 * titles.size()));
        for (size_t i = 0; i < titles.size(); ++i)
            PutText(packet, 420 + 256 * i + 11, titles[i]);
        return packet;
    };
    const uint8_t current = AdvanceRequestSequence(0);
    Send(list(0x1101, {"公告 000001", "其他"}, current));
    EXPECT_EQ(-1, windows.shownItems) << "no item names the stock";
    Send(list(0x2101, {"公告 000001", "其他"}, current));
    EXPECT_EQ(2, windows.shownItems);
    EXPECT_EQ("sec-key", windows.shownTitle);

    const std::string lines = "净利润\r\n每股收益\r\n";
    std::vector<uint8_t> path = MakeAnswer(0x0502, 420 + lines.size(), 0);
    path[2] = static_cast<uint8_t>(current + 1);
    PutText(path, 32, "%S报表资讯路径;a;b");
    WriteI32(path, 416, static_cast<int32_t>(lines.size()));
    PutText(path, 420, lines);
    Send(path);
    CMapStringToString& set = GetReportInfoSet();
    CString value;
    EXPECT_EQ(2, set.GetCount());
    EXPECT_TRUE(set.Lookup("净利润", value));
    EXPECT_TRUE(set.Lookup("每股收益", value));
    set.RemoveAll();
}

TEST_F(DialogueReplies, ServerNotices)
{
    AfxGetApp()->WriteProfileString("LastUpdated", "账户到期提醒", "0");
    auto account = [](int32_t days) {
        std::vector<uint8_t> packet = MakeAnswer(0x0103, 72, 0);
        PutText(packet, 48, "张三");
        WriteI32(packet, 68, days);
        return packet;
    };
    Send(account(0));
    Send(account(31));
    EXPECT_TRUE(windows.reminders.empty());
    EXPECT_EQ((std::vector<int>{104, 104}), DrainServiceMessages());
    Send(account(7));
    ASSERT_EQ(1u, windows.reminders.size());
    EXPECT_EQ("张三您好,您的帐户还有 7 天将要到期，请关注，谢谢！", windows.reminders[0]);
    EXPECT_EQ(std::vector<int>{104}, DrainServiceMessages());
    const CString stored = AfxGetApp()->GetProfileString("LastUpdated", "账户到期提醒", "0");
    EXPECT_NEAR(static_cast<double>(std::time(nullptr)), std::strtod(stored, nullptr), 60.0);
    // Ten minutes later: no second reminder.
    char earlier[32];
    std::snprintf(earlier, sizeof(earlier), "%lld", static_cast<long long>(std::time(nullptr)) - 600);
    AfxGetApp()->WriteProfileString("LastUpdated", "账户到期提醒", earlier);
    Send(account(7));
    EXPECT_EQ(1u, windows.reminders.size());
    EXPECT_EQ(std::vector<int>{104}, DrainServiceMessages()) << "the page refresh comes in every case";

    std::vector<uint8_t> text = MakeAnswer(0x0104, 40, 'x');
    WriteI32(text, 16, 5);
    PutText(text, 20, "hello");
    Send(text);
    EXPECT_EQ(std::vector<std::string>{"hello"}, frame->prompts);

    std::vector<uint8_t> record = MakeAnswer(0x010E, 60, 0);
    for (size_t i = 2; i < record.size(); ++i)
        record[i] = static_cast<uint8_t>(i);
    Send(record, kFuturesSession);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, hFrame, GetServiceMessage(), GetServiceMessage(), PM_REMOVE));
    EXPECT_EQ(GetServiceMessage() + 105, msg.wParam);
    std::unique_ptr<uint8_t[]> block(reinterpret_cast<uint8_t*>(msg.lParam));
    std::vector<uint8_t> expected(record.begin(), record.begin() + 52);
    std::memcpy(expected.data() + 44, &kFuturesSession, 4);
    EXPECT_EQ(expected, std::vector<uint8_t>(block.get(), block.get() + 52));
}

TEST(DialogueUtilities, AppendToFileAndPushEntries)
{
    const std::string path = World().folder->File("append.log");
    AppendToFile(path.c_str(), "x", 0, true);
    EXPECT_FALSE(Exists(path));
    WriteAll(path, std::string(kAppendFileLimit + 1, 'a'));
    AppendToFile(path.c_str(), "xyz", 3, false);
    EXPECT_EQ("xyz", ReadAll(path));
    AppendToFile(path.c_str(), "q", 1, true);
    const std::string stamped = ReadAll(path);
    EXPECT_EQ(0u, stamped.find("xyz时间:"));
    EXPECT_EQ("\r\nq\r\n", stamped.substr(stamped.size() - 5));

    std::vector<uint8_t> push = MakeAnswer(0x0A02, 20 + 3 * 32, 0);
    WriteU16(push, 16, 3);
    auto entry = [&](int i, uint16_t market, const char* code, uint8_t fill) {
        WriteU16(push, 20 + 32 * i, market);
        std::memcpy(push.data() + 22 + 32 * i, code, 6);
        std::memset(push.data() + 28 + 32 * i, fill, 24);
    };
    entry(0, 0x1101, " 60000", 1);
    entry(1, 0x1101, "000001", 2);
    entry(2, 0x2101, "000001", 3);
    PushQuoteFields fields{};
    StockKey spaced{0, {'6', '0', '0', '0', '0', ' '}};  // "60000 " against " 60000"
    ASSERT_EQ(1, FindPushEntry(spaced, &fields, push.data(), static_cast<int>(push.size())));
    EXPECT_EQ(0x01010101u, fields.values[0]);
    StockKey other{0, {'6', '0', '0', '0', '0', '9'}};
    EXPECT_EQ(0, FindPushEntry(other, &fields, push.data(), static_cast<int>(push.size())));
    StockKey shenzhen{0x2101, {'0', '0', '0', '0', '0', '1'}};
    ASSERT_EQ(1, FindPushEntry(shenzhen, &fields, push.data(), static_cast<int>(push.size())));
    EXPECT_EQ(0x0303u, fields.last);
    EXPECT_EQ(0x03030303u, fields.values[2]);
}

TEST_F(DialogueReplies, MutatedAnswersStayInsideTheirBytesAndTheProgramFolder)
{
    const std::vector<std::string> written = {"a.txt", "evil.dll", "x.dat", "hkstatic.dat", "s.ini", "Setting",
                                              "x.FUN", "b"};
    const std::set<std::string> aboveBefore = OwnNamesIn(FoldersAbove(), written);
    GuardedBuffer guard;
    const uint16_t types[] = {0x0408, 0x0708, 0x0D04, 0x0C0A, 0x0405, 0x0505, 0x0502, 0x0811, 0x0813, 0x0806,
                              0x0808, 0x0801, 0x0803, 0x0101, 0x0A08, 0x010C, 0x0103, 0x0104, 0x010E};
    std::mt19937 random(111);
    const char* names[] = {"a.txt", "..\\..\\evil.dll", "C:\\x.dat", " hkstatic.dat ", "Setting\\s.ini", "x.FUN",
                           "CON", "..", "a/b", ""};
    for (int round = 0; round < 3000; ++round) {
        const uint16_t type = types[random() % std::size(types)];
        const size_t length = 2 + random() % 900;
        std::vector<uint8_t> bytes(length);
        for (auto& b : bytes)
            b = static_cast<uint8_t>(random());
        std::memcpy(bytes.data(), &type, 2);
        const char* name = names[random() % std::size(names)];
        for (size_t at : {16u, 20u, 24u, 36u, 224u})
            if (random() % 3 == 0 && at + std::strlen(name) + 1 <= length)
                std::memcpy(bytes.data() + at, name, std::strlen(name) + 1);
        for (size_t at : {16u, 48u, 68u, 276u, 280u, 416u})
            if (random() % 2 == 0 && at + 4 <= length) {
                const int32_t value = static_cast<int32_t>(random() % (length + 8)) - 4;
                std::memcpy(bytes.data() + at, &value, 4);
            }
        uint8_t* packet = guard.Place(bytes.data(), length);
        CommNotify record = {};
        record.size = sizeof(record);
        record.session = kQuotesSession;
        record.event = 4;
        record.subKind = kCommComplete;
        record.total = static_cast<int32_t>(length);
        record.done = static_cast<int32_t>(length);
        record.data = packet;
        if (type == 0x0103 || type == 0x0104 || type == 0x010E)
            frame->OnServerNotice(packet, &record);
        else
            frame->OnDefaultReply(&record, static_cast<int>(length), kQuotesSession);
    }
    DrainServiceMessages();
    EXPECT_EQ(aboveBefore, OwnNamesIn(FoldersAbove(), written));
    for (const std::string& file : Listing(World().folder->Path()))
        EXPECT_EQ(std::string::npos, file.find("evil")) << file;
}
