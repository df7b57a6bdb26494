/*
 * Turns function keys and the text typed into the keyboard wizard into changes of a page's
 * ChartOpenRequest or into calls on its PageKeyTarget. ApplyWizardInput picks the path by the
 * length of the text: one character, two or four characters as a command code, or else a stock
 * search, whose hit StockOnActiveType fits to the chart type the active page shows. The result
 * code tells the caller which path was taken. The wizard record and the code mapper are
 * program-wide and are put in place from outside.
 */
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "shared/market/SeamRegistry.h"
#include <cstdlib>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"

namespace {

DragStockInfo* g_pWizardRecord = nullptr;
KeyCommandMapper g_keyMapper = nullptr;

constexpr uint32_t kBlockMarketFirst = 0x1400;
constexpr uint32_t kBlockMarketLast = 0x140F;
constexpr int kSystemBlockFirst = 51;
constexpr int kSystemBlockLast = 58;
constexpr int kMinuteSubType = 48;
constexpr int kDayPeriod = 6;

constexpr int32_t kShanghaiViews[5] = {17, 18, 21, 22, 23};
constexpr int32_t kShenzhenViews[5] = {26, 27, 30, 31, 32};

bool IsIndexStock(const StockEntry* pStock) { return pStock != nullptr && IsIndexMarketType(pStock->key.type); }

// The decimal value of the text's leading digits; 0 without one.
int LeadingNumber(const CString& text) { return std::atoi(text.GetString()); }

void SetRequestStock(ChartOpenRequest& request, const StockEntry* pStock)
{
    if (pStock != nullptr)
        request.stock = pStock->key;
}

// Codes 51 to 58 are positions 0 to 7 in the system block list, so 53 asks for entry 2. The names
// must be loaded before one is read; an empty list or name leaves the request untouched.
int OpenSystemBlock(PageKeyTarget& page, ChartOpenRequest& request, int n)
{
    CPublicData* pData = GetPublicData();
    if (pData == nullptr || pData->LoadSystemBlockNames() <= 0)
        return kKeyNothing;
    // The index is checked against the list: an entry it lacks names no block.
    const CString name = pData->GetSystemBlockName(n - kSystemBlockFirst);
    if (name.IsEmpty())
        return kKeyNothing;
    // A name that is also known as a block name gets the user block flags instead of the system
    // ones.
    MakeBlockReport(request, name, pData->IsBlockName(name) ? kUserBlockFlags : kSystemBlockFlags);
    return kKeyReopen;
}

int TwoOrFourCharacters(PageKeyTarget& page, ChartOpenRequest& request, int n)
{
    // The block codes are taken out first, so the mapper is never asked about 51 to 58.
    if (n >= kSystemBlockFirst && n <= kSystemBlockLast)
        return OpenSystemBlock(page, request, n);
    switch (n) {
    case 1: return kKeyAsF1;
    case 2: return kKeyAsF2;
    case 3: return OpenShanghaiLeadIndex(page);
    case 4: return OpenShenzhenLeadIndex(page);
    case 6: return OpenSelfBlockReport(page);
    case 7: return page.OpenTechnicalPeriod(FALSE);
    case 5:
    case 8:
        // In a unit page the splitter gets the first chance at the key; when it answers 0, the
        // code is handled as on an ordinary page.
        if (page.IsUnitPage() && page.SendKeyToSplitter(n == 5 ? VK_F5 : VK_F8) != 0)
            return kKeySplitter;
        if (n == 5) {
            page.PostKey(VK_F5);
            return kKeyHandled;
        }
        return page.OpenTechnicalPeriod(TRUE);
    default: break;
    }
    ChartOpenRequest mapped;
    int result = kKeyReopen;
    if (MapTypedKeyToCommand(n, &mapped)) {
        // Four-digit codes are grouped by their first two digits: 8012 gives 80 and goes to the
        // ranking page, just as a plain 80 does.
        const int hundreds = n / 100;
        if ((n >= 60 && n <= 70) || n == 31) {
            page.OpenInReportPage(mapped);
            result = kKeyRankingReport;
        } else if (n >= 71 && n <= 76) {
            page.OpenInInfoPage(mapped);
            result = kKeyInfoBoard;
        } else if ((n >= 80 && n <= 90) || (hundreds >= 80 && hundreds <= 90)) {
            page.OpenInRankingPage(mapped);
            result = kKeyMultiPage;
        }
    }
    ClearKeyboardWizard();
    return result;
}

// The request's open type for the stock, by the open type the active page shows.
int StockOnActiveType(PageKeyTarget& page, ChartOpenRequest& request, const ChartOpenRequest& active,
                      const StockEntry* pStock)
{
    const bool index = IsIndexStock(pStock);
    // The sub-type of the active page is carried over when a stock moves between the two K-line
    // types, so the period stays: type 36 with an ordinary stock becomes 105 with the same
    // sub-type, and 105 with an index becomes 36. Where the shown type already suits the stock,
    // the request keeps its open type and only the stock changes.
    const uint32_t s = active.subType;
    switch (active.openType) {
    case kOpenIndexKLine:
        request.openType = index ? kOpenIndexKLine : kOpenKLine;
        request.subType = s;
        break;
    case kOpenIndexOther:
        if (!index) {
            request.openType = kOpenMinute;
            request.subType = kMinuteSubType;
        }
        break;
    case kOpenMinute:
        if (index)
            request.openType = GetMajorIndexKind(&pStock->key);
        break;
    case kOpenKLine:
        if (index) {
            request.openType = kOpenIndexKLine;
            request.subType = s;
        }
        break;
    case kOpenBlockReport:
        // On a block report the stock opens in the report page. The separate result and early
        // return keep this path apart from the reopening of the page itself.
        request.stock = pStock->key;
        page.OpenInReportPage(request);
        ClearKeyboardWizard();
        return kKeyReportPage;
    default:
        request.openType = TrendOpenTypeOf(pStock);
        if (request.openType == kOpenMinute)
            request.subType = kMinuteSubType;
        break;
    }
    request.stock = pStock->key;
    ClearKeyboardWizard();
    return kKeyReopen;
}

// This page's open type steps through the five views of the exchange of the given request.
int StepOwnIndexView(PageKeyTarget& page, const ChartOpenRequest* pGiven, bool bNext)
{
    ChartOpenRequest* pOwn = page.Request();
    if (pOwn == nullptr || pGiven == nullptr || pGiven->openType < 16 || pGiven->openType > 34)
        return 0;
    // The step is tried on a copy that carries the given page's stock, since the stock's market
    // selects the exchange. Only the open type is copied back, so this page keeps its own stock,
    // and a failed step changes nothing.
    ChartOpenRequest probe = *pOwn;
    probe.stock = pGiven->stock;
    if (StepIndexView(probe, bNext) == 0)
        return 0;
    pOwn->openType = probe.openType;
    return 1;
}

int OpenLeadIndex(PageKeyTarget& page, UINT nKey, int nCommand)
{
    // A unit page does not open the lead index itself but passes the key on to the chart page.
    // This is tested before the request, so it also works for a unit page without one.
    if (page.IsUnitPage())
        return page.PassKeyToChartPage(nKey);
    const ChartOpenRequest* pRequest = page.Request();
    if (pRequest == nullptr || pRequest->openType == 1)
        return kKeyNothing;
    return page.OpenLeadIndexChart(nCommand);
}

}  // namespace

DragStockInfo& KeyboardWizardRecord()
{
    // The local record stands in until one is set, so callers get a usable reference from the
    // start. A record set from outside is not owned here and must outlive its use; setting null
    // returns to the local one.
    static DragStockInfo own;
    return g_pWizardRecord != nullptr ? *g_pWizardRecord : own;
}

void SetKeyboardWizardRecord(DragStockInfo* pRecord) { g_pWizardRecord = pRecord; }

void ClearKeyboardWizard() { KeyboardWizardRecord().Reset(); }

CString KeyboardWizardText()
{
    const DragStockInfo& record = KeyboardWizardRecord();
    // The length is bounded by the array, so a text that fills it without a terminator is not read
    // past its end.
    return CString(record.text, static_cast<int>(strnlen(record.text, sizeof record.text)));
}

ZQ_SEAM(KeyCommandMapper);
void SetKeyCommandMapper(KeyCommandMapper mapper) { ZQ_SEAM_SET(KeyCommandMapper, mapper); g_keyMapper = mapper; }

int MapTypedKeyToCommand(int nCode, ChartOpenRequest* pOut)
{
    return g_keyMapper != nullptr && pOut != nullptr ? g_keyMapper(nCode, pOut) : 0;
}

const StockEntry* FindTypedStock(const DragStockInfo& wizard)
{
    // The full key first: a code listed in two markets shows the one the user picked.
    if (wizard.key.type != 0)
        if (const StockEntry* pStock = FindStock(&wizard.key, false))
            return pStock;
    const CString text(wizard.text, static_cast<int>(strnlen(wizard.text, sizeof wizard.text)));
    if (text.IsEmpty())
        return nullptr;
    // The exact code is tried before the spelling, so a text that matches one stock's code and
    // another's spelling gives the first. Both searches carry the no-fallback flag.
    if (const StockEntry* pStock = FindStockByCode(text, 0, kSearchCode | kSearchNoFallback, false))
        return pStock;
    return FindStockByCode(text, 0, kSearchPinyin | kSearchNoFallback, false);
}

int TrendOpenTypeOf(const StockEntry* pStock)
{
    if (pStock == nullptr)
        return kOpenMinute;
    const int kind = GetMajorIndexKind(&pStock->key);
    // Kinds 16 to 34 and 40 are the index kinds. An ordinary stock with kind 17 gets the minute
    // chart, 96; an index with kind 17 keeps 17, and a kind outside these values passes through
    // for either.
    const bool indexKind = (kind >= 16 && kind <= 34) || kind == kOpenIndexOther;
    return indexKind && !IsIndexStock(pStock) ? kOpenMinute : kind;
}

int StepIndexView(ChartOpenRequest& request, bool bNext)
{
    if (request.openType < 16 || request.openType > 34)
        return 0;
    // The low four bits of the market type are ignored: 0x1105 counts as 0x1100 and uses the
    // Shanghai views. A market of neither exchange has no views to step through.
    const uint32_t exchange = request.stock.type & 0xFFF0;
    const int32_t* views = exchange == 0x1100 ? kShanghaiViews : exchange == 0x1200 ? kShenzhenViews : nullptr;
    if (views == nullptr)
        return 0;
    for (int i = 0; i < 5; ++i)
        if (views[i] == request.openType) {
            // Adding 4 modulo 5 steps back without a negative index. In the Shanghai row, next
            // from 23 wraps from position 4 to 0 and gives 17, while previous from 17 gives 23. A
            // type in 16 to 34 that is not in the row, such as 19, is left alone.
            request.openType = views[bNext ? (i + 1) % 5 : (i + 4) % 5];
            return 1;
        }
    return 0;
}

int SwitchTrendTechnicalType(ChartOpenRequest& request, const StockEntry* pStock, bool bUnitPage)
{
    const uint32_t s = request.subType;
    // Keeps the top byte and the second lowest byte, and clears the other two for the new period
    // or chart kind: 0x01020330 gives 0x01000300, and a day period then makes it 0x01000306.
    const uint32_t d = (s & 0xFF000000u) | (s & 0x0000FF00u);
    const int32_t type = request.openType;
    // Types 24, 33 and 34 match none of the branches, so the request stays as it is and the result
    // is 0.
    if ((type >= 16 && type <= 23) || (type >= 25 && type <= 32) || type == kOpenIndexOther) {
        request.openType = kOpenIndexKLine;
        request.subType = d + kDayPeriod;
    } else if (type == kOpenIndexKLine) {
        // The stock must go in before the kind is read, because the kind is derived from the
        // request's stock. Without a current stock the one already in the request decides.
        SetRequestStock(request, pStock);
        request.openType = GetMajorIndexKind(&request.stock);
        request.subType = d;
        return 1;
    } else if (type == kOpenInfoBoard || type == kOpenKLine || type == 114 || type == 116) {
        request.openType = kOpenMinute;
        request.subType = d + kMinuteSubType;
    } else if (type == kOpenMinute) {
        request.openType = kOpenKLine;
        // On a unit page the fixed bit 0x20000 replaces the top byte: sub-type 0x01000330 becomes
        // 0x20306 there and 0x01000306 on other pages.
        request.subType = (s & 0xFF00u) + kDayPeriod + (bUnitPage ? 0x20000u : (s & 0xFF000000u));
    } else {
        return 0;
    }
    SetRequestStock(request, pStock);
    return 1;
}

void MakeBlockReport(ChartOpenRequest& request, LPCSTR lpszName, uint32_t flags)
{
    // The whole field is cleared first, so no rest of a longer earlier name stays behind a shorter
    // one. A name that fills the field has no terminator, so readers must bound their reads by its
    // size; a null name leaves it empty.
    std::memset(request.name, 0, sizeof request.name);
    if (lpszName != nullptr)
        std::memcpy(request.name, lpszName, strnlen(lpszName, sizeof request.name));
    request.openType = kOpenBlockReport;
    request.flags = flags;
    request.stock.type = static_cast<MarketType>(request.stock.type + 1);
}

int OpenShanghaiLeadIndex(PageKeyTarget& page) { return OpenLeadIndex(page, VK_F3, kCmdShanghaiLead); }

int OpenShenzhenLeadIndex(PageKeyTarget& page) { return OpenLeadIndex(page, VK_F4, kCmdShenzhenLead); }

int SwitchTrendTechnical(PageKeyTarget& page)
{
    ChartOpenRequest* pRequest = page.Request();
    if (pRequest == nullptr)
        return kKeyNothing;
    // The stored command page goes first: any result but 0 ends the switch before the open type is
    // looked at.
    if (const int stored = page.SwitchByCommandPage(); stored != 0)
        return stored;
    // A market ranking does not go through the type table. A multi-chart page runs its trend
    // command and reports -1 whatever that command returns; another page is reopened with its
    // request unchanged.
    if (pRequest->openType == kOpenMarketRanking)
        return page.IsRankingMultiPage() ? (page.RunTrendCommand(), kKeyTakenOver) : kKeyReopen;
    return SwitchTrendTechnicalType(*pRequest, page.CurrentStock(), page.IsUnitPage());
}

int OpenSelfBlockReport(PageKeyTarget& page)
{
    const ChartOpenRequest* pRequest = page.Request();
    if (pRequest == nullptr || pRequest->openType == 1)
        return kKeyHandled;
    // The report is built on a copy, so this page's own request still describes what it shows.
    ChartOpenRequest copy = *pRequest;
    CPublicData* pData = GetPublicData();
    CString name = pData != nullptr ? pData->GetSelfBlockName() : CString();
    if (name.IsEmpty())
        name = "自选板块";
    MakeBlockReport(copy, name, kUserBlockFlags);
    page.OpenInReportPage(copy);
    return kKeyHandled;
}

int OnIndexViewNext(PageKeyTarget& page, PageKeyTarget* pGiven)
{
    // Without a given page this page's own request decides. OnIndexViewPrevious has no such
    // fallback and does nothing then.
    return StepOwnIndexView(page, pGiven != nullptr ? pGiven->Request() : page.Request(), true);
}

int OnIndexViewPrevious(PageKeyTarget& page, PageKeyTarget* pGiven)
{
    if (pGiven == nullptr || pGiven->HasNoIndexViewBack())
        return 0;
    return StepOwnIndexView(page, pGiven->Request(), false);
}

int ApplyWizardInput(PageKeyTarget& page, bool bCtrl)
{
    // With Ctrl down the typed text is left in the record, unlike on the paths below that clear
    // it.
    if (bCtrl)
        return kKeyNothing;
    ChartOpenRequest* pRequest = page.Request();
    const ChartOpenRequest* pActive = page.ActiveRequest();
    if (pRequest == nullptr || pActive == nullptr)
        return kKeyNothing;
    const CString text = KeyboardWizardText();
    const int n = LeadingNumber(text);
    const int length = text.GetLength();
    if (length == 1) {
        // A single character that is no digit also reads as 0 and so leads to the web menu.
        if (n == 0)
            return page.ShowWebMenuPage();
        ChartOpenRequest mapped;
        const int result = MapTypedKeyToCommand(n, &mapped) ? (page.OpenInReportPage(mapped), kKeyReportPage) : 0;
        ClearKeyboardWizard();
        return result;
    }
    // Texts of these lengths are always taken as codes and never reach the stock search. Letters
    // count as code 0, which no fixed case handles, so the mapper is asked.
    if (length == 2 || length == 4) {
        const int result = TwoOrFourCharacters(page, *pRequest, n);
        ClearKeyboardWizard();
        return result;
    }
    // Reached with no text, three characters, or five and more. An empty text can still find a
    // stock, through the key stored in the record.
    const StockEntry* pStock = FindTypedStock(KeyboardWizardRecord());
    if (pStock == nullptr) {
        ClearKeyboardWizard();
        return kKeyNothing;
    }
    const uint32_t market = pStock->key.type;
    // Market types 0x1400 to 0x140F stand for blocks: the hit opens as a block report under its
    // name instead of as a chart.
    if (market >= kBlockMarketFirst && market <= kBlockMarketLast) {
        CPublicData* pData = GetPublicData();
        const CString name(pStock->name, static_cast<int>(strnlen(pStock->name, sizeof pStock->name)));
        pRequest->stock = pStock->key;
        MakeBlockReport(*pRequest, name, pData != nullptr && pData->IsBlockName(name) ? kUserBlockFlags
                                                                                      : kSystemBlockFlags);
        ClearKeyboardWizard();
        return kKeyReopen;
    }
    // Copied because the page and the active page may be the same one; the request written later
    // would then change the type and sub-type the choice is made from.
    const ChartOpenRequest active = *pActive;
    if (active.openType == kOpenInfoBoard) {
        // The value 28490 serves twice: as the sub-type that marks the browser page and as the
        // result code returned.
        if (active.subType == static_cast<uint32_t>(kKeyBrowserPage)) {
            page.ShowInBrowserPage(pStock);
            ClearKeyboardWizard();
            return kKeyBrowserPage;
        }
        ChartOpenRequest copy = active;
        copy.stock = pStock->key;
        copy.openType = kOpenMinute;
        page.OpenInInfoPage(copy);
        page.RelayStock(pStock);
        ClearKeyboardWizard();
        return kKeyInfoPage;
    }
    return StockOnActiveType(page, *pRequest, active, pStock);
}
