// Arrays, lists and maps: contents after growth and removal, list positions, the maps'
// bucket and walk order that callers rely on, and the archive bytes of the stored forms.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>
#include "platform/classlib/Archive.h"
#include "platform/classlib/ByteArray.h"
#include "platform/classlib/DWordArray.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/Map.h"
#include "platform/classlib/MapPtrToPtr.h"
#include "platform/classlib/MapStringToOb.h"
#include "platform/classlib/MapStringToPtr.h"
#include "platform/classlib/MapStringToString.h"
#include "platform/classlib/MapWordToOb.h"
#include "platform/classlib/MapWordToPtr.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/ObArray.h"
#include "platform/classlib/ObList.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/PtrList.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/StringList.h"
#include "platform/classlib/TypedPtrArray.h"
#include "platform/classlib/TypedPtrList.h"
#include "platform/classlib/TypedPtrMap.h"
#include "platform/classlib/UIntArray.h"
#include "platform/classlib/WordArray.h"

namespace {

using Bytes = std::vector<BYTE>;

// True when f raised one of the library's exceptions.
template <class F>
bool RaisesLibraryException(F f)
{
    // The exception is caught by pointer, so it has to be deleted here. An exception of another
    // type passes through and fails the calling test instead of counting as a raise.
    try {
        f();
    } catch (CException* e) {
        e->Delete();
        return true;
    }
    return false;
}

// The bytes an object's Serialize stores.
Bytes Store(CObject& ob)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ob.Serialize(ar);
        // The archive buffers its output, so it is closed before the file's buffer and length are
        // read; otherwise the last bytes could be absent from the result.
        ar.Close();
    }
    return Bytes(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

// Loads bytes into ob; false when the load raised a library exception.
bool Load(CObject& ob, Bytes bytes)
{
    // The length is taken before the padding byte goes in, so an empty input still loads as zero
    // bytes.
    const UINT n = static_cast<UINT>(bytes.size());
    if (bytes.empty())
        bytes.push_back(0);  // a memory file needs a buffer; its length stays 0
    CMemFile file(bytes.data(), n);
    // The archive lives inside the try block, so it is destroyed before the handler runs. Whatever
    // ob took in before the exception stays in it, and the short-data test relies on that.
    try {
        CArchive ar(&file, CArchive::load);
        ob.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

// Joins byte runs, so that an expected stored form can be written field by field.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// Returns the keys in walk order, which is what the order tests compare. GetNextAssoc hands out
// one association and moves pos on, with NULL after the last. KEY and VALUE do not appear in the
// parameters, so callers have to name them.
template <class MAP, class KEY, class VALUE>
std::vector<KEY> WalkKeys(const MAP& map)
{
    std::vector<KEY> keys;
    KEY key{};
    VALUE value{};
    for (POSITION pos = map.GetStartPosition(); pos != NULL;) {
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key);
    }
    return keys;
}

std::vector<WORD> WordKeys(const CMapWordToPtr& map)
{
    return WalkKeys<CMapWordToPtr, WORD, void*>(map);
}

// Copies the keys into std::string, so that results compare by content and print readably when a
// test fails.
std::vector<std::string> StringKeys(const CMapStringToPtr& map)
{
    std::vector<std::string> out;
    for (const CString& k : WalkKeys<CMapStringToPtr, CString, void*>(map))
        out.emplace_back(static_cast<LPCSTR>(k));
    return out;
}

// Turns a number into a pointer value that the tests store and compare but do not dereference.
void* P(INT_PTR v)
{
    return reinterpret_cast<void*>(v);
}

} // namespace

// ---------------------------------------------------------------- maps: buckets and walks

TEST(MapWalkOrder, WordKeysGoByKeyShiftedFourModSeventeenNewestFirstInABucket)
{
    // Buckets with 17: 0x1000 -> 1, 0x1100 -> 0, 0x2200 -> 0, 0x1200 -> 16, 0xF000 -> 15,
    // 0x1400 -> 14.
    CMapWordToPtr map;
    // The keys go in unsorted, so the expected order can come only from the buckets. For 0x1400,
    // shifting by four gives 320, and 320 mod 17 is 14. 0x1100 and 0x2200 give 272 and 544, both
    // multiples of 17, so they share bucket 0 and the later one comes first.
    for (WORD w : {0x1000, 0x1100, 0x2200, 0x1200, 0xF000, 0x1400})
        map.SetAt(w, P(w));
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    EXPECT_EQ(WordKeys(map), (std::vector<WORD>{0x2200, 0x1100, 0x1000, 0x1400, 0xF000, 0x1200}));
}

TEST(MapWalkOrder, NumberKeyedTablesWalkAsTheirListsShowThem)
{
    // A number table filled in this order lists its texts in bucket order: 1 to 10 share
    // bucket 0 (newest first), the larger numbers each have their own bucket.
    CMap<int, int, CString, LPCSTR> menus;
    // Shifted right by four, 1 to 10 become 0, while 20, 40, 80, 100 and 200 become 1, 2, 5, 6 and
    // 12. The larger keys therefore walk in rising order, though the five small ones come out
    // reversed.
    const int keys[] = {1, 2, 4, 8, 10, 20, 40, 80, 100, 200};
    for (int k : keys)
        menus.SetAt(k, "");
    EXPECT_EQ((WalkKeys<decltype(menus), int, CString>(menus)), (std::vector<int>{10, 8, 4, 2, 1, 20, 40, 80, 100, 200}));

    CMap<int, int, CString, LPCSTR> kinds;
    // Here 300 gives 18, which wraps to bucket 1, ahead of 200 in bucket 12; 8100 gives 506 and
    // lands in bucket 13.
    for (int k : {200, 300, 8100})
        kinds.SetAt(k, "");
    EXPECT_EQ((WalkKeys<decltype(kinds), int, CString>(kinds)), (std::vector<int>{300, 200, 8100}));
}

TEST(MapWalkOrder, StringKeysHashTimesThirtyThreePlusSignedBytes)
{
    // "ab" -> 1, "\xB0\xA1" -> 3 (signed bytes; 2 if they were taken unsigned), "a" and
    // "r" -> 12, "b" -> 13, "ba" -> 16.
    CMapStringToPtr map;
    // For "ab" the hash is 97 * 33 + 98 = 3299, and 3299 mod 17 is 1. The two signed bytes are -80
    // and -95, giving -80 * 33 - 95 = -2735; that wraps as an unsigned 32-bit number before the
    // division and leaves 3. A change in the sign of char would move such keys to other buckets.
    for (const char* k : {"ab", "a", "ba", "\xB0\xA1", "r", "b"})
        map.SetAt(k, nullptr);
    EXPECT_EQ(StringKeys(map), (std::vector<std::string>{"ab", "\xB0\xA1", "r", "a", "b", "ba"}));
}

TEST(MapWalkOrder, InitHashTableSetsTheBucketCount)
{
    // With 5 buckets: "600000" -> 0, "ba" -> 1, "a" -> 2, "b" and "000001" -> 3, "ab" -> 4.
    CMapStringToPtr map;
    map.InitHashTable(5);
    EXPECT_EQ(map.GetHashTableSize(), 5u);
    // The same hashes now divide by 5: "ab" is 3299 and leaves 4, "ba" is 3331 and leaves 1.
    // "000001" goes in after "b", so it comes first in bucket 3.
    for (const char* k : {"ab", "a", "ba", "b", "600000", "000001"})
        map.SetAt(k, nullptr);
    EXPECT_EQ(StringKeys(map), (std::vector<std::string>{"600000", "ba", "a", "000001", "b", "ab"}));

    // Sizing a filled map keeps every association reachable.
    map.InitHashTable(1301);
    EXPECT_EQ(map.GetHashTableSize(), 1301u);
    EXPECT_EQ(map.GetCount(), 6);
    void* v = P(1);
    // The new bucket count gives the keys new places, so this checks lookups and not the walk
    // order. An association left in its old bucket would not be found.
    for (const char* k : {"ab", "a", "ba", "b", "600000", "000001"})
        EXPECT_TRUE(map.Lookup(k, v)) << k;

    // A size of 0 would leave no bucket; it is taken as 1.
    CMapWordToPtr one;
    one.InitHashTable(0);
    EXPECT_EQ(one.GetHashTableSize(), 1u);
    // With a single bucket every key shares one chain, so the walk is simply the reverse of the
    // order of insertion.
    one.SetAt(1, P(1));
    one.SetAt(0x500, P(2));
    EXPECT_EQ(WordKeys(one), (std::vector<WORD>{0x500, 1}));
}

TEST(MapChains, RemoveKeyFromTheMiddleHeadAndTailOfOneBucket)
{
    // 0x1100, 0x2200 and 0x3300 all fall in bucket 0: the chain is 0x3300, 0x2200, 0x1100.
    struct Case {
        WORD removed;
        std::vector<WORD> left;
    } cases[] = {
        {0x2200, {0x3300, 0x1100}},
        {0x3300, {0x2200, 0x1100}},
        {0x1100, {0x3300, 0x2200}},
    };
    // Each case starts from a fresh map, because removing a head, middle or tail entry mends the
    // chain in a different way.
    for (const Case& c : cases) {
        CMapWordToPtr map;
        for (WORD w : {0x1100, 0x2200, 0x3300})
            map.SetAt(w, P(w));
        // A key in the next bucket shows that the walk still leaves bucket 0 correctly after the
        // removal, even when the chain's last entry was the one taken out.
        map.SetAt(0x0010, P(0x10));  // bucket 1
        EXPECT_TRUE(map.RemoveKey(c.removed));
        // The second removal has to report that the key is gone, and must leave the count alone;
        // the count of 3 below is four keys less one.
        EXPECT_FALSE(map.RemoveKey(c.removed));
        std::vector<WORD> expected = c.left;
        expected.push_back(0x0010);
        EXPECT_EQ(WordKeys(map), expected) << std::hex << c.removed;
        void* v = nullptr;
        EXPECT_FALSE(map.Lookup(c.removed, v));
        for (WORD w : c.left) {
            ASSERT_TRUE(map.Lookup(w, v));
            EXPECT_EQ(v, P(w));
        }
        EXPECT_EQ(map.GetCount(), 3);
    }
}

TEST(MapChains, TheAssociationJustWalkedMayBeRemoved)
{
    CMapWordToPtr map;
    // Multiplying by 8 makes neighbouring pairs share a shifted value: 0 and 8 give 0, 16 and 24
    // give 1. With 17 buckets each chain then holds 10 or 12 keys, so removal is tried both inside
    // a chain and where the walk passes to the next bucket.
    for (WORD w = 0; w < 200; ++w)
        map.SetAt(static_cast<WORD>(w * 8), P(w));
    int seen = 0;
    WORD key;
    void* value;
    for (POSITION pos = map.GetStartPosition(); pos != NULL; ++seen) {
        map.GetNextAssoc(pos, key, value);
        // GetNextAssoc has already moved pos past this association, so removing it does not
        // disturb the walk. Removing the one that pos now refers to would.
        EXPECT_TRUE(map.RemoveKey(key));
    }
    EXPECT_EQ(seen, 200);
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), (POSITION)NULL);
}

TEST(MapBasics, SetAtReplacesAndBracketsAddDefaults)
{
    CMapStringToString map;
    EXPECT_EQ(map.GetStartPosition(), (POSITION)NULL);
    map.SetAt("600000", "浦发银行");
    map.SetAt("600000", "浦发");
    EXPECT_EQ(map.GetCount(), 1);
    CString v;
    ASSERT_TRUE(map.Lookup("600000", v));
    EXPECT_STREQ(v, "浦发");
    EXPECT_FALSE(map.Lookup("600001", v));
    // Reading a missing key through the brackets inserts it with an empty value, which is why the
    // count below rises to 2. Lookup of a missing key, as with "600001" above, adds nothing.
    EXPECT_TRUE(map["000001"].IsEmpty());
    EXPECT_EQ(map.GetCount(), 2);
    map["000001"] = "平安";
    ASSERT_TRUE(map.Lookup("000001", v));
    EXPECT_STREQ(v, "平安");
    const CMapStringToString::CPair* pair = map.PLookup("000001");
    ASSERT_NE(pair, nullptr);
    EXPECT_STREQ(pair->value, "平安");

    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.Lookup("600000", v));
    map.SetAt("a", "b");  // usable again after emptying
    EXPECT_EQ(map.GetCount(), 1);
}

TEST(MapBasics, PointerKeysAndPairWalk)
{
    int objects[40];
    CMapPtrToPtr map(4);  // blocks of 4 associations
    // The 40 associations need ten blocks of 4, so the walk and the removals below reach across
    // block borders.
    for (int i = 0; i < 40; ++i)
        map.SetAt(&objects[i], P(i));
    int count = 0;
    for (const CMapPtrToPtr::CPair* p = map.PGetFirstAssoc(); p != nullptr; p = map.PGetNextAssoc(p)) {
        // The key's distance from the start of the array is the index stored as its value. The
        // check therefore holds in whatever order the addresses happen to hash.
        EXPECT_EQ(p->value, P(static_cast<int*>(p->key) - objects));
        ++count;
    }
    EXPECT_EQ(count, 40);
    for (int i = 0; i < 40; i += 2)
        EXPECT_TRUE(map.RemoveKey(&objects[i]));
    void* v;
    EXPECT_FALSE(map.Lookup(&objects[0], v));
    ASSERT_TRUE(map.Lookup(&objects[39], v));
    EXPECT_EQ(v, P(39));
}

// NULL is also the position that ends a normal walk, so a caller who steps once too often gets an
// exception and not a stale key.
TEST(MapBasics, AWalkWithABadPositionRaises)
{
    CMapWordToPtr map;
    WORD k;
    void* v;
    POSITION pos = NULL;
    EXPECT_TRUE(RaisesLibraryException([&] { map.GetNextAssoc(pos, k, v); }));
}

TEST(TypedPtrCollections, KeysAndValuesComeBackTyped)
{
    struct Item {
        int id;
    } items[3] = {{10}, {20}, {30}};

    // The typed wrappers are used without casts, so a method that gave back a bare void* would
    // already stop this test from compiling. The run then checks that the values reach the right
    // places.
    CTypedPtrMap<CMapStringToPtr, CString, Item*> byName;
    byName.SetAt("b", &items[1]);
    byName["a"] = &items[0];
    Item* found = nullptr;
    ASSERT_TRUE(byName.Lookup("a", found));
    EXPECT_EQ(found->id, 10);
    CString key;
    Item* value = nullptr;
    int walked = 0;
    for (POSITION pos = byName.GetStartPosition(); pos != NULL; ++walked)
        byName.GetNextAssoc(pos, key, value);
    EXPECT_EQ(walked, 2);
    EXPECT_TRUE(byName.RemoveKey(CString("b")));
    EXPECT_FALSE(byName.Lookup("b", found));

    CTypedPtrArray<CPtrArray, Item*> array;
    array.Add(&items[2]);
    // The array now holds the items with ids 10 and 30; the assignment below swaps the 30 for 20.
    array.InsertAt(0, &items[0]);
    EXPECT_EQ(array[1]->id, 30);
    array[1] = &items[1];
    EXPECT_EQ(array.GetAt(1)->id, 20);
    EXPECT_EQ(array.GetData()[0]->id, 10);

    CTypedPtrList<CPtrList, Item*> list;
    list.AddTail(&items[1]);
    list.AddHead(&items[0]);
    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(pos)->id, 10);
    EXPECT_EQ(list.GetNext(pos)->id, 20);
    EXPECT_EQ(list.RemoveTail()->id, 20);
}

// ---------------------------------------------------------------- arrays

TEST(ArrayGrowth, NewElementsAreZeroEvenWhereOldOnesWere)
{
    CDWordArray a;
    // The second argument is the grow step, so later growth adds storage in steps of 2.
    a.SetSize(5, 2);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a[i], 0u);
        a[i] = 100 + i;
    }
    // Shrinking to 2 may leave 102, 103 and 104 in the spare storage. Growing again has to clear
    // them, or a[2] would read 102 instead of 0.
    a.SetSize(2);
    a.SetSize(6);
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a.GetUpperBound(), 5);
    const DWORD expected[] = {100, 101, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a[i], expected[i]) << i;
    // Giving back spare storage may move the elements, so size and contents are checked again
    // afterwards.
    a.FreeExtra();
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[1], 101u);
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(ArrayGrowth, TheGrowStepSizesTheStorage)
{
    CByteArray a;
    // The step is set while the array is empty, so the first Add already gets room for 100
    // elements. That one and the 99 that follow fill it without a move; the next Add needs new
    // storage and has to bring the old elements along.
    a.SetSize(0, 100);
    a.Add(1);
    const BYTE* storage = a.GetData();
    for (int i = 0; i < 99; ++i)
        a.Add(static_cast<BYTE>(i));
    EXPECT_EQ(a.GetData(), storage);  // 100 elements fit the first step
    a.Add(7);
    EXPECT_EQ(a.GetSize(), 101);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[100], 7);
}

TEST(ArrayGrowth, AddAndSetAtGrowKeepEarlierElements)
{
    CUIntArray a;
    // Add returns the index of the new element, here equal to i because the array starts empty.
    for (UINT i = 0; i < 3000; ++i)
        EXPECT_EQ(a.Add(i * 3), static_cast<INT_PTR>(i));
    // Index 3005 lies past the end at 3000, so the size becomes 3006 and the elements 3000 to 3004
    // between are zero.
    a.SetAtGrow(3005, 7);
    EXPECT_EQ(a.GetCount(), 3006);
    EXPECT_EQ(a[2999], 8997u);
    EXPECT_EQ(a[3000], 0u);
    EXPECT_EQ(a[3005], 7u);
    EXPECT_EQ(a.GetData()[1], 3u);
}

TEST(ArrayGrowth, AddingAnElementOfTheSameArraySurvivesTheMove)
{
    CStringArray a;
    a.Add("first element, long enough to live on the heap");
    // The argument comes from the array that is being grown. Add must have copied the string
    // before the old storage is released, and a hundred rounds make several moves likely.
    for (int i = 0; i < 100; ++i)
        a.Add(a[0]);
    EXPECT_EQ(a.GetSize(), 101);
    EXPECT_STREQ(a[100], "first element, long enough to live on the heap");

    // Source and target are the same array, so the number of elements to copy has to be fixed
    // before the size changes: 101 become 202.
    a.Append(a);
    EXPECT_EQ(a.GetSize(), 202);
    EXPECT_STREQ(a[201], a[0]);

    CStringArray b;
    b.Add("x");
    b.Add("y");
    // Opening the gap shifts part of the source itself. From x, y the insertion of x, y at index 1
    // must give x, x, y, y; copying from the shifted storage without care would pick up wrong
    // elements.
    b.InsertAt(1, &b);
    ASSERT_EQ(b.GetSize(), 4);
    EXPECT_STREQ(b[0], "x");
    EXPECT_STREQ(b[1], "x");
    EXPECT_STREQ(b[2], "y");
    EXPECT_STREQ(b[3], "y");
}

TEST(ArrayEdits, InsertAndRemoveCases)
{
    struct Case {
        const char* what;
        // These are plain function pointers, so the lambdas cannot capture; cases that need a
        // second array build it inside.
        void (*edit)(CWordArray&);
        std::vector<WORD> result;
    } cases[] = {
        {"insert at 0", [](CWordArray& a) { a.InsertAt(0, 9); }, {9, 1, 2, 3}},
        {"insert 3 in the middle", [](CWordArray& a) { a.InsertAt(1, 9, 3); }, {1, 9, 9, 9, 2, 3}},
        {"insert at the end", [](CWordArray& a) { a.InsertAt(3, 9); }, {1, 2, 3, 9}},
        {"insert past the end fills with zeros", [](CWordArray& a) { a.InsertAt(5, 9, 2); }, {1, 2, 3, 0, 0, 9, 9}},
        {"insert nothing", [](CWordArray& a) { a.InsertAt(1, 9, 0); }, {1, 2, 3}},
        {"remove the first", [](CWordArray& a) { a.RemoveAt(0); }, {2, 3}},
        {"remove two from the middle", [](CWordArray& a) { a.RemoveAt(1, 2); }, {1}},
        {"remove all three", [](CWordArray& a) { a.RemoveAt(0, 3); }, {}},
        {"remove none at the end", [](CWordArray& a) { a.RemoveAt(3, 0); }, {1, 2, 3}},
        {"insert an array", [](CWordArray& a) {
             CWordArray b;
             b.Add(7);
             b.Add(8);
             a.InsertAt(2, &b);
         }, {1, 2, 7, 8, 3}},
        {"copy over", [](CWordArray& a) {
             CWordArray b;
             b.Add(5);
             a.Copy(b);
         }, {5}},
    };
    // Every case edits its own fresh 1, 2, 3. Inserting at 5 leaves indices 3 and 4 as zeros
    // before the two 9s. Removing no elements at index 3, which equals the size, is allowed.
    for (const Case& c : cases) {
        CWordArray a;
        for (WORD w : {1, 2, 3})
            a.Add(w);
        c.edit(a);
        // When nothing is left the size is 0, so the range is empty and the data pointer is not
        // read.
        std::vector<WORD> got(a.GetData(), a.GetData() + a.GetSize());
        EXPECT_EQ(got, c.result) << c.what;
    }
}

TEST(ArrayEdits, UsesOutsideTheArrayRaise)
{
    struct Case {
        const char* what;
        void (*use)(CPtrArray&);
    } cases[] = {
        {"GetAt(-1)", [](CPtrArray& a) { a.GetAt(-1); }},
        {"GetAt(size)", [](CPtrArray& a) { a.GetAt(3); }},
        {"operator[](size)", [](CPtrArray& a) { a[3] = nullptr; }},
        {"SetAt(size)", [](CPtrArray& a) { a.SetAt(3, nullptr); }},
        {"ElementAt(-5)", [](CPtrArray& a) { a.ElementAt(-5); }},
        {"RemoveAt past the end", [](CPtrArray& a) { a.RemoveAt(2, 2); }},
        {"RemoveAt(-1)", [](CPtrArray& a) { a.RemoveAt(-1); }},
        {"InsertAt(-1)", [](CPtrArray& a) { a.InsertAt(-1, P(0)); }},
        {"SetSize(-1)", [](CPtrArray& a) { a.SetSize(-1); }},
    };
    for (const Case& c : cases) {
        CPtrArray a;
        for (int i = 0; i < 3; ++i)
            a.Add(P(i + 1));
        // The bad call has to raise before it changes anything. RemoveAt(2, 2), for one, starts on
        // a valid element but would run to index 4, and must not remove the valid one first.
        EXPECT_TRUE(RaisesLibraryException([&] { c.use(a); })) << c.what;
        // A fatal check, because reading a[2] from a shortened array would itself raise.
        ASSERT_EQ(a.GetSize(), 3) << c.what;
        EXPECT_EQ(a[2], P(3)) << c.what;
    }
}

// ---------------------------------------------------------------- lists

namespace {

// GetNext returns the element at pos and moves pos on, so the loop has no step of its own.
std::vector<std::string> Forward(const CStringList& list)
{
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        out.emplace_back(static_cast<LPCSTR>(list.GetNext(pos)));
    return out;
}

// Follows the links from the tail. A wrong backward link does not show in a forward walk, so the
// link tests compare both directions.
std::vector<std::string> Backward(const CStringList& list)
{
    std::vector<std::string> out;
    for (POSITION pos = list.GetTailPosition(); pos != NULL;)
        out.emplace_back(static_cast<LPCSTR>(list.GetPrev(pos)));
    return out;
}

} // namespace

TEST(ListPositions, InsertAroundPositionsAndWalkBothWays)
{
    CStringList list(3);
    POSITION b = list.AddTail("b");
    list.AddHead("a");
    POSITION d = list.AddTail("d");
    list.InsertAfter(b, "c");
    list.InsertBefore(list.GetHeadPosition(), "0");
    // NULL stands for the outside of the list: inserting before it adds at the head, and inserting
    // after it adds at the tail.
    list.InsertBefore(NULL, "head");
    list.InsertAfter(NULL, "tail");
    // The position d was taken before the other insertions and must still name the same node, so
    // "e" lands between "d" and "tail".
    list.InsertAfter(d, "e");
    const std::vector<std::string> expected{"head", "0", "a", "b", "c", "d", "e", "tail"};
    EXPECT_EQ(Forward(list), expected);
    EXPECT_EQ(Backward(list), std::vector<std::string>(expected.rbegin(), expected.rend()));
    EXPECT_EQ(list.GetCount(), 8);
    EXPECT_STREQ(list.GetHead(), "head");
    EXPECT_STREQ(list.GetTail(), "tail");
    EXPECT_STREQ(list.GetAt(list.FindIndex(3)), "b");
    EXPECT_EQ(list.FindIndex(8), (POSITION)NULL);
    EXPECT_EQ(list.FindIndex(-1), (POSITION)NULL);
}

TEST(ListPositions, RemoveAtHeadMiddleTailKeepsLinks)
{
    CStringList list;
    for (const char* s : {"a", "b", "c", "d", "e"})
        list.AddTail(s);
    // Takes out a node with two neighbours first, then the head, then the tail, which leaves "b"
    // and "d" linked directly to each other.
    list.RemoveAt(list.Find("c"));
    list.RemoveAt(list.GetHeadPosition());
    list.RemoveAt(list.GetTailPosition());
    EXPECT_EQ(Forward(list), (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(Backward(list), (std::vector<std::string>{"d", "b"}));
    EXPECT_STREQ(list.RemoveHead(), "b");
    EXPECT_STREQ(list.RemoveTail(), "d");
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), (POSITION)NULL);
    EXPECT_EQ(list.GetTailPosition(), (POSITION)NULL);
    // Adding to a list that was emptied shows that no old head or tail link was left behind.
    list.AddTail("again");
    EXPECT_EQ(Forward(list), (std::vector<std::string>{"again"}));
}

TEST(ListPositions, FindStartsAfterTheGivenPosition)
{
    CPtrList list;
    POSITION first = list.AddTail(P(1));
    list.AddTail(P(2));
    POSITION second = list.AddTail(P(1));
    EXPECT_EQ(list.Find(P(1)), first);
    // The search starts behind the given node, so passing the last hit finds the next one. Were
    // the start included, a loop over equal values would find the same node again and again.
    EXPECT_EQ(list.Find(P(1), first), second);
    EXPECT_EQ(list.Find(P(1), second), (POSITION)NULL);
    EXPECT_EQ(list.Find(P(3)), (POSITION)NULL);
    list.SetAt(second, P(5));
    EXPECT_EQ(list.GetAt(second), P(5));
}

TEST(ListPositions, AddingAListToItselfDoublesIt)
{
    CStringList list;
    list.AddTail("x");
    list.AddTail("y");
    // The nodes to copy have to be settled before the first is added, since a walk that follows
    // the growing list would not reach its end. The size goes from 2 to 4, then to 8.
    list.AddTail(&list);
    // Adding at the head keeps the source's order; putting its elements in front one by one from
    // the start would show y before x.
    list.AddHead(&list);
    EXPECT_EQ(Forward(list), (std::vector<std::string>{"x", "y", "x", "y", "x", "y", "x", "y"}));
}

TEST(ListPositions, EmptyListsAndNullPositionsRaise)
{
    CPtrList list;
    EXPECT_TRUE(RaisesLibraryException([&] { list.RemoveHead(); }));
    EXPECT_TRUE(RaisesLibraryException([&] { list.RemoveTail(); }));
    EXPECT_TRUE(RaisesLibraryException([&] { list.GetHead(); }));
    EXPECT_TRUE(RaisesLibraryException([&] { list.RemoveAt(NULL); }));
    POSITION pos = NULL;
    EXPECT_TRUE(RaisesLibraryException([&] { list.GetNext(pos); }));
    // After the failed calls the list still works and holds just this one element, so none of them
    // changed the count.
    list.AddTail(P(1));
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(ListPositions, ManyNodesAcrossBlocks)
{
    CPtrList list(2);
    for (int i = 0; i < 1000; ++i)
        list.AddTail(P(i));
    // P(0) is a null pointer and still an ordinary element. Find must return its node, because a
    // NULL position passed to RemoveAt would raise.
    for (int i = 0; i < 1000; i += 2)
        list.RemoveAt(list.Find(P(i)));
    // Only the odd values remain, 1, 3, 5 up to 999, still in the order in which they were added.
    INT_PTR expected = 1;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL; expected += 2)
        EXPECT_EQ(list.GetNext(pos), P(expected));
    EXPECT_EQ(list.GetCount(), 500);
}

// ---------------------------------------------------------------- stored forms

TEST(CollectionBytes, StringArrayIsACountAndLengthPrefixedStrings)
{
    CStringArray a;
    a.Add("ab");
    a.Add("");
    // The expected bytes D0 D0 C7 E9 are the two characters in GBK, so the literal has to be
    // compiled to that code page. The length prefix counts bytes, 4 here, and not characters.
    a.Add("行情");
    const Bytes expected = Cat({{0x03, 0x00}, {0x02, 'a', 'b'}, {0x00}, {0x04, 0xD0, 0xD0, 0xC7, 0xE9}});
    EXPECT_EQ(Store(a), expected);

    CStringArray back;
    // An element from before the load must be gone afterwards: the result has size 3 and starts
    // with "ab".
    back.Add("stale");
    ASSERT_TRUE(Load(back, expected));
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_STREQ(back[0], "ab");
    EXPECT_STREQ(back[1], "");
    EXPECT_STREQ(back[2], "行情");
}

TEST(CollectionBytes, DWordAndWordArraysAreLittleEndian)
{
    CDWordArray d;
    d.Add(1);
    d.Add(0x12345678);
    // Two bytes of count, then four bytes for each element with the lowest first, so 0x12345678
    // ends the data as 78 56 34 12.
    EXPECT_EQ(Store(d), (Bytes{0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12}));
    CWordArray w;
    w.Add(0xABCD);
    EXPECT_EQ(Store(w), (Bytes{0x01, 0x00, 0xCD, 0xAB}));

    CDWordArray back;
    ASSERT_TRUE(Load(back, Store(d)));
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[1], 0x12345678u);
}

TEST(CollectionBytes, ALargeCountUsesTheLongCountForm)
{
    CByteArray a;
    // 0x10001 does not fit the two-byte count. The marker FF FF comes first, then the count in
    // four bytes as 01 00 01 00, which makes 6 bytes ahead of the data.
    a.SetSize(0x10001);
    // Marking the last element shows that the whole block is stored and loaded, not just the part
    // a 16-bit count could reach.
    a[0x10000] = 0x5A;
    const Bytes stored = Store(a);
    ASSERT_EQ(stored.size(), 6u + 0x10001u);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 6), (Bytes{0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00}));
    EXPECT_EQ(stored.back(), 0x5A);
    CByteArray back;
    ASSERT_TRUE(Load(back, stored));
    EXPECT_EQ(back.GetSize(), 0x10001);
    EXPECT_EQ(back[0x10000], 0x5A);
}

TEST(CollectionBytes, MapsStoreTheirAssociationsInWalkOrder)
{
    CMapStringToString map;
    map.SetAt("a", "1");
    map.SetAt("ab", "2");
    map.SetAt("r", "3");
    // Walk: "ab" (bucket 1), "r" then "a" (bucket 12).
    const Bytes expected = Cat({{0x03, 0x00}, {0x02, 'a', 'b', 0x01, '2'}, {0x01, 'r', 0x01, '3'}, {0x01, 'a', 0x01, '1'}});
    // Key and value follow each other as length-prefixed strings, so "ab" with "2" becomes 02 'a'
    // 'b' 01 '2'. A change in hashing or chain order would alter these bytes.
    EXPECT_EQ(Store(map), expected);

    CMapStringToString back;
    ASSERT_TRUE(Load(back, expected));
    EXPECT_EQ(back.GetCount(), 3);
    CString v;
    ASSERT_TRUE(back.Lookup("r", v));
    EXPECT_STREQ(v, "3");
}

TEST(CollectionBytes, ObjectValuesAreStoredAsObjectsWithClassRecords)
{
    CStringArray* first = new CStringArray;
    first->Add("x");
    CMapWordToOb map;
    map.SetAt(0x1100, first);
    map.SetAt(0x2200, first);  // the same object twice: the second is a reference
    // Walk: 0x2200 then 0x1100 (both bucket 0). The object: new-class tag, schema 0, the
    // class name; its contents; then a reference to object index 2 (class is 1).
    const Bytes expected = Cat({{0x02, 0x00},
                                {0x00, 0x22, 0xFF, 0xFF, 0x00, 0x00, 0x0C, 0x00},
                                Text("CStringArray"),
                                {0x01, 0x00, 0x01, 'x'},
                                {0x00, 0x11, 0x02, 0x00}});
    // After the count come key 00 22, the tag FF FF, the schema 00 00 and the name length 0C 00,
    // 12 for "CStringArray". The array's own form follows: one string of length 1. The second key,
    // 00 11, needs just the reference 02 00.
    EXPECT_EQ(Store(map), expected);

    CMapWordToOb back;
    ASSERT_TRUE(Load(back, expected));
    CObject* a = nullptr;
    CObject* b = nullptr;
    ASSERT_TRUE(back.Lookup(0x1100, a));
    ASSERT_TRUE(back.Lookup(0x2200, b));
    EXPECT_EQ(a, b);
    ASSERT_TRUE(a->IsKindOf(RUNTIME_CLASS(CStringArray)));
    EXPECT_STREQ(static_cast<CStringArray*>(a)->GetAt(0), "x");
    // Both keys hold the same loaded object, so one delete frees it. The map does not own its
    // values, and first is a separate object that the test made itself.
    delete a;
    delete first;
}

TEST(CollectionBytes, ListsAndObjectArraysRoundTrip)
{
    CStringList list;
    list.AddTail("one");
    list.AddTail("two");
    EXPECT_EQ(Store(list), Cat({{0x02, 0x00}, {0x03}, Text("one"), {0x03}, Text("two")}));

    CObArray obs;
    CDWordArray inner;
    inner.Add(7);
    obs.Add(&inner);
    // A null element is stored too and must come back as null in its place, so the loaded array
    // keeps its size of 2.
    obs.Add(nullptr);
    CObArray back;
    ASSERT_TRUE(Load(back, Store(obs)));
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[1], nullptr);
    ASSERT_NE(back[0], nullptr);
    ASSERT_TRUE(back[0]->IsKindOf(RUNTIME_CLASS(CDWordArray)));
    EXPECT_EQ(static_cast<CDWordArray*>(back[0])->GetAt(0), 7u);
    // The load created this object on the heap, while inner lives on the stack and must not be
    // deleted.
    delete back[0];
}

TEST(CollectionBytes, PointerCollectionsStoreNothing)
{
    CPtrArray a;
    a.Add(P(1));
    CMapStringToPtr m;
    m.SetAt("k", P(2));
    CPtrList l;
    l.AddTail(P(3));
    // Nothing at all is written, not even a count, since an address has no meaning once it is read
    // back elsewhere.
    EXPECT_TRUE(Store(a).empty());
    EXPECT_TRUE(Store(m).empty());
    EXPECT_TRUE(Store(l).empty());
}

TEST(CollectionBytes, ShortDataEndsInAnExceptionAndKeepsWhatWasRead)
{
    // Counts that promise far more than the data holds: the load must end at the data's
    // end, not try to allocate the promised amount.
    CDWordArray d;
    // After the marker, FF FF FF 7F reads as 0x7FFFFFFF elements, while the data holds four more
    // bytes, enough for one.
    EXPECT_FALSE(Load(d, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x00, 0x00, 0x00}));
    CStringArray s;
    // The first string is complete. The second announces 2 bytes and has 1, so just "a" is kept.
    EXPECT_FALSE(Load(s, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 'a', 0x02, 'b'}));
    ASSERT_EQ(s.GetSize(), 1);
    EXPECT_STREQ(s[0], "a");
    CStringList l;
    EXPECT_FALSE(Load(l, {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10, 0x01, 'a'}));
    EXPECT_EQ(l.GetCount(), 1);
    CMapStringToString m;
    // Five associations are promised. "a" with "b" is whole, then a key of length 1 has no byte
    // left, so the count stays at 1.
    EXPECT_FALSE(Load(m, {0x05, 0x00, 0x01, 'a', 0x01, 'b', 0x01}));
    EXPECT_EQ(m.GetCount(), 1);
}

namespace {

// Frees the objects a loaded object collection holds.
void FreeDistinct(std::vector<CObject*> objects)
{
    std::sort(objects.begin(), objects.end());
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    for (CObject* p : objects)
        delete p;
}

void FreeObjects(CObArray& a)
{
    FreeDistinct(std::vector<CObject*>(a.GetData(), a.GetData() + a.GetSize()));
}

void FreeObjects(CMapWordToOb& m)
{
    WORD k;
    CObject* v;
    // The values are gathered first and deleted after the walk, with repeats left for FreeDistinct
    // to drop.
    std::vector<CObject*> seen;
    for (POSITION pos = m.GetStartPosition(); pos != NULL;) {
        m.GetNextAssoc(pos, k, v);
        seen.push_back(v);
    }
    FreeDistinct(seen);
}

} // namespace

TEST(CollectionBytes, RandomAndMutatedInputsNeverCrashALoad)
{
    // Seeds: good stored forms of each kind, then random bytes and mutations of them.
    std::vector<Bytes> seeds;
    {
        CStringArray a;
        a.Add("ab");
        a.Add("行情");
        seeds.push_back(Store(a));
        CMapStringToString m;
        m.SetAt("k", "v");
        m.SetAt("key2", "value2");
        seeds.push_back(Store(m));
        CStringArray* inner = new CStringArray;
        inner->Add("x");
        CMapWordToOb mo;
        mo.SetAt(1, inner);
        // Two keys with one object put a reference as well as a class record into this seed, so
        // the edits below can hit both.
        mo.SetAt(2, inner);
        seeds.push_back(Store(mo));
        delete inner;
        CDWordArray d;
        d.Add(5);
        seeds.push_back(Store(d));
    }
    // A fixed seed and plain remainders give the same inputs on every run, so a failing round can
    // be repeated.
    std::mt19937 rng(20261216);
    for (int round = 0; round < 3000; ++round) {
        Bytes input;
        // Every fourth round, 750 in all, uses pure noise of 0 to 47 bytes; the others edit a good
        // form, which gets further into the loaders.
        if (round % 4 == 0) {
            input.resize(rng() % 48);
            for (BYTE& b : input)
                b = static_cast<BYTE>(rng());
        } else {
            input = seeds[rng() % seeds.size()];
            const int edits = 1 + static_cast<int>(rng() % 4);
            // Cutting at index 0 can empty the input. The loop then stops, since the remainder by
            // a size of 0 below would be undefined.
            for (int e = 0; e < edits && !input.empty(); ++e) {
                const size_t at = rng() % input.size();
                // One byte is overwritten, the tail is cut off from that index, or a byte is
                // inserted before it and shifts everything after.
                switch (rng() % 3) {
                case 0: input[at] = static_cast<BYTE>(rng()); break;
                case 1: input.resize(at); break;
                default: input.insert(input.begin() + at, static_cast<BYTE>(rng())); break;
                }
            }
        }
        CStringArray a;
        // Each input goes to all six kinds, so a form also meets readers it was not made for.
        // Success and a library exception are equally acceptable, hence the ignored result; an
        // exception of another type would leave Load and fail the test.
        Load(a, input);
        CDWordArray d;
        Load(d, input);
        CStringList l;
        Load(l, input);
        CMapStringToString m;
        Load(m, input);
        CObArray o;
        if (Load(o, input))
            FreeObjects(o);
        CMapWordToOb mo;
        if (Load(mo, input))
            FreeObjects(mo);
    }
    SUCCEED();
}
