// The chart object model: ids, visibility, rectangles and handles, the stock copy, the
// archive form and the answer scans.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>
#include "chartlib/objects/ChartPrompt.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/ZqDrawObj.h"
#include "chartlib/settings/QuoteFormat.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/MemFile.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/GuardedBuffer.h"
#include "ArchiveBytes.h"

namespace {

// Made before any test runs: the first chart object of the process.
const int32_t g_firstObjectId = CZqBase(CRect()).id;

// The key starts zeroed, so whatever is not set here compares equal between two keys made from the
// same arguments.
StockKey Key(MarketType word, const char* code)
{
    StockKey key{};
    key.type = word;
    key.SetCode(code);
    return key;
}

std::vector<uint8_t> Stored(CZqBase& object)
{
    return ArchiveBytes([&](CArchive& ar) { object.Serialize(ar); });
}

// The bytes come by value because the memory file reads straight from this writable buffer, which
// has to live until the archive is closed. Unlike LoadArchive, this lets an archive exception
// reach the test.
void Load(CZqBase& object, std::vector<uint8_t> bytes, CDocument* document = nullptr)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    // Must be set before Serialize, which is where a CZqDrawObj takes the document as its
    // ownerRef.
    ar.m_pDocument = document;
    object.Serialize(ar);
    ar.Close();
}

}  // namespace

TEST(ChartObjectIds, FirstObjectGetsOneAndAssignIdOnlyAboveTheCounter)
{
    // Holds only while no other chart object is constructed earlier in the process, static ones
    // included.
    EXPECT_EQ(g_firstObjectId, 1);
    CZqBase object{CRect()};
    EXPECT_EQ(static_cast<uint32_t>(object.id), CZqBase::CurrentIdCounter());
    struct Case {
        int64_t aboveCounter;  // newId - the counter after the probe was made
        int result;
    } cases[] = {{0, 0}, {-1, 0}, {1, 1}, {0x10000, 1}};
    // Each probe takes a fresh id on construction, so the counter equals its own id. An offset of
    // 0 therefore asks for the id it already has and is refused, while 1 is the lowest id
    // accepted.
    for (const Case& c : cases) {
        CZqBase probe{CRect()};
        const int32_t before = probe.id;
        const int32_t newId = static_cast<int32_t>(CZqBase::CurrentIdCounter() + c.aboveCounter);
        EXPECT_EQ(probe.AssignId(newId, 1), c.result) << c.aboveCounter;
        EXPECT_EQ(probe.id, c.result != 0 ? newId : before) << c.aboveCounter;
        // The second argument of AssignId becomes the drag mode, but only when the id is accepted;
        // a refused probe keeps the initial mode 2.
        EXPECT_EQ(probe.dragMode, c.result != 0 ? 1 : 2) << c.aboveCounter;
    }
    // An assigned id moves the counter: the next object and the same id again do not get it.
    CZqBase fixed{CRect()};
    const int32_t fixedId = static_cast<int32_t>(CZqBase::CurrentIdCounter() + 0x10000);
    ASSERT_EQ(fixed.AssignId(fixedId, 1), 1);
    CZqBase later{CRect()};
    // AssignId raised the counter to fixedId, so the next constructor continues from there.
    EXPECT_EQ(later.id, fixedId + 1);
    CZqBase again{CRect()};
    EXPECT_EQ(again.AssignId(fixedId, 1), 0);
    EXPECT_NE(again.id, fixedId);
    // Compared unsigned: -1 is above every counter; the counter then wraps past 0.
    CZqBase probe{CRect()};
    EXPECT_EQ(probe.AssignId(-1, 0), 1);
    EXPECT_EQ(probe.id, -1);
    CZqBase wrapped{CRect()};
    // As unsigned, -1 is 0xFFFFFFFF, and one more gives 0. The next object gets 1, so 0 is passed
    // over.
    EXPECT_EQ(wrapped.id, 1);
}

TEST(ChartObjectModel, VisibilityIntersectionAndTags)
{
    CZqDrawObj object(CRect(10, 10, 50, 50));
    EXPECT_EQ(object.IsVisible(), 1);
    object.AddStyle(kZqStyleHidden);
    EXPECT_EQ(object.IsVisible(), 0);
    const CRect overlapping(40, 40, 60, 60);
    // Hidden by style still intersects: only visible and style 0x08 count there.
    EXPECT_EQ(object.Intersects(&overlapping), 1);
    object.ClearStyle(kZqStyleHidden);
    const CRect apart(60, 60, 70, 70);
    EXPECT_EQ(object.Intersects(&apart), 0);
    object.AddStyle(kZqStyleNoIntersect);
    EXPECT_EQ(object.Intersects(&overlapping), 0);
    object.ClearStyle(kZqStyleNoIntersect);
    object.visible = 0;
    EXPECT_EQ(object.Intersects(&overlapping), 0);
    object.visible = 1;
    object.bounds = CRect(50, 50, 10, 10);  // reversed: normalised first
    EXPECT_EQ(object.Intersects(&overlapping), 1);
    object.bounds = CRect(10, 10, 10, 50);  // empty
    EXPECT_EQ(object.Intersects(&overlapping), 0);

    object.SetTag(0xFF);
    // The stored tag is sign-extended but the argument is not narrowed: 0xFF is kept as -1, which
    // 255 does not equal.
    EXPECT_EQ(object.HasTag(-1), 1);
    EXPECT_EQ(object.HasTag(255), 0);
    object.Enable(false);
    EXPECT_NE(object.TestStyle(kZqStyleDisabled), 0u);
    object.Enable(true);
    EXPECT_EQ(object.TestStyle(kZqStyleDisabled), 0u);
    object.stateBits = 0x81;
    // With the top bit set, 0x81 widens to 0xFF81, and masking that with 0xFF00 leaves 0xFF00.
    EXPECT_EQ(object.TestState(static_cast<int16_t>(0xFF00)), static_cast<int16_t>(0xFF00));  // sign-extended
}

TEST(ChartObjectModel, HandlesAndTheirMoves)
{
    CZqDrawObj object(CRect(10, 20, 31, 41));
    // Handles run clockwise from the top left corner, numbered from 1. Middles round down: (10 +
    // 31) / 2 gives 20 and (20 + 41) / 2 gives 30.
    const POINT expected[] = {{10, 20}, {20, 20}, {31, 20}, {31, 30}, {31, 41}, {20, 41}, {10, 41}, {10, 30}};
    for (int i = 1; i <= 8; ++i) {
        POINT p{};
        object.GetHandle(&p, i);
        EXPECT_EQ(p.x, expected[i - 1].x) << i;
        EXPECT_EQ(p.y, expected[i - 1].y) << i;
        // Two pixels right and two up is still within the handle's five by five square.
        EXPECT_EQ(object.HitTestHandles(p.x + 2, p.y - 2, nullptr, 1, 0), i) << i;
    }
    POINT p{};
    // Index 0 gives the top left corner, the same point as handle 1, yet HitTestHandles uses 0 to
    // say that no handle was hit.
    object.GetHandle(&p, 0);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    EXPECT_EQ(object.HitTestHandles(20, 30, nullptr, 1, 0), 0);
    EXPECT_EQ(object.GetHandleCursor(9), nullptr);
    EXPECT_NE(object.GetHandleCursor(4), nullptr);

    const CRect start(100, 100, 200, 200);
    // The rectangles expected after each handle goes to (5, 6). A corner sets two edges and a
    // middle handle one: handle 2 changes just the top. Handle 3 leaves left 100 and right 5, so a
    // reversed rectangle is kept as it is. Index 9 acts like handle 1, although it has no cursor.
    const CRect moved[] = {
        {5, 6, 200, 200},  {100, 6, 200, 200}, {100, 6, 5, 200},   {100, 100, 5, 200}, {100, 100, 5, 6},
        {100, 100, 200, 6}, {5, 100, 200, 6},  {5, 100, 200, 200}, {5, 6, 200, 200},
    };
    for (int i = 1; i <= 9; ++i) {
        object.bounds = start;
        object.MoveHandleTo(i, 5, 6, nullptr);
        EXPECT_EQ(object.bounds, moved[i - 1]) << i;
    }
    const POINT delta{3, -4};
    object.MoveBy(&delta, nullptr);
    // The last round left (5, 6, 200, 200), and the offset of 3 and -4 is added to that.
    EXPECT_EQ(object.bounds, CRect(8, 2, 203, 196));
}

TEST(ChartObjectModel, StockCopyIsRefreshedOnlyForTheSameKey)
{
    CZqDrawObj object;
    StockEntry first;
    first.key = Key(0x1101, "600000");
    first.previousClose = 1000;
    object.SetStockRecord(nullptr);
    EXPECT_EQ(object.GetStockRecord(), nullptr);
    object.SetStockRecord(&first);
    ASSERT_NE(object.GetStockRecord(), nullptr);
    EXPECT_NE(object.GetStockRecord(), &first);  // a copy
    StockEntry same;
    same.key = first.key;
    same.previousClose = 1234;
    StockEntry other;
    // The code is the same as in the first key and only the market type differs, which is enough
    // to refuse the refresh and keep the close of 1000.
    other.key = Key(0x1201, "600000");
    other.previousClose = 99;
    EXPECT_EQ(object.RefreshStockRecord(&other), 0);
    EXPECT_EQ(object.GetStockRecord()->previousClose, 1000);
    EXPECT_EQ(object.RefreshStockRecord(&same), 1);
    EXPECT_EQ(object.GetStockRecord()->previousClose, 1234);
    EXPECT_EQ(object.RefreshStockRecord(nullptr), 0);
}

TEST(ChartObjectModel, ArchiveFormIsFortyNineBytes)
{
    CZqBase object{CRect(1, 2, 3, 4)};
    // The constructor has already drawn an id from the counter, so a fixed one is set to make the
    // bytes predictable.
    object.id = 7;
    object.repaintRect = CRect(5, 6, 7, 8);
    object.SetDataWords(9, 10);
    object.style = 0x2004;
    object.visible = 1;
    const std::vector<uint8_t> bytes = Stored(object);
    // Little-endian fields in a fixed order: id (4), bounds (16), repaintRect (16), the two data
    // words (8), style (4) and visible as a single byte, 49 in all. The style 0x2004 appears as 04
    // 20 00 00.
    const std::vector<uint8_t> expected = {
        7, 0, 0, 0,  1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0,  5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0,
        8, 0, 0, 0,  9, 0, 0, 0, 10, 0, 0, 0,  0x04, 0x20, 0, 0,  1};
    EXPECT_EQ(bytes, expected);

    CZqBase loaded{CRect()};
    Load(loaded, bytes);
    EXPECT_EQ(loaded.id, 7);
    EXPECT_EQ(loaded.bounds, CRect(1, 2, 3, 4));
    EXPECT_EQ(loaded.repaintRect, CRect(5, 6, 7, 8));
    EXPECT_EQ(loaded.data1, 9);
    EXPECT_EQ(loaded.data2, 10);
    EXPECT_EQ(loaded.style, 0x2004u);
    EXPECT_EQ(loaded.visible, 1);

    CZqDrawObj drawn(CRect(1, 2, 3, 4));
    drawn.id = 7;
    drawn.repaintRect = CRect(5, 6, 7, 8);
    drawn.SetDataWords(9, 10);
    drawn.style = 0x2004;
    // A CZqDrawObj writes nothing beyond the base fields. Its visible flag is not set above, so
    // the match also fixes the initial value at 1.
    EXPECT_EQ(Stored(drawn), expected);
    CDocument document;
    CZqDrawObj read;
    Load(read, expected, &document);
    EXPECT_EQ(read.ownerRef, &document);
    EXPECT_EQ(read.bounds, CRect(1, 2, 3, 4));
}

TEST(ChartObjectModel, NamesAndChildren)
{
    CZqBase object{CRect()};
    ASSERT_NE(object.SetName("[个股-%s]"), nullptr);
    EXPECT_EQ(object.GetName(), CString("[个股-%s]"));  // the text is not a format
    // A null name is refused and the earlier name stays.
    EXPECT_EQ(object.SetName(nullptr), nullptr);
    EXPECT_EQ(object.GetName(), CString("[个股-%s]"));

    CZqBase a{CRect()}, b{CRect()};
    object.children.Add(&a);
    object.children.Add(&b);
    EXPECT_EQ(object.GetChild(1), &b);
    EXPECT_EQ(object.GetChild(2), nullptr);
    EXPECT_EQ(object.GetChild(-1), nullptr);
    EXPECT_EQ(object.FindChildById(b.id), &b);
    EXPECT_EQ(object.FindChildById(-5), nullptr);
    CZqBase copy{CRect()};
    // Copying an object onto itself is reported as 0, not as a copy.
    EXPECT_EQ(copy.CopyFrom(&copy), 0);
    EXPECT_EQ(copy.CopyFrom(&object), 1);
    // The child pointers are copied, not the children, so both objects now refer to the same a and
    // b.
    EXPECT_EQ(copy.GetChild(0), &a);
    // Both lists point at locals of this test and are emptied before the destructors run.
    copy.children.RemoveAll();
    object.children.RemoveAll();
}

TEST(ChartObjectModel, TargetIsTheIdInTheRequesterWord)
{
    CZqBase object{CRect()};
    uint8_t record[20] = {};
    // The id is compared with the 32-bit word at byte 4. IsTargetOf gets no length, so its caller
    // has to pass a record that reaches at least to byte 8.
    PutValue(record, 4, object.id);
    EXPECT_EQ(object.IsTargetOf(record), 1);
    PutValue(record, 4, object.id + 1);
    EXPECT_EQ(object.IsTargetOf(record), 0);
    EXPECT_EQ(object.IsTargetOf(nullptr), 0);
}

TEST(ChartObjectModel, ExportOnlyAsPicture)
{
    // The handler is a lambda without captures and can only reach a static list. Such a list
    // survives a repeated run of the test, hence the clear.
    static std::vector<std::string> prompts;
    prompts.clear();
    SetChartPromptHandler([](const char* text) { prompts.push_back(text); });
    CZqBase object{CRect()};
    EXPECT_EQ(object.Export("x.txt", 1, nullptr), 0);
    EXPECT_EQ(object.Export("x.bmp", 2, nullptr), -1);  // no window
    // Removed before the ASSERT below, which could leave the test early with the handler still
    // installed.
    SetChartPromptHandler(nullptr);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0], "对不起，此页面仅支持图形方式的导出！");
    EXPECT_EQ(prompts[1], "保存失败");
}

TEST(ChartObjectModel, GroupMembersShareOneRectangle)
{
    CCutBase pane(CRect(0, 0, 400, 400));
    CZqDrawObj first(CRect(0, 0, 100, 50));
    CZqDrawObj second(CRect(0, 60, 100, 120));
    pane.children.Add(&first);
    pane.children.Add(&second);
    // The group stores ids and finds the objects through the pane, so the members must already be
    // among the pane's children.
    CFigureGroup group(CRect(), nullptr, &pane);
    EXPECT_EQ(group.TestState(kZqStateGroup), kZqStateGroup);
    EXPECT_TRUE(group.IsKindOf(RUNTIME_CLASS(CZqBase)));
    // The group has no runtime class of its own, so class checks see it as a CZqBase.
    EXPECT_STREQ(group.GetRuntimeClass()->m_lpszClassName, "CZqBase");
    group.AddMember(first.id, true);
    group.AddMember(second.id, true);
    // The bounds are the union of the members: (0, 0, 100, 50) and (0, 60, 100, 120) give (0, 0,
    // 100, 120).
    EXPECT_EQ(group.bounds, CRect(0, 0, 100, 120));
    EXPECT_EQ(group.FirstMember(), &first);
    EXPECT_EQ(group.LastMember(), &second);
    EXPECT_EQ(group.GetMember(2), nullptr);
    int16_t index = -1;
    EXPECT_EQ(group.IndexOfMember(second.id, &index), 1);
    EXPECT_EQ(index, 1);
    // Adding an id that is already a member leaves no second entry: after one removal the id is
    // gone.
    group.AddMember(first.id, false);
    EXPECT_EQ(group.RemoveMember(first.id, false), 1);
    EXPECT_EQ(group.HasMember(first.id), 0);
    EXPECT_EQ(group.memberIds, std::vector<int32_t>{second.id});
    pane.children.RemoveAll();
}

// --- answer scans

namespace {

// Builds an answer as the scans read it: a 20-byte header with the record count at byte 16, then
// the records end to end. Count only writes the number, so a test can make it disagree with the
// records appended. Appending may move the buffer, so pointers into it have to be taken
// afterwards.
struct ScanAnswer {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(20, 0);
    void Count(int32_t n) { PutValue(bytes.data(), 16, n); }
    // A 20-byte head with the key at its start and the item count at byte 16, followed by n items
    // of 8 bytes.
    void CRecord(const StockKey& key, int32_t n)
    {
        const size_t at = bytes.size();
        bytes.resize(at + 20 + 8 * static_cast<size_t>(n), 0);
        PutValue(bytes.data(), at, key);
        PutValue(bytes.data(), at + 16, n);
    }
    // Here the head has 12 bytes, with the count at byte 8, and each item takes 24 bytes.
    void DRecord(const StockKey& key, int32_t n)
    {
        const size_t at = bytes.size();
        bytes.resize(at + 12 + 24 * static_cast<size_t>(n), 0);
        PutValue(bytes.data(), at, key);
        PutValue(bytes.data(), at + 8, n);
    }
    // Carries no count, so a reader has to work out the record's size from the market in its key.
    void QuoteRecord(const StockKey& key, size_t size)
    {
        const size_t at = bytes.size();
        bytes.resize(at + size, 0);
        PutValue(bytes.data(), at, key);
    }
    int Length() const { return static_cast<int>(bytes.size()); }
};

}  // namespace

TEST(ChartObjectScans, CountedRecordsGiveTheOffsetOfTheOwnStock)
{
    CZqDrawObj object;
    StockEntry mine;
    mine.key = Key(0x1101, "600000");
    const StockKey other = Key(0x1201, "000001");
    ScanAnswer c;
    c.Count(2);
    c.CRecord(other, 3);
    c.CRecord(mine.key, 1);
    // The offset counts from the first record, not from the buffer's start. The other stock's
    // record takes 20 + 8 * 3 = 44 bytes, so the own record starts at byte 20 + 44 = 64.
    EXPECT_EQ(object.FindOwnRecordC(c.bytes.data(), c.Length(), &mine), 20 + 8 * 3);
    EXPECT_EQ(object.FindOwnRecordC(c.bytes.data(), c.Length(), nullptr), -1);  // no stock of its own
    object.SetStockRecord(&mine);
    // With no stock passed, the scan falls back on the object's own copy, which was missing one
    // call earlier.
    EXPECT_EQ(object.FindOwnRecordC(c.bytes.data(), c.Length(), nullptr), 20 + 8 * 3);
    EXPECT_EQ(object.FindOwnRecordC(c.bytes.data(), c.Length() - 1, nullptr), -1);  // second record cut

    ScanAnswer d;
    d.Count(2);
    d.DRecord(other, 2);
    d.DRecord(mine.key, 0);
    EXPECT_EQ(object.FindOwnRecordD(d.bytes.data(), d.Length(), nullptr), 12 + 24 * 2);
    // Byte 28 is the item count of the first record. The scan needs it to step to the next one, so
    // a negative count ends the search.
    PutValue(d.bytes.data(), 20 + 8, int32_t{-1});  // negative per-record count
    EXPECT_EQ(object.FindOwnRecordD(d.bytes.data(), d.Length(), nullptr), -1);
    d.Count(1000000);  // more records than bytes
    EXPECT_EQ(object.FindOwnRecordD(d.bytes.data(), d.Length(), nullptr), -1);
}

TEST(ChartObjectScans, RealTimeRecordsOfTwoMarketClasses)
{
    CZqDrawObj object;
    StockEntry mine;
    mine.key = Key(0x2100, "00700");
    const StockKey shanghai = Key(0x1101, "600000");
    ScanAnswer rt;
    rt.Count(3);
    // A Shanghai record has 304 bytes and one of market 0x2100 has 300. The scan has to step by
    // the size that belongs to each record's key, or it would miss those that follow.
    rt.QuoteRecord(shanghai, 192 + 112);
    rt.QuoteRecord(mine.key, 192 + 108);
    rt.QuoteRecord(mine.key, 192 + 108);
    const void* found = nullptr;
    EXPECT_EQ(object.FindOwnRecordRT(rt.bytes.data(), rt.Length(), &found, &mine, nullptr, nullptr), 1);
    // Two records match and the pointer is set to the first, at byte 20 + 304 = 324.
    EXPECT_EQ(found, rt.bytes.data() + 20 + 304);
    CPtrArray list;
    // With a list, the scan goes on past the first match and returns the number found.
    EXPECT_EQ(object.FindOwnRecordRT(rt.bytes.data(), rt.Length(), nullptr, &mine, &list, nullptr), 2);
    // The last record one byte short: only the first is whole.
    list.RemoveAll();
    EXPECT_EQ(object.FindOwnRecordRT(rt.bytes.data(), rt.Length() - 1, nullptr, &mine, &list, nullptr), 1);
}

TEST(ChartObjectScans, OwnStockAnswerWantsAMarketWord)
{
    CZqDrawObj object;
    StockEntry mine;
    mine.key = Key(0x1101, "600000");
    ScanAnswer answer;
    // The answer is 20 zero bytes, long enough for a key but with no market in it.
    EXPECT_EQ(object.IsOwnStockAnswer(answer.bytes.data(), answer.Length(), &mine), 0);  // zero market word
    EXPECT_EQ(object.IsOwnStockAnswer(answer.bytes.data(), 10, &mine), 0);
}

TEST(ChartObjectScans, RandomAnswersNeverReadPastTheirEnd)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(60);
    GuardedBuffer guard;
    CZqDrawObj object;
    StockEntry mine;
    mine.key = Key(0x1101, "600000");
    object.SetStockRecord(&mine);
    ScanAnswer seed;
    seed.Count(3);
    seed.CRecord(Key(0x1201, "000001"), 2);
    seed.DRecord(mine.key, 1);
    seed.QuoteRecord(mine.key, 304);
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> bytes;
        // Even rounds overwrite one to eight bytes of a well-formed answer and cut it at a random
        // length, possibly to nothing. Odd rounds use up to 4096 bytes that are mostly zero.
        if (round % 2 == 0) {
            bytes = seed.bytes;
            const int flips = 1 + static_cast<int>(random() % 8);
            for (int f = 0; f < flips; ++f)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            bytes.resize(random() % (bytes.size() + 1));
        } else {
            bytes.resize(random() % 4097);
            for (uint8_t& b : bytes)
                b = static_cast<uint8_t>(random() % 4 == 0 ? random() : 0);
            // The count fills bytes 16 to 19, so it is written only when the header is whole. A
            // value below 64 lets the scans get into the records, where a random word would mostly
            // be far too large.
            if (bytes.size() >= 20)
                PutValue(bytes.data(), 16, static_cast<int32_t>(random() % 64));
        }
        const uint8_t* placed = guard.Place(bytes.data(), bytes.size());
        const int length = static_cast<int>(bytes.size());
        const int c = object.FindOwnRecordC(placed, length, nullptr);
        const int d = object.FindOwnRecordD(placed, length, nullptr);
        // A reported offset must leave room for the header and the whole record head: 20 bytes
        // here, 12 for the D form below.
        EXPECT_TRUE(c == -1 || (c >= 0 && 20 + c + 20 <= length));
        EXPECT_TRUE(d == -1 || (d >= 0 && 20 + d + 12 <= length));
        CPtrArray list;
        const int rt = object.FindOwnRecordRT(placed, length, nullptr, nullptr, &list, nullptr);
        // The return value must agree with the list: -1 goes with an empty list, otherwise it is
        // the number of entries.
        EXPECT_EQ(rt == -1 ? 0 : rt, list.GetSize());
        object.IsOwnStockAnswer(placed, length, nullptr);
    }
}

TEST(ChartObjectModel, HandlesAreFiveByFiveInvertedSquaresOnlyWithTheirStyle)
{
    HDC screen = ::GetDC(NULL);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen, because a new memory context holds a monochrome bitmap and a bitmap
    // compatible with that would have no colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 80, 80);
    ::ReleaseDC(NULL, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::PatBlt(dc, 0, 0, 80, 80, WHITENESS);
    CDC cdc;
    cdc.Attach(dc);
    CZqDrawObj object(CRect(20, 20, 60, 50));
    object.DrawHandles(&cdc, 1);
    EXPECT_EQ(::GetPixel(dc, 20, 20), RGB(255, 255, 255)) << "no handles without style 0x04";
    object.AddStyle(kZqStyleHandles);
    object.DrawHandles(&cdc, 3);
    EXPECT_EQ(::GetPixel(dc, 20, 20), RGB(255, 255, 255)) << "only states 1 and 2 draw";
    object.DrawHandles(&cdc, 2);
    // Each square reaches two pixels to every side of its handle, so the one at (20, 20) covers 18
    // to 22. Inverting turns white into black, and a second drawing would turn it back, which is
    // why the two calls before must leave no mark.
    const POINT inside[] = {{18, 18}, {22, 22}, {40, 20}, {60, 35}, {62, 52}, {20, 50}};
    for (const POINT& p : inside)
        EXPECT_EQ(::GetPixel(dc, p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
    // 17 and 23 lie just outside the first square; the other two points are inside the object,
    // away from its handles.
    const POINT outside[] = {{17, 20}, {23, 20}, {30, 30}, {40, 35}};
    for (const POINT& p : outside)
        EXPECT_EQ(::GetPixel(dc, p.x, p.y), RGB(255, 255, 255)) << p.x << "," << p.y;
    // Takes the context back from the wrapper, since the test deletes it itself.
    cdc.Detach();
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

TEST(ChartObjectModel, UnsignedNumbersTakeTheTopBitAsValue)
{
    char text[32];
    CZqDrawObj::FormatUnsignedNumber(-1, 0, 1, 0, text, sizeof text, kSignNoPlus);
    // The bits of -1 read as 4294967295, and kSignNoPlus puts a blank where the plus would stand.
    EXPECT_STREQ(text, " 4294967295");
    CZqDrawObj::FormatNumber(-1, 0, 1, 0, text, sizeof text, 0);
    EXPECT_STREQ(text, "-1");
    CZqDrawObj::FormatDouble(2.5, 0, 1, 1, text, sizeof text, 0);
    EXPECT_STREQ(text, "+2.5");
    // Whole numbers round alike in the signed and the unsigned form.
    CZqDrawObj::FormatNumber(2600, 0, 1000, 0, text, sizeof text, 0);
    // 2600 / 1000 is 2.6, which with no decimals is rounded to 3 rather than cut to 2.
    EXPECT_STREQ(text, "+3");
    CZqDrawObj::FormatUnsignedNumber(2600, 0, 1000, 0, text, sizeof text, 0);
    EXPECT_STREQ(text, "+3");
    CZqDrawObj::FormatDoubleNumber(-0.25, 0, 1, 2, text, sizeof text, kSignPercent);
    EXPECT_STREQ(text, "-0.25%");
}
