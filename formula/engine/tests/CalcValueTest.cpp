/*
 * Checks how CalcValue compares, computes, copies and moves, and how the allocation services
 * behind its attachments behave. The attachment tests share a fixture whose CountingAllocator
 * stands behind FormulaAllocate and FormulaRelease. Its balance is checked in TearDown, once the
 * test body has ended and its local values are destroyed, so a leaked attachment fails a test even
 * if the body's own expectations hold. The plain tests do without the fixture: one works on bare
 * numbers, the other makes the allocator record a fault on purpose.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "CountingAllocator.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CalcValue.h"
#include "platform/classlib/PtrList.h"
#include "platform/classlib/String.h"

namespace {

TEST(CalcValue, ElementOperationsLookAtNoMarker) {
    CalcValue a(6.0), b(3.0), inv;
    EXPECT_EQ(kInvalidValue, inv.value);
    EXPECT_EQ(nullptr, inv.attachment);
    EXPECT_TRUE(a == CalcValue(6.0));
    EXPECT_TRUE(a == 6.0);
    EXPECT_TRUE(6.0 == a);
    EXPECT_TRUE(a != 5.0);
    EXPECT_TRUE(5.0 != a);
    EXPECT_TRUE(b < a);
    EXPECT_TRUE(2.0 < b);
    EXPECT_TRUE(a > b);
    EXPECT_TRUE(a > 5.5);
    EXPECT_TRUE(7.0 > a);
    EXPECT_TRUE(a > 5);
    EXPECT_TRUE(b < 4);
    EXPECT_TRUE(b <= 3.0);
    EXPECT_TRUE(3.0 <= b);
    EXPECT_TRUE(b <= 3);
    EXPECT_TRUE(a >= b);
    EXPECT_TRUE(a >= 6.0);
    EXPECT_TRUE(6.0 >= a);
    // The invalid value is an ordinary number to these operations.
    EXPECT_TRUE(inv > a);
    EXPECT_TRUE(CalcValueEqualsInt(inv, kInvalidValueInt));
    EXPECT_FALSE(CalcValueEqualsInt(a, kInvalidValueInt));

    struct Case { CalcValue result; double expected; };
    // With a = 6 and b = 3 the expected numbers can be read off directly. The last case adds 1 to
    // the invalid value and expects 2147483648, which shows that arithmetic does not pass the
    // marker through unchanged.
    const Case arithmetic[] = {
        {a + b, 9}, {a + 1.5, 7.5}, {1.5 + a, 7.5}, {a - b, 3}, {a - 1.0, 5}, {10.0 - a, 4},
        {a * b, 18}, {a * 0.5, 3}, {0.5 * a, 3}, {a / b, 2}, {a / 4.0, 1.5}, {12.0 / a, 2},
        {a * 2, 12}, {3 * a, 18}, {a / 4, 1.5}, {inv + 1.0, 2147483648.0},
    };
    for (const Case& c : arithmetic) {
        EXPECT_EQ(c.expected, c.result.value);
        EXPECT_EQ(nullptr, c.result.attachment);
    }
    EXPECT_TRUE(!CalcValue(0.0));
    EXPECT_FALSE(!a);
    EXPECT_TRUE(static_cast<bool>(a));
    EXPECT_TRUE(0.0 || a);
    EXPECT_FALSE(0.0 || CalcValue(0.0));
    EXPECT_TRUE(1.0 && a);
    EXPECT_FALSE(0.0 && a);
}

class AttachmentTest : public ::testing::Test {
protected:
    void TearDown() override { alloc.ExpectBalanced(); }
    CountingAllocator alloc;
};

TEST_F(AttachmentTest, CopyIsIndependentOfTheOriginal) {
    CString hello("hello");
    {
        CalcValue first(4.0);
        CalcAttachment* att = first.SetAttachment(nullptr, true);
        ASSERT_NE(nullptr, att);
        att->flags[0] = 7;
        att->flags[3] = 9;
        att->tag = 20240105.0;
        att->SetText(&hello);
        // The array must come from FormulaAllocate under kAllocElements, because the attachment
        // takes it over and releases it under that kind. count is a separate field and has to be
        // set to the same length by hand.
        att->elements = static_cast<CalcValue*>(FormulaAllocate(FormulaAllocArg(3), kAllocElements));
        att->count = 3;
        for (int i = 0; i < 3; ++i) att->elements[i].value = i + 1.0;
        att->elements[1].SetAttachment(nullptr, true)->tag = 5.0;  // a nested attachment

        {
            // The pointers must differ while the contents agree, down to the attachment nested in
            // element 1. A shallow copy would pass the value checks but share memory with the
            // original, which the end of this block would then release.
            CalcValue copy(first);
            ASSERT_NE(nullptr, copy.attachment);
            EXPECT_NE(att, copy.attachment);
            EXPECT_EQ(4.0, copy.value);
            EXPECT_EQ(7, copy.attachment->flags[0]);
            EXPECT_EQ(9, copy.attachment->flags[3]);
            EXPECT_EQ(20240105.0, copy.attachment->tag);
            ASSERT_NE(nullptr, copy.attachment->text);
            EXPECT_NE(att->text, copy.attachment->text);
            EXPECT_STREQ("hello", *copy.attachment->text);
            ASSERT_EQ(3, copy.attachment->count);
            EXPECT_NE(att->elements, copy.attachment->elements);
            EXPECT_EQ(2.0, copy.attachment->elements[1].value);
            ASSERT_NE(nullptr, copy.attachment->elements[1].attachment);
            EXPECT_EQ(5.0, copy.attachment->elements[1].attachment->tag);
        }
        // Releasing the copy left the original whole.
        EXPECT_STREQ("hello", *att->text);
        EXPECT_EQ(3, att->count);
        EXPECT_EQ(3.0, att->elements[2].value);
        EXPECT_EQ(5.0, att->elements[1].attachment->tag);
        // Allocated() is a running total that releases do not lower. Four attachments were made by
        // now: the original's, its nested one, and a copy of each.
        EXPECT_GT(alloc.Allocated(kAllocAttachment), 3);
        // Two texts and two element arrays, one of each for the original and one for the copy.
        EXPECT_EQ(4, alloc.Allocated(kAllocTextCopy) + alloc.Allocated(kAllocElements));
    }
    // Checked outside the block, since first holds its attachments until the block ends.
    EXPECT_EQ(alloc.Allocated(kAllocAttachment), alloc.Released(kAllocAttachment));
}

TEST_F(AttachmentTest, CopyFromReplacesTheOwnAttachment) {
    CalcValue source(1.0), target(2.0);
    source.SetAttachment(nullptr, true)->tag = 3.0;
    target.SetAttachment(nullptr, true)->tag = 8.0;
    // The target's attachment with tag 8.0 has to be released here as well as replaced, or
    // TearDown finds it outstanding.
    target.CopyFrom(&source);
    EXPECT_EQ(1.0, target.value);
    ASSERT_NE(nullptr, target.attachment);
    EXPECT_EQ(3.0, target.attachment->tag);
    CalcValue plain(5.0);
    // Copying from a value without an attachment removes the target's own, while a null source
    // below changes nothing.
    target.CopyFrom(&plain);
    EXPECT_EQ(nullptr, target.attachment);
    target.CopyFrom(nullptr);
    EXPECT_EQ(5.0, target.value);
    // Without force and source nothing is attached.
    EXPECT_EQ(nullptr, target.SetAttachment(nullptr, false));
}

TEST_F(AttachmentTest, MovingAndAssigningKeepOneOwner) {
    CalcValue a(1.0);
    a.SetAttachment(nullptr, true);
    CalcValue b(std::move(a));
    EXPECT_EQ(nullptr, a.attachment);
    EXPECT_NE(nullptr, b.attachment);
    CalcValue c;
    c = b;
    EXPECT_NE(b.attachment, c.attachment);
    c = std::move(b);
    EXPECT_EQ(nullptr, b.attachment);
    // The copy c made from b was released when b was moved into c, so the one attachment left is
    // the one first made for a.
    EXPECT_EQ(1, alloc.Outstanding());
}

TEST_F(AttachmentTest, WithoutServicesNothingIsMadeAndPointersAreCleared) {
    CalcValue v(1.0);
    v.SetAttachment(nullptr, true);
    ASSERT_NE(nullptr, v.attachment);
    // ReleaseAttachment below clears v's pointer without freeing anything, as no services are
    // installed then. This second pointer is the only way left to release the block.
    CalcAttachment* kept = v.attachment;
    InstallFormulaObjectServices(nullptr, nullptr);
    EXPECT_EQ(nullptr, FormulaAllocate(FormulaAllocArg(4), kAllocElements));
    CalcValue w(2.0);
    EXPECT_EQ(nullptr, w.SetAttachment(nullptr, true));
    EXPECT_EQ(0, v.ReleaseAttachment());
    EXPECT_EQ(nullptr, v.attachment);
    // The allocator has to be back before the release, otherwise FormulaRelease would have no
    // service to reach and the block would stay outstanding.
    alloc.Reinstall();
    EXPECT_TRUE(alloc.IsLive(kept));
    FormulaRelease(kept, kAllocAttachment);
}

// The library's own services, kind by kind.
TEST_F(AttachmentTest, AllocationKinds) {
    // For this kind the argument is a size in bytes. The block comes back zeroed, and a size of 0
    // yields null.
    auto* block = static_cast<unsigned char*>(FormulaAllocate(FormulaAllocArg(40), kAllocBlock));
    ASSERT_NE(nullptr, block);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(0, block[i]);
    EXPECT_EQ(nullptr, FormulaAllocate(FormulaAllocArg(0), kAllocBlock));
    FormulaRelease(block, kAllocBlock);

    CPtrList blocks;
    // This kind takes a list instead of a size and enters the new block in it. Without a list
    // there is no allocation.
    void* b256 = FormulaAllocate(&blocks, kAllocBlock256);
    ASSERT_NE(nullptr, b256);
    EXPECT_EQ(1, blocks.GetCount());
    EXPECT_EQ(b256, blocks.GetHead());
    EXPECT_EQ(nullptr, FormulaAllocate(nullptr, kAllocBlock256));
    FormulaRelease(b256, kAllocBlock256);

    CPtrList owners;
    auto* record = static_cast<CPtrList*>(FormulaAllocate(&owners, kAllocPointerList));
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(record, owners.GetHead());
    EXPECT_EQ(0, record->GetCount());
    ASSERT_NE(nullptr, AllocFormulaObject(record, kAllocBlock256));  // list blocks go with the record
    EXPECT_EQ(1, record->GetCount());
    EXPECT_EQ(nullptr, FormulaAllocate(nullptr, kAllocPointerList));
    FormulaRelease(record, kAllocPointerList);

    auto* elements = static_cast<CalcValue*>(FormulaAllocate(FormulaAllocArg(5), kAllocElements));
    ASSERT_NE(nullptr, elements);
    // The length is found from the pointer alone, so an array can be released without the caller
    // passing its count.
    EXPECT_EQ(5, FormulaElementCount(elements));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(kInvalidValue, elements[i].value);
        EXPECT_EQ(nullptr, elements[i].attachment);
    }
    elements[2].SetAttachment(nullptr, true);  // released with the array
    EXPECT_EQ(nullptr, FormulaAllocate(FormulaAllocArg(0), kAllocElements));
    EXPECT_EQ(nullptr, FormulaAllocate(FormulaAllocArg(-3), kAllocElements));
    FormulaRelease(elements, kAllocElements);

    auto* empty = static_cast<CString*>(FormulaAllocate(nullptr, kAllocEmptyText));
    ASSERT_NE(nullptr, empty);
    EXPECT_TRUE(empty->IsEmpty());
    CString source("文本");
    auto* copy = static_cast<CString*>(FormulaAllocate(&source, kAllocTextCopy));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(source, *copy);
    FormulaRelease(empty, kAllocEmptyText);
    FormulaRelease(copy, kAllocTextCopy);

    // 7 is not a kind the services know, so allocating yields null.
    EXPECT_EQ(nullptr, FormulaAllocate(FormulaAllocArg(8), 7));
    EXPECT_EQ(0, FreeFormulaObject(nullptr, kAllocBlock));
    int dummy = 0;
    // The address is that of a local variable, so an unknown kind must be refused before anything
    // is freed.
    EXPECT_EQ(0, FreeFormulaObject(&dummy, 7));
}

}  // namespace

namespace {

TEST_F(AttachmentTest, GivingAValueACopyOfItsOwnAttachment) {
    CString text("own");
    CalcValue v(1.0);
    CalcAttachment* att = v.SetAttachment(nullptr, true);
    att->tag = 9.0;
    att->SetText(&text);
    // The source is the very text being replaced. SetText has to copy it before it releases the
    // old one, or it would read freed memory.
    att->SetText(att->text);
    ASSERT_NE(nullptr, att->text);
    EXPECT_STREQ("own", *att->text);
    // The same trap one level up. A source is given, so a copy is made even with force false. att
    // may be dangling from here on, which is why the checks go through v.attachment.
    v.SetAttachment(v.attachment, false);
    ASSERT_NE(nullptr, v.attachment);
    EXPECT_EQ(9.0, v.attachment->tag);
    EXPECT_STREQ("own", *v.attachment->text);
}

// The fake allocator itself must catch a release under the wrong kind.
TEST(CountingAllocatorCheck, CatchesAReleaseOfTheWrongKind) {
    CountingAllocator alloc;
    void* elements = FormulaAllocate(FormulaAllocArg(2), kAllocElements);
    // The refused release returns 0 and leaves the block live, so it can still be released under
    // its proper kind below.
    EXPECT_EQ(0, FormulaRelease(elements, kAllocAttachment));
    ASSERT_EQ(1u, alloc.Faults().size());
    EXPECT_TRUE(alloc.IsLive(elements));
    EXPECT_EQ(1, FormulaRelease(elements, kAllocElements));
    EXPECT_EQ(0u, alloc.Outstanding());
}

}  // namespace
