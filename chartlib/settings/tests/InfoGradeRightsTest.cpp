/*
 * Checks what a rights table answers as it goes from empty to listed, delivered and cleared.
 * Column, name and group records are set first, and the rights flag decides whether they count.
 * The answers run in opposite directions: 1 from a "denied" query refuses, while 0 from a group or
 * item query refuses. The second test uses the shared instance and checks which values survive
 * Clear.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"

namespace {

// Listed: column 7 open, column 8 refused; names "信息速递" open, "研究报告" refused; groups
// "资讯" open (right 5), "内参" refused.
void Fill(CInfoGradeRights& rights)
{
    rights.SetColumnRight(7, 1);
    rights.SetColumnRight(8, 0);
    // The last two texts are optional, as the next call shows, and no check here reads them.
    rights.SetNameRight("信息速递", 1, "a", "b");
    rights.SetNameRight("研究报告", 0);
    // The group's number is handed back as it is, so a value other than 1 tells a listed right
    // from the default.
    rights.SetGroupRight("资讯", 5);
    rights.SetGroupRight("内参", 0);
}

TEST(InfoGradeRights, AnswersByFlagMapsAndQuery)
{
    // Each state builds on the one before, except that kCleared ends with Clear: records alone,
    // records with the flag, then both wiped.
    enum State { kEmpty, kListedNoFlag, kDelivered, kCleared };
    struct Case {
        State state;
        const char* query;
        std::function<int(const CInfoGradeRights&)> ask;
        int expected;
    };
    // Without the flag, columns and names are denied even when listed as open, and a listed group
    // answers 0 although its record says 5. An unlisted group answers 1 in every state. An item
    // asks its group first: unlisted gives 1 whatever the name, listed leaves it to the name,
    // where an unlisted name gives 0.
    const std::vector<Case> cases = {
        {kEmpty, "column", [](auto& r) { return r.IsColumnDenied(7); }, 1},
        {kEmpty, "group", [](auto& r) { return r.GetGroupRight("资讯"); }, 1},
        {kEmpty, "item", [](auto& r) { return r.GetItemRight("资讯", "信息速递"); }, 1},
        {kEmpty, "name", [](auto& r) { return r.IsNameDenied("信息速递"); }, 1},
        {kListedNoFlag, "listed column", [](auto& r) { return r.IsColumnDenied(7); }, 1},
        {kListedNoFlag, "listed group", [](auto& r) { return r.GetGroupRight("资讯"); }, 0},
        {kListedNoFlag, "unlisted group", [](auto& r) { return r.GetGroupRight("行情"); }, 1},
        {kListedNoFlag, "item of listed group", [](auto& r) { return r.GetItemRight("资讯", "信息速递"); }, 0},
        {kListedNoFlag, "item of unlisted group", [](auto& r) { return r.GetItemRight("行情", "信息速递"); }, 1},
        {kListedNoFlag, "listed name", [](auto& r) { return r.IsNameDenied("信息速递"); }, 1},
        {kDelivered, "open column", [](auto& r) { return r.IsColumnDenied(7); }, 0},
        {kDelivered, "refused column", [](auto& r) { return r.IsColumnDenied(8); }, 1},
        {kDelivered, "unlisted column", [](auto& r) { return r.IsColumnDenied(9); }, 1},
        {kDelivered, "open group", [](auto& r) { return r.GetGroupRight("资讯"); }, 5},
        {kDelivered, "refused group", [](auto& r) { return r.GetGroupRight("内参"); }, 0},
        {kDelivered, "unlisted group", [](auto& r) { return r.GetGroupRight("行情"); }, 1},
        {kDelivered, "open item", [](auto& r) { return r.GetItemRight("资讯", "信息速递"); }, 1},
        {kDelivered, "refused item", [](auto& r) { return r.GetItemRight("资讯", "研究报告"); }, 0},
        {kDelivered, "unlisted item", [](auto& r) { return r.GetItemRight("资讯", "公告"); }, 0},
        {kDelivered, "item of unlisted group", [](auto& r) { return r.GetItemRight("行情", "公告"); }, 1},
        {kDelivered, "open name", [](auto& r) { return r.IsNameDenied("信息速递"); }, 0},
        {kDelivered, "refused name", [](auto& r) { return r.IsNameDenied("研究报告"); }, 1},
        {kDelivered, "unlisted name", [](auto& r) { return r.IsNameDenied("公告"); }, 1},
        {kDelivered, "has rights", [](auto& r) { return r.HasRights(); }, -1},
        {kCleared, "column", [](auto& r) { return r.IsColumnDenied(7); }, 1},
        {kCleared, "group", [](auto& r) { return r.GetGroupRight("内参"); }, 1},
        {kCleared, "name", [](auto& r) { return r.IsNameDenied("信息速递"); }, 1},
        {kCleared, "has rights", [](auto& r) { return r.HasRights(); }, 0},
    };
    for (const Case& c : cases) {
        // A fresh table for each case, so no record or flag carries over.
        CInfoGradeRights rights;
        if (c.state != kEmpty)
            Fill(rights);
        // HasRights returns the flag itself, hence -1 and not 1.
        if (c.state == kDelivered || c.state == kCleared)
            rights.SetRightsFlag(-1);
        if (c.state == kCleared)
            rights.Clear();
        EXPECT_EQ(c.expected, c.ask(rights)) << "state " << c.state << ": " << c.query;
    }
}

TEST(InfoGradeRights, GradeAndClassAndReplacedRecords)
{
    // One instance serves the whole process, so what is set here stays after the test.
    CInfoGradeRights& rights = GetInfoGradeRights();
    EXPECT_EQ(&rights, &GetInfoGradeRights());
    rights.SetGradeNumber(3);
    rights.SetClassWord(0xA1234567);
    EXPECT_EQ(1, rights.IsSameGrade(3));
    EXPECT_EQ(0, rights.IsSameGrade(4));
    // Only the top hex digit is kept: 0xA1234567 gives 0xA0000000.
    EXPECT_EQ(0xA0000000u, rights.GetClassBits());
    // Needed for the group check: without the flag a listed group would answer 0 and not its
    // number.
    rights.SetRightsFlag(1);
    rights.SetGroupRight("资讯", 0);
    rights.SetGroupRight("资讯", 2);  // the record is replaced, not added twice
    EXPECT_EQ(2, rights.GetGroupRight("资讯"));
    rights.TextPairs().SetAt("k", "v");
    rights.Clear();
    EXPECT_EQ(0, rights.TextPairs().GetCount());
    // The record with 2 is gone, so the group counts as unlisted and gets the default 1.
    EXPECT_EQ(1, rights.GetGroupRight("资讯"));
    EXPECT_EQ(1, rights.IsSameGrade(3)) << "the grade stays until the service sets another";
}

}  // namespace
