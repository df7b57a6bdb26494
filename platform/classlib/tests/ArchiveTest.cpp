// The archive's byte format: values, strings, counts and object graphs.
#include "ArchiveTestClasses.h"
#include "platform/classlib/NotSupportedException.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

using Bytes = std::vector<BYTE>;

// Joins the parts in order, so that an expected stream can mix raw tags with the class names from
// Text.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Leaves out the terminating zero, because the archive stores a length and no terminator.
Bytes Text(const char* s)
{
    return Bytes(s, s + std::strlen(s));
}

class ArchiveTest : public ::testing::Test {
protected:
    // Loaded objects are left to this cleanup; the tests do not delete them one by one.
    void TearDown() override { CArTestObject::DeleteAll(); }
};

// --- values ---

TEST_F(ArchiveTest, ScalarsAreStoredLittleEndianInTheirPlatformSizes)
{
    // The casts choose the overload and so the stored size: true takes one byte, while (BOOL)TRUE
    // takes four. Negative values are two's complement, so (LONG)-2 becomes FE FF FF FF.
    Bytes bytes = StoreBytes([](CArchive& ar) {
        ar << (BYTE)0x12 << (WORD)0x3456 << (LONG)-2 << (DWORD)0x89ABCDEF << (int)7 << (unsigned)8
           << (short)-3 << 'z' << true << false << (BOOL)TRUE << 1.5f << 2.25 << (LONGLONG)-5
           << (ULONGLONG)0x0102030405060708ULL;
    });
    Bytes expected = {0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 7, 0, 0, 0, 8, 0, 0,
                      0, 0xFD, 0xFF, 'z', 1, 0, 1, 0, 0, 0,
                      0x00, 0x00, 0xC0, 0x3F,                           // 1.5f
                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x40,   // 2.25
                      0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,   // -5
                      0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(bytes, expected);
}

TEST_F(ArchiveTest, EveryScalarTypeRoundTrips)
{
    POINT pt = {-1, 2};
    SIZE sz = {3, -4};
    RECT rc = {5, 6, -7, 8};
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        ar << (BYTE)250 << (WORD)65000 << (LONG)-123456 << (DWORD)4000000000u << (int)-9 << (unsigned)9
           << (short)-32000 << (char)-100 << (signed char)-5 << true << (BOOL)FALSE << -0.25f << 1e300
           << (LONGLONG)-9000000000LL << (ULONGLONG)18000000000000000000ULL << pt << sz << rc;
    });
    // The terms follow the order of the insertions and add up to 88 bytes, which shows that
    // nothing is padded or tagged.
    EXPECT_EQ(bytes.size(), 1u + 2 + 4 + 4 + 4 + 4 + 2 + 1 + 1 + 1 + 4 + 4 + 8 + 8 + 8 + 8 + 8 + 16);

    BYTE by;
    WORD w;
    LONG l;
    DWORD dw;
    int i;
    unsigned u;
    short s;
    char ch;
    signed char sc;
    bool b;
    // Starts at a value that is neither TRUE nor FALSE, so the check for FALSE below proves that
    // it was overwritten.
    BOOL B = 77;
    float f;
    double d;
    LONGLONG ll;
    ULONGLONG ull;
    POINT pt2;
    SIZE sz2;
    RECT rc2;
    // LoadBytes gives the cause of a raised archive exception; these tests take -1 to mean that
    // none was raised. The extractions must keep the order of the insertions, since the stream
    // holds no type marks for scalars.
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) {
        ar >> by >> w >> l >> dw >> i >> u >> s >> ch >> sc >> b >> B >> f >> d >> ll >> ull >> pt2 >> sz2 >> rc2;
    }), -1);
    EXPECT_EQ(by, 250);
    EXPECT_EQ(w, 65000);
    EXPECT_EQ(l, -123456);
    EXPECT_EQ(dw, 4000000000u);
    EXPECT_EQ(i, -9);
    EXPECT_EQ(u, 9u);
    EXPECT_EQ(s, -32000);
    // The cast keeps the comparison valid whether plain char is signed or not.
    EXPECT_EQ(ch, (char)-100);
    EXPECT_EQ(sc, -5);
    EXPECT_TRUE(b);
    EXPECT_EQ(B, FALSE);
    // Exact comparison is right here, because the bits are stored and restored without conversion.
    EXPECT_EQ(f, -0.25f);
    EXPECT_EQ(d, 1e300);
    EXPECT_EQ(ll, -9000000000LL);
    EXPECT_EQ(ull, 18000000000000000000ULL);
    EXPECT_EQ(pt2.x, -1);
    EXPECT_EQ(pt2.y, 2);
    EXPECT_EQ(sz2.cx, 3);
    EXPECT_EQ(sz2.cy, -4);
    EXPECT_EQ(rc2.left, 5);
    EXPECT_EQ(rc2.right, -7);
    EXPECT_EQ(rc2.bottom, 8);
}

// --- strings ---

struct LengthForm {
    int length;
    Bytes prefix;
};

// Lengths up to 254 take one byte. 0xFF announces a word, good up to 0xFFFD, and 0xFF 0xFFFF
// announces a double word. The word 0xFFFE is taken by the wide-string mark, so a length of 0xFFFE
// already needs the longest form shown: FF FF FF FE FF 00 00.
TEST_F(ArchiveTest, StringLengthPrefixTakesEachFormAtBothSidesOfItsLimit)
{
    const LengthForm forms[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {256, {0xFF, 0x00, 0x01}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
        {0x123456, {0xFF, 0xFF, 0xFF, 0x56, 0x34, 0x12, 0x00}},
    };
    for (const LengthForm& form : forms) {
        SCOPED_TRACE(form.length);
        CString s;
        // The buffer is filled in place and released with an explicit length, so the length does
        // not depend on finding a terminator.
        char* p = s.GetBufferSetLength(form.length);
        for (int i = 0; i < form.length; ++i)
            p[i] = (char)('a' + i % 26);
        s.ReleaseBuffer(form.length);

        Bytes bytes = StoreBytes([&](CArchive& ar) { ar << s; });
        // Stops the test on a wrong size, because the next two checks index into the bytes by the
        // prefix size.
        ASSERT_EQ(bytes.size(), form.prefix.size() + form.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + form.prefix.size()), form.prefix);
        EXPECT_EQ(0, std::memcmp(bytes.data() + form.prefix.size(), (LPCSTR)s, form.length));

        // Old content makes sure that loading replaces the string, also for the empty form.
        CString back("old");
        EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { ar >> back; }), -1);
        EXPECT_TRUE(back == s);
    }
}

TEST_F(ArchiveTest, TextAndGbkStringsAreStoredAsBytes)
{
    // The length counts bytes, not characters: the first character takes two in GBK, which gives 3
    // with the 'A'. This needs the compiler to encode narrow literals as GBK. The empty string is
    // a single zero byte.
    Bytes bytes = StoreBytes([](CArchive& ar) { ar << "中A" << CString(); });
    EXPECT_EQ(bytes, (Bytes{3, 0xD6, 0xD0, 'A', 0}));
}

TEST_F(ArchiveTest, WideStringLoadsAsGbk)
{
    // 0xFF, 0xFFFE marks a wide string; its length (in characters) follows in the usual forms.
    Bytes wide = {0xFF, 0xFE, 0xFF, 0x02, 0x2D, 0x4E, 'A', 0x00};  // "中A"
    CString s;
    // The length 2 counts UTF-16 units, 2D 4E being U+4E2D, so four bytes are read and the result
    // is three GBK bytes long.
    EXPECT_EQ(LoadBytes(wide, [&](CArchive& ar) { ar >> s; }), -1);
    EXPECT_STREQ(s, "中A");

    // After the mark the length starts afresh with its own escape: FF 03 00 is 3 characters, so
    // six bytes follow.
    Bytes longer = {0xFF, 0xFE, 0xFF, 0xFF, 0x03, 0x00, 'x', 0, 'y', 0, 'z', 0};
    EXPECT_EQ(LoadBytes(longer, [&](CArchive& ar) { ar >> s; }), -1);
    EXPECT_STREQ(s, "xyz");
}

TEST_F(ArchiveTest, TruncatedStringRaisesEndOfFileAndLeavesTheTargetAlone)
{
    // The rows cut the stream in the prefix or in the text, or claim more than follows. In the
    // last one, doubling 2^64 - 1 characters into a byte count would wrap in 64 bits; it must
    // still end as endOfFile, not as a small length that happens to fit.
    const Bytes cases[] = {
        {},
        {0x05, 'a', 'b'},
        {0xFF, 0x00},
        {0xFF, 0x00, 0x01, 'a'},
        {0xFF, 0xFF, 0xFF, 0x00, 0x00},
        {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F},  // claims 2 GB, holds nothing
        // Lengths beyond what a string may hold, with two bytes left: still the end of the file.
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 'a', 'b'},
        {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x40, 'a', 'b'},
        {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b'},
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x20, 'a', 'b'},  // wide: 0x40000000 bytes
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b'},
        // 0xFFFFFFFF: a 64-bit length follows, cut short or claiming far more than is there.
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0x01, 'a', 'b'},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'},
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'},  // wide, 2^64 - 1 characters
    };
    for (const Bytes& bytes : cases) {
        CString s("kept");
        EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { ar >> s; }), CArchiveException::endOfFile) << bytes.size();
        // The target may change only once the whole string has been read, so a failed load keeps
        // the old text.
        EXPECT_STREQ(s, "kept");
    }

    // A 64-bit length of a string that is there loads like the shorter forms.
    Bytes wide64 = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0, 'o', 'k'};
    CString s;
    // The escapes nest: one byte, a word and a double word of ones, then eight bytes of length, 15
    // bytes of prefix in all before the two characters.
    EXPECT_EQ(LoadBytes(wide64, [&](CArchive& ar) { ar >> s; }), -1);
    EXPECT_STREQ(s, "ok");
}

TEST_F(ArchiveTest, AHugeStringLengthInAFileRaisesEndOfFile)
{
    // Through a disk file too, whose length the archive asks for.
    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // With 0 as its number the call picks a unique name and creates the file, so the test has to
    // delete it at the end.
    GetTempFileNameA(folder, "ar", 0, path);
    const BYTE bytes[] = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x40, 'a', 'b'};
    {
        // The inner scope closes the file, so the bytes are on disk before it is opened again for
        // reading.
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        f.Write(bytes, sizeof bytes);
    }
    // Stays -1 if nothing is raised, which would fail the final check.
    int cause = -1;
    {
        CFile f(path, CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        CString s;
        try {
            // The prefix claims 0x40000000 bytes while two are left.
            ar >> s;
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        // Ends the archive's use of the file while the file is still open; Abort itself raises no
        // exception.
        ar.Abort();
    }
    // Must come after the block above, since Windows refuses to delete a file that this process
    // still holds open without delete sharing.
    DeleteFileA(path);
    EXPECT_EQ(cause, CArchiveException::endOfFile);
}

// --- counts ---

TEST_F(ArchiveTest, CountsUseAWordAndTheFfffEscape)
{
    // The word 0xFFFF is the escape, so it cannot stand for itself: 0xFFFE fits in two bytes,
    // while 0xFFFF takes six, the escape and then a double word.
    struct {
        DWORD_PTR count;
        Bytes bytes;
    } cases[] = {
        {0, {0, 0}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
        {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
    };
    for (const auto& c : cases) {
        Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(bytes, c.bytes);
        DWORD_PTR back = 0;
        EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { back = ar.ReadCount(); }), -1);
        EXPECT_EQ(back, c.count);
    }
}

// --- objects ---

TEST_F(ArchiveTest, ObjectGraphStoresNewClassRecordsThenClassAndObjectReferences)
{
    CArTestPoint shared(1, -1);
    CArTestNode first, second;
    first.name = "a";
    first.children = {&shared};
    second.name = "b";
    second.children = {&shared, nullptr};

    // Classes and objects share one numbering, given out in order of first appearance and starting
    // at 1. Here that gives CArTestNode 1, first 2, CArTestPoint 3, shared 4 and second 5. A
    // repeated object is written as its bare index, and 0 stands for null.
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &first << &second << &shared << (CObject*)nullptr; });

    // A new class record is the word 0xFFFF, the schema, the length of the name and the name; 0x0B
    // is the 11 letters of CArTestNode. A known class is its index with the top bit set, so class
    // 1 becomes 0x8001, stored as 01 80.
    Bytes expected = Cat({
        {0xFF, 0xFF, 0x02, 0x00, 0x0B, 0x00}, Text("CArTestNode"),   // new class, index 1
        {0x01, 'a', 0x01, 0x00},                                     // object 2: name, count
        {0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00}, Text("CArTestPoint"),  // new class, index 3
        {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},            // object 4
        {0x01, 0x80},                                                // class 1: object 5
        {0x01, 'b', 0x02, 0x00},
        {0x04, 0x00},                                                // object 4 again
        {0x00, 0x00},                                                // null
        {0x04, 0x00},
        {0x00, 0x00},
    });
    EXPECT_EQ(bytes, expected);

    // none starts out non-null, so that loading the null tag has a visible effect.
    CObject *a = nullptr, *b = nullptr, *p = nullptr, *none = &shared;
    ASSERT_EQ(LoadBytes(bytes, [&](CArchive& ar) { ar >> a >> b >> p >> none; }), -1);
    // The class is asserted before the static_casts, which check nothing themselves.
    ASSERT_TRUE(a && a->IsKindOf(RUNTIME_CLASS(CArTestNode)));
    ASSERT_TRUE(b && b->IsKindOf(RUNTIME_CLASS(CArTestNode)));
    auto* na = static_cast<CArTestNode*>(a);
    auto* nb = static_cast<CArTestNode*>(b);
    EXPECT_STREQ(na->name, "a");
    EXPECT_STREQ(nb->name, "b");
    ASSERT_EQ(na->children.size(), 1u);
    ASSERT_EQ(nb->children.size(), 2u);
    // Compares addresses, not values: the shared point must come back as one object, not as two
    // equal copies.
    EXPECT_EQ(na->children[0], nb->children[0]);
    EXPECT_EQ(nb->children[1], nullptr);
    EXPECT_EQ(p, na->children[0]);
    EXPECT_EQ(none, nullptr);
    ASSERT_TRUE(p->IsKindOf(RUNTIME_CLASS(CArTestPoint)));
    EXPECT_EQ(static_cast<CArTestPoint*>(p)->x, 1);
    EXPECT_EQ(static_cast<CArTestPoint*>(p)->y, -1);
}

TEST_F(ArchiveTest, TypedExtractionChecksTheClass)
{
    CArTestPoint pt(3, 4);
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &pt; });
    CArTestPoint* back = nullptr;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { ar >> back; }), -1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->y, 4);

    // The same bytes are read as another class. The mismatch raises badClass and the typed pointer
    // is left unset.
    CArTestNode* wrong = nullptr;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { ar >> wrong; }), CArchiveException::badClass);
    EXPECT_EQ(wrong, nullptr);
}

TEST_F(ArchiveTest, BigIndexesUseTheEscapeTag)
{
    // 0x7FFE objects fill the small indexes; the next class and object get big ones.
    std::vector<CArTestPoint> filler(0x7FFE);
    CArTestPoint late(9, 9);
    // MapObject takes an index without writing anything, so the filler uses up 1 to 0x7FFE and
    // adds no bytes. Objects are known by address, so the vector must not be resized after this.
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        for (const CArTestPoint& p : filler)
            ar.MapObject(&p);
        ar << &filler[0x7FFD];  // index 0x7FFE: still a word
        ar << &late;            // new class at 0x7FFF, object 0x8000
        ar << &late;            // object reference 0x8000
        ar.WriteClass(RUNTIME_CLASS(CArTestPoint));  // class reference 0x7FFF
    });
    // From 0x7FFF on a reference is the word 0x7FFF followed by a double word. The object 0x8000
    // becomes FF 7F 00 80 00 00. For a class the top bit of the double word is set, so class
    // 0x7FFF is 0x80007FFF, stored as FF 7F FF 7F 00 80.
    Bytes expected = Cat({
        {0xFE, 0x7F},
        {0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00}, Text("CArTestPoint"),
        {9, 0, 0, 0, 9, 0, 0, 0},
        {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00},
        {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80},
    });
    EXPECT_EQ(bytes, expected);

    CObject *ref = nullptr, *obj = nullptr, *again = nullptr;
    CRuntimeClass* cls = nullptr;
    // The loading side has to map the same number of objects first, or its indexes would not agree
    // with those in the stream.
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) {
        for (const CArTestPoint& p : filler)
            ar.MapObject(&p);
        ar >> ref >> obj >> again;
        cls = ar.ReadClass();
    }), -1);
    // The index leads back to the object mapped above; no new one is created.
    EXPECT_EQ(ref, &filler[0x7FFD]);
    EXPECT_NE(obj, nullptr);
    EXPECT_EQ(again, obj);
    EXPECT_EQ(cls, RUNTIME_CLASS(CArTestPoint));
}

TEST_F(ArchiveTest, StoredSchemaMustMatchUnlessTheClassIsVersionable)
{
    // The record claims schema 5 for a class that stores schema 1. The mismatch is raised before
    // the caller's pointer is set.
    Bytes point = Cat({{0xFF, 0xFF, 0x05, 0x00, 0x0C, 0x00}, Text("CArTestPoint"), {1, 0, 0, 0, 2, 0, 0, 0}});
    CObject* ob = nullptr;
    EXPECT_EQ(LoadBytes(point, [&](CArchive& ar) { ar >> ob; }), CArchiveException::badSchema);
    EXPECT_EQ(ob, nullptr);

    // An older record with just the value and no extra string. The versionable class accepts it
    // and learns from the archive that the schema was 2.
    Bytes v2 = Cat({{0xFF, 0xFF, 0x02, 0x00, 0x10, 0x00}, Text("CArTestVersioned"), {7, 0, 0, 0}});
    EXPECT_EQ(LoadBytes(v2, [&](CArchive& ar) { ar >> ob; }), -1);
    auto* v = dynamic_cast<CArTestVersioned*>(ob);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->loadedSchema, 2u);
    EXPECT_EQ(v->value, 7);

    CArTestVersioned current;
    current.value = 8;
    current.extra = "x";
    Bytes v3 = StoreBytes([&](CArchive& ar) { ar << &current; });
    // The stored schema is a plain 3, with no flag to say that the class is versionable.
    EXPECT_EQ(Bytes(v3.begin(), v3.begin() + 4), (Bytes{0xFF, 0xFF, 0x03, 0x00}));
    EXPECT_EQ(LoadBytes(v3, [&](CArchive& ar) { ar >> ob; }), -1);
    v = dynamic_cast<CArTestVersioned*>(ob);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->loadedSchema, 3u);
    EXPECT_STREQ(v->extra, "x");
}

TEST_F(ArchiveTest, DamagedObjectStreamsRaiseTheirCause)
{
    // Each row is loaded by a fresh archive with nothing mapped, so small indexes are already out
    // of range. 0x8003 asks for class 3, and FF 7F 00 00 01 00 asks for object 0x10000. The name
    // that is cut short promises 12 letters and has 7.
    struct {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"unknown class", Cat({{0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00}, Text("CNot")}), CArchiveException::badClass},
        {"reference to nothing", {0x05, 0x00}, CArchiveException::badIndex},
        {"class reference to nothing", {0x03, 0x80}, CArchiveException::badIndex},
        {"class index 0", {0x00, 0x80}, CArchiveException::badIndex},
        {"big reference to nothing", {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}, CArchiveException::badIndex},
        {"class name cut short", Cat({{0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00}, Text("CArTest")}),
         CArchiveException::endOfFile},
        {"not creatable", Cat({{0xFF, 0xFF, 0xFF, 0xFF, 0x0E, 0x00}, Text("CArTestDynamic")}),
         CArchiveException::badClass},
        {"creatable, not serialisable", Cat({{0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0x00}, Text("CArTestDynCreate")}),
         CArchiveException::badClass},
        {"empty", {}, CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CObject* ob = nullptr;
        EXPECT_EQ(LoadBytes(c.bytes, [&](CArchive& ar) { ar >> ob; }), c.cause);
    }

    // A class reference where an object was to follow its own class record.
    Bytes classThenObjectRef = Cat({{0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00}, Text("CArTestPoint"),
                                    {1, 0, 0, 0, 2, 0, 0, 0}, {0x01, 0x00}});
    // After the first object, index 1 is the class and 2 the object. The tag 01 00 lacks the class
    // bit, so it asks for object 1 and finds a class there. The first object was complete before
    // the error and stays with the caller.
    CObject *first = nullptr, *second = nullptr;
    EXPECT_EQ(LoadBytes(classThenObjectRef, [&](CArchive& ar) { ar >> first >> second; }),
              CArchiveException::badIndex);
    EXPECT_NE(first, nullptr);
}

TEST_F(ArchiveTest, StoringAClassWithoutSchemaIsRefused)
{
    CArTestDynCreate notSerial;
    bool refused = false;
    try {
        // The refusal is a different exception type from the archive's own, and it passes through
        // StoreBytes to the handler here.
        StoreBytes([&](CArchive& ar) { ar << &notSerial; });
    } catch (CNotSupportedException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
}

TEST_F(ArchiveTest, SerializeClassCarriesTheSchema)
{
    Bytes bytes = StoreBytes([](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CArTestPoint));
        ar.SerializeClass(RUNTIME_CLASS(CArTestPoint));
    });
    // The second call finds the class already numbered and writes the two-byte reference 0x8001
    // instead of the whole record.
    EXPECT_EQ(bytes, Cat({{0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00}, Text("CArTestPoint"), {0x01, 0x80}}));
    UINT schema1 = 0, schema2 = 0;
    // GetObjectSchema hands out the schema once and then gives (UINT)-1, so it must be called once
    // per class and its result kept. The second SerializeClass asks for CArTestObject where
    // CArTestPoint was stored, and that is accepted too.
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CArTestPoint));
        schema1 = ar.GetObjectSchema();
        EXPECT_EQ(ar.GetObjectSchema(), (UINT)-1);
        ar.SerializeClass(RUNTIME_CLASS(CArTestObject));
        schema2 = ar.GetObjectSchema();
    }), -1);
    EXPECT_EQ(schema1, 1u);
    EXPECT_EQ(schema2, 1u);
}

// --- end of data, modes, raw bytes and lines ---

TEST_F(ArchiveTest, TruncatedArchiveRaisesEndOfFileAndKeepsWhatWasRead)
{
    CArTestPoint pt(5, 6);
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << 7 << CString("hello") << &pt << 3.5; });
    // Five of the eight bytes of the double remain.
    bytes.resize(bytes.size() - 3);  // into the double

    int n = 0;
    CString s;
    CObject* ob = nullptr;
    double d = -1;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { ar >> n >> s >> ob >> d; }), CArchiveException::endOfFile);
    EXPECT_EQ(n, 7);
    EXPECT_STREQ(s, "hello");
    ASSERT_NE(ob, nullptr);
    EXPECT_EQ(static_cast<CArTestPoint*>(ob)->y, 6);
    // The partial double is not copied out, so the variable keeps its starting value.
    EXPECT_EQ(d, -1);
}

TEST_F(ArchiveTest, WrongDirectionRaisesReadOnlyOrWriteOnly)
{
    Bytes bytes = {1, 2, 3, 4};
    // LoadBytes opens its archive for loading, so an insertion is refused for scalars and strings
    // alike.
    EXPECT_EQ(LoadBytes(bytes, [](CArchive& ar) { ar << 1; }), CArchiveException::readOnly);
    EXPECT_EQ(LoadBytes(bytes, [](CArchive& ar) { ar << CString("x"); }), CArchiveException::readOnly);

    CMemFile file;
    CArchive ar(&file, CArchive::store);
    int cause = -1;
    // The storing direction needs its own handler here, since the LoadBytes helper opens an
    // archive only for loading.
    try {
        int v;
        ar >> v;
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CArchiveException::writeOnly);
    EXPECT_TRUE(ar.IsStoring());
    EXPECT_FALSE(ar.IsLoading());
    EXPECT_EQ(ar.GetFile(), &file);
}

TEST_F(ArchiveTest, RawReadReturnsWhatThereIs)
{
    Bytes big(10000);
    // 7 and 256 have no common factor, so the pattern repeats only every 256 bytes and a lost or
    // shifted block shows up.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = (BYTE)(i * 7);
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        // Three bytes go first, so the large write meets a buffer that is already partly filled.
        ar.Write(big.data(), 3);
        ar.Write(big.data() + 3, (UINT)big.size() - 3);  // larger than the buffer
    });
    EXPECT_EQ(bytes, big);
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) {
        Bytes back(big.size() + 10);
        EXPECT_EQ(ar.Read(back.data(), 1), 1u);
        // Asks for 10009 bytes and gets the 9999 that are left. Unlike the extraction operators,
        // Read reports a shortfall by its count and raises nothing, hence the -1 below.
        EXPECT_EQ(ar.Read(back.data() + 1, (UINT)back.size() - 1), big.size() - 1);
        back.resize(big.size());
        EXPECT_EQ(back, big);
        // At the very end the count is 0, still without an exception.
        EXPECT_EQ(ar.Read(back.data(), 1), 0u);
    }), -1);
}

TEST_F(ArchiveTest, LinesDropTheirLineEnds)
{
    // WriteString stores the bare characters, with no length and no terminator, so only the line
    // ends separate the lines when reading.
    Bytes bytes = StoreBytes([](CArchive& ar) {
        ar.WriteString("第一行\r\n");
        ar.WriteString("two\nthree");
    });
    EXPECT_EQ(bytes, Text("第一行\r\ntwo\nthree"));
    EXPECT_EQ(LoadBytes(bytes, [](CArchive& ar) {
        CString line;
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_STREQ(line, "第一行");
        // The limit of 7 leaves room for the terminating zero in the eight bytes.
        char buf[8];
        EXPECT_STREQ(ar.ReadString(buf, 7), "two");
        // The last line has no line end and still counts as a line; only the call after it reports
        // the end.
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_STREQ(line, "three");
        EXPECT_FALSE(ar.ReadString(line));
        EXPECT_EQ(ar.ReadString(buf, 7), nullptr);
    }), -1);
}

TEST_F(ArchiveTest, ClosingALoadingArchiveGivesBackTheBytesItReadAhead)
{
    Bytes bytes = StoreBytes([](CArchive& ar) { ar << (LONG)1 << (LONG)2 << (LONG)3; });
    CMemFile file(bytes.data(), (UINT)bytes.size());
    {
        // The archive fills its buffer from the file, so the file position can run ahead of what
        // the caller has taken.
        CArchive ar(&file, CArchive::load);
        LONG v;
        ar >> v;
        EXPECT_EQ(v, 1);
        // Close moves the file back over the unread bytes: of the 12 stored, 4 were used, so the
        // position ends at 4. It also lets go of the file, and GetFile then gives null.
        ar.Close();
        EXPECT_EQ(ar.GetFile(), nullptr);
    }
    EXPECT_EQ(file.GetPosition(), 4u);
}

TEST_F(ArchiveTest, DestructorWritesWhatWasStored)
{
    CMemFile file;
    {
        // The inner scope ends the archive before the file is examined; until then the word may
        // sit only in the buffer.
        CArchive ar(&file, CArchive::store);
        ar << (WORD)0xBEEF;
    }
    ASSERT_EQ(file.GetLength(), 2u);
    EXPECT_EQ(file.GetBuffer()[0], 0xEF);

    CMemFile dropped;
    {
        // With this flag the destructor does not flush, so the buffered word is lost and the file
        // stays empty.
        CArchive ar(&dropped, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << (WORD)1;
    }
    EXPECT_EQ(dropped.GetLength(), 0u);
}

TEST_F(ArchiveTest, DocumentPointerIsCarried)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(ar.m_pDocument, nullptr);
    // Any address will do, as the test only compares the pointer and does not use it as a
    // document.
    ar.m_pDocument = reinterpret_cast<CDocument*>(&file);
    EXPECT_EQ((void*)ar.m_pDocument, (void*)&file);
}

}  // namespace
