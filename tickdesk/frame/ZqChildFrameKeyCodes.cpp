// The table of typed keyboard codes and the page type that shows a keyboard choice.
#include <cstdlib>
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "formula/engine/DragStockInfo.h"
#include "tickdesk/frame/LastDragRecord.h"
#include "tickdesk/frame/ZqChildFrame.h"

namespace {

constexpr int kListOpenType = 130;
constexpr int kReportOpenType = 272;
constexpr int kBoardOpenType = 80;
constexpr uint32_t kListSubType = 0x8100;
constexpr uint32_t kRankingSubType = 0x140;
constexpr uint32_t kAnalysisSubType = 0x14A;
constexpr MarketType kBoardMarket = 28513;

struct KeyEntry {
    int code;
    int openType;
    uint32_t subType;
    MarketType market;
};

constexpr KeyEntry kKeyTable[] = {
    {1, kListOpenType, kListSubType, 0x1101},      {2, kListOpenType, kListSubType, 0x1102},
    {3, kListOpenType, kListSubType, 0x1201},      {4, kListOpenType, kListSubType, 0x1202},
    {5, kListOpenType, kListSubType, 0x1103},      {6, kListOpenType, kListSubType, 0x1203},
    {7, kListOpenType, kListSubType, 0x1208},      {8, kListOpenType, kListSubType, 0x120B},
    {9, kListOpenType, kListSubType, 0x1206},      {31, kReportOpenType, kRankingSubType, 0x110E},
    {60, kReportOpenType, kRankingSubType, 0x1141}, {61, kReportOpenType, kRankingSubType, 0x1101},
    {62, kReportOpenType, kRankingSubType, 0x1102}, {63, kReportOpenType, kRankingSubType, 0x1201},
    {64, kReportOpenType, kRankingSubType, 0x1202}, {65, kReportOpenType, kRankingSubType, 0x1103},
    {66, kReportOpenType, kRankingSubType, 0x1203}, {67, kReportOpenType, kRankingSubType, 0x1104},
    {68, kReportOpenType, kRankingSubType, 0x1204}, {69, kReportOpenType, kRankingSubType, 0x1206},
    {70, kReportOpenType, kRankingSubType, 0x120B}, {80, kReportOpenType, kAnalysisSubType, 0x1141},
    {81, kReportOpenType, kAnalysisSubType, 0x1101}, {82, kReportOpenType, kAnalysisSubType, 0x1102},
    {83, kReportOpenType, kAnalysisSubType, 0x1201}, {84, kReportOpenType, kAnalysisSubType, 0x1202},
    {85, kReportOpenType, kAnalysisSubType, 0x1103}, {86, kReportOpenType, kAnalysisSubType, 0x1203},
    {87, kReportOpenType, kAnalysisSubType, 0x1208}, {89, kReportOpenType, kAnalysisSubType, 0x1206},
    {90, kReportOpenType, kAnalysisSubType, 0x120B},
};

// The market of the hundreds of a four-figure code (80-86, 89, 90); 0 for none.
MarketType MarketOfHundreds(int hundreds)
{
    for (const KeyEntry& entry : kKeyTable)
        if (entry.code == hundreds && entry.subType == kAnalysisSubType && hundreds != 87)
            return entry.market;
    return 0;
}

void Write(ChartOpenRequest* pOut, int openType, uint32_t subType, MarketType market)
{
    pOut->openType = openType;
    pOut->flags = subType;
    pOut->key.type = market;
}

// The text as a decimal number; false when it holds anything but digits.
bool ReadNumber(const char* text, size_t length, int* pOut)
{
    int value = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    *pOut = value;
    return true;
}

int PageOfTwoOrFour(int n)
{
    switch (n) {
    case 1:
    case 2:
        return 26023;
    case 5:
        return -5;
    case 6:
        return 26236;
    case 9:
        return 30007;
    case 10:
        return 28491;
    default:
        break;
    }
    ChartOpenRequest request{};
    if (!CZqChildFrame::MapKeyToCommand(n, &request))
        return -1;
    if (n >= 60 && n <= 70)
        return 26201;
    if (n >= 71 && n <= 76)
        return 28691;
    if ((n >= 80 && n <= 90) || (n / 100 >= 80 && n / 100 <= 90))
        return 30066;
    return -1;
}

constexpr int kBlockCode = 0x1005;
constexpr int kQuotePageType = 26201;

}  // namespace

int CZqChildFrame::MapKeyToCommand(int nCode, ChartOpenRequest* pOut)
{
    if (pOut == nullptr)
        return 0;
    for (const KeyEntry& entry : kKeyTable)
        if (entry.code == nCode) {
            Write(pOut, entry.openType, entry.subType, entry.market);
            return 1;
        }
    if (nCode >= 71 && nCode <= 76) {
        Write(pOut, kBoardOpenType, static_cast<uint32_t>(nCode + 28443), kBoardMarket);
        return 1;
    }
    if ((nCode >= 8000 && nCode <= 8699) || (nCode >= 8900 && nCode <= 9099)) {
        const MarketType market = MarketOfHundreds(nCode / 100);
        if (market == 0)
            return 0;
        Write(pOut, kReportOpenType, (static_cast<uint32_t>(nCode % 100) << 24) | kAnalysisSubType, market);
        return 1;
    }
    return 0;
}

int CZqChildFrame::ResolveKeyCodePage(LPCSTR lpszText, int nCode)
{
    if (nCode == kBlockCode)
        return kQuotePageType;
    const size_t length = lpszText != nullptr ? std::strlen(lpszText) : 0;
    if (length == 0)
        return (GetLastDragRecord().key.type & 0xFFF0) == 0x1400 ? kQuotePageType : -1;
    int n = 0;
    if (!ReadNumber(lpszText, length, &n))
        return -1;
    if (length == 1) {
        if (n == 0)
            return kMenuPageType;
        ChartOpenRequest request{};
        return MapKeyToCommand(n, &request) ? kQuotePageType : -1;
    }
    if (length == 2 || length == 4)
        return PageOfTwoOrFour(n);
    return -1;
}
