// Entry 7 of the shared formula objects: the page frame's column and field names by group.
#include <gtest/gtest.h>
#include <string>
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/FieldNameMap.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "tickdesk/frame/FieldNameMapStartup.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnGroup.h"

namespace {

TEST(FieldNameMapStartup, FillsEntrySevenOnceFromTheFourColumnGroups) {
    CPublicData* data = GetPublicData();
    SetImageLoadFailureReporter([](const char*) {});  // no message box over the test
    SharedFormulaExtras extras;
    // These small integers are pointer values and nothing more; calling or reading through them
    // would crash.
    extras.allocate = reinterpret_cast<void*>(1);
    extras.release = reinterpret_cast<void*>(2);
    extras.stockCodeSlot = reinterpret_cast<void*>(3);
    ASSERT_EQ(kSharedEntryCount, BuildSharedFormulaObjects(data, extras));
    SharedFormulaObjects& objects = *data->m_pSharedFormulaObjects;
    // Empties the entry so that InstallFieldNameMap has to fill it; the size check below then
    // tells setting in place from appending.
    objects.SetAt(kSharedFieldNameMap, nullptr);

    const FieldNameMap* map = InstallFieldNameMap();
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(map, objects.Entry(kSharedFieldNameMap));
    EXPECT_EQ(kSharedEntryCount, objects.GetSize()) << "set in place, nothing appended";
    EXPECT_EQ(4, map->GetGroupCount());
    // Each group must match the column group of the same name in count, and its first entry must
    // give the same text from the dictionary, from the entry itself and from a lookup by decimal
    // string.
    for (const char* name : kFieldNameGroups) {
        const FieldNameGroup* group = map->FindGroup(name);
        ASSERT_NE(nullptr, group) << name;
        const ColumnGroup* columns = FindColumnGroup(name);
        ASSERT_NE(nullptr, columns) << name;
        EXPECT_EQ(static_cast<int>(columns->Order().size()), group->GetCount()) << name;
        ASSERT_GT(group->GetCount(), 0) << name;
        const FieldNameEntry& first = group->Entries().front();
        EXPECT_EQ(GetColumnName(first.id), first.text) << name;
        EXPECT_EQ(first.text, group->GetText(std::to_string(first.id).c_str()));
    }
    const FieldNameGroup* linked = map->FindGroup("联动分析");
    EXPECT_EQ(GetColumnName(11223), linked->GetText(static_cast<uint16_t>(11223)));
    EXPECT_EQ(GetColumnName(11223), linked->GetText("11223"));
    // The whole string has to be a number in range: 11223x must not be read as 11223, nor may
    // 99999999 wrap to the 16-bit id 57599. The message replaces null with a word before streaming
    // it.
    for (const char* bad : std::initializer_list<const char*>{"11223x", "", "x", "99999999", nullptr}) EXPECT_TRUE(linked->GetText(bad).IsEmpty()) << (bad ? bad : "null");
    EXPECT_TRUE(map->GetTitle("明细表", 11000).IsEmpty()) << "a group not taken";
    EXPECT_TRUE(map->GetTitle("联动分析", 1).IsEmpty());

    // A second call must return the same map and leave the entry as it is.
    EXPECT_EQ(map, InstallFieldNameMap()) << "once";
    EXPECT_EQ(map, objects.Entry(kSharedFieldNameMap));
}

}  // namespace
