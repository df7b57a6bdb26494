// The live-session table and the last-error text.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include "commlib/SessionRegistry.h"

namespace {

CSession* Fake(uintptr_t n)
{
    return reinterpret_cast<CSession*>(n * 16);
}

} // namespace

TEST(SessionRegistry, HandlesAreNonZeroUniqueAndNotReusedAfterRelease)
{
    SessionRegistry r;
    std::set<uint32_t> seen;
    for (uintptr_t i = 1; i <= 50; ++i) {
        uint32_t h = r.Add(Fake(i));
        EXPECT_NE(h, 0u);
        EXPECT_LE(h, 0x7FFFFFFFu);
        EXPECT_TRUE(seen.insert(h).second);
    }
    uint32_t first = *seen.begin();
    EXPECT_EQ(r.Remove(first), Fake(1));
    EXPECT_EQ(r.Find(first), nullptr);
    EXPECT_EQ(r.Remove(first), nullptr);
    uint32_t next = r.Add(Fake(99));
    EXPECT_EQ(seen.count(next), 0u) << "a released handle came back at once";
    EXPECT_EQ(r.Find(next), Fake(99));
    EXPECT_EQ(r.Find(0), nullptr);
    EXPECT_EQ(r.Find(0xFFFFFFFFu), nullptr);
}

TEST(SessionRegistry, TakeAllEmptiesInCreationOrder)
{
    SessionRegistry r;
    uint32_t a = r.Add(Fake(3));
    r.Add(Fake(1));
    r.Add(Fake(2));
    r.Remove(a);
    std::vector<CSession*> all = r.TakeAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], Fake(1));
    EXPECT_EQ(all[1], Fake(2));
    EXPECT_EQ(r.Count(), 0u);
}

TEST(SessionRegistry, LastErrorCopiesWithinTheGivenSize)
{
    SessionRegistry r;
    char buffer[8];
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(r.CopyLastError(buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], 'x') << "nothing is written without an error text";

    r.SetLastError("abcdefghij");
    struct Case
    {
        int size;
        const char* expected;
    } cases[] = {{1, ""}, {2, "a"}, {5, "abcd"}, {8, "abcdefg"}};
    for (const Case& c : cases) {
        memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(r.CopyLastError(buffer, c.size), 1);
        EXPECT_STREQ(buffer, c.expected);
        for (int i = c.size; i < static_cast<int>(sizeof buffer); ++i)
            EXPECT_EQ(buffer[i], 'x') << "wrote past size " << c.size;
    }
    EXPECT_EQ(r.CopyLastError(nullptr, 10), 1);
    EXPECT_EQ(r.CopyLastError(buffer, 0), 1);
    r.ClearLastError();
    EXPECT_FALSE(r.HasLastError());
    EXPECT_EQ(r.CopyLastError(buffer, sizeof buffer), 0);
}
