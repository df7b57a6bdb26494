// The detail table window: which table each request and function key leads to, the captions
// of its one tab and the other table of a pair that a right click offers.
#include <gtest/gtest.h>
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "tickdesk/pageviews/TableBaseWndDetail.h"
#include "tickdesk/reports/DetailRequest.h"

namespace {

// Sets the open type and the market word and leaves the other fields at their defaults. It returns
// a fresh request for each call because NormaliseDetailRequest rewrites the one it is given in
// place.
ChartOpenRequest Detail(int type, MarketType word)
{
    ChartOpenRequest request;
    request.openType = type;
    request.stock.type = word;
    return request;
}

TEST(TableBaseWndDetail, EveryOpenTypeAndKeyLeadsToItsTable)
{
    constexpr MarketType kIndex = 0x1100;
    constexpr MarketType kShare = 0x1101;
    const int types[] = {0, 36, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 130};
    for (int type : types) {
        // F1 asks for the day table when the type is already a daily one, so 36, 101 and 105 lead
        // to 101 for an index and a share alike. F2 ignores this flag: type 101 on a share goes to
        // 98.
        const bool daily = type == 36 || type == 101 || type == 105;
        for (MarketType word : {kIndex, kShare}) {
            const bool index = word == kIndex;
            ChartOpenRequest f1 = Detail(type, word);
            ASSERT_EQ(NormaliseDetailRequest(&f1, kDetailKeyF1), 1);
            EXPECT_EQ(f1.openType, daily ? 101 : index ? 102 : 97) << type << " F1 " << index;
            ChartOpenRequest f2 = Detail(type, word);
            ASSERT_EQ(NormaliseDetailRequest(&f2, kDetailKeyF2), 1);
            EXPECT_EQ(f2.openType, index ? 103 : 98) << type << " F2 " << index;
            ChartOpenRequest none = Detail(type, word);
            ASSERT_EQ(NormaliseDetailRequest(&none, 0), 1);
            // Without a key the type itself decides. On an index 98 becomes its counterpart 103,
            // 101 to 103 stay, and the rest fall back to 102, so 104 gives 102. On a share 102 and
            // 103 turn into 97 and 98, and a type outside the tables, such as 36, gives 97.
            int expected = 0;
            if (index)
                expected = type == 98 ? 103 : (type >= 101 && type <= 103) ? type : 102;
            else
                expected = (type == 100 || type == 102) ? 97 : type == 103 ? 98
                           : (type >= 97 && type <= 99) || type == 101 || type == 104 ? type : 97;
            EXPECT_EQ(none.openType, expected) << type << " none " << index;
        }
    }
    // A type that is not taken returns 0 and must leave the request untouched, even with F1
    // pressed, so a caller can go on using it.
    ChartOpenRequest kept = Detail(144, kShare);
    EXPECT_EQ(NormaliseDetailRequest(&kept, kDetailKeyF1), 0);
    EXPECT_EQ(kept.openType, 144);
    EXPECT_EQ(NormaliseDetailRequest(nullptr, 0), 0);
}

// The caption comes from the normalised type and the pair from the type as given. For 102 on a
// share the caption is therefore that of 97, while the pair is still the one of 102. Type 101 is
// the case where the market word changes the pair.
TEST(TableBaseWndDetail, CaptionsAfterNormalisingAndThePairOfEachTable)
{
    CTableBaseWndDetail window;
    struct Case {
        int type;
        MarketType word;
        const char* caption;
        const char* pairText;
        UINT pairKey;
    };
    // The pair key is the function key that opens the other table: 113 (F2) where the pair is 98
    // or 103, 112 (F1) where it is 97 or 102.
    const Case cases[] = {
        {97, 0x1101, "成交明细", "分价表", 113},
        {99, 0x1101, "一分钟成交明细", "分价表", 113},
        {98, 0x1101, "分价表", "成交明细", 112},
        {101, 0x1101, "日线成交明细", "分价表", 113},
        {101, 0x1100, "日线成交明细", "大盘五分钟成交明细", 113},
        {102, 0x1100, "大盘一分钟成交明细", "大盘五分钟成交明细", 113},
        {103, 0x1100, "大盘五分钟成交明细", "大盘一分钟成交明细", 112},
        {104, 0x1101, "买卖盘明细", "", 0},
        // Captions see the normalised type: a share's index detail is its own detail.
        {102, 0x1101, "成交明细", "大盘五分钟成交明细", 113},
        {97, 0x1100, "大盘一分钟成交明细", "分价表", 113},
        {130, 0x1101, "成交明细", "", 0},
    };
    for (const Case& c : cases) {
        const ChartOpenRequest request = Detail(c.type, c.word);
        CString caption;
        window.GetTabCaption(caption, &request, 0, 0);
        EXPECT_STREQ(caption, c.caption) << c.type << " " << c.word;
        const DetailPairItem pair = DetailPairOf(request);
        EXPECT_STREQ(pair.text, c.pairText) << c.type;
        EXPECT_EQ(pair.key, c.pairKey) << c.type;
    }
    // The caption starts filled, so a null request has to clear it and not merely return.
    CString caption = "stale";
    window.GetTabCaption(caption, nullptr, 0, 0);
    EXPECT_TRUE(caption.IsEmpty());
    EXPECT_EQ(window.PickPairKey(DetailPairItem{}), 0u) << "no menu without a pair";
}

}  // namespace

#include "tickdesk/pageviews/TableBaseWndReportAnalysis.h"

namespace {

// The window remembers that an analysis was opened. The order of the calls is the point: a report
// and a null request change nothing before type 134, and the same report cannot bring the buttons
// back after it.
TEST(TableBaseWndReportAnalysis, TheMarketButtonsGoForGoodWithTheFirstAnalysis)
{
    CTableBaseWndReportAnalysis window;
    EXPECT_EQ(window.GetMarketTabFlags(), kAnalysisMarketTabs);
    ChartOpenRequest report;
    report.openType = 130;
    window.PrepareForRequest(&report, 0);
    EXPECT_EQ(window.GetMarketTabFlags(), kAnalysisMarketTabs) << "a report keeps them";
    // One filled list is enough here; after the ranking both must be empty.
    EXPECT_FALSE(window.GetTabStrip().GetButtonTabs().empty() && window.GetTabStrip().GetCategoryTabs().empty());
    window.PrepareForRequest(nullptr, 0);
    EXPECT_EQ(window.GetMarketTabFlags(), kAnalysisMarketTabs);
    ChartOpenRequest ranking;
    ranking.openType = 134;
    window.PrepareForRequest(&ranking, 0);
    EXPECT_EQ(window.GetMarketTabFlags(), 0u);
    EXPECT_TRUE(window.GetTabStrip().GetButtonTabs().empty());
    EXPECT_TRUE(window.GetTabStrip().GetCategoryTabs().empty());
    window.PrepareForRequest(&report, 0);
    EXPECT_EQ(window.GetMarketTabFlags(), 0u) << "never again";
    EXPECT_TRUE(window.GetTabStrip().GetCategoryTabs().empty());
}

TEST(TableBaseWndReportAnalysis, CaptionsByOpenTypeAndIntervalCommand)
{
    CTableBaseWndReportAnalysis window;
    struct Case {
        int type;
        uint32_t command;
        const char* caption;
    };
    const Case cases[] = {{134, 0, "指标排列分析"},          {135, 0, "强弱报表分析"},
                          {136, 0, "阶段排序"},              {136, 30123, "区间分析-涨跌幅度"},
                          {136, 30126, "区间分析-震荡幅度"}, {137, 0, "条件选股结果"},
                          {144, 0, "热门板块分析"},          {130, 0, ""}};
    for (const Case& c : cases) {
        ChartOpenRequest request;
        request.openType = c.type;
        // The interval command travels in the first bytes of request.stock, which here hold no
        // market. For type 136 it picks the caption: 0 gives the plain one, 30123 and 30126 their
        // own.
        std::memcpy(&request.stock, &c.command, sizeof c.command);
        CString caption;
        window.GetTabCaption(caption, &request, 0, 0);
        EXPECT_STREQ(caption, c.caption) << c.type << " " << c.command;
    }
}

}  // namespace
