// Profile writes through a copy: what a commit leaves in the file, and that a failure at any
// step, or no commit, leaves the file as it was.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "MarketTempFolder.h"
#include "shared/market/ProfileWriteAside.h"

namespace {

const std::string kOld = "[甲]\r\na=1\r\nb=2\r\n[乙]\r\nc=3\r\n";

// Removes one section, writes two keys, removes one: every kind of step of a save.
bool Save(const std::string& path)
{
    ProfileWriteAside aside(path.c_str());
    aside.RemoveSection("甲");
    aside.WriteString("丙", "x", "9");
    aside.WriteString("丙", "y", "8");
    aside.WriteString("乙", "c", nullptr);
    return aside.Commit();
}

}  // namespace

TEST(ProfileWriteAside, ACommitReplacesTheFileAndLeavesNoCopy)
{
    MarketTempFolder folder;
    const std::string path = folder.File("ColorTempl.cfg");
    MarketTempFolder::WriteBytes(path, kOld);
    ASSERT_TRUE(Save(path));
    const std::string now = MarketTempFolder::ReadBytes(path);
    EXPECT_EQ(now.find("[甲]"), std::string::npos) << now;
    EXPECT_NE(now.find("[丙]\r\nx=9\r\ny=8"), std::string::npos) << now;
    EXPECT_EQ(now.find("c=3"), std::string::npos) << now;
    EXPECT_FALSE(MarketTempFolder::Exists(path + ".new"));
    // A missing file is made from empty; asked for, an existing one is too.
    const std::string fresh = folder.File("FontTempl.cfg");
    ASSERT_TRUE(Save(fresh));
    EXPECT_EQ(MarketTempFolder::ReadBytes(fresh), "[丙]\r\nx=9\r\ny=8\r\n");
    {
        ProfileWriteAside aside(path.c_str(), ProfileWriteAside::Start::FromEmpty);
        aside.WriteString("丁", "k", "v");
        ASSERT_TRUE(aside.Commit());
    }
    EXPECT_EQ(MarketTempFolder::ReadBytes(path), "[丁]\r\nk=v\r\n");
}

TEST(ProfileWriteAside, AFailureAtAnyStepLeavesTheFileWhole)
{
    MarketTempFolder folder;
    const std::string path = folder.File("ColorTempl.cfg");
    // Steps: the copy, four writes, the flush, the move.
    for (int failAt = 0; failAt < 7; ++failAt) {
        MarketTempFolder::WriteBytes(path, kOld);
        ProfileWriteAside::SetFailureHook([failAt](int step) { return step == failAt; });
        EXPECT_FALSE(Save(path)) << failAt;
        ProfileWriteAside::SetFailureHook(nullptr);
        EXPECT_EQ(MarketTempFolder::ReadBytes(path), kOld) << failAt;
        EXPECT_FALSE(MarketTempFolder::Exists(path + ".new")) << failAt;
    }
    // Without a commit nothing reaches the file either.
    {
        ProfileWriteAside aside(path.c_str());
        aside.RemoveSection("甲");
    }
    EXPECT_EQ(MarketTempFolder::ReadBytes(path), kOld);
    // The hook counted every step: one more than the last failing one succeeds.
    int steps = 0;
    ProfileWriteAside::SetFailureHook([&steps](int) { ++steps; return false; });
    EXPECT_TRUE(Save(path));
    ProfileWriteAside::SetFailureHook(nullptr);
    EXPECT_EQ(steps, 7);
}
