// The site names of the settings pages, the current-site store and the page paths of the
// settings sheet's tree.
#include <winsock2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commlib/DlgProxySet.h"
#include "commlib/PagePath.h"
#include "commlib/SiteNames.h"
#include "platform/classlib/TreeCtrl.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

TEST(SiteNames, SectionAndDisplayNames)
{
    // The kind number picks the word in front of the dash: 1, 2 and 7 give three different words,
    // and the name follows unchanged, even when it holds a dash itself.
    EXPECT_STREQ(MakeSiteSectionName(1, "本机"), "行情-本机");
    EXPECT_STREQ(MakeSiteSectionName(2, "a"), "期货-a");
    EXPECT_STREQ(MakeSiteSectionName(7, "x-y"), "交易-x-y");
    EXPECT_STREQ(JoinWithDash("a", "b"), "a-b");
    // Only the first dash separates the kind word; the name keeps its own dashes.
    EXPECT_STREQ(SiteDisplayName("交易-x-y"), "x-y");
    // Text without a dash comes back whole, while a kind word with nothing after its dash gives an
    // empty name.
    EXPECT_STREQ(SiteDisplayName("plain"), "plain");
    EXPECT_STREQ(SiteDisplayName("行情-"), "");
}

TEST(SiteNames, TypedNameLosesWhatBreaksASectionLine)
{
    // Cleaning has to walk whole characters, not bytes. A bracket byte is dropped when it stands
    // alone but kept as the second half of a double-byte character. In the last case the lead byte
    // 0x81 goes together with the line break after it, so "ab" is left.
    struct Case { const char* typed; const char* kept; } cases[] = {
        {"本机", "本机"},
        {"a[b]c", "abc"},
        {"a\r\nb\tc\x7f", "abc"},
        {"[]\r\n", ""},
        // 0x5B and 0x5D are second bytes of double-byte characters: kept with their lead.
        {"\x81\x5B\x82\x5D", "\x81\x5B\x82\x5D"},
        // A lead byte at the end or before a line break forms no character.
        {"ab\x81", "ab"},
        {"a\x81\nb", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CleanSectionName(c.typed), c.kept) << c.typed;
    EXPECT_FALSE(HasControlCharacters("127.0.0.1"));
    EXPECT_TRUE(HasControlCharacters("host\r\nx=1"));
}

TEST(SiteNames, CurrentSiteIsStoredAndReadBack)
{
    MarketTempFolder folder;
    const std::string file = folder.File("Communication.ini");
    CommSiteSettings settings;
    SiteCommonInfo record;
    std::memset(&record, 0, sizeof record);
    std::strcpy(record.currentSite[0], "行情-old");
    std::strcpy(record.currentSite[1], "期货-keep");

    // With true the call only answers with the slot's text and leaves the name argument unused.
    // With false it stores the name behind its kind word and answers with an empty string.
    EXPECT_STREQ(SetCurrentSiteName(record, settings, file.c_str(), 1, true, "ignored"), "行情-old");
    EXPECT_STREQ(SetCurrentSiteName(record, settings, file.c_str(), 1, false, "本机"), "");
    EXPECT_STREQ(record.currentSite[0], "行情-本机");
    EXPECT_STREQ(record.currentSite[1], "期货-keep");

    SiteCommonInfo stored;
    // The filler bytes make a read that leaves part of the record untouched fail the comparison
    // below, which covers whole slots including the bytes after each terminator.
    std::memset(&stored, 0xCD, sizeof stored);
    ASSERT_TRUE(settings.ReadSiteCommonInfo(&stored, file.c_str()));
    EXPECT_EQ(std::memcmp(stored.currentSite, record.currentSite, sizeof record.currentSite), 0);

    // A longer name than the field fills it and no neighbour.
    const std::string longName(200, 'n');
    SetCurrentSiteName(record, settings, file.c_str(), 1, false, longName.c_str());
    // The kind word and dash take 5 bytes, so 123 of the 200 letters fit into the 128-byte slot.
    // No terminator is left in it, hence the string built with an explicit count; a plain C string
    // read would run on into the next slot.
    EXPECT_EQ(std::string(record.currentSite[0], 128), "行情-" + longName.substr(0, 128 - 5));
    EXPECT_STREQ(record.currentSite[1], "期货-keep");

    // The trading kind has no current-site text here; the record is still written.
    record.autoLogin = 1;
    EXPECT_STREQ(SetCurrentSiteName(record, settings, file.c_str(), 7, false, "t"), "");
    ASSERT_TRUE(settings.ReadSiteCommonInfo(&stored, file.c_str()));
    EXPECT_EQ(stored.autoLogin, 1);
}

TEST(SiteNames, MainLoginKindClearsTheOthers)
{
    SiteCommonInfo record;
    std::memset(&record, 0, sizeof record);
    // Six different nonzero values, so that a slot the call fails to clear shows up.
    for (int i = 0; i < 6; ++i)
        record.mainLogin[i] = static_cast<uint8_t>(i + 1);
    record.mainLoginTrading = 7;
    record.autoSite[0] = 1;
    // The value 2 lands in slot 1, and the other five slots go to 0 together with the trading
    // flag, which lies outside the array. The automatic site choice is a separate setting and must
    // survive.
    SetMainLoginKind(record, &record.mainLogin[1], 2);
    const uint8_t expected[6] = {0, 2, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(record.mainLogin, expected, 6), 0);
    EXPECT_EQ(record.mainLoginTrading, 0);
    EXPECT_EQ(record.autoSite[0], 1);
    SetMainLoginKind(record, &record.mainLogin[1], 0);
    EXPECT_EQ(record.mainLogin[1], 0);
}

TEST(PagePath, SplitTable)
{
    // A backslash escapes what follows. One before the separator makes it part of the segment; two
    // stand for one real backslash and the separator splits again; three give a backslash plus a
    // literal separator. Only the first unescaped separator splits, and the rest is handed back
    // untouched.
    struct Case { const char* path; const char* segment; const char* rest; } cases[] = {
        {"父::子", "父", "子"},
        {"a\\::b", "a::b", ""},
        {"a\\\\::b", "a\\", "b"},
        {"a\\\\\\::b", "a\\::b", ""},
        {"a\\\\\\::b::c", "a\\::b", "c"},
        {"行情地址", "行情地址", ""},
        {"a::b::c", "a", "b::c"},
        {"::b", "", "b"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Both outputs start non-empty, so the rows that expect an empty segment or rest fail if
        // the function does not write them.
        CString segment("x"), rest("x");
        SplitPagePath(c.path, segment, rest);
        EXPECT_STREQ(segment, c.segment) << c.path;
        EXPECT_STREQ(rest, c.rest) << c.path;
    }
}

// Gives each test a real tree control, since the insertion works on live items. The host window is
// never shown.
class PagePathTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_ = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(host_);
        ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), CWnd::FromHandle(host_), 32494));
    }
    void TearDown() override
    {
        // The tree goes first, through its own wrapper; destroying the host would take the child
        // window down with it.
        tree_.DestroyWindow();
        ::DestroyWindow(host_);
    }
    // Lists the direct children in display order, each followed by a bar, so one comparison checks
    // texts, order and count.
    CString Texts(HTREEITEM parent)
    {
        CString all;
        for (HTREEITEM item = tree_.GetChildItem(parent); item; item = tree_.GetNextSiblingItem(item)) {
            all += tree_.GetItemText(item);
            all += "|";
        }
        return all;
    }
    HWND host_ = nullptr;
    CTreeCtrl tree_;
};

TEST_F(PagePathTree, InsertFindsOrAppendsEachSegment)
{
    HTREEITEM child = InsertPagePath(tree_, "父::子", TVI_ROOT);
    ASSERT_TRUE(child);
    HTREEITEM parent = tree_.GetParentItem(child);
    ASSERT_TRUE(parent);
    EXPECT_STREQ(tree_.GetItemText(parent), "父");
    EXPECT_EQ(tree_.GetItemData(child), static_cast<DWORD_PTR>(-1));

    // The same parent is found again, not doubled; the comparison minds letter case.
    HTREEITEM second = InsertPagePath(tree_, "父::子2", TVI_ROOT);
    EXPECT_EQ(tree_.GetParentItem(second), parent);
    EXPECT_EQ(InsertPagePath(tree_, "父::子", TVI_ROOT), child);
    InsertPagePath(tree_, "a\\::b", TVI_ROOT);
    InsertPagePath(tree_, "A\\::b", TVI_ROOT);
    EXPECT_STREQ(Texts(TVI_ROOT), "父|a::b|A::b|");
    EXPECT_STREQ(Texts(parent), "子|子2|");

    // The doubled backslash makes this a path of two segments, so a new root item is added beside
    // the existing item whose text contains the separator.
    HTREEITEM split = InsertPagePath(tree_, "a\\\\::b", TVI_ROOT);
    EXPECT_STREQ(tree_.GetItemText(split), "b");
    EXPECT_STREQ(tree_.GetItemText(tree_.GetParentItem(split)), "a\\");
}

}  // namespace
