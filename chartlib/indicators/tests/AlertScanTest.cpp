// The formula alert scan over bars of the shared quote area, with a clock and sleep of the
// test's: the pass interval, rejected hits, stops during a pass and during the sleep, and the
// hit records.
#include <gtest/gtest.h>
#include <random>
#include "CalcTestSupport.h"
#include "chartlib/indicators/AlertScan.h"
#include "chartlib/indicators/CalcGroup.h"
#include "chartlib/indicators/CalcWorkers.h"
#include "datastore/SharedQuoteArea.h"
#include "formula/engine/AlertRecord.h"
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "shared/market/ProgramFolders.h"

namespace {

// Runs the formula alert scan over two demo stocks whose bars sit in a named memory mapping, with
// g_now standing in for the system clock. The suite writes the bars and the code list once. A test
// then builds alerts with Alert, runs the scan through Start and, once it is idle, reads the
// messages in CalcWindow and the pauses in g_sleeps. The scan repeats its passes until it is
// stopped, so a test arranges the stop beforehand, in its message handler or through
// g_stopAtSleep. Group loading and hit records are checked without the scan thread.
int64_t g_now = 0;
std::vector<DWORD> g_sleeps;
size_t g_stopAtSleep = 0;  // the sleep call during which a stop comes; 0: none

int64_t FakeClock() { return g_now; }
// Records the pause and moves the clock on without waiting, so a ten second interval costs no real
// time. The size is compared after the push: with g_stopAtSleep at 5 the stop is stored inside the
// fifth call.
void FakeSleep(DWORD ms) {
    g_sleeps.push_back(ms);
    g_now += ms;
    if (g_stopAtSleep != 0 && g_sleeps.size() == g_stopAtSleep) GetAlertScanState().state.store(kCalcStopRequested);
}

bool WaitForScanIdle() { return WaitForStateIdle(GetAlertScanState().state, 30000); }

// Counts destructor runs, so a test can tell whether destroying an AlertHit also destroys the
// alert it points to.
struct CountedAlert : AlertRecord {
    static int destroyed;
    ~CountedAlert() override { ++destroyed; }
};
int CountedAlert::destroyed = 0;

// The vectors own the items, requests and alerts, while list and the links between the records are
// raw pointers. TearDown therefore has to end the scan before these members are destroyed.
class AlertScan : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(DemoEnvironment::Get().Ready());
        // Two stocks of distinct codes in slots 1 and 2 of an area of this process.
        const auto& stocks = DemoEnvironment::Get().Stocks();
        s_stocks.push_back(stocks[0]);
        for (StockEntry* s : stocks)
            if (s->GetCode() != stocks[0]->GetCode()) {
                // The code list ties a slot to a stock by its code alone, so the two stocks need
                // different codes. The demo market must hold such a second stock, as slot 2 reads
                // s_stocks[1].
                s_stocks.push_back(s);
                break;
            }
        // The mapping is backed by the paging file and lives only while a handle or view is open.
        // Keeping s_mapping until the suite ends is what preserves the bars after the view is
        // unmapped below.
        s_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSharedAreaSize,
                                       kSharedQuoteAreaName);
        ASSERT_NE(nullptr, s_mapping);
        auto* view = static_cast<uint8_t*>(MapViewOfFile(s_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        ASSERT_NE(nullptr, view);
        std::string list;
        for (int32_t slot = 1; slot <= 2; ++slot) {
            const std::vector<BarRecord> bars = MakeBars(std::vector<int>(30, 1000 * slot));
            // A slot holds a 4-byte bar count followed directly by the bars. Slot 1 starts one
            // slot size after the header, so slot 0 stays zero.
            uint8_t* at = view + kSharedHeaderSize + static_cast<size_t>(slot) * kSharedSlotSize;
            const int32_t count = static_cast<int32_t>(bars.size());
            std::memcpy(at, &count, 4);
            std::memcpy(at + 4, bars.data(), bars.size() * sizeof(BarRecord));
            // A list record is 11 bytes: the slot number in bytes 0 to 3, the six code characters
            // in 4 to 9 and a zero in byte 10, which the initialiser supplies. Two stocks give a
            // 22-byte file.
            char record[11] = {};
            std::memcpy(record, &slot, 4);
            const CString code = s_stocks[static_cast<size_t>(slot - 1)]->GetCode();
            std::memcpy(record + 4, (LPCSTR)code, 6);
            list.append(record, sizeof record);
        }
        UnmapViewOfFile(view);
        const CString folder = GetFolderPath(kFolderDownloadDataTemp) + "CodeList\\";
        // CreateDirectoryA makes one level at a time, so the parent comes first. The results are
        // ignored because an existing folder is fine; the check on fopen catches a real failure.
        CreateDirectoryA(GetFolderPath(kFolderDownloadDataTemp), nullptr);
        CreateDirectoryA(folder, nullptr);
        // Binary mode keeps the slot numbers and zero bytes unchanged, and "w" drops the list of
        // an earlier run.
        FILE* f = std::fopen(folder + "CodeList.css", "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(list.data(), 1, list.size(), f);
        std::fclose(f);
    }
    static void TearDownTestSuite() {
        SharedQuoteArea::Close();
        if (s_mapping != nullptr) CloseHandle(s_mapping);
        s_mapping = nullptr;
    }
    // ALT holds on the suite's bars and NEVER does not, so a test can choose between an alert that
    // hits and one that stays silent.
    void SetUp() override {
        g_now = 1000000;
        g_sleeps.clear();
        g_stopAtSleep = 0;
        SetAlertScanClock(&FakeClock, &FakeSleep);
        ASSERT_NE(nullptr, book.Add("ALT", 2, "C>0;"));
        ASSERT_NE(nullptr, book.Add("NEVER", 2, "C<0;"));
    }
    // The scan reads the list, the window and the clock, so it must be idle before these are
    // reset.
    void TearDown() override {
        RequestAlertScanStop();
        EXPECT_TRUE(WaitForScanIdle());
        SetAlertScanClock(nullptr, nullptr);
        GetAlertScanState().alerts = nullptr;
        GetAlertScanState().window = nullptr;
    }
    // An alert over the stocks whose single condition is the formula (kind 8: the formula holds).
    AlertRecord* Alert(const char* formula, int interval, std::initializer_list<StockEntry*> stocks) {
        auto item = std::make_unique<UnionItem>();
        item->m_formulaName = formula;
        item->m_formulaKind = 2;
        item->m_comparison = 8;
        auto request = std::make_unique<CalcRequest>();
        request->condition = item.get();
        request->endDate = 20261216;
        request->daySpan = 0x10000 + 3;  // only the low 16 bits are read
        auto alert = std::make_unique<AlertRecord>();
        alert->condition = request.get();
        alert->interval = interval;
        for (StockEntry* s : stocks) alert->stocks.Add(s);
        // Moving a unique_ptr into a vector leaves its object where it is, so the raw pointers set
        // above stay valid even when the vectors grow. The order of the Alert calls gives the
        // alertIndex seen in the hits, starting at 0.
        items.push_back(std::move(item));
        requests.push_back(std::move(request));
        alerts.push_back(std::move(alert));
        list.Add(alerts.back().get());
        return alerts.back().get();
    }
    // The list and the window must be set before the thread starts. On return the scan has ended,
    // so the results no longer change.
    void Start(CalcWindow& window) {
        GetAlertScanState().alerts = &list;
        GetAlertScanState().window = window.Handle();
        ASSERT_EQ(0, StartAlertScanThread());
        ASSERT_TRUE(WaitForScanIdle());
    }
    // Code 27 announces a hit and also marks the end of the scan, so the end mark has to be
    // filtered out.
    static std::vector<SeenMessage> Hits(const CalcWindow& window) {
        std::vector<SeenMessage> out;
        for (const SeenMessage& m : window.messages)
            if (m.code == 27 && !m.endMark) out.push_back(m);
        return out;
    }

    static inline std::vector<StockEntry*> s_stocks;
    static inline HANDLE s_mapping = nullptr;
    FormulaBook book;
    std::vector<std::unique_ptr<UnionItem>> items;
    std::vector<std::unique_ptr<CalcRequest>> requests;
    std::vector<std::unique_ptr<AlertRecord>> alerts;
    CPtrArray list;
};

TEST_F(AlertScan, RestOfTheIntervalIsSleptInShortSteps) {
    AlertRecord* alert = Alert("ALT", 10, {s_stocks[0]});
    CalcWindow window;
    size_t sleepsAtSecondHit = 0;
    window.onMessage = [&](const SeenMessage& m) {
        if (m.code != 27 || m.endMark) return;
        g_now += 3000;  // the pass takes three seconds
        // The message being handled is already counted here. Taking the number of sleeps at this
        // point leaves out the pauses that follow the second hit.
        if (Hits(window).size() == 2) {
            sleepsAtSecondHit = g_sleeps.size();
            GetAlertScanState().state.store(kCalcStopRequested);
        }
    };
    Start(window);
    const std::vector<SeenMessage> hits = Hits(window);
    ASSERT_EQ(2u, hits.size());
    EXPECT_EQ(0, hits[0].alertIndex);
    EXPECT_EQ(s_stocks[0]->key, hits[0].hitStock);
    EXPECT_FALSE(hits[0].description.IsEmpty()) << "the single condition's own description";
    // Hit times have the form month, day, hour, minute. The upper bound lies just above 12312359,
    // the last minute of 31 December.
    EXPECT_GT(hits[0].hitTime, 1000000);
    EXPECT_LT(hits[0].hitTime, 12312360);
    // The 2 ms after the stock, then seven seconds in steps of 100 ms.
    ASSERT_EQ(71u, sleepsAtSecondHit);
    EXPECT_EQ(2u, g_sleeps[0]);
    DWORD slept = 0;
    for (size_t i = 1; i < 71; ++i) {
        EXPECT_LE(g_sleeps[i], 100u);
        slept += g_sleeps[i];
    }
    // Ten seconds less the three of the pass leave 7000 ms. Seventy steps of at most 100 ms reach
    // that sum only if each is a full 100; the 2 ms pause does not shorten the rest.
    EXPECT_EQ(7000u, slept);
    EXPECT_TRUE(window.messages.back().endMark) << "27 with lParam 0 at the end";
    EXPECT_GE(alert->passCount, 1);
}

// A pass of three seconds exceeds the interval of two, so no rest is left and no step of the
// interval may appear among the sleeps.
TEST_F(AlertScan, PassLongerThanTheIntervalStartsTheNextAtOnce) {
    Alert("ALT", 2, {s_stocks[0]});
    CalcWindow window;
    window.onMessage = [&](const SeenMessage& m) {
        if (m.code != 27 || m.endMark) return;
        g_now += 3000;
        if (Hits(window).size() == 3) GetAlertScanState().state.store(kCalcStopRequested);
    };
    Start(window);
    EXPECT_EQ(3u, Hits(window).size());
    for (DWORD ms : g_sleeps) EXPECT_EQ(2u, ms) << "only the pause after each stock";
}

TEST_F(AlertScan, RejectedAlertIsSkippedInLaterPasses) {
    AlertRecord* rejected = Alert("ALT", 0, {s_stocks[0], s_stocks[1]});
    AlertRecord* kept = Alert("ALT", 0, {s_stocks[1]});
    Alert("NEVER", 0, {s_stocks[0], s_stocks[1]});
    CalcWindow window;
    int keptHits = 0;
    window.onMessage = [&](const SeenMessage& m) {
        if (m.code != 27 || m.endMark) return;
        // The answer is chosen per message: 0 rejects the hit of the first alert, 1 accepts the
        // others. The first alert covers two stocks yet may hit once, so the rejection already
        // counts for the second stock of the same pass.
        window.hitAnswer = m.alertIndex == 0 ? 0 : 1;
        if (m.alertIndex == 1 && ++keptHits == 3) GetAlertScanState().state.store(kCalcStopRequested);
    };
    Start(window);
    int rejectedHits = 0, neverHits = 0;
    for (const SeenMessage& m : Hits(window)) {
        rejectedHits += m.alertIndex == 0;
        neverHits += m.alertIndex == 2;
    }
    EXPECT_EQ(1, rejectedHits);
    EXPECT_EQ(0, neverHits);
    EXPECT_EQ(3, keptHits);
    EXPECT_EQ(0, rejected->enabled);
    EXPECT_EQ(1, kept->enabled);
    EXPECT_GE(rejected->passCount, 3) << "the first alert counts the passes";
}

TEST_F(AlertScan, StopDuringTheSleepEndsWithinOneStep) {
    Alert("ALT", 10, {s_stocks[0]});
    g_stopAtSleep = 5;  // the 2 ms pause, then the fourth step of the interval
    CalcWindow window;
    Start(window);
    // The calls are 2, 100, 100, 100 and 100 ms. A sixth would mean that the stop was noticed only
    // after another step.
    EXPECT_EQ(5u, g_sleeps.size());
    EXPECT_EQ(1u, Hits(window).size());
    EXPECT_TRUE(window.messages.back().endMark);
}

TEST_F(AlertScan, MissingConditionEndsBeforeTheFirstPass) {
    Alert("ALT", 10, {s_stocks[0]});
    // The first alert is complete, yet it must not hit either: one alert without a condition ends
    // the whole scan, and the groups already loaded have to go too.
    AlertRecord* broken = Alert("ALT", 10, {s_stocks[0]});
    broken->condition = nullptr;
    CalcWindow window;
    Start(window);
    ASSERT_EQ(1u, window.messages.size());
    EXPECT_TRUE(window.messages[0].endMark);
    EXPECT_TRUE(g_sleeps.empty());
    EXPECT_EQ(0, GetAlertScanState().groups.GetSize()) << "the groups are freed";
}

TEST_F(AlertScan, FailedThreadLeavesTheScanIdle) {
    Alert("ALT", 10, {s_stocks[0]});
    SetAlertThreadCreator([](LPTHREAD_START_ROUTINE, void*, DWORD*) -> HANDLE { return nullptr; });
    // EXPECT rather than ASSERT lets the test go on to the last line, which removes the failing
    // creator before another test starts a thread.
    EXPECT_EQ(-1, StartAlertScanThread());
    EXPECT_EQ(kCalcIdle, GetAlertScanState().state.load());
    SetAlertThreadCreator(nullptr);
}

TEST_F(AlertScan, LoadedGroupsOfSingleAndCombinedConditions) {
    Alert("ALT", 10, {s_stocks[0]});
    UnionCondition combined;
    for (int g = 0; g < 2; ++g) {
        auto* group = new UnionGroup;
        group->m_allFlag = 1;  // every item must hold
        auto* item = new UnionItem;
        item->m_formulaName = "ALT";
        item->m_formulaKind = 2;
        item->m_period = 6;
        group->AddItem(item);
        combined.AddGroup(group);
    }
    AlertRecord* second = Alert("ALT", 10, {s_stocks[0]});
    second->condition->condition = nullptr;
    second->condition->combined = &combined;
    GetAlertScanState().alerts = &list;
    ASSERT_EQ(1, LoadAlertGroups());
    // Each alert gets a half-open range of the shared group list. The single condition takes one
    // group, [0, 1), and the combined one with its two groups takes [1, 3).
    EXPECT_EQ(0, alerts[0]->firstGroup);
    EXPECT_EQ(1, alerts[0]->endGroup);
    EXPECT_EQ(1, second->firstGroup);
    EXPECT_EQ(3, second->endGroup);
    auto* group = static_cast<CalcGroup*>(GetAlertScanState().groups.GetAt(0));
    EXPECT_EQ(3, group->daySpan) << "the day span's low 16 bits";
    EXPECT_EQ(0, group->items.front()->body.kind) << "the period block stays empty";
    EXPECT_EQ(0, GetCalcState().groups.GetSize()) << "not the calculation's list";
    FreeAlertGroups();
    EXPECT_EQ(0, GetAlertScanState().groups.GetSize());
}

// An AlertHit refers to its alert without owning it, so copies may be destroyed in any order. The
// fixed seed repeats the same sequence in each run.
TEST(AlertHitRecord, CopiesInAnyOrderFreeNoAlert) {
    std::mt19937 random(112);
    CountedAlert::destroyed = 0;
    auto* alert = new CountedAlert;
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::unique_ptr<AlertHit>> hits;
        auto first = std::make_unique<AlertHit>();
        EXPECT_EQ(-1, first->alertIndex);
        EXPECT_EQ(1, first->kind);
        EXPECT_EQ(nullptr, first->alert);
        first->alert = random() % 5 == 0 ? nullptr : alert;
        first->alertIndex = static_cast<int32_t>(random() % 100) - 1;
        first->values.assign(random() % 8, 1.5);
        hits.push_back(std::move(first));
        const int copies = static_cast<int>(random() % 6);
        for (int c = 0; c < copies; ++c) {
            // The source may itself be a copy, which gives chains of copies. The reference stays
            // valid across the push_back because the hits live on the heap.
            const AlertHit& from = *hits[random() % hits.size()];
            auto copy = std::make_unique<AlertHit>(from);
            EXPECT_EQ(from.alert, copy->alert);
            EXPECT_EQ(from.values, copy->values);
            hits.push_back(std::move(copy));
        }
        while (!hits.empty()) hits.erase(hits.begin() + static_cast<long>(random() % hits.size()));
    }
    EXPECT_EQ(0, CountedAlert::destroyed);
    delete alert;
    EXPECT_EQ(1, CountedAlert::destroyed);
    EXPECT_EQ(12251530, AlertHit::MakeTime(12, 25, 15, 30));
}

}  // namespace
