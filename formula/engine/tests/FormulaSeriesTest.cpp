#include <gtest/gtest.h>
#include "CountingAllocator.h"
#include "SeriesTestUtil.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/FormulaDataSources.h"

namespace {

class FormulaSeriesTest : public ::testing::Test {
protected:
    void TearDown() override { alloc.ExpectBalanced(); }
    CountingAllocator alloc;
};

TEST_F(FormulaSeriesTest, ConstructedEmpty) {
    FormulaSeries s(kSeriesReportErrors | kSeriesCheckMode);
    EXPECT_EQ(0, s.barIndex);
    EXPECT_EQ(0.0, s.current.value);
    EXPECT_EQ(nullptr, s.current.attachment);
    EXPECT_EQ(3u, s.flags);
    EXPECT_EQ(nullptr, s.elements);
    EXPECT_EQ(0, s.count);
    EXPECT_EQ(nullptr, s.dataSource);
    EXPECT_EQ(nullptr, s.context);
    EXPECT_EQ(1u, s.TestFlags(kSeriesReportErrors | kSeriesSingleBar));
    EXPECT_EQ(0x107u, s.AddFlags(kSeriesSingleBar | kSeriesDrawing));
}

TEST_F(FormulaSeriesTest, ScratchSeriesSeeTheSameDataSourceAndContext) {
    auto* source = reinterpret_cast<CZqDataSource*>(0x1000);
    int context = 0;
    FormulaSeries s(kSeriesSingleBar);
    s.dataSource = source;
    s.context = &context;
    s.barIndex = 5;
    FormulaSeries scratch = FormulaSeries::CopyShape(&s);
    EXPECT_EQ(source, scratch.dataSource);
    EXPECT_EQ(&context, scratch.context);
    EXPECT_EQ(0u, scratch.flags);
    EXPECT_EQ(0, scratch.barIndex);
    FormulaSeries none = FormulaSeries::CopyShape(nullptr);
    EXPECT_EQ(nullptr, none.dataSource);

    // Its routine then works on that data source, before the formula's and the default.
    auto* active = reinterpret_cast<CZqDataSource*>(0x2000);
    auto* fallback = reinterpret_cast<CZqDataSource*>(0x3000);
    SetDefaultDataSources(fallback, nullptr);
    EXPECT_EQ(source, ResolveDataSource(&scratch, active));
    EXPECT_EQ(active, ResolveDataSource(&none, active));
    EXPECT_EQ(fallback, ResolveDataSource(&none, static_cast<CZqDataSource*>(nullptr)));
    EXPECT_EQ(fallback, ResolveDataSource(nullptr, static_cast<CZqDataSource*>(nullptr)));
    SetDefaultDataSources(nullptr, nullptr);
}

TEST_F(FormulaSeriesTest, SetSizeToTheSameCountKeepsTheArray) {
    FormulaSeries s;
    FillSeries(s, {1, 2, 3});
    CalcValue* array = s.elements;
    s.elements[1].SetAttachment(nullptr, true);
    s.SetSize(3, CalcValue(7.0));
    EXPECT_EQ(array, s.elements);
    EXPECT_EQ((std::vector<double>{7, 7, 7}), SeriesValues(s));
    EXPECT_NE(nullptr, s.elements[1].attachment);  // attachments are not touched
    EXPECT_EQ(1, alloc.Allocated(kAllocElements));
    s.SetSize(5, CalcValue());
    EXPECT_EQ(5, s.count);
    EXPECT_EQ((std::vector<double>(5, INV)), SeriesValues(s));
    EXPECT_EQ(1, alloc.Released(kAllocElements));
    s.SetSize(0, CalcValue());
    EXPECT_EQ(nullptr, s.elements);
    EXPECT_EQ(0, s.count);
}

TEST_F(FormulaSeriesTest, TheFillValueIsReleased) {
    FormulaSeries s;
    CalcValue fill(2.0);
    fill.SetAttachment(nullptr, true);
    s.SetSize(2, fill);
    EXPECT_EQ(nullptr, s.elements[0].attachment);
    fill.ReleaseAttachment();
    EXPECT_EQ(alloc.Allocated(kAllocAttachment), alloc.Released(kAllocAttachment));
}

TEST_F(FormulaSeriesTest, ALentArrayIsNeverReleasedOrWritten) {
    FormulaSeries owner;
    FillSeries(owner, {10, 11, 12});
    {
        FormulaSeries s;
        s.LendArray(owner.elements, owner.count);
        EXPECT_TRUE(s.TestFlags(kSeriesNotOwned));
        s.SetSize(0, CalcValue());
        EXPECT_EQ(nullptr, s.elements);
        EXPECT_EQ(0, s.count);
        EXPECT_TRUE(s.TestFlags(kSeriesNotOwned));

        // Resizing a borrowed series, even to the lender's count, must not overwrite the lender.
        s.LendArray(owner.elements, owner.count);
        s.SetSize(3, CalcValue(0.0));
        EXPECT_NE(owner.elements, s.elements);
        EXPECT_FALSE(s.TestFlags(kSeriesNotOwned));
        EXPECT_EQ((std::vector<double>{0, 0, 0}), SeriesValues(s));

        s.LendArray(owner.elements, owner.count);  // the owned array goes back first
        s.Release();
        EXPECT_EQ(nullptr, s.elements);
    }
    EXPECT_EQ((std::vector<double>{10, 11, 12}), SeriesValues(owner));
}

TEST_F(FormulaSeriesTest, AfterReleaseOfALentArrayANewArrayIsOwned) {
    FormulaSeries owner;
    FillSeries(owner, {1});
    FormulaSeries s;
    s.LendArray(owner.elements, 1);
    s.Release();
    s.SetSize(4, CalcValue());
    EXPECT_FALSE(s.TestFlags(kSeriesNotOwned));  // so that it is released with the series
}

TEST_F(FormulaSeriesTest, ReleaseAndDetach) {
    FormulaSeries s;
    FillSeries(s, {1, 2});
    s.current.SetAttachment(nullptr, true);
    EXPECT_EQ(1, s.DetachArray());
    EXPECT_NE(nullptr, s.current.attachment);
    FillSeries(s, {1, 2});
    s.Release();
    EXPECT_EQ(nullptr, s.current.attachment);
    EXPECT_EQ(nullptr, s.elements);
}

TEST_F(FormulaSeriesTest, NoArrayWhenAllocationFails) {
    FormulaSeries s;
    alloc.FailAllocations(true);
    s.SetSize(10, CalcValue());
    EXPECT_EQ(nullptr, s.elements);
    EXPECT_EQ(0, s.count);
    alloc.FailAllocations(false);
}

}  // namespace
