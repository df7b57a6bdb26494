// The version check: which listed program files are older here than on the server.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "MarketTempFolder.h"
#include <algorithm>
#include <cstring>
#include "shared/market/ClientVersionCheck.h"
#include "shared/market/PlainFileName.h"

namespace {

std::vector<std::string> Names(const UpdateFileLists& lists)
{
    std::vector<std::string> names;
    for (const CString& name : lists.names)
        names.emplace_back(name);
    return names;
}

TEST(ClientVersionCheck, VersionsCompareByPartCountThenByTheirJoinedDigits)
{
    const struct {
        const char* installed;
        const char* offered;
        bool older;
    } cases[] = {
        {"1.14.05.10", "1.14.05.11", true},  {"1.14.05.10", "1.14.05", true},   // part counts differ
        {"1.14.05.10", "1.14.05.10", false}, {"1.14.05.12", "1.14.05.11", false},
        {"1.2", "1.10", true},               // 12 against 110: widths are not normalised
        {"1..2", "1.3", true},               // empty parts dropped: 1.2 against 1.3
        {"4.00.00.00", "4.00.00.01", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.older, IsInstalledVersionOlder(c.installed, c.offered)) << c.installed << " " << c.offered;
}

TEST(ClientVersionCheck, ListsTheOutOfDateFilesThenTheExtraOnes)
{
    MarketTempFolder folder;
    const std::string list = folder.File("clientversion.ini");
    MarketTempFolder::WriteBytes(list, "[version]\r\nPeltomark.exe=1.14.05.11\r\nCalcforge.dll=1.14.05\r\n"
                                       "Linkwire.dll=1.00.00.01\r\nCommunication.ini=9.9.9.9\r\n"
                                       "Absent.dll=1.0\r\nskin.dat=4.00.00.01\r\nfresh.dat=4.00.00.01\r\n"
                                       "..\\outside.dat=9.00.00.00\r\n"
                                       "[最低版本]\r\nPeltomark.exe=1.10.00.00\r\n"
                                       "[EXTRA]\r\nskin.dat=Face\r\nPeltomark.exe=.\r\n..\\evil.dll=Face\r\n"
                                       "up.dat=..\\up\r\ndeep.dat=Face\\..\\..\\x\r\ndrive.dat=C:\\win\r\n"
                                       "root.dat=\\win\r\nstream.dat=a:s\r\nsub.dat=Face\\Big\r\n");
    // A data file without the section counts as 4.00.00.00; one that has it is up to date.
    MarketTempFolder::WriteBytes(folder.File("skin.dat"), "[other]\r\nx=1\r\n");
    MarketTempFolder::WriteBytes(folder.File("fresh.dat"), "[站点公共信息]\r\n当前版本号=4.00.00.01\r\n");
    const std::vector<UpdateFileVersion> modules = {
        MakeUpdateFileVersion("Peltomark.exe", "E011.14.05.10"), MakeUpdateFileVersion("calcforge.dll", "D011.14.05.10"),
        MakeUpdateFileVersion("Linkwire.dll", "D011.00.00.01"), MakeUpdateFileVersion("Linkwire.dll", "D010.00.00.01")};
    UpdateFileLists lists;
    ASSERT_EQ(ClientVersionOutcome::Updates, CompareClientVersions(list.c_str(), folder.Path().c_str(), modules, lists));
    // Linkwire.dll: the first module of the name decides; Communication.ini is never updated;
    // a listed name with a folder in it reads nothing and is not fetched, nor is an [EXTRA]
    // file whose sub-folder leaves the program folder.
    EXPECT_EQ((std::vector<std::string>{"Peltomark.exe", "Calcforge.dll", "Absent.dll", "skin.dat", "skin.dat",
                                        "Peltomark.exe", "sub.dat"}),
              Names(lists));
    ASSERT_EQ(7u, lists.offered.size()) << "the name with a folder is not handed on";
    for (const UpdateFileVersion& entry : lists.offered)
        EXPECT_STRNE("..\\outside.dat", entry.name);
    EXPECT_STREQ("1.14.05.11", lists.offered[0].version);
    ASSERT_EQ(1u, lists.lowest.size());
    EXPECT_STREQ("1.10.00.00", lists.lowest[0].version);
    EXPECT_EQ(4u, lists.installed.size());
}

TEST(ClientVersionCheck, NothingOlderOrNoListLeavesTheListsAsTheyWere)
{
    MarketTempFolder folder;
    UpdateFileLists lists;
    lists.names.push_back("kept.dll");
    const std::vector<UpdateFileVersion> modules = {MakeUpdateFileVersion("Peltomark.exe", "E011.14.05.10")};
    EXPECT_EQ(ClientVersionOutcome::NoList,
              CompareClientVersions(folder.File("clientversion.ini").c_str(), folder.Path().c_str(), modules, lists));
    MarketTempFolder::WriteBytes(folder.File("empty.ini"), "");
    EXPECT_EQ(ClientVersionOutcome::NoList,
              CompareClientVersions(folder.File("empty.ini").c_str(), folder.Path().c_str(), modules, lists));
    // Up to date, with [EXTRA] files: no update, and [EXTRA] is ignored.
    MarketTempFolder::WriteBytes(folder.File("same.ini"),
                                 "[version]\r\nPeltomark.exe=1.14.05.10\r\n[EXTRA]\r\nskin.dat=Face\r\n");
    EXPECT_EQ(ClientVersionOutcome::UpToDate,
              CompareClientVersions(folder.File("same.ini").c_str(), folder.Path().c_str(), modules, lists));
    // Without a [version] section nothing is out of date.
    MarketTempFolder::WriteBytes(folder.File("other.ini"), "[EXTRA]\r\nskin.dat=Face\r\n");
    EXPECT_EQ(ClientVersionOutcome::UpToDate,
              CompareClientVersions(folder.File("other.ini").c_str(), folder.Path().c_str(), modules, lists));
    EXPECT_EQ((std::vector<std::string>{"kept.dll"}), Names(lists));
}

// Seeded mutations of a version list: whatever the bytes, every name handed on is a plain
// file name, Communication.ini never is, and a check without updates changes nothing.
TEST(ClientVersionCheck, MutatedListsHandOnOnlyPlainNames)
{
    MarketTempFolder folder;
    const std::string base = "[version]\r\nPeltomark.exe=1.14.05.11\r\nCommunication.ini=9.9\r\nskin.dat=4.1\r\n"
                             "..\\evil.dll=1.0\r\n[最低版本]\r\nPeltomark.exe=1.0\r\n[EXTRA]\r\nx.dat=Face\r\n";
    const std::vector<UpdateFileVersion> modules = {MakeUpdateFileVersion("Peltomark.exe", "E011.14.05.10"),
                                                    MakeUpdateFileVersion("A.dll", "")};
    const char alphabet[] = "[]=\r\n.\\/:.abcE0123456789 \x80\xFF\x00";
    unsigned seed = 104;
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    const std::string list = folder.File("clientversion.ini");
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = base;
        const int edits = 1 + static_cast<int>(next() % 8);
        for (int e = 0; e < edits; ++e) {
            const size_t at = next() % (bytes.size() + 1);
            const char c = alphabet[next() % (sizeof alphabet - 1)];
            switch (next() % 3) {
            case 0: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), c); break;
            case 1: if (at < bytes.size()) bytes.erase(at, 1); break;
            default: if (at < bytes.size()) bytes[at] = c; break;
            }
        }
        if (next() % 10 == 0)
            bytes.resize(next() % (bytes.size() + 1));
        MarketTempFolder::WriteBytes(list, bytes);
        UpdateFileLists lists;
        lists.names.push_back("kept.dll");
        const ClientVersionOutcome outcome = CompareClientVersions(list.c_str(), folder.Path().c_str(), modules, lists);
        if (outcome != ClientVersionOutcome::Updates) {
            ASSERT_EQ((std::vector<std::string>{"kept.dll"}), Names(lists)) << "round " << round;
            continue;
        }
        for (const CString& name : lists.names) {
            CString trimmed = name;
            trimmed.Trim();
            ASSERT_TRUE(IsPlainFileName(trimmed)) << "round " << round << ": " << name.GetString();
        }
        for (const UpdateFileVersion& entry : lists.offered)
            ASSERT_LE(std::strlen(entry.version), 16u);
        for (const CString& name : lists.names)
            ASSERT_NE(0, CString(name).Trim().CompareNoCase("Communication.ini")) << "round " << round;
    }
}

}  // namespace
