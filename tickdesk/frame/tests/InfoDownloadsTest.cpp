// The information-site downloads: the service address from the site settings, the form
// fields made from request packets, the jobs handed to the download library (a stand-in that
// records them) and the small file and site-name helpers.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "FrameFixture.h"
#include "PullbayInFolder.h"
#include "datastore/MarkedLetterText.h"
#include "shared/market/DownloadLibrary.h"
#include "shared/market/tests/doubles/LibraryDoubleLog.h"
#include "tickdesk/frame/InfoDownloads.h"

namespace {

// The name is appended directly, so the folder path must already end in a separator.
std::string Setting(const char* name) { return std::string(GetFolderPath(kFolderSetting)) + name; }


// Cuts a recorded job at each bar and keeps empty fields, so positions stay fixed: "a||b" gives
// "a", "" and "b". A line without a bar comes back as a single part.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = line.find('|', start)) != std::string::npos; start = end + 1)
        parts.push_back(line.substr(start, end - start));
    parts.push_back(line.substr(start));
    return parts;
}

TEST(InfoDownloads, ServiceAddressComesFromTheSiteEntry)
{
    const std::string comm = Setting("Communication.ini");
    // The settings file is shared with the other tests, so its bytes are kept and written back at
    // the end.
    const std::string kept = MarketTempFolder::ReadBytes(comm);
    // A virtual path in the site section replaces the caller's path; without one the caller's is
    // used. An empty command adds nothing, not even the "&", and an empty path leaves just the
    // host, with the command dropped.
    const struct {
        const char* entry;  // the site section's text, null: none
        const char* path;
        const char* command;
        const char* address;
    } cases[] = {
        {nullptr, "info/Info.dll?", "VelInfoCommand", "http://127.0.0.1/info/Info.dll?Info&"},
        {"Socket/Http/Https_Address0=10.0.0.2\r\nSocket/Http/Https_HttpVirtualPath0=v/x.dll?\r\n", "info/Info.dll?",
         "VelInfoCommand", "http://10.0.0.2/v/x.dll?VelInfoCommand&"},
        {"Socket/Http/Https_Address0=10.0.0.2\r\n", "info/Info.dll?", "VelInfoCommand",
         "http://10.0.0.2/info/Info.dll?VelInfoCommand&"},
        {"Socket/Http/Https_Address0=10.0.0.2\r\n", "info/Info.dll?", "", "http://10.0.0.2/info/Info.dll?"},
        {"Socket/Http/Https_Address0=10.0.0.2\r\n", "", "VelInfoCommand", "http://10.0.0.2/"},
    };
    for (const auto& c : cases) {
        // Rewritten before every case, so the address must be read from the file on each call and
        // not remembered. A null entry leaves the file empty.
        MarketTempFolder::WriteBytes(comm, c.entry != nullptr ? std::string("[资讯站点]\r\n") + c.entry : "");
        // The function takes the command first and the path second, the reverse of the table's
        // order.
        EXPECT_STREQ(c.address, BuildInfoServiceUrl(c.command, c.path)) << (c.entry ? c.entry : "no entry");
    }
    MarketTempFolder::WriteBytes(comm, kept);
}

TEST(InfoDownloads, TheLibraryIsInitialisedOnceAndGetsEachJobAsFilled)
{
    PullbayInFolder library;
    ASSERT_TRUE(library.Copied());
    ASSERT_TRUE(GetDownloadLibrary().IsLoaded());
    // A second call must not initialise again; the count of one below proves it.
    GetDownloadLibrary();
    std::vector<std::string> jobs = library.Jobs();
    ASSERT_EQ(1u, jobs.size()) << "one initialisation job, on the first call only";
    std::vector<std::string> init = Split(jobs[0]);
    const CWinApp* app = AfxGetApp();
    // A null profile name is expected to reach the library as empty text.
    EXPECT_EQ(app->m_pszProfileName != nullptr ? app->m_pszProfileName : "", init[0]);
    EXPECT_EQ("资讯站点", init[1]);
    EXPECT_EQ("0xa0000", init[2]);
    EXPECT_STREQ("资讯站点", InfoSiteName);
    EXPECT_STREQ("资讯", InfoSiteGroup);

    DownloadJob job;
    job.flags = kDownloadJobInfoCommand;
    job.notifyMessage = 0xC123;
    // Forty zero bytes with a name at 16 and another at 23. A name may take 16 bytes, so the
    // second ends at 39 and still fits.
    std::vector<uint8_t> packet(40, 0);
    packet[0] = 0x01;
    packet[1] = 0x0B;
    std::memcpy(&packet[16], "AB", 2);
    std::memcpy(&packet[23], "INFONAME", 8);
    ASSERT_TRUE(AddNamedInfoRequestField(&job, "p:", packet.data(), 40));
    EXPECT_EQ(1, SubmitDownloadJob(&job, "http://10.0.0.2/info/Info.dll?VelInfoCommand&"));
    // A null job is refused and leaves no trace: the list read next holds the one real job. Since
    // the initialisation job isn't in it either, Jobs() gives what came since the last reading.
    EXPECT_EQ(0, SubmitDownloadJob(nullptr, "x"));
    jobs = library.Jobs();
    ASSERT_EQ(1u, jobs.size());
    const std::vector<std::string> parts = Split(jobs[0]);
    ASSERT_EQ(11u, parts.size()) << jobs[0];
    const std::string temporary = GetFolderPath(kFolderDownloadDataTemp).GetString();
    EXPECT_EQ("http://10.0.0.2/info/Info.dll?VelInfoCommand&", parts[0]);
    EXPECT_EQ("0x10000", parts[2]) << "the caller's flags";
    // The test never set mode and option; submitting fills them in, together with the folders and
    // the window below.
    EXPECT_EQ("1", parts[3]) << "mode";
    EXPECT_EQ("1", parts[4]) << "option";
    EXPECT_EQ(temporary, parts[5]);
    EXPECT_EQ(std::string(GetModuleFolder()), parts[6]);
    EXPECT_EQ(temporary, parts[7]);
    // The main window's handle as a decimal number, the window that goes with the caller's message
    // in the next field.
    EXPECT_EQ(std::to_string(reinterpret_cast<uintptr_t>(World().main->GetSafeHwnd())), parts[8]);
    EXPECT_EQ(std::to_string(0xC123), parts[9]) << "the caller's message";
    // A form field is written as key, "=", value and ";". The key is the name at 23, and the value
    // is the caller's prefix followed by the whole packet as letters.
    EXPECT_EQ(std::string("INFONAME=p:") + EncodeMarkedLetterPairs(packet.data(), 40).GetString() + ";", parts[10]);
}

TEST(InfoDownloads, WithoutTheLibraryNothingIsSent)
{
    // Forgets a library loaded by an earlier test, so that the next call really looks for the
    // file, which must not be there.
    ResetDownloadLibraryForTests();
    ASSERT_FALSE(MarketTempFolder::Exists(World().folder->File("Pullbay.dll")));
    EXPECT_FALSE(GetDownloadLibrary().IsLoaded());
    DownloadJob job;
    EXPECT_EQ(0, SubmitDownloadJob(&job, "http://127.0.0.1/"));
    // The fields are filled before the library is checked, so they are set even though the
    // submission returned 0.
    EXPECT_EQ(1, job.mode) << "the job is filled all the same";
    // Drops the failed load, so a later test can load the library again.
    ResetDownloadLibraryForTests();
}

TEST(InfoDownloads, FieldsTakeTheirKeysOnlyFromBytesThePacketHas)
{
    std::vector<uint8_t> packet(40, 0);
    packet[0] = 0x01;
    packet[1] = 0x0B;
    std::memcpy(&packet[16], "AB", 2);
    std::memcpy(&packet[23], "INFONAME", 8);
    DownloadJob job;
    ASSERT_TRUE(AddNamedInfoRequestField(&job, "", packet.data(), 40));
    ASSERT_TRUE(AddNamedRequestField(&job, "", packet.data(), 40));
    ASSERT_TRUE(AddFormulaDownloadField(&job, "f", packet.data(), 40));
    // The three calls each append one field, in call order; the first takes its key at 23, the
    // second at 16, the third uses a fixed one.
    ASSERT_EQ(3u, job.formFields.size());
    EXPECT_STREQ("INFONAME", job.formFields[0]->key);
    EXPECT_STREQ("AB", job.formFields[1]->key) << "the name at 16 stops at its zero byte";
    EXPECT_STREQ("下载公式", job.formFields[2]->key);
    EXPECT_STREQ(CString("f") + EncodeMarkedLetterPairs(packet.data(), 40), job.formFields[2]->value);
    // A 30-byte packet holds neither name; another type is no information request.
    EXPECT_FALSE(AddNamedInfoRequestField(&job, "", packet.data(), 30));
    // This name needs 16 + 16 = 32 bytes and the information name 23 + 16 = 39, so 30 is too short
    // for both.
    EXPECT_FALSE(AddNamedRequestField(&job, "", packet.data(), 30));
    packet[1] = 0x09;
    EXPECT_FALSE(AddNamedInfoRequestField(&job, "", packet.data(), 40));
    EXPECT_FALSE(AddFormulaDownloadField(&job, "", nullptr, 40));
    EXPECT_FALSE(AddFormulaDownloadField(&job, "", packet.data(), 0));
    // None of the five refused calls left a field behind.
    EXPECT_EQ(3u, job.formFields.size());
    // A name filling all 16 bytes is taken whole and no further.
    packet.assign(48, 'N');
    packet[1] = 0x0B;
    ASSERT_TRUE(AddNamedRequestField(&job, "", packet.data(), 48));
    // Bytes 16 to 31 hold no zero and the packet goes on with the same letter, so just the limit
    // of 16 ends the key.
    EXPECT_EQ(16, job.formFields.back()->key.GetLength());
}

TEST(InfoDownloads, RandomPacketsGiveBoundedKeys)
{
    // A fixed seed gives the same packets on every run, so a failing round can be repeated.
    std::mt19937 random(104);
    for (int round = 0; round < 5000; ++round) {
        const int length = static_cast<int>(random() % 64);
        // Exactly the bytes of the packet, so a read past them is caught by the checked build.
        std::vector<uint8_t> packet(static_cast<size_t>(length));
        // About a quarter of the bytes are forced to zero, so names end at many different places,
        // the first byte included.
        for (uint8_t& b : packet)
            b = static_cast<uint8_t>(random() % 4 == 0 ? 0 : random());
        DownloadJob job;
        const bool info = AddNamedInfoRequestField(&job, "", packet.data(), length);
        const bool named = AddNamedRequestField(&job, "", packet.data(), length);
        // The length is tested first, so packet[1] isn't read from an empty packet. Just the low
        // four bits of that byte count: 0x5B passes as 0x0B does.
        EXPECT_EQ(length >= 39 && (packet[1] & 0x0F) == 0x0B, info) << round;
        EXPECT_EQ(length >= 32, named) << round;
        for (const auto& field : job.formFields)
            ASSERT_LE(field->key.GetLength(), 16);
    }
}

TEST(InfoDownloads, TextFilesStayInTheSettingFolder)
{
    const std::string temp = Setting("temp.txt");
    ::DeleteFileA(temp.c_str());
    // An empty name, like the null one below, stands for temp.txt; the result is the full path
    // written. The file was deleted before, so its content can't be left over.
    EXPECT_STREQ(temp.c_str(), WriteTextFile("abc", 3, ""));
    EXPECT_EQ("abc", MarketTempFolder::ReadBytes(temp));
    EXPECT_STREQ(temp.c_str(), WriteTextFile("de", 2, nullptr));
    EXPECT_EQ("de", MarketTempFolder::ReadBytes(temp)) << "truncated, then written";
    EXPECT_STREQ(Setting("answer.txt").c_str(), WriteTextFile("x", 1, "answer.txt"));
    // Names that lead out of the folder give an empty result: a step to the parent, a drive path,
    // and below them a colon, which on NTFS would name a stream of a file.
    EXPECT_STREQ("", WriteTextFile("x", 1, "..\\x.txt"));
    EXPECT_FALSE(MarketTempFolder::Exists(World().folder->File("x.txt")));
    EXPECT_STREQ("", WriteTextFile("x", 1, "C:\\x.txt"));
    EXPECT_STREQ("", WriteTextFile("x", 1, "a.txt:stream"));
    // Null text or a length of 0 is refused before the file is opened, or temp.txt would have been
    // truncated.
    EXPECT_STREQ("", WriteTextFile(nullptr, 1, ""));
    EXPECT_STREQ("", WriteTextFile("x", 0, ""));
    EXPECT_EQ("de", MarketTempFolder::ReadBytes(temp)) << "nothing to write leaves the file";
    ::DeleteFileA(temp.c_str());
    ::DeleteFileA(Setting("answer.txt").c_str());
}

TEST(InfoDownloads, ChannelSiteNames)
{
    EXPECT_STREQ("未知", GetChannelSiteName(262));
    EXPECT_STREQ("未知", GetChannelSiteName(0));
    CommConnection* quotes = GetCommDataManager().GetCommConnection(1);
    ASSERT_NE(quotes, nullptr);
    // The connection belongs to the whole program, so its entire name buffer is saved and copied
    // back at the end, not just the text up to the zero.
    char kept[sizeof quotes->Info().siteName];
    std::memcpy(kept, quotes->Info().siteName, sizeof kept);
    std::strcpy(quotes->Info().siteName, "258-行情主站");
    // Channel 258 takes its name from connection 1 and gives it unchanged, the number in front
    // included.
    EXPECT_STREQ("258-行情主站", GetChannelSiteName(258));
    quotes->Info().siteName[0] = 0;
    EXPECT_STREQ("未知", GetChannelSiteName(258)) << "a channel without a site";
    std::memcpy(quotes->Info().siteName, kept, sizeof kept);
}

}  // namespace
