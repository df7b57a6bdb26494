#include <gtest/gtest.h>
#include <thread>
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/ZqDataSource.h"

namespace {

// A worker's own data source serves evaluation on that thread only; the process-wide one
// stays what the other threads (the charts') resolve.
TEST(ThreadDataSourceScopeTest, OwnSourceOnlyForItsThread) {
    CZqDataSource shared(nullptr, 0), own(nullptr, 0), inner(nullptr, 0);
    SetEngineDataSource(&shared);
    CZqDataSource* seenByOther = nullptr;
    CZqDataSource* seenInWorker = nullptr;
    CZqDataSource* seenAfterInner = nullptr;
    std::thread worker([&] {
        ThreadDataSourceScope scope(&own);
        seenInWorker = ResolveDataSource(nullptr, static_cast<CZqDataSource*>(nullptr));
        {
            ThreadDataSourceScope nested(&inner);
        }
        seenAfterInner = GetDefaultDataSource();
        std::thread other([&] { seenByOther = GetDefaultDataSource(); });
        other.join();
    });
    worker.join();
    EXPECT_EQ(&own, seenInWorker);
    EXPECT_EQ(&own, seenAfterInner);  // the nested scope put the outer one back
    EXPECT_EQ(&shared, seenByOther);
    EXPECT_EQ(&shared, GetDefaultDataSource());
    EXPECT_EQ(nullptr, GetThreadDataSource());
    SetEngineDataSource(nullptr);
}

}  // namespace
