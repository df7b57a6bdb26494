/*
 * Checks the keyed table of formulas and variables together with its order list, which are kept
 * side by side but do not always change together. SetAt and InsertAt update both, while
 * RemoveFormula and AddUnique touch the table and leave the order list alone. The tests use small
 * nodes that report their own key and count their deletions, so they can tell when the map deletes
 * an object and when the caller still has to. DestroyMap ends most tests by deleting the nodes
 * that are left.
 */
#include <gtest/gtest.h>
#include <vector>
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/Value.h"

namespace {

// A value node with a key of its own that counts its deletions.
class KeyedNode : public CValue {
public:
    // The counter may be null when a test does not follow deletions; otherwise it must outlive the
    // node.
    KeyedNode(const char* key, int* deletions, uint32_t flags = 0) : m_key(key), m_deletions(deletions) {
        m_flags = flags;
    }
    ~KeyedNode() override {
        if (m_deletions != nullptr) ++*m_deletions;
    }
    CString GetKey() override { return m_key; }
    CString m_key;
    int* m_deletions;
};

// Comparing the whole list checks its length as well as its sequence.
std::vector<CObject*> Order(const CExpressionMap& map) {
    std::vector<CObject*> out;
    for (int i = 0; i < map.GetOrderCount(); ++i) out.push_back(map.GetOrderAt(i));
    return out;
}

TEST(KindKeys, KindCharactersAndImages) {
    struct Case { int kind; const char* key; int image; };
    // Kinds 1, 4, 2, 8, 17 and 16 are prefixed with the digits 1 to 6 in that order. Kind 3 has no
    // digit and puts its own value in front as a character, kind 0 adds no prefix, and 0x101 acts
    // like 1 because only the low byte counts.
    const Case cases[] = {
        {1, "1N", 7}, {4, "2N", 4}, {2, "3N", 3}, {8, "4N", 8}, {17, "5N", 9}, {16, "6N", 27},
        {0, "N", 7}, {3, "\x03N", 7}, {0x101, "1N", 7},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.key, MakeFormulaKey("N", c.kind)) << c.kind;
        EXPECT_EQ(c.image, GetFormulaTypeImage(c.kind)) << c.kind;
    }
}

TEST(ExpressionMap, FormulasOfDifferentKindsShareAName) {
    CExpressionMap map;
    int deletions = 0;
    auto* indicator = new KeyedNode("1N", &deletions);
    auto* trading = new KeyedNode("2N", &deletions);
    map.SetAt(MakeFormulaKey("N", 1), indicator);
    map.SetAt(MakeFormulaKey("N", 4), trading);
    CObject* found = nullptr;
    EXPECT_TRUE(LookupFormula(&map, "N", 1, found));
    EXPECT_EQ(indicator, found);
    EXPECT_TRUE(LookupFormula(&map, "N", 4, found));
    EXPECT_EQ(trading, found);
    EXPECT_FALSE(LookupFormula(&map, "N", 2, found));
    EXPECT_FALSE(LookupFormula(&map, "n", 1, found));  // keys are compared exactly
    EXPECT_FALSE(LookupFormula(nullptr, "N", 1, found));
    // Takes the entry out of the table without deleting the node; a second call finds nothing and
    // answers false.
    EXPECT_TRUE(RemoveFormula(&map, "N", 1));
    EXPECT_FALSE(RemoveFormula(&map, "N", 1));
    EXPECT_FALSE(RemoveFormula(nullptr, "N", 1));
    EXPECT_EQ((std::vector<CObject*>{indicator, trading}), Order(map));  // the order list keeps it
    // The node is in no table any more, so the test deletes it and then takes its pointer out of
    // the order list, before DestroyMap could meet it there.
    delete indicator;
    map.RemoveFromOrder(indicator);
    // With false the map object itself survives, emptied, and is returned. With true it is deleted
    // and the answer is null.
    EXPECT_EQ(&map, DestroyMap(&map, false));
    EXPECT_EQ(2, deletions);
}

TEST(ExpressionMap, SetAtReplacesAndDeletesTheOldObject) {
    CExpressionMap map;
    int deletions = 0;
    auto* a = new KeyedNode("A", &deletions);
    auto* b = new KeyedNode("B", &deletions);
    auto* a2 = new KeyedNode("A", &deletions);
    map.SetAt("A", a);
    map.SetAt("B", b);
    // Storing another object under a taken key deletes the old one, and the new one goes to the
    // end: A, B becomes B, A.
    map.SetAt("A", a2);
    EXPECT_EQ(1, deletions);
    EXPECT_EQ((std::vector<CObject*>{b, a2}), Order(map));
    map.SetAt("A", a2);  // the same object again only moves it
    EXPECT_EQ(1, deletions);
    EXPECT_EQ((std::vector<CObject*>{b, a2}), Order(map));
    auto* c = new KeyedNode("C", &deletions);
    map.InsertAt("C", c, 0);
    auto* d = new KeyedNode("D", &deletions);
    // An index beyond the end appends.
    map.InsertAt("D", d, 99);
    EXPECT_EQ((std::vector<CObject*>{c, b, a2, d}), Order(map));
    EXPECT_EQ(4, map.GetCount());
    EXPECT_STREQ("C", map.GetKeyOf(c));
    EXPECT_TRUE(map.GetKeyOf(nullptr).IsEmpty());
    EXPECT_EQ(nullptr, DestroyMap(new CExpressionMap, true));
    EXPECT_EQ(&map, DestroyMap(&map, false));
    // The first A went when it was replaced; the other four went with DestroyMap.
    EXPECT_EQ(5, deletions);
    EXPECT_EQ(0, map.GetCount());
    EXPECT_EQ(nullptr, map.m_pOrder);
    EXPECT_EQ(nullptr, DestroyMap(nullptr, true));
}

TEST(ExpressionMap, RenameKeepsThePlaceInTheOrderList) {
    CExpressionMap map;
    auto* first = new KeyedNode("1X", nullptr);
    auto* renamed = new KeyedNode("1OLD", nullptr);
    auto* last = new KeyedNode("1Z", nullptr);
    map.SetAt("1X", first);
    map.SetAt("1OLD", renamed);
    map.SetAt("1Z", last);
    // The rename of a stored formula: old key out, name changed, stored under its own new key.
    EXPECT_TRUE(RemoveFormula(&map, "OLD", 1));
    renamed->m_key = "1NEW";
    // Neither the removal nor AddUnique changes the order list, so the node keeps its middle
    // place. Storing it with SetAt would have moved it to the end.
    EXPECT_EQ(renamed, AddUnique(&map, "1NEW", renamed));
    CObject* found = nullptr;
    EXPECT_TRUE(LookupFormula(&map, "NEW", 1, found));
    EXPECT_FALSE(LookupFormula(&map, "OLD", 1, found));
    EXPECT_EQ((std::vector<CObject*>{first, renamed, last}), Order(map));
    DestroyMap(&map, false);
}

TEST(ExpressionMap, AddUniqueUsesTheObjectsOwnKey) {
    CExpressionMap map;
    auto* node = new KeyedNode("1OWN", nullptr);
    // The node is stored under what its GetKey answers, and the key passed in is not used for it.
    EXPECT_EQ(node, AddUnique(&map, "1GIVEN", node));
    CObject* found = nullptr;
    EXPECT_TRUE(map.Lookup("1OWN", found));
    EXPECT_FALSE(map.Lookup("1GIVEN", found));
    auto* clash = new KeyedNode("1OWN", nullptr);
    // When the node's own key is taken, the answer is null and the node stays with the caller, who
    // has to delete it.
    EXPECT_EQ(nullptr, AddUnique(&map, "1ANY", clash));
    delete clash;
    EXPECT_EQ(nullptr, AddUnique(nullptr, "1ANY", node));
    EXPECT_EQ(0, map.GetOrderCount());  // the order list is not touched
    DestroyMap(&map, false);
}

TEST(ExpressionMap, MakeUniqueName) {
    CExpressionMap map;
    struct Case { const char* key; const char* name; std::vector<const char*> taken; const char* expected; };
    // The key carries the kind prefix and the returned name does not. With "1N" and "1N(1)" taken,
    // the first free number is 2, hence "N(2)". In the last case "1N(1)" belongs to another kind,
    // so "2N(1)" is still free. An empty key compares the bare name, which "1N" does not block.
    const Case cases[] = {
        {"1N", "N", {"1N", "1N(1)"}, "N(2)"},
        {"1N", "N", {"1N(1)"}, "N"},
        {"1N", "N", {"1N"}, "N(1)"},
        {"", "N", {"N", "N(1)", "N(2)"}, "N(3)"},
        {"", "N", {"1N"}, "N"},
        {"2N", "N", {"2N", "1N(1)"}, "N(1)"},
    };
    for (const Case& c : cases) {
        // Deletes the nodes of the case before, leaving the same map ready to be filled again.
        DestroyMap(&map, false);
        for (const char* key : c.taken) map.SetAt(key, new KeyedNode(key, nullptr));
        EXPECT_STREQ(c.expected, MakeUniqueName(c.key, c.name, &map)) << c.key << " " << c.name;
    }
    EXPECT_STREQ("N", MakeUniqueName("1N", "N", nullptr));
    DestroyMap(&map, false);
}

TEST(ExpressionMap, CountVariablesSeparatesOutputLines) {
    CExpressionMap map;
    // Starts at -1 so that the zero below shows the function wrote it.
    int lines = -1;
    EXPECT_EQ(0, map.CountVariables(&lines));
    EXPECT_EQ(0, lines);
    map.SetAt("A", new KeyedNode("A", nullptr));
    map.SetAt("B", new KeyedNode("B", nullptr, kValueOutputLine | kValueFormulaRef));
    map.SetAt("C", new KeyedNode("C", nullptr, kValueFormulaRef));
    EXPECT_EQ(2, map.CountVariables(&lines));
    EXPECT_EQ(1, lines);
    DestroyMap(&map, false);
}

TEST(ExpressionMap, GetSlotAndRemoveAllEntries) {
    CExpressionMap map;
    // This node is on the stack, so the map must never delete it; the test therefore ends with
    // RemoveAllEntries and not with DestroyMap.
    KeyedNode kept("K", nullptr);
    // Asking for an absent key creates an entry holding null and returns a reference to it, so the
    // assignment below writes straight into the table.
    CObject*& slot = map.GetSlot("K");
    EXPECT_EQ(nullptr, slot);
    slot = &kept;
    CObject* found = nullptr;
    EXPECT_TRUE(map.Lookup("K", found));
    EXPECT_EQ(&kept, found);
    // The slot already holds this very object, so it is not deleted as a replaced one would be.
    map.SetAt("K", &kept);
    map.RemoveAllEntries();  // nothing is deleted
    EXPECT_EQ(0, map.GetCount());
    EXPECT_EQ(nullptr, map.m_pOrder);
    EXPECT_STREQ("K", kept.GetKey());
}

}  // namespace
