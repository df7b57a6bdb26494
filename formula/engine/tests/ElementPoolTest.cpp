// The thread's element pool: arrays of one bar count come back within a scope, carry no
// attachment, are made and released only through the installed services, and nothing is left
// when the outermost scope ends.
#include <gtest/gtest.h>
#include <thread>
#include "CountingAllocator.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/ElementPool.h"
#include "formula/engine/FormulaObjectAlloc.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/IndicatorLine.h"

namespace {

TEST(ElementPool, WithoutAScopeArraysAreReleasedAtOnce) {
    CountingAllocator counting;
    CalcValue* a = TakeElementArray(10);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(1, GiveBackElementArray(a, 10));
    EXPECT_EQ(1, counting.Released(kAllocElements));
    EXPECT_EQ(0, ElementPoolScope::HeldArrays());
    counting.ExpectBalanced();
}

TEST(ElementPool, AScopeReusesArraysOfTheSameCountOnly) {
    CountingAllocator counting;
    {
        ElementPoolScope outer;
        CalcValue* a = TakeElementArray(10);
        a[3].SetAttachment(nullptr, true);
        GiveBackElementArray(a, 10);
        // The kept array's attachment went at once.
        EXPECT_EQ(1, counting.Released(kAllocAttachment));
        EXPECT_EQ(1, ElementPoolScope::HeldArrays());
        {
            ElementPoolScope inner;  // nested scopes share the outer pool
            CalcValue* other = TakeElementArray(11);
            EXPECT_NE(a, other);
            CalcValue* again = TakeElementArray(10);
            EXPECT_EQ(a, again);
            EXPECT_EQ(nullptr, again[3].attachment);
            GiveBackElementArray(other, 11);
            GiveBackElementArray(again, 10);
        }
        EXPECT_EQ(2, ElementPoolScope::HeldArrays());
        EXPECT_EQ(2, counting.Allocated(kAllocElements));
        EXPECT_EQ(0, counting.Released(kAllocElements));
    }
    EXPECT_EQ(0, ElementPoolScope::HeldArrays());
    counting.ExpectBalanced();
}

// A line record comes back with attachments anywhere: in a group of elements tested together, on
// the edges of groups and in the elements after the last whole group.
TEST(ElementPool, AKeptArrayLosesEveryAttachmentWhereverItIs) {
    CountingAllocator counting;
    {
        ElementPoolScope pool;
        constexpr int32_t kCount = 21;
        const int32_t attached[] = {0, 7, 8, 15, 16, 20};
        IndicatorLine line;
        line.SetElements(kCount, 0);
        CalcValue* elements = line.elements;
        for (int32_t i : attached) elements[i].SetAttachment(nullptr, true);
        line.ReleaseElements();
        EXPECT_EQ(6, counting.Released(kAllocAttachment));
        CalcValue* again = TakeElementArray(kCount);
        ASSERT_EQ(elements, again);
        for (int32_t i = 0; i < kCount; ++i) EXPECT_EQ(nullptr, again[i].attachment) << i;
        GiveBackElementArray(again, kCount);
    }
    counting.ExpectBalanced();
}

// The main program writes attachments it made through the library's own services straight into
// a line it holds: the line's array still comes back to the pool without them.
TEST(ElementPool, ALineLosesWhatTheMainProgramAttachedThroughTheOwnServices) {
    ASSERT_EQ(0, OwnServicesAttachments());
    {
        ElementPoolScope pool;
        IndicatorLine line;
        line.SetElements(24, 0);
        CalcValue* elements = line.elements;
        elements[17].attachment = static_cast<CalcAttachment*>(FormulaAllocate(nullptr, kAllocAttachment));
        ASSERT_NE(nullptr, elements[17].attachment);
        EXPECT_EQ(1, OwnServicesAttachments());
        line.ReleaseElements();
        EXPECT_EQ(0, OwnServicesAttachments());
        CalcValue* again = TakeElementArray(24);
        ASSERT_EQ(elements, again);
        EXPECT_EQ(nullptr, again[17].attachment);
        GiveBackElementArray(again, 24);
    }
}

TEST(ElementPool, TheLiveAttachmentCountFollowsEveryWayAnAttachmentComesAndGoes) {
    CountingAllocator counting;
    ASSERT_FALSE(AnyElementAttachmentLive());
    {
        CalcValue a;
        a.SetAttachment(nullptr, true);
        EXPECT_TRUE(AnyElementAttachmentLive());
        CalcValue copy(a);                 // a copy of its own
        CalcValue moved(std::move(copy));  // moved: still one each
        a.SetAttachment(a.attachment, false);  // replaced by a copy of itself
        a.ReleaseAttachment();
        EXPECT_TRUE(AnyElementAttachmentLive()) << "the moved one is still held";
    }
    EXPECT_FALSE(AnyElementAttachmentLive());
    counting.ExpectBalanced();
}

TEST(ElementPool, SeriesAndLinesGiveTheirArraysBackWithinAScope) {
    CountingAllocator counting;
    {
        ElementPoolScope pool;
        CalcValue* first = nullptr;
        {
            FormulaSeries s;
            ASSERT_TRUE(s.SizeForWriting(50));
            first = s.elements;
        }
        IndicatorLine line;
        line.SetElements(50, 0);
        EXPECT_EQ(first, line.elements);
        // A line's array filled afresh, though the pool's held older doubles.
        for (int32_t i = 0; i < line.count; ++i) EXPECT_EQ(kInvalidValue, line.elements[i].value);
        // A lent array never enters the pool.
        CalcValue lent[5];
        FormulaSeries borrowing;
        borrowing.LendArray(lent, 5);
        borrowing.Release();
        EXPECT_EQ(0, ElementPoolScope::HeldArrays());
        line.ReleaseElements();
        EXPECT_EQ(1, ElementPoolScope::HeldArrays());
    }
    EXPECT_EQ(1, counting.Allocated(kAllocElements));
    counting.ExpectBalanced();
}

// A line the engine made and kept to itself goes back without the search for foreign
// attachments; one its own elements hold is still released.
TEST(ElementPool, AnOwnLineGivenBackLosesItsAttachments) {
    CountingAllocator counting;
    {
        ElementPoolScope pool;
        IndicatorLine line;
        line.SetElements(40, 0);
        CalcValue* array = line.elements;
        line.elements[39].SetAttachment(nullptr, true);
        line.ReleaseOwnElements();
        EXPECT_EQ(nullptr, line.elements);
        EXPECT_FALSE(AnyElementAttachmentLive());
        CalcValue* again = TakeElementArray(40);
        EXPECT_EQ(array, again);
        EXPECT_EQ(nullptr, again[39].attachment);
        GiveBackElementArray(again, 40);
    }
    counting.ExpectBalanced();
}

// Two sets of services that count what they make and release.
int g_live[2] = {};
template <int kWhich>
void* CountedAllocate(void* argument, int kind) {
    void* p = AllocFormulaObject(argument, kind);
    if (p != nullptr && kind == kAllocElements) ++g_live[kWhich];
    return p;
}
template <int kWhich>
int CountedRelease(void* object, int kind) {
    if (object != nullptr && kind == kAllocElements) --g_live[kWhich];
    return FreeFormulaObject(object, kind);
}

TEST(ElementPool, ArraysOfOtherServicesAreNotReusedAndGoBackToTheirOwn) {
    const FormulaAllocFn savedAlloc = GetFormulaAllocService();
    const FormulaFreeFn savedFree = GetFormulaFreeService();
    {
        ElementPoolScope pool;
        InstallFormulaObjectServices(&CountedAllocate<0>, &CountedRelease<0>);
        CalcValue* kept = TakeElementArray(20);
        GiveBackElementArray(kept, 20);
        InstallFormulaObjectServices(&CountedAllocate<1>, &CountedRelease<1>);
        CalcValue* fresh = TakeElementArray(20);
        EXPECT_NE(kept, fresh);
        GiveBackElementArray(fresh, 20);
        EXPECT_EQ(2, ElementPoolScope::HeldArrays());
        EXPECT_EQ(1, g_live[0]);
        EXPECT_EQ(1, g_live[1]);
        InstallFormulaObjectServices(&CountedAllocate<0>, &CountedRelease<0>);
        EXPECT_EQ(kept, TakeElementArray(20));
        GiveBackElementArray(kept, 20);
        InstallFormulaObjectServices(savedAlloc, savedFree);
    }
    // Each array went back to the services that made it.
    EXPECT_EQ(0, g_live[0]);
    EXPECT_EQ(0, g_live[1]);
}

TEST(ElementPool, ThreadsKeepPoolsOfTheirOwn) {
    ElementPoolScope pool;
    CalcValue* mine = TakeElementArray(30);
    GiveBackElementArray(mine, 30);
    CalcValue* theirs = nullptr;
    std::thread other([&] {
        ElementPoolScope otherPool;
        theirs = TakeElementArray(30);
        GiveBackElementArray(theirs, 30);
        EXPECT_EQ(1, ElementPoolScope::HeldArrays());
    });
    other.join();
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(1, ElementPoolScope::HeldArrays());
    EXPECT_EQ(mine, TakeElementArray(30));
    GiveBackElementArray(mine, 30);
}

}  // namespace
