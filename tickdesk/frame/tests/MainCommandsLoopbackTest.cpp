// The password change, the system stock pool request and live screening's shared-memory
// requests over the real library to the loopback quote server: the bytes that reach it.
#include "tickdesk/frame/tests/LoopbackLoginFixture.h"
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include "shared/market/ProgramFolders.h"
#include <algorithm>
#include "datastore/SharedQuoteArea.h"
#include "formula/engine/AlertRecord.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/FormulaServices.h"
#include "tickdesk/frame/ChangePasswordRequest.h"
#include "tickdesk/frame/MainCommandServices.h"

namespace {

// The password dialog stand-in: fills the record as the dialog would.
class PasswordServices : public MainCommandServices {
public:
    bool RunChangePasswordDialog(CWnd*, PasswordAccountRecord* record) override
    {
        // The user field may be filled to its last byte with no terminator, so the length is
        // bounded by strnlen. Both password fields are cleared first, which leaves zeros after the
        // 12 bytes of the old password for the packet comparison.
        user.assign(record->user, strnlen(record->user, sizeof record->user));
        std::memset(record->oldPassword, 0, sizeof record->oldPassword);
        std::memset(record->newPassword, 0, sizeof record->newPassword);
        std::memcpy(record->oldPassword, "OLDSCRAMBLED", 12);
        std::memset(record->newPassword, 'N', 64);
        return true;
    }
    std::string user;
};

class MainCommandsLoopback : public loopback::Fixture {
protected:
    MainCommandsLoopback() : loopback::Fixture("行情-回环", 0x0001) {}

    // The server's requests of a type.
    std::vector<loopback::Bytes> RequestsOfType(uint16_t type) const
    {
        std::vector<loopback::Bytes> found;
        // The size test has to come first, because a packet shorter than two bytes has no type to
        // read. Matches are copied in the order of server.Requests(), so a caller can keep them
        // while more packets come in.
        for (const loopback::Bytes& packet : server.Requests())
            if (packet.size() >= 2 && loopback::U16(packet.data()) == type)
                found.push_back(packet);
        return found;
    }
};

}  // namespace

// Drives command 30267 from the frame through the real connection. The login and the first quotes
// batch have to be over first, because the expected user is read from the quotes channel's Info().
TEST_F(MainCommandsLoopback, PasswordChangeReachesTheServerByteForByte)
{
    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; })) << "no login request reached the server";
    ASSERT_TRUE(WaitForQuotesBatch());
    CommConnection* quotes = GetCommDataManager().GetCommConnection(kChannelQuotes);
    ASSERT_NE(quotes, nullptr);
    const std::string user = quotes->Info().userId;

    auto services = std::make_unique<PasswordServices>();
    // The unique_ptr gives up ownership on the next line, so this raw pointer is the way back to
    // the recorded user. It holds only while the services are installed, which is why seen is read
    // before the previous services are put back.
    PasswordServices* seen = services.get();
    auto previous = ReplaceMainCommandServices(std::move(services));
    frame->SendMessage(WM_COMMAND, 30267, 0);
    ASSERT_TRUE(Pump([&] { return !RequestsOfType(kChangePasswordType).empty(); })) << "no 0x010C reached the server";
    const loopback::Bytes request = RequestsOfType(kChangePasswordType).front();

    // The type 0x010C is stored low byte first, as 0C 01. The user starts at 20, the old password
    // at 84 and the new one at 148, each 64 bytes after the last (20 + 64 = 84). Every byte not
    // set here must arrive as zero.
    loopback::Bytes expected(228, 0);
    expected[0] = 0x0C;
    expected[1] = 0x01;
    ASSERT_EQ(request.size(), 228u);
    // The sequence byte changes from request to request, so it is taken over from the packet and
    // checked only for not being zero.
    expected[2] = request[2];
    EXPECT_NE(request[2], 0) << "the request sequence";
    const uint32_t tag = frame->GetRequesterId();
    std::memcpy(&expected[4], &tag, 4);
    expected[16] = 25;
    // The limit of 64 keeps a long user id from running into the old password at 84.
    std::memcpy(&expected[20], user.data(), std::min<size_t>(user.size(), 64));
    std::memcpy(&expected[84], "OLDSCRAMBLED", 12);
    std::memset(&expected[148], 'N', 64);
    EXPECT_EQ(request, expected);
    EXPECT_EQ(seen->user, user) << "the dialog starts with channel 1's user";
    ReplaceMainCommandServices(std::move(previous));
}

TEST_F(MainCommandsLoopback, SystemStockPoolRequestGoesOutOnChannelOne)
{
    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; }));
    ASSERT_TRUE(WaitForQuotesBatch());
    World().main->MDIActivate(frame);
    frame->SendMessage(WM_COMMAND, 27190, 0);
    ASSERT_TRUE(Pump([&] { return !RequestsOfType(0x0408).empty(); })) << "no 0x0408 reached the server";
    const loopback::Bytes request = RequestsOfType(0x0408).front();
    ASSERT_EQ(request.size(), 64u);
    // Type 0x0408 goes out as 08 04. Offset 4 holds the command id 27190, not the frame's
    // requester id as in the password request, and the pool's name starts at 24 with zeros behind
    // it.
    loopback::Bytes expected(64, 0);
    expected[0] = 0x08;
    expected[1] = 0x04;
    expected[2] = request[2];
    const int32_t owner = 27190;
    std::memcpy(&expected[4], &owner, 4);
    expected[16] = 64;
    std::memcpy(&expected[24], "系统股票池", std::strlen("系统股票池"));
    EXPECT_EQ(request, expected);
}


TEST_F(MainCommandsLoopback, LiveScreeningSendsTenSharedMemoryRequestsInOneComposite)
{
    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; }));
    ASSERT_TRUE(WaitForQuotesBatch());
    SharedQuoteArea::Close();
    // A batch size out of range is put back to 70 when the requests are made.
    AfxSendInProcess(frame->m_hWnd, ::RegisterWindowMessageA("Compile Data"), 100, 200);
    EXPECT_EQ(GetFormulaServiceState().batchSize, 200);

    std::vector<std::unique_ptr<StockEntry>> stocks;
    AlertRecord first, second;
    std::vector<StockKey> domestic;
    // The alerts hold bare pointers, while stocks owns the entries and is declared before both
    // alerts, so it outlives them. Keys added with kept set go into domestic, from which the
    // expected packets are built.
    auto add = [&](AlertRecord& alert, MarketType type, const std::string& code, bool kept) {
        auto stock = std::make_unique<StockEntry>();
        stock->key.type = type;
        stock->key.SetCode(code.c_str());
        alert.stocks.Add(stock.get());
        if (kept)
            domestic.push_back(stock->key);
        stocks.push_back(std::move(stock));
    };
    // The first digit cycles through 6, 0 and 3 and the other five are i, giving 600000, 000001,
    // 300002 and so on. No code occurs twice, and six digits with the terminator fit the 8 bytes.
    // The first 1300 stocks go to one alert, the rest to the other.
    for (int i = 0; i < 2600; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%c%05d", "603"[i % 3], i);
        add(i < 1300 ? first : second, i % 2 ? 0x1101 : 0x1201, code, true);
    }
    add(first, 0x1100, "000300", false);   // an index
    add(second, 0x1109, "600998", false);  // low nibble 9
    add(second, 0x1101, "900901", false);  // a code beginning with 9
    CPtrArray alerts;
    alerts.Add(&first);
    alerts.Add(&second);
    ASSERT_EQ(frame->PrepareLiveScreening(&alerts), 1);
    // The 200 was stored as it came and is replaced only while PrepareLiveScreening runs, so byte
    // 22 of each request below is 70.
    EXPECT_EQ(GetFormulaServiceState().batchSize, 70);

    auto sharedRequests = [&] { return RequestsOfType(0x8000); };
    ASSERT_TRUE(Pump([&] { return sharedRequests().size() >= 10; })) << sharedRequests().size();
    // The condition is never true, so this waits out its whole time. An eleventh request sent late
    // would then be counted by the next check.
    Pump([] { return false; }, 200);
    const std::vector<loopback::Bytes> requests = sharedRequests();
    ASSERT_EQ(requests.size(), 10u);
    // All in one composite.
    std::vector<int> batches;
    for (size_t i = 0; i < server.Requests().size(); ++i)
        if (loopback::U16(server.Requests()[i].data()) == 0x8000)
            batches.push_back(server.RequestBatches()[i]);
    EXPECT_EQ(std::count(batches.begin(), batches.end(), batches.front()), 10);

    // The requests list the stocks of both alerts merged, by code bytes and then by type. The
    // codes here are unique, so the type never decides.
    std::sort(domestic.begin(), domestic.end(), [](const StockKey& a, const StockKey& b) {
        const int byCode = std::memcmp(a.code, b.code, sizeof a.code);
        return byCode != 0 ? byCode < 0 : a.type < b.type;
    });
    // 301 + 7 × 300 + 100 + 99 = 2600, so the kept stocks are all sent and the three others appear
    // in no request.
    const size_t sizes[] = {301, 300, 300, 300, 300, 300, 300, 300, 100, 99};
    size_t at = 0;
    const uint32_t requester = frame->GetRequesterId();
    for (size_t r = 0; r < 10; ++r) {
        const size_t n = sizes[r];
        // A 32-byte head, 8 bytes for each key and 16 zero bytes at the end: 301 stocks make 48 +
        // 2408 = 2456 bytes. The first key is repeated at offset 8, offset 16 holds the count plus
        // 3 (304) and offset 28 the plain count (301).
        loopback::Bytes expected(48 + 8 * n, 0);
        expected[1] = 0x80;
        std::memcpy(&expected[4], &requester, 4);
        std::memcpy(&expected[8], &domestic[at], 8);
        const uint16_t count3 = static_cast<uint16_t>(n + 3);
        std::memcpy(&expected[16], &count3, 2);
        expected[20] = 1;
        expected[22] = 70;
        expected[24] = 16;
        const uint32_t count = static_cast<uint32_t>(n);
        std::memcpy(&expected[28], &count, 4);
        std::memcpy(&expected[32], &domestic[at], 8 * n);
        at += n;
        EXPECT_EQ(requests[r], expected) << "request " << r;
    }
    SharedQuoteArea::Close();
}

TEST_F(MainCommandsLoopback, ReinitialisationKeepsTheOldFilesWhenTheServerGoesBeforeAnswering)
{
    frame->ConnectToServers();
    ASSERT_TRUE(Pump([&] { return server.Logins() == 1; }));
    ASSERT_TRUE(WaitForQuotesBatch());
    const std::string initDat = GetFolderPath(kFolderInitDat).GetString();
    // The length is given because the text has a zero byte inside: 16 characters and three more
    // bytes make 19. Without it the string would end at the zero.
    const std::string old = std::string("old market bytes\0\x01\x02", 19);
    {
        // The inner block closes the stream before the command is sent, so the bytes are on disk
        // and no open handle holds the file in place.
        std::ofstream out(initDat + "kept-aside.dat", std::ios::binary | std::ios::trunc);
        out.write(old.data(), static_cast<std::streamsize>(old.size()));
    }
    // Requests of this type may already have gone out around the login, so the test waits for the
    // count to grow rather than for a first one.
    const size_t initsBefore = RequestsOfType(0x0101).size();
    frame->SendMessage(WM_COMMAND, 30104, 0);
    ASSERT_TRUE(Pump([&] { return RequestsOfType(0x0101).size() > initsBefore; }))
        << "the re-initialisation request reached the server";
    EXPECT_EQ(::GetFileAttributesA((initDat + "kept-aside.dat").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the old files are out of the way while the new ones come";
    // The server goes without answering: the old files are back, byte for byte.
    server.DropNewest();
    // Polled by Pump, so the file is opened afresh on each try. A missing or partly written file
    // just counts as not yet restored.
    const auto restored = [&] {
        std::ifstream in(initDat + "kept-aside.dat", std::ios::binary);
        return in && std::string(std::istreambuf_iterator<char>(in), {}) == old;
    };
    EXPECT_TRUE(Pump(restored));
    ::DeleteFileA((initDat + "kept-aside.dat").c_str());
}
