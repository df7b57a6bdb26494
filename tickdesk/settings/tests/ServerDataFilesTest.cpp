#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/reports/ServerEdition.h"
#include "tickdesk/settings/ServerDataFiles.h"

namespace {

constexpr MarketType kShanghai = 0x1100;

// The two folders of an install and the server edition switched on for the test.
class ServerFilesTest : public ::testing::Test {
protected:
    void SetUp() override { m_edition = SetServerEditionForTests(1); }
    void TearDown() override { SetServerEditionForTests(m_edition); }

    std::string Source(int kind) const { return ServerFileName(m_source.Path().c_str(), kShanghai, kind).GetString(); }
    std::string Target(int kind) const { return ServerFileName(m_target.Path().c_str(), kShanghai, kind).GetString(); }
    void WriteSource(int kind, size_t size) { MarketTempFolder::WriteBytes(Source(kind), std::string(size, 'x')); }
    // real 224, trend 1, stockinfo 1424, initinfo 64, other 48, bourseinfo 8: complete.
    void WriteCompleteSet()
    {
        WriteSource(kServerReal, 224);
        WriteSource(kServerTrend, 1);
        WriteSource(kServerStockInfo, 1424);
        WriteSource(kServerInitInfo, 64);
        WriteSource(kServerOther, 48);
        WriteSource(kServerBourseInfo, 8);
        WriteSource(kServerCdp, 5);
    }
    int Install(bool withTicks)
    {
        ServerFileStatus status;
        status.line = [this](const CString& text) { m_lines.emplace_back(text.GetString()); };
        status.message = [this](const CString& text) { m_messages.emplace_back(text.GetString()); };
        return InstallServerFiles(m_source.Path().c_str(), m_target.Path().c_str(), kShanghai, withTicks, status);
    }

    MarketTempFolder m_source;
    MarketTempFolder m_target;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_messages;
    int m_edition = 0;
};

TEST_F(ServerFilesTest, NamesFollowTheKindsInOrder)
{
    const char* kinds[] = {"real", "tick", "trend", "stockinfo", "bourseinfo", "initinfo", "other", "cdp", "broker"};
    for (int kind = 0; kind < kServerFileKinds; ++kind)
        EXPECT_EQ(std::string("C:\\d\\国内股票-上证证券-") + kinds[kind] + ".1101",
                  ServerFileName("C:\\d\\", 0x1101, kind).GetString());
}

TEST_F(ServerFilesTest, CompleteSetIsListedAndInstalled)
{
    WriteCompleteSet();
    std::vector<CString> names;
    uint64_t realSize = 0;
    CString tick = "tick: ";
    ASSERT_FALSE(CheckServerFiles(m_source.Path().c_str(), kShanghai, true, &names, &realSize, &tick))
        << "tick is required when ticks were downloaded";
    EXPECT_TRUE(names.empty());
    ASSERT_TRUE(CheckServerFiles(m_source.Path().c_str(), kShanghai, false, &names, &realSize, &tick));
    EXPECT_EQ(224u, realSize);
    EXPECT_EQ("tick: " + Source(kServerTick), tick.GetString());
    ASSERT_EQ(9u, names.size());
    EXPECT_STREQ("国内股票-上证证券-real.1100", names[0].GetString());
    EXPECT_STREQ("国内股票-上证证券-broker.1100", names[8].GetString());

    EXPECT_EQ(1, Install(false));
    EXPECT_EQ(std::vector<std::string>{"复制文件..."}, m_lines);
    EXPECT_TRUE(m_messages.empty());
    for (int kind : {kServerReal, kServerTick, kServerTrend, kServerStockInfo, kServerBourseInfo, kServerInitInfo,
                     kServerOther, kServerCdp}) {
        EXPECT_TRUE(MarketTempFolder::Exists(Target(kind))) << kind;
        EXPECT_FALSE(MarketTempFolder::Exists(Source(kind))) << kind;
    }
    EXPECT_EQ(std::string(1424, 'x'), MarketTempFolder::ReadBytes(Target(kServerStockInfo)));
    EXPECT_FALSE(MarketTempFolder::Exists(Target(kServerBroker)));
}

TEST_F(ServerFilesTest, IncompleteSetsCopyNothing)
{
    struct Case {
        const char* name;
        int kind;
        size_t size;
        bool removed;
    } cases[] = {
        {"other not a multiple of 24", kServerOther, 50, false}, {"bourseinfo missing", kServerBourseInfo, 0, true},
        {"trend empty", kServerTrend, 0, false}, {"real not a multiple of 112", kServerReal, 113, false},
        {"stockinfo empty", kServerStockInfo, 0, false}, {"initinfo not a multiple of 32", kServerInitInfo, 33, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCompleteSet();
        if (c.removed)
            ::DeleteFileA(Source(c.kind).c_str());
        else
            WriteSource(c.kind, c.size);
        EXPECT_FALSE(CheckServerFiles(m_source.Path().c_str(), kShanghai, false, nullptr, nullptr, nullptr));
        m_lines.clear();
        m_messages.clear();
        EXPECT_EQ(0, Install(false));
        const std::vector<std::string> expected{"[国内股票-上证证券] 文件下载不完整，需要重新下载..."};
        EXPECT_EQ(expected, m_lines);
        EXPECT_EQ(expected, m_messages);
        EXPECT_TRUE(m_target.Files().empty());
        EXPECT_TRUE(MarketTempFolder::Exists(Source(kServerReal)));
    }
}

TEST_F(ServerFilesTest, TickPlaceholderHasOneRecordPerRealRecord)
{
    WriteCompleteSet();
    WriteSource(kServerReal, 336);
    ASSERT_TRUE(CheckServerFiles(m_source.Path().c_str(), kShanghai, false, nullptr, nullptr, nullptr));
    ASSERT_EQ(1, Install(false));
    const std::string tick = MarketTempFolder::ReadBytes(Target(kServerTick));
    ASSERT_EQ(3u * 14008u, tick.size());
    for (size_t record = 0; record < 3; ++record) {
        for (size_t i = 0; i < 14008; ++i) {
            const char expected = i >= 4 && i < 8 ? '\xff' : '\0';
            if (tick[record * 14008 + i] != expected)
                FAIL() << "record " << record << " byte " << i;
        }
    }
}

TEST_F(ServerFilesTest, PlaceholderAboveTwoGigabytesIsNotWritten)
{
    const std::string tick = m_source.File("tick");
    EXPECT_FALSE(WriteTickPlaceholder(kServerRealRecord * (kMaxTickPlaceholder / kServerTickRecord + 1), tick.c_str()));
    EXPECT_FALSE(WriteTickPlaceholder(uint64_t{1} << 40, tick.c_str()));
    EXPECT_FALSE(MarketTempFolder::Exists(tick));
    EXPECT_TRUE(WriteTickPlaceholder(kServerRealRecord, tick.c_str()));
    EXPECT_EQ(14008u, GetFileSize32(tick.c_str()));
    EXPECT_EQ(0u, GetFileSize32(m_source.File("missing").c_str()));
}

TEST_F(ServerFilesTest, FailedCopyKeepsEverySourceAndTheOldTarget)
{
    WriteCompleteSet();
    MarketTempFolder::WriteBytes(Target(kServerInitInfo), "old initinfo");
    // The old target held open without sharing: the copy cannot be moved over it.
    const HANDLE held = ::CreateFileA(Target(kServerInitInfo).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const int result = Install(false);
    ::CloseHandle(held);
    EXPECT_EQ(0, result);
    EXPECT_EQ(std::vector<std::string>{"文件复制错误，请手工复制！"}, m_messages);
    EXPECT_EQ("old initinfo", MarketTempFolder::ReadBytes(Target(kServerInitInfo)));
    for (int kind : {kServerReal, kServerTick, kServerTrend, kServerStockInfo, kServerBourseInfo, kServerInitInfo,
                     kServerOther, kServerCdp})
        EXPECT_TRUE(MarketTempFolder::Exists(Source(kind))) << kind;
}

TEST_F(ServerFilesTest, ClientEditionInstallsNothing)
{
    WriteCompleteSet();
    SetServerEditionForTests(0);
    EXPECT_EQ(0, Install(false));
    EXPECT_TRUE(m_target.Files().empty());
    EXPECT_TRUE(MarketTempFolder::Exists(Source(kServerReal)));
}

}  // namespace
