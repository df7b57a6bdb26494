/*
 * Builds the process-wide world the frame tests run in and the packets they send. A global test
 * environment fills the struct behind World() before the first test and takes it down after the
 * last, so the frame helpers can rely on its main window as parent. The packet builders return
 * byte vectors that nest: an answer can be compressed or packed into a composite. DataNotice then
 * wraps the bytes in a record that points to them, and SendToFrame delivers it synchronously.
 */
#include "FrameFixture.h"
#include "datastore/LocalCommLibrary.h"
#include "shared/market/CommLibrary.h"
#include "tickdesk/frame/ConnectProgress.h"

BEGIN_MESSAGE_MAP(AnswerSink, CWnd)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(RecordingView, CZqBaseView)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
END_MESSAGE_MAP()

FrameWorld& World()
{
    // Made on first use, so it doesn't depend on the order in which source files initialise their
    // globals.
    static FrameWorld world;
    return world;
}

namespace {

class FrameEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        FrameWorld& world = World();
        // The temporary folder comes first because the later paths lie in it. Its Setting
        // directory is made by hand, as WritePrivateProfileString creates a file but not the
        // directory for it.
        world.folder = new MarketTempFolder;
        ::CreateDirectoryA(world.folder->File("Setting").c_str(), nullptr);
        SetModuleFolder(world.folder->Path().c_str());
        // The channels need a communication library: the stand-in, as Linkwire.dll.
        char self[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string stub = self;
        // Swaps the program's file name for the stub's: C:\\t\\run.exe gives
        // C:\\t\\StubLinkwire.dll. Without a backslash, npos + 1 wraps to 0 and the bare stub name
        // remains.
        stub = stub.substr(0, stub.find_last_of('\\') + 1) + "StubLinkwire.dll";
        ASSERT_TRUE(::CopyFileA(stub.c_str(), world.folder->File("Linkwire.dll").c_str(), FALSE)) << stub;
        CommLibrary::SetLibraryFolder(world.folder->Path().c_str());
        world.app = new CWinApp("PageFrameTests");
        // The channels must not start reconnecting on their own during the tests.
        GetCommDataManager().SetTimersEnabled(false);
        world.main = new CMDIFrameWnd;
        ASSERT_TRUE(world.main->Create(NULL, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        world.app->m_pMainWnd = world.main;
        world.first = MakeFrame("");
        ASSERT_NE(world.first, nullptr);
        // A snapshot, because the frame's own counter can go on rising during the tests.
        world.firstServiceMessages = world.first->serviceMessages;
        // The quotes and futures channels get sessions of their own.
        CommConnection* quotes = GetCommDataManager().GetCommConnection(kChannelQuotes);
        CommConnection* futures = GetCommDataManager().GetCommConnection(kChannelFutures);
        ASSERT_NE(quotes, nullptr);
        ASSERT_NE(futures, nullptr);
        quotes->SetSessionHandle(kQuotesSession);
        futures->SetSessionHandle(kFuturesSession);
    }

    void TearDown() override
    {
        FrameWorld& world = World();
        CloseConnectProgressWindow();
        for (CommThreadData* data : GetCommDataManager().Channels())
            if (data->Connection() != nullptr)
                data->Connection()->SetSessionHandle(0);  // nothing to drop in a library never loaded
        if (world.main != nullptr && world.main->IsWindow())
            world.main->DestroyWindow();
        world.app->m_pMainWnd = nullptr;
        // The session number is read before the close because it is 0 afterwards, and the check
        // that its source is gone needs the old value.
        const uint32_t store = GetLocalStoreSession();
        CloseGlobalObjects();
        EXPECT_EQ(GetLocalStoreSession(), 0u);
        EXPECT_EQ(LocalCommLibrary::FindSource(store), nullptr) << "the exit closes the local data store";
        CloseGlobalObjects();  // nothing left: touches nothing
        delete world.app;
        SetModuleFolder("");
        delete world.folder;
    }
};

// The initialiser registers the environment before main runs; googletest takes ownership and
// deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new FrameEnvironment);

}  // namespace

TestPageFrame* MakeFrame(const char* pageName)
{
    auto* frame = new TestPageFrame;
    // The definition is set before Create so that the page name is already there while the window
    // is being created. A null or empty name sets none.
    if (pageName != nullptr && pageName[0] != '\0') {
        PageDefinition definition;
        definition.name = pageName;
        frame->SetPageDefinition(definition);
    }
    if (!frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                       World().main))
        return nullptr;
    return frame;
}

RecordingView* AddRecordingView(CZqChildFrame* frame)
{
    auto* view = new RecordingView;
    if (!view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 0xE900, nullptr))
        return nullptr;
    return view;
}

// Overwrites bytes in place and never grows the vector, so it must already hold at + 2 bytes;
// WriteI32 needs at + 4.
void WriteU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) { PutValue(&bytes[at], 0, value); }

void WriteI32(std::vector<uint8_t>& bytes, size_t at, int32_t value) { PutValue(&bytes[at], 0, value); }

// The type takes the first two bytes, so length must be at least 2; the rest keeps the fill value.
std::vector<uint8_t> MakeAnswer(uint16_t type, size_t length, uint8_t fill)
{
    std::vector<uint8_t> packet(length, fill);
    WriteU16(packet, 0, type);
    return packet;
}

// Layout: type 0x8001 at 0, compressed size at 4, original size at 8, the zlib stream from 12 and
// one extra byte after it. A packet of 100 bytes that shrinks to 20 gives 33 bytes, with 20 at 4
// and 100 at 8.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& packet)
{
    uLongf size = compressBound(static_cast<uLong>(packet.size()));
    std::vector<uint8_t> out(12 + size + 1, 0);
    compress(out.data() + 12, &size, packet.data(), static_cast<uLong>(packet.size()));
    out.resize(12 + size + 1);
    WriteU16(out, 0, 0x8001);
    WriteI32(out, 4, static_cast<int32_t>(size));
    WriteI32(out, 8, static_cast<int32_t>(packet.size()));
    return out;
}

// The piece count stands at 16 and a table of 16-bit lengths starts at 18, followed by the pieces.
// Pieces of 30 and 50 bytes start at 22 and 52, 102 bytes in all. A length must fit 16 bits.
std::vector<uint8_t> MakeComposite(const std::vector<std::vector<uint8_t>>& pieces)
{
    std::vector<uint8_t> out(18 + 2 * pieces.size(), 0);
    WriteU16(out, 0, 0x8FFE);
    WriteU16(out, 16, static_cast<uint16_t>(pieces.size()));
    for (size_t i = 0; i < pieces.size(); ++i) {
        WriteU16(out, 18 + 2 * i, static_cast<uint16_t>(pieces[i].size()));
        out.insert(out.end(), pieces[i].begin(), pieces[i].end());
    }
    return out;
}

CommNotify DataNotice(uint32_t session, const std::vector<uint8_t>& packet)
{
    CommNotify record = {};
    record.size = kCommNotifyDataSize;
    record.session = session;
    record.event = kCommReceived;
    record.serverKind = kServerQuotes;
    record.subKind = kCommComplete;
    record.total = static_cast<int32_t>(packet.size());
    record.done = static_cast<int32_t>(packet.size());
    // The record borrows the packet's bytes, so the vector must stay alive and unchanged until the
    // record has been sent.
    record.data = packet.data();
    return record;
}

LRESULT SendToFrame(CZqChildFrame* frame, CommNotify& record)
{
    return frame->SendMessage(GetCommDataMessage(), 0, reinterpret_cast<LPARAM>(&record));
}
