// The right-hand view's panels: which tabs a page kind and market offer, the view's keys,
// wheel and panels, and the small day-bar page's request, answer, merge and file.
#include "TestCanvas.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>
#include "platform/classlib/FrameWnd.h"
#include "shared/market/CommNotify.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/ExRightItem.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/pageviews/DayBarFile.h"
#include "tickdesk/pageviews/RightPanels.h"
#include "tickdesk/pageviews/TabRight.h"
#include "tickdesk/pageviews/ViewRight.h"
#include "tickdesk/pageviews/ViewSzbSmall.h"
#include "tickdesk/reports/GridRightPlacing.h"

namespace {

// Starts from an initialised choice, so the field that has no parameter here keeps its default.
// The test that needs it fills a choice by hand.
std::vector<int> Panels(int kind, MarketType market, int* result, bool index = false, bool ieOnly = false)
{
    RightPanelChoice choice{};
    choice.ieOnly = ieOnly;
    choice.indexFlag = index;
    choice.pageKind = kind;
    choice.market = market;
    return ChooseRightPanels(choice, result);
}

// Joins the short captions so that one string checks both which tabs are offered and in what
// order. Panels that share a caption look the same here, so those are compared by id instead.
CString Captions(const std::vector<int>& ids)
{
    CString s;
    for (int id : ids)
        s += GetRightPanelCaption(id, true);
    return s;
}

}  // namespace

TEST(RightPanelsTest, TabsByPageKindAndMarketGroup)
{
    // Rows that differ in one value show what decides: in market 0x1101, kind 4 adds 势 and 成 to
    // the tabs of kind 3, and for kind 4 market 0x1100 ends in 仓 where 0x1101 ends in 龙.
    struct Case {
        int kind;
        MarketType market;
        const char* tabs;
        int result;
    } cases[] = {
        {3, 0x1101, "笔价指配财值龙", 0},
        {4, 0x1101, "笔价势指成配财值龙", 0},
        {4, 0x1100, "笔价势指成配财值仓", 0},
        {15, 0x1100, "笔价指配财值仓", 0},
        {15, 0x1101, "笔价指配财值龙", 0},
        {15, 0x2101, "笔价买卖关值", 0},
        {15, 0x4101, "笔价", 0},
        {15, 0x8101, "笔", 1},
        {3, 0x2101, "笔价买卖关值", 0},
        {4, 0x2103, "笔价势买卖关值", 0},
        {3, 0x4101, "笔价", 0},
        {4, 0x4101, "笔价势", 0},
        {3, 0x5101, "笔价值", 0},
        {3, 0x8101, "笔", 1},
        {4, 0x8101, "笔势", 1},
    };
    for (const Case& c : cases) {
        // Begins at -1, a value no row expects, so a call that forgets to write its result fails
        // the check.
        int result = -1;
        const std::vector<int> ids = Panels(c.kind, c.market, &result);
        EXPECT_EQ(Captions(ids), c.tabs) << c.kind << " " << std::hex << c.market;
        EXPECT_EQ(result, c.result) << c.kind << " " << std::hex << c.market;
    }
    int result = 0;
    // Both tick panels are captioned 笔, so the table above cannot tell them apart and the ids have
    // to be compared.
    EXPECT_EQ(Panels(3, 0x4101, &result).front(), kPanelFuturesTicks);
    EXPECT_EQ(Panels(4, 0x5101, &result).front(), kPanelTicks) << "group 0x5000 only on chart kinds";
    const std::vector<int> hk = Panels(4, 0x2103, &result);
    // The two value panels also share the caption 值. Within the same group, 0x2103 gets the
    // warrant version and 0x2101 the ordinary one.
    EXPECT_EQ(hk.back(), kPanelValueHKWarrant);
    EXPECT_EQ(Panels(4, 0x2101, &result).back(), kPanelValueHK);
    EXPECT_EQ(Panels(4, 0x1101, &result, false, true), std::vector<int>{kPanelWeb});
    EXPECT_TRUE(Panels(3, 0x1100, &result, true).empty()) << "index flag on kind 3: no tab";
    // The index flag has a different effect by kind: kind 3 is left without tabs, while kind 4
    // keeps the trend panel alone.
    EXPECT_EQ(Panels(4, 0x1100, &result, true), std::vector<int>{kPanelTrend});
    // The fifth field removes 成 and nothing else: compare 笔价势指成配财值龙 in the table for the same kind
    // and market.
    RightPanelChoice noCost{false, false, 4, 0x1101, true};
    EXPECT_EQ(Captions(ChooseRightPanels(noCost, &result)), "笔价势指配财值龙");
    EXPECT_EQ(GetRightPanelCaption(40034, false), "值");
    // An id without a caption gives an empty string, not an error, so callers can join or draw the
    // result unchecked.
    EXPECT_EQ(GetRightPanelCaption(40045, false), "");
    EXPECT_EQ(GetRightPanelCaption(40099, true), "");
}

TEST(RightPanelsTest, StripRebuildsOnlyForAnotherKindOrGroup)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "right host", WS_POPUP, 0, 0, 300, 300, NULL, NULL));
    CTabRight strip;
    ASSERT_TRUE(strip.Create(&host, WS_CHILD | WS_VISIBLE, static_cast<UINT>(-1)));
    // SetStock hands back the same result as the panel choice: 0 for kind 3 in market 0x1101 and 1
    // in market 0x8101, as in the table of cases.
    EXPECT_EQ(strip.SetStock(FALSE, 3, 0x1101), 0);
    EXPECT_EQ(strip.GetItemCount(), 7);
    // The seven tabs read 笔价指配财值龙, so 值 is at index 5 counted from 0.
    EXPECT_EQ(strip.FindPanelTab(kPanelValue), 5);
    // The selection serves as a marker: it is moved away from the start so that the next call can
    // be seen to leave the strip alone.
    strip.SetCurSel(4);
    EXPECT_EQ(strip.SetStock(FALSE, 3, 0x1102), 0) << "same kind and group";
    EXPECT_EQ(strip.GetCurSel(), 4) << "nothing rebuilt";
    EXPECT_EQ(strip.SetStock(FALSE, 3, 0x8101), 1);
    EXPECT_EQ(strip.GetItemCount(), 1);
    // Market 0x8101 already gave the strip its tick tab, so this adds a duplicate id and must
    // change nothing.
    strip.AddPanelTab(kPanelTicks, -1);
    EXPECT_EQ(strip.GetItemCount(), 1) << "one tab per panel id";
    EXPECT_EQ(strip.FindPanelTab(kPanelValue), -1);
    // The reader is process-wide. The switch to kind 4 below forces a rebuild, which is when the
    // reader's answer counts. It is set back to null before the test ends, or strips in later
    // tests would show only the web tab.
    SetRightIeOnlyReader([] { return true; });
    strip.SetStock(FALSE, 4, 0x1101);
    EXPECT_EQ(strip.GetItemCount(), 1);
    EXPECT_EQ(strip.GetPanelId(0), kPanelWeb);
    SetRightIeOnlyReader(nullptr);
    strip.DestroyWindow();
    host.DestroyWindow();
}

namespace {

// The tm fields count years from 1900 and months from 0, so 17 June 2025 is 125, 5, 17 and becomes
// 20250617.
int32_t Ymd(const std::tm& t) { return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday; }

int32_t DaysFromToday(int days)
{
    std::time_t now = std::time(nullptr) + static_cast<std::time_t>(days) * 86400;
    // The result is copied at once because localtime returns a pointer to storage that a later
    // call may overwrite.
    std::tm t = *std::localtime(&now);
    return Ymd(t);
}

// Builds an answer byte by byte at its fixed offsets: type at 0, requester at 4, stock key at 8,
// bar count at 16, with the bars after the head. The count always matches the bars given, so a
// test that wants a wrong one overwrites offset 16 itself.
std::vector<uint8_t> Answer(uint32_t requester, const StockKey& key, const std::vector<DayBarAnswerBar>& bars,
                            uint16_t type = kDayBarAnswerType)
{
    std::vector<uint8_t> b(kDayBarAnswerHead, 0);
    std::memcpy(b.data(), &type, 2);
    std::memcpy(b.data() + 4, &requester, 4);
    std::memcpy(b.data() + 8, &key, 8);
    const auto count = static_cast<int32_t>(bars.size());
    std::memcpy(b.data() + 16, &count, 4);
    for (const DayBarAnswerBar& bar : bars) {
        const auto* p = reinterpret_cast<const uint8_t*>(&bar);
        b.insert(b.end(), p, p + sizeof bar);
    }
    return b;
}

DayBarAnswerBar Bar(int32_t date, int32_t close)
{
    // The prices are whole numbers spread around the close, in the order open, high, low, close. A
    // close of 11000 gives 10990, 11020, 10970 and 11000, and the merge test checks the high as
    // 11.02.
    return {date, close - 10, close + 20, close - 30, close, 5000, 123456u, 0};
}

CString TempFolder()
{
    char path[MAX_PATH];
    ::GetTempPathA(MAX_PATH, path);
    // The path ends in a backslash, so callers can append a file name directly. A folder left from
    // an earlier run is no problem, since the result of creating it is not checked.
    CString folder = CString(path) + "daybars\\";
    ::CreateDirectoryA(folder, nullptr);
    return folder;
}

// Writes the records as raw bytes with no header, replacing any earlier content; an empty list
// gives an empty file. It returns void because ASSERT_NE needs that, and a failed assertion leaves
// only this function.
void WriteRecords(const char* path, const std::vector<DayBarFileRecord>& records)
{
    FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    if (!records.empty())
        std::fwrite(records.data(), sizeof(DayBarFileRecord), records.size(), f);
    std::fclose(f);
}

}  // namespace

TEST(DayBarTest, RequestBytesAndBarCounts)
{
    const StockKey key = FixtureKey(0x1101, "600000");
    // The requester id has four different bytes so that their order shows: 0x01020304 appears as
    // 04 03 02 01. The last date of 0 asks for 32000 bars, 0x7D00, which stands in the expected
    // bytes as 00 7D.
    const DayBarRequest r = BuildDayBarRequest(key, 7, 0x01020304, DayBarCount(0, std::time(nullptr)));
    const uint8_t expected[44] = {0x02, 0x04, 7, 0, 0x04, 0x03, 0x02, 0x01, 0x01, 0x11, '6', '0', '0', '0', '0',
                                  '0', 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x7D, 16, 0, 0x01, 0x11,
                                  '6', '0', '0', '0', '0', '0', 0, 0, 0, 0};
    // The comparison covers all 44 bytes, including the zeros between fields, so uninitialised
    // padding would fail it.
    EXPECT_EQ(std::memcmp(&r, expected, sizeof expected), 0);
    const int64_t now = std::time(nullptr);
    // A last date of 0 means that nothing is held yet, and the largest count is asked for.
    EXPECT_EQ(DayBarCount(0, now), 32000);
    // The count follows the calendar days since the last bar, 100 here. Close to today it does not
    // fall below 10, and a date one day ahead is treated the same way.
    EXPECT_EQ(DayBarCount(DaysFromToday(-100), now), 100);
    for (int d : {-1, 0, 1})
        EXPECT_EQ(DayBarCount(DaysFromToday(d), now), 10) << d;
    EXPECT_EQ(DayBarCount(19000101, now), 32000) << "a day the clock cannot place: all the server has";
    // 20000 days is still under the limit of 32000, so the count is passed on as it is.
    EXPECT_EQ(DayBarCount(DaysFromToday(-20000), now), 20000);
}

TEST(DayBarTest, AnswerBarsAreBoundedByTheBytes)
{
    const StockKey key = FixtureKey(0x1101, "600000");
    std::vector<uint8_t> a = Answer(9, key, {Bar(20250101, 1000), Bar(20250102, 1100)});
    std::vector<DayBarAnswerBar> bars;
    EXPECT_TRUE(ReadDayBarAnswer(a.data(), a.size(), &bars));
    EXPECT_EQ(bars.size(), 2u);
    // With one byte missing the whole answer is refused; the first bar, though complete, is not
    // handed out.
    EXPECT_FALSE(ReadDayBarAnswer(a.data(), a.size() - 1, &bars)) << "the second bar did not all arrive";
    // The vector still held two bars from the successful call, so a refusal has to clear it.
    // Otherwise a caller could take old bars for new ones.
    EXPECT_TRUE(bars.empty());
    // The count occupies bytes 16 to 19, so an answer of 19 bytes ends inside it and the count
    // cannot be read.
    EXPECT_FALSE(ReadDayBarAnswer(a.data(), 19, &bars));
    // Multiplied by the size of a bar, this count does not fit in 32 bits. The check against the
    // received length must hold without the product wrapping round to a small number.
    const int32_t lie = 0x7FFFFFFF;
    std::memcpy(a.data() + 16, &lie, 4);
    EXPECT_FALSE(ReadDayBarAnswer(a.data(), a.size(), &bars));
    // Taken as unsigned, -1 would be a huge count, so a negative one has to be refused as well.
    const int32_t negative = -1;
    std::memcpy(a.data() + 16, &negative, 4);
    EXPECT_FALSE(ReadDayBarAnswer(a.data(), a.size(), &bars));
    // The digit in front separates markets that may use the same code: 1 for 0x1101 and 0 for
    // 0x1201.
    EXPECT_EQ(DayBarFileName(key), "1-600000.dat");
    EXPECT_EQ(DayBarFileName(FixtureKey(0x1201, "000001")), "0-000001.dat");
    // The code becomes part of a path, so one containing dots and a backslash gives an empty name
    // and no file is touched.
    EXPECT_EQ(DayBarFileName(FixtureKey(0x1101, "..\\a")), "") << "not a plain code: no file";
}

TEST(DayBarTest, PageMergesAnswersIntoItsFileAndTellsItsHost)
{
    RegisterMarketInfo(BuildMarket(0x1100, 20261216, {{"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}}}}));
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(NULL, "day bars", WS_POPUP, CRect(0, 0, 200, 100)));
    auto* page = new CViewSzbSmall;
    ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &frame, 1, nullptr));
    const CString folder = TempFolder();
    page->SetDataFolder(folder);
    char name[kDayBarNameBufferSize] = {};
    CWnd notice;
    ASSERT_TRUE(notice.CreateEx(0, nullptr, "notice", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    // The page gets the window to notify, a buffer for the file name and the number 77, which
    // comes back as the message's wParam. The buffer's address travels as lParam, so it must stay
    // alive until the message has been read.
    page->SetHost(notice.m_hWnd, name, 77, 0);
    const StockKey key = FixtureKey(0x1101, "600000");
    const CString path = page->GetFilePath(key);
    ::DeleteFileA(path);

    // Without a stock nothing is asked; with one, the 44-byte request carrying the page's id.
    std::vector<void*> owners;
    std::vector<uint8_t*> packets;
    std::vector<int> lengths;
    // The three vectors run in parallel, one entry for each request. Before a stock is shown
    // nothing may be added, since there is no key to ask for.
    page->CollectRequests(3, owners, packets, lengths);
    EXPECT_TRUE(packets.empty());
    page->ShowStock(FindStock(&key, false), 1, 0, nullptr);
    page->CollectRequests(3, owners, packets, lengths);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(lengths[0], 44);
    uint32_t requester = 0;
    std::memcpy(&requester, packets[0] + 4, 4);
    EXPECT_EQ(requester, page->GetRequesterId());
    // Comparing the two ids alone would also pass if both were still zero, so the id is checked
    // separately.
    EXPECT_NE(requester, 0u);
    // The packet belongs to whoever collects it and was allocated as an array, so the test frees
    // it.
    delete[] packets[0];

    // File {D3, D0}; answer D1 < D2 < D3: {D3 from the answer, D2, D1, D0}.
    DayBarFileRecord d3old{20250110, 1, 1, 1, 1, 1, 1}, d0{20250101, 2, 2, 2, 2, 2, 2};
    // The file is kept newest first while the answer arrives oldest first, so the merge has to
    // turn the answer round. 20250110 is in both, with values different enough to show which one
    // wins.
    WriteRecords(path, {d3old, d0});
    std::vector<uint8_t> a = Answer(requester, key, {Bar(20250106, 10500), Bar(20250108, 10800), Bar(20250110, 11000)});
    CommNotify notify{};
    notify.event = 4;
    notify.data = a.data();
    notify.total = static_cast<int32_t>(a.size());
    // The return value is the number of records in the merged file: three bars from the answer
    // plus the one older day that only the file had.
    EXPECT_EQ(page->ProcessAnswer(0, &notify), 4);
    const std::vector<DayBarFileRecord> merged = ReadDayBarFile(path);
    ASSERT_EQ(merged.size(), 4u);
    const int32_t dates[] = {20250110, 20250108, 20250106, 20250101};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(merged[i].date, dates[i]) << i;
    EXPECT_FLOAT_EQ(merged[0].close, 11.0f) << "the answer's bar replaces the file's, in price unit 1000";
    // Prices are divided by 1000, so the answer's high of 11000 + 20 becomes 11.02.
    EXPECT_FLOAT_EQ(merged[0].high, 11.02f);
    EXPECT_FLOAT_EQ(merged[0].volume, 123456.0f);
    // The amount has its own scale: 5000 in the answer is stored as 500, whereas the volume above
    // is taken over unchanged.
    EXPECT_FLOAT_EQ(merged[0].amount, 500.0f);
    EXPECT_FLOAT_EQ(merged[3].close, 2.0f);
    EXPECT_STREQ(name, "1-600000.dat");
    MSG msg{};
    // Windows gives the same number to each caller registering the same string, so this finds the
    // page's message without sharing a constant.
    static const UINT kNotice = ::RegisterWindowMessageA("VEL Comm Data");
    // The filter admits only this message, and PM_REMOVE takes it off the queue. The later check
    // that nothing was posted would otherwise find this one.
    ASSERT_TRUE(::PeekMessageA(&msg, notice.m_hWnd, kNotice, kNotice, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 77u);
    EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(name));

    // Another requester's answer, a short one: nothing written.
    std::vector<uint8_t> other = Answer(requester + 1, key, {Bar(20250111, 1)});
    // Only the requester id makes this answer foreign: it is well formed and for the right stock,
    // yet the page must return 0.
    notify.data = other.data();
    notify.total = static_cast<int32_t>(other.size());
    EXPECT_EQ(page->ProcessAnswer(0, &notify), 0);
    notify.data = a.data();
    // Five bytes short, so the last bar is incomplete. The file keeping its four records shows
    // that the two whole bars were not merged either.
    notify.total = static_cast<int32_t>(a.size()) - 5;
    EXPECT_EQ(page->ProcessAnswer(0, &notify), 0);
    EXPECT_EQ(ReadDayBarFile(path).size(), 4u);

    // A failed write keeps the old file and posts nothing.
    FileWriteAside::SetFailureHook([](int step) { return step == 1; });
    // The full length is restored so that the failure can only come from the hook and not from the
    // short answer before it.
    notify.total = static_cast<int32_t>(a.size());
    EXPECT_EQ(page->ProcessAnswer(0, &notify), 0);
    // The hook is process-wide, and the write further down has to succeed, so it is removed at
    // once.
    FileWriteAside::SetFailureHook(nullptr);
    EXPECT_EQ(ReadDayBarFile(path).size(), 4u);
    EXPECT_FALSE(::PeekMessageA(&msg, notice.m_hWnd, kNotice, kNotice, PM_REMOVE));

    // A file that is not whole records counts as empty.
    std::vector<uint8_t> thirty(30, 1);
    FILE* f = std::fopen(path, "wb");
    std::fwrite(thirty.data(), 1, thirty.size(), f);
    std::fclose(f);
    EXPECT_TRUE(ReadDayBarFile(path).empty());
    // Three records and not four: the unreadable file contributes nothing and is replaced by the
    // answer's bars.
    EXPECT_EQ(page->ProcessAnswer(0, &notify), 3);
    ::DeleteFileA(path);
    page->DestroyWindow();
    notice.DestroyWindow();
    frame.DestroyWindow();
    FreeAllMarkets();
}

TEST(DayBarTest, MutatedAnswersAndFilesNeverReadPastTheirBytes)
{
    // A fixed seed gives the same sequence of mutations in each run, so a failing round can be
    // repeated.
    std::mt19937 rng(108123);
    const StockKey key = FixtureKey(0x1101, "600000");
    const std::vector<uint8_t> base = Answer(5, key, {Bar(20250101, 1), Bar(20250102, 2), Bar(20250103, 3)});
    const CString path = TempFolder() + "mutated.dat";
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> a = base;
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits; ++e)
            a[rng() % a.size()] = static_cast<uint8_t>(rng());
        // The new length runs from 0 to 7 bytes beyond the original. Shorter lengths cut the
        // answer anywhere, longer ones add zeros.
        a.resize(rng() % (a.size() + 8));
        // After shrinking, the edited vector still has its old capacity, which could hide a read
        // past the end. A fresh copy is built from just the received bytes.
        std::vector<uint8_t> copy(a.begin(), a.end());  // exactly the received bytes
        std::vector<DayBarAnswerBar> bars;
        // For an empty vector data() may or may not be null, so null is passed explicitly to cover
        // the case of no pointer and no bytes.
        const bool ok = ReadDayBarAnswer(copy.empty() ? nullptr : copy.data(), copy.size(), &bars);
        if (ok)
            EXPECT_LE(kDayBarAnswerHead + bars.size() * sizeof(DayBarAnswerBar), copy.size());
        else
            EXPECT_TRUE(bars.empty());
        // Each tenth round also uses the bytes as a file, which makes 300 files out of 3000
        // rounds.
        if (round % 10 == 0) {
            FILE* f = std::fopen(path, "wb");
            if (!copy.empty())
                std::fwrite(copy.data(), 1, copy.size(), f);
            std::fclose(f);
            const std::vector<DayBarFileRecord> records = ReadDayBarFile(path);
            // A record is 28 bytes. A file is read either completely or, when its size is not a
            // multiple of 28, as empty: 56 bytes give two records, 57 give none.
            EXPECT_EQ(records.size() * sizeof(DayBarFileRecord), copy.size() % 28 == 0 ? copy.size() : 0u);
            // Dates here can be arbitrary, repeated or out of order. The merge may drop duplicates
            // but must not produce more records than it was given.
            const std::vector<DayBarFileRecord> merged = MergeDayBars(bars, records, 1000);
            EXPECT_LE(merged.size(), bars.size() + records.size());
        }
    }
    ::DeleteFileA(path);
}

namespace {

// A panel window that counts the keys it gets and says when it is deleted.
class KeyPanel : public CWnd {
public:
    explicit KeyPanel(bool* deleted = nullptr) : m_deleted(deleted) {}
    ~KeyPanel() override
    {
        // The view deletes the panel itself, so the destructor is the place to notice it. The flag
        // has to outlive the panel; null means the test does not ask.
        if (m_deleted != nullptr)
            *m_deleted = true;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN) {
            keys.push_back(static_cast<UINT>(wParam));
            // 7 is unlike the 1 that the view returns for the keys it handles itself, so seeing it
            // come back from KeyDownDefault proves that the panel's own answer was passed on.
            return 7;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> keys;
    bool* m_deleted;
};

}  // namespace

TEST(ViewRightTest, PlusAndMinusWrapWheelStepsThePanelAndSecondPanelsAreDeleted)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(NULL, "right view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400)));
    auto* view = new CViewRight;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &frame, 1, nullptr));
    EXPECT_TRUE(view->IsRightPane());
    CTabRight* strip = view->GetRightTab();
    ASSERT_NE(strip, nullptr) << "the view makes its strip as it is created";
    EXPECT_EQ(view->ShowTabStrip(16, nullptr), strip) << "and only one";
    strip->SetStock(FALSE, 3, 0x1101);
    const int count = strip->GetItemCount();
    ASSERT_EQ(count, 7);

    // Starting on the last of seven tabs, plus goes from 6 to 0 and minus from 0 back to 6, so
    // both ends of the wrap are covered.
    strip->SetCurSel(count - 1);
    EXPECT_EQ(view->KeyDownDefault(VK_ADD, 1, 0), 1);
    EXPECT_EQ(strip->GetCurSel(), 0) << "+ on the last tab selects the first";
    EXPECT_EQ(view->GetCurrentPanel(), strip->GetPanelId(0)) << "as a click on it";
    EXPECT_EQ(view->KeyDownDefault(VK_SUBTRACT, 1, 0), 1);
    EXPECT_EQ(strip->GetCurSel(), count - 1) << "- on the first selects the last";
    EXPECT_EQ(view->GetCurrentPanel(), kPanelDragon);

    auto* panel = new KeyPanel;
    ASSERT_TRUE(panel->Create(nullptr, "value", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 200), view, kPanelValue));
    // From here the view owns the panel and will delete it, so the test must not.
    EXPECT_EQ(view->AddPanelWindow(kPanelValue, panel), 1);
    bool deleted = false;
    auto* second = new KeyPanel(&deleted);
    ASSERT_TRUE(second->Create(nullptr, "value 2", WS_CHILD, CRect(0, 0, 5, 5), view, kPanelValue));
    // The refused window is deleted inside this call, so the pointer is dangling afterwards and
    // only the flag may be read.
    EXPECT_EQ(view->AddPanelWindow(kPanelValue, second), 0);
    EXPECT_TRUE(deleted) << "a second panel window for an id is deleted";
    EXPECT_EQ(view->FindPanelWindow(kPanelValue), panel);

    view->SelectPanel(kPanelValue);
    EXPECT_EQ(strip->GetCurSel(), strip->FindPanelTab(kPanelValue));
    CRect rect;
    panel->GetWindowRect(&rect);
    // A notch is 120, so -240 is two notches and arrives as two Down keys. The point is in screen
    // coordinates, as GetWindowRect delivers them and a wheel message carries them.
    EXPECT_TRUE(view->OnMouseWheel(0, -240, rect.CenterPoint()));
    EXPECT_EQ(panel->keys, (std::vector<UINT>{VK_DOWN, VK_DOWN}));
    panel->keys.clear();
    EXPECT_TRUE(view->OnMouseWheel(0, 60, rect.CenterPoint()));
    EXPECT_TRUE(panel->keys.empty()) << "less than a notch";
    // Unlike plus and minus, which the view uses to change tabs, this key is passed to the window
    // of the selected panel.
    EXPECT_EQ(view->KeyDownDefault(VK_UP, 1, 0), 7) << "Up goes to the selected panel";
    EXPECT_EQ(panel->keys, std::vector<UINT>{VK_UP});

    // Another tab hides the panel; destroying the view deletes its panels.
    view->SelectPanel(kPanelTicks);
    EXPECT_FALSE(panel->IsWindowVisible());
    // The panel is deleted along with the view, so its pointer must not be used below this call.
    view->DestroyWindow();
    frame.DestroyWindow();
}

TEST(ViewRightTest, TabsStandInAColumnBesideThePanelAndAClickSelectsTheOneUnderIt)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(NULL, "right view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400)));
    auto* view = new CViewRight;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &frame, 1, nullptr));
    CTabRight* strip = view->GetRightTab();
    ASSERT_NE(strip, nullptr);
    strip->SetStock(FALSE, 3, 0x1101);
    ASSERT_EQ(strip->GetItemCount(), 7);

    CRect client, column;
    view->GetClientRect(&client);
    strip->GetWindowRect(&column);
    // The strip's rectangle comes in screen coordinates and has to be converted before it can be
    // compared with the view's client area.
    view->ScreenToClient(&column);
    EXPECT_EQ(column.right, client.right) << "down the right edge";
    EXPECT_EQ(column.top, client.top);
    EXPECT_EQ(column.bottom, client.bottom);
    EXPECT_EQ(column.Width(), strip->GetColumnWidth());
    EXPECT_LT(column.Width(), 60) << "one character wide";
    EXPECT_EQ(view->GetPanelRect(), CRect(client.left, client.top, column.left, client.bottom)) << "the panel beside it";
    CRect bar, other(client);
    // The second rectangle goes in as the whole client area and comes back without the column. One
    // further pixel is taken off as a gap between the two.
    strip->AdjustRect(&bar, &other);
    EXPECT_EQ(bar.Width(), column.Width());
    EXPECT_EQ(other.right, client.right - column.Width() - 1);

    // Painted: one tab under the other, each the gap above the previous one's end.
    strip->SetCurSel(1);
    // The canvas has the strip's own size, so positions found on it are also valid as client
    // coordinates for the click below.
    Canvas canvas(column.Width(), column.Height());
    strip->DrawTabs(&canvas.dc);
    // Neighbouring cells overlap by the gap, so the step is smaller than a cell. The tops are 1, 1
    // + step, 1 + 2 * step and so on, while the height stays a full cell.
    const int step = strip->GetCellHeight() - kTabRightGap;
    for (int i = 0; i < 7; ++i) {
        const CRect& rc = strip->GetItemPtr(i)->rect;
        EXPECT_EQ(rc.top, 1 + i * step) << i;
        EXPECT_EQ(rc.Height(), strip->GetCellHeight()) << i;
        EXPECT_EQ(rc.right, column.Width()) << i;
        EXPECT_EQ(rc.left, 2) << i;
    }
    EXPECT_EQ(canvas.At(0, 390), 0xBEA488u) << "the band facing the panel";
    const CRect selected = strip->GetItemPtr(1)->rect;
    EXPECT_EQ(canvas.At(selected.left + 1, selected.top + 1), 0xC8D0D4u) << "the selected tab's fill";
    // Column 1 lies left of the cells, which begin at 2, so the selected colour there shows that
    // the band is interrupted beside the selected tab.
    EXPECT_EQ(canvas.At(1, selected.top + 2), 0xC8D0D4u) << "open towards the panel";
    const CRect other5 = strip->GetItemPtr(5)->rect;
    // Tab 5 is not selected at this point, so it shows the plain background that the selected tab
    // covers with its fill.
    EXPECT_EQ(canvas.At(other5.left + 1, other5.top + 4), 0x484848u) << "the dark background";
    EXPECT_EQ(canvas.At(other5.left + 4, other5.bottom - 1), 0x808080u) << "the separator under a tab";

    // A click on the fifth cell's middle: that tab and its panel.
    const CPoint middle = other5.CenterPoint();
    // One click has to change two things, the strip's selection and the view's current panel, so
    // both are checked.
    strip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle.x, middle.y));
    EXPECT_EQ(strip->GetCurSel(), 5);
    EXPECT_EQ(view->GetCurrentPanel(), strip->GetPanelId(5));

    // A column shorter than its tabs keeps the selected one in sight.
    view->MoveWindow(0, 0, 300, 3 * strip->GetCellHeight());
    strip->SetCurSel(6);
    // The column is measured again after the move, because the canvas for the second painting must
    // have the new height for the scrolling to be seen.
    strip->GetWindowRect(&column);
    Canvas short_(column.Width(), column.Height());
    strip->DrawTabs(&short_.dc);
    const CRect last = strip->GetItemPtr(6)->rect;
    EXPECT_FALSE(last.IsRectEmpty());
    EXPECT_LE(last.bottom, column.Height()) << "the last tab drawn whole";
    // A tab out of sight gets an empty rectangle, so no point can fall inside it and its old
    // position cannot catch a click.
    EXPECT_TRUE(strip->GetItemPtr(0)->rect.IsRectEmpty()) << "the first scrolled out";
    const CPoint lastMiddle = last.CenterPoint();
    strip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(lastMiddle.x, 1));
    // Were nothing scrolled, the first tab in sight would be tab 0 and the next comparison would
    // not show that clicks allow for scrolling.
    ASSERT_GT(strip->GetFirstVisible(), 0);
    EXPECT_EQ(strip->GetCurSel(), strip->GetFirstVisible()) << "the top cell is the first tab in sight";

    // No tabs: no column, the panel takes the whole view.
    strip->SetStock(TRUE, 6, 0x1100);
    EXPECT_EQ(strip->GetItemCount(), 0);
    // Measured again because the view was made shorter above; the earlier rectangle no longer
    // describes it.
    view->GetClientRect(&client);
    EXPECT_EQ(view->GetPanelRect(), client);
    view->DestroyWindow();
    frame.DestroyWindow();
}

TEST(ViewRightTest, TheRightsTabListsTheStocksExRightsEvents)
{
    RegisterMarketInfo(BuildMarket(0x1100, 20261216, {{"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}}}}));
    // Built before the view makes its list, because the list's column is looked up by its id
    // further down.
    BuildColumnDictionary();
    ExRightItem dividend{};
    dividend.date = 20250617;
    dividend.dividend = 0.25f;
    // The event is stored under the stock's code before the panel is first selected, so the list
    // finds it when it is made.
    InsertExRightList("600000", {dividend});
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(NULL, "right view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400)));
    auto* view = new CViewRight;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &frame, 1, nullptr));
    ChartOpenRequest request;
    request.openType = 105;
    request.stock = FixtureKey(0x1101, "600000");
    // The request tells the view which stock it shows, so it has to precede the selection that
    // fills the list.
    view->SetOpenRequest(request);
    view->GetRightTab()->SetStock(FALSE, 3, 0x1101);
    view->SelectPanel(kPanelRights);
    auto* rights = dynamic_cast<CGridRightPlacing*>(view->FindPanelWindow(kPanelRights));
    ASSERT_NE(rights, nullptr) << "the 配 tab makes its list";
    EXPECT_TRUE(rights->IsWindowVisible());
    // One event was inserted, so one row is expected below the fixed ones.
    EXPECT_EQ(rights->GetRowCount(), rights->GetFixedRowCount() + 1);
    EXPECT_EQ(view->GetRightTab()->GetCurSel(), view->GetRightTab()->FindPanelTab(kPanelRights));
    CRect listArea, bar;
    rights->GetClientRect(&listArea);
    view->GetRightTab()->GetWindowRect(&bar);
    // Guards the next comparison, which would also hold if the column and the list were both zero
    // wide.
    ASSERT_GT(listArea.Width(), 0);
    EXPECT_EQ(rights->GetColumnWidth(rights->LookupColumnIndex(kRightPlacingColumn)), listArea.Width())
        << "the event's date and terms read to the end";
    CRect listWindow, overlap;
    rights->GetWindowRect(&listWindow);
    // Both rectangles are in screen coordinates, so they can be intersected directly; a false
    // result means that they share no pixel.
    EXPECT_FALSE(overlap.IntersectRect(&listWindow, &bar)) << "above the strip";
    view->SelectPanel(kPanelValue);
    // The pointer is still used after another tab was chosen: the view hides the list and does not
    // destroy it.
    EXPECT_FALSE(rights->IsWindowVisible());
    view->DestroyWindow();
    frame.DestroyWindow();
    // The events and the markets are process-wide and would show up in later tests. They are freed
    // after the windows that read them are gone.
    FreeExRightMap(true);
    FreeAllMarkets();
}
