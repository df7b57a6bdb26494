/*
 * Turns chart commands into open requests and sends them to the right page. RunChartCommand picks
 * the route; a route resolves the stock, may open a stored command page, then copies a request,
 * rewrites its open type and sub-type, and opens it on a target page or on the page itself. The
 * sub-type is a packed word whose bytes are replaced separately, so the bits a command does not
 * own survive. The page names, the period charts and the stepping through index kinds work on the
 * same page interface. g_frames links to the other frames and may be null.
 */
#include "tickdesk/pageviews/PageChartCommands.h"
#include "shared/market/SeamRegistry.h"
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/RegisteredMessage.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/PageSettings.h"

namespace {

// Not owned here. While it is null, commands work on the page alone and stored command pages are
// neither opened nor saved.
ChartCommandFrames* g_frames = nullptr;

// Both codes go into bits 0-7 of the sub-type, the trend code and the chart period sharing that
// byte.
constexpr uint32_t kTrendCode = 48;
constexpr uint32_t kDayPeriod = 6;

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Both conditions are needed: a 000001 that has a name is a real stock and passes.
bool IsPlaceholder(const StockEntry* stock)
{
    return std::strncmp(stock->key.code, "000001", 6) == 0 && stock->GetName().IsEmpty();
}

// The page's stock, or the given one; null for none and for the placeholder "000001".
const StockEntry* ResolveStock(ChartCommandPage& page, const StockEntry* stock)
{
    if (stock == nullptr)
        stock = page.CurrentStock();
    if (stock == nullptr || IsPlaceholder(stock))
        return nullptr;
    return stock;
}

bool IsIndexStock(const StockKey& key) { return IsIndexMarketType(key.type); }

// 技术分析's day chart: bits 0-7 of each half replaced, the rest carried.
void MakeTechnicalRequest(ChartOpenRequest& request, const StockKey& key)
{
    request.stock = key;
    request.openType = IsIndexStock(key) ? 36 : 105;
    // With sub-type 0x12053430 the low half becomes 0x3406 and the high half 0x1203, so the result
    // is 0x12033406.
    const uint32_t low = (request.subType & 0xFF00u) | kDayPeriod;
    const uint32_t high = ((request.subType >> 16) & 0xFF00u) | 3u;
    request.subType = (high << 16) | low;
}

// Step 6 of the chart commands: the open type and the sub-type of the command.
void ApplyCommandType(ChartOpenRequest& request, UINT command, const StockKey& key)
{
    // The open type is decided by the command for the star field and Gann charts, and by the
    // stock's index kind for the rest.
    if (command == kCmdStarField) {
        request.openType = 114;
    } else if (command >= kCmdGannFirst && command <= kCmdGannLast) {
        request.openType = 116;
        // The whole low word is replaced by the command's distance from 30172, so 30172 + n stores
        // n.
        request.subType = (request.subType & 0xFFFF0000u) | ((command - 30172u) & 0xFFFFu);
    } else {
        request.openType = GetMajorIndexKind(&key);
        request.subType = (request.subType & ~0xFFu) | kTrendCode;
    }
    // Bits 16-23 are cleared for every command. A trend command on 0x12053406 first gives
    // 0x12053430 and ends as 0x12003430.
    request.subType &= ~0x00FF0000u;
}

bool IsRecentDays(UINT command) { return command >= kCmdRecentDaysFirst && command <= kCmdRecentDaysLast; }

// The trend pane's display of the command: multi-day, today, TICK or plain.
void ApplyTrendStyle(ChartCommandPage& page, UINT command)
{
    // Multi-day and TICK exclude each other, so adding one style clears the other; styles persist
    // on the pane, which is why the plain trend has to clear both.
    if (IsRecentDays(command)) {
        page.AddPaneStyle(kPaneMultiDayStyle);
        page.PaneDayCount(command);
        page.ClearPaneStyle(kPaneTickStyle);
    } else if (command == kCmdTodayTrend) {
        page.PaneDayCount(command);
        page.ClearPaneStyle(kPaneTickStyle);
    } else if (command == kCmdTickTrend) {
        page.AddPaneStyle(kPaneTickStyle);
        page.ClearPaneStyle(kPaneMultiDayStyle);
    } else {
        page.ClearPaneStyle(kPaneMultiDayStyle | kPaneTickStyle);
    }
}

// Opens the stored command page of the stock when there is one; false when the command
// stops here (the page could not open).
bool OpenCommandPage(ChartCommandPage& page, const StockEntry* stock, int command, bool& opened)
{
    // Set before the early return, so the caller can tell "nothing to open" from "opened"; both
    // return true and let the command go on.
    opened = false;
    CString name;
    // Any result but 1 means there is no named page, including the level-2 command number that
    // GetCommandPageNameForStyle can return.
    if (EnsureCommandPage(page, &stock->key, command, name) != 1 || g_frames == nullptr)
        return true;
    if (!g_frames->OpenPageByName(page, name, &stock->key)) {
        CString text;
        text.Format("页面文件 [%s] 不存在,请重新建立！", static_cast<LPCSTR>(name));
        g_frames->ShowMessage(text);
        return false;
    }
    opened = true;
    return true;
}

// Market-word tests of the command page names.
struct MarketClass {
    int group;        // word & 0xF000
    bool hkWarrant;   // Hong Kong, kind nibble 3
    bool hkIndex;     // Hong Kong, exchange nibble 3
    bool indexFuture;
    bool goldFuture;
};

MarketClass ClassOf(const StockKey* stock)
{
    MarketClass c{};
    // A null stock leaves group 0 and all flags false, so the name tables end in their last,
    // default entry.
    if (stock == nullptr)
        return c;
    const unsigned word = stock->type;
    c.group = static_cast<int>(word & 0xF000);
    // Examples: 0x2003 is a warrant, 0x2300 an index, 0x4501 an index future and 0x4401 a gold
    // future. The flags are not exclusive: 0x2003 also has group 0x2000, so name tests must ask
    // for the warrant before the group.
    c.hkWarrant = c.group == 0x2000 && (word & 0xF) == 3;
    c.hkIndex = c.group == 0x2000 && ((word >> 8) & 0xF) == 3;
    c.indexFuture = (word & 0xFFF0) == 0x4500 && (word & 0xF) == 1;
    c.goldFuture = (word & 0xFFF0) == 0x4400 && (word & 0xF) == 1;
    return c;
}

bool IsFutures(const MarketClass& c) { return c.group == 0x4000 || c.group == 0x5000; }

}  // namespace

ZQ_SEAM(ChartCommandFrames);
// The pointer is kept as given, so the object must outlive its use here or be replaced by null
// first.
void SetChartCommandFrames(ChartCommandFrames* frames) { ZQ_SEAM_SET(ChartCommandFrames, frames); g_frames = frames; }
ChartCommandFrames* GetChartCommandFrames() { return g_frames; }

bool IsPageChartCommand(UINT command)
{
    return command == kCmdTechAnalysis || command == kCmdTrend || command == kCmdTodayTrend ||
           IsRecentDays(command) || command == kCmdStarField || command == kCmdTickTrend ||
           (command >= kCmdGannFirst && command <= kCmdGannLast);
}

int OpenChartCommand(ChartCommandPage& page, UINT command, ChartCommandPage* target)
{
    // A null stock means the page's current one, resolved in OpenChartForStock.
    return OpenChartForStock(page, nullptr, command, target);
}

int RunChartCommand(ChartCommandPage& page, UINT command)
{
    // Technical analysis, trend and the last Gann command must be tested first: IsPageChartCommand
    // accepts them too and would send them down the general route.
    if (command == kCmdTechAnalysis)
        return OpenTechAnalysis(page, nullptr);
    if (command == kCmdTrend)
        return OnTrendCommand(page);
    if (command == kCmdGannLast)
        return OpenGannDialog(page, static_cast<int>(page.OpenRequest().subType & 0xFFFF), nullptr);
    if (IsPageChartCommand(command))
        return OpenChartCommand(page, command, nullptr);
    return 0;
}

int OpenGannDialog(ChartCommandPage&, int, void*)
{
    // The Gann parameter dialogs come with the Gann pane; until then nothing opens.
    return 0;
}

int OpenTechAnalysis(ChartCommandPage& page, const StockEntry* stock)
{
    // Resolved before anything is opened, so a page without a usable stock changes nothing.
    stock = ResolveStock(page, stock);
    if (stock == nullptr)
        return 0;
    bool opened = false;
    if (!OpenCommandPage(page, stock, kCmdTechAnalysis, opened))
        return 0;
    // A right page never shows the chart itself: it passes the command to the active page of its
    // frame. The comparison with page keeps the command from being run on the same page again
    // without end. The result is 1 even if there was no other page to pass it to.
    if (page.IsRightPage()) {
        ChartCommandPage* pActive = g_frames != nullptr ? g_frames->ActiveFramePageOf(page) : nullptr;
        if (pActive != nullptr && pActive != &page)
            pActive->RunCommand(kCmdTechAnalysis);
        return 1;
    }
    ChartCommandPage* pTarget = g_frames != nullptr ? g_frames->FindChartFramePage(page) : nullptr;
    if (pTarget != nullptr && pTarget != &page) {
        // The request starts from the target's settings but takes this page's stock, and the
        // target is given this page's stock list to step through.
        ChartOpenRequest request = pTarget->OpenRequest();
        MakeTechnicalRequest(request, stock->key);
        const std::vector<StockKey> stocks = page.GetStockList();
        pTarget->OpenChart(request);
        pTarget->RefreshFrameRequests();
        pTarget->ActivateInFrame();
        pTarget->SetStockList(stocks, -1);
        return 1;
    }
    ChartOpenRequest request = page.OpenRequest();
    MakeTechnicalRequest(request, stock->key);
    page.OpenChart(request);
    page.RefreshFrameRequests();
    page.ActivateInFrame();
    return 1;
}

int OnTrendCommand(ChartCommandPage& page)
{
    // The stock found here serves the command page and the search for a target; null is passed on
    // below, so OpenChartForStock resolves it again.
    const StockEntry* stock = ResolveStock(page, nullptr);
    if (stock == nullptr)
        return 0;
    bool opened = false;
    if (!OpenCommandPage(page, stock, kCmdTrend, opened))
        return 0;
    // The lookup goes by stock and command; when it finds nothing, OpenChartForStock tries the
    // page's chart frame instead.
    ChartCommandPage* pTarget = g_frames != nullptr ? g_frames->FindPageForStock(stock->key, kCmdTrend) : nullptr;
    return OpenChartForStock(page, nullptr, kCmdTrend, pTarget);
}

int OpenChartForStock(ChartCommandPage& page, const StockEntry* stock, UINT command, ChartCommandPage* target)
{
    // Tested before the stock is resolved, so a right page passes the trend command on even when
    // it has no stock of its own.
    if (page.IsRightPage() && command == kCmdTrend) {
        ChartCommandPage* pActive = g_frames != nullptr ? g_frames->ActiveFramePageOf(page) : nullptr;
        if (pActive != nullptr && pActive != &page)
            pActive->RunCommand(kCmdTrend);
        return 1;
    }
    stock = ResolveStock(page, stock);
    // The user is asked to choose a stock; this call still returns 0, as no chart was opened.
    if (stock == nullptr) {
        if (g_frames != nullptr)
            g_frames->ChooseStock(target);
        return 0;
    }
    // Type 0x2003 is replaced for its group, an index for its kind; a plain stock of group 0x1000
    // stays. If 000001 is not found, the stock stays as it was.
    if (command == kCmdStarField && (IsIndexStock(stock->key) || (stock->key.type & 0xF000) != 0x1000)) {
        // The star field is the Shanghai and Shenzhen stocks' chart: other markets show 000001's.
        const StockEntry* pDefault = FindStockByCode("000001", 0, kSearchCode, false);
        if (pDefault != nullptr)
            stock = pDefault;
    }
    // A target given by the caller is kept; the search is only the fallback.
    if (target == nullptr && g_frames != nullptr)
        target = g_frames->FindChartFramePage(page);
    if (target != nullptr && target != &page) {
        ChartOpenRequest request = target->OpenRequest();
        request.stock = stock->key;
        ApplyCommandType(request, command, stock->key);
        // These changes have to follow ApplyCommandType, which sets the open type itself. On a
        // target page TICK turns 96 into 113, and a recent-days command gives 115 whatever the
        // kind was.
        if (command == kCmdTickTrend && request.openType == 96)
            request.openType = 113;
        if (IsRecentDays(command))
            request.openType = 115;
        // Here the target keeps its own list: it is read before the chart opens and put back
        // after.
        const std::vector<StockKey> stocks = target->GetStockList();
        target->OpenChart(request);
        // The style goes to the pane that OpenChart has just set up, so it can't be applied
        // earlier. Type 115 gets no style here.
        if (target->HasCurrentPane() && (request.openType == 96 || request.openType == 113))
            ApplyTrendStyle(*target, command);
        target->Relayout();
        target->ActivateInFrame();
        target->SetStockList(stocks, -1);
        target->RefreshFrameRequests();
        return 1;
    }
    ChartOpenRequest request = page.OpenRequest();
    if (request.openType != 114)
        request.stock = stock->key;
    ApplyCommandType(request, command, stock->key);
    page.OpenChart(request);
    // On the page itself the type stays 96 for TICK and recent days, and the pane style alone
    // tells them apart.
    if (page.HasCurrentPane() && request.openType == 96)
        ApplyTrendStyle(page, command);
    page.Relayout();
    page.RefreshFrameRequests();
    const std::vector<StockKey> stocks = page.GetStockList();
    // An empty list is not written back.
    if (!stocks.empty())
        page.SetStockList(stocks, -1);
    page.ActivateInFrame();
    return 1;
}

int GetCommandPageName(const StockKey* stock, int command, CString& name)
{
    CPublicData* pData = GetPublicData();
    int style = 0;
    // The first flag set wins in the order 4, 2, 1: with 4 and 1 both set the style is 4. With
    // none set, or no public data, it is 0 and the plain names apply.
    if (pData != nullptr)
        for (int flag : {4, 2, 1})
            if (pData->TestStyleFlags(flag) != 0) {
                style = flag;
                break;
            }
    return GetCommandPageNameForStyle(stock, command, style, name);
}

int GetCommandPageNameForStyle(const StockKey* stock, int command, int style, CString& name)
{
    // Emptied first, so a result other than 1 never leaves an old name with the caller. Index
    // stocks have no command page.
    name.Empty();
    if (stock != nullptr && IsIndexStock(*stock))
        return 0;
    const MarketClass m = ClassOf(stock);
    // Asked before the switch, so this name holds for every style, style 1 included.
    if (m.hkIndex && (command == 30222 || command == 30223)) {
        name = "港股指数";
        return 1;
    }
    switch (command) {
    case 26201:
    case 28402:
    case 28407:
    case 30224: {
        struct Names {
            int command;
            const char* style4;
            const char* style2;
            const char* plain;
        };
        static const Names kNames[] = {{26201, "报价图", "报价页", "报价"},
                                       {28402, "成交明细图", "成交明细页", "成交明细"},
                                       {28407, "分价图", "分价页", "分价"},
                                       {30224, "个股资料图", "个股资料页", "资料"}};
        // The case labels above and the table list the same commands, so an entry is always found;
        // a command added to one needs adding to the other, or 1 would be returned with an empty
        // name.
        for (const Names& n : kNames)
            if (n.command == command) {
                if (style == 1)
                    return 0;
                name = style == 4 ? n.style4 : style == 2 ? n.style2 : n.plain;
            }
        return 1;
    }
    case 30222:
        if (style == 1)
            return 0;
        // The order of the tests matters, narrow classes before their group: 0x4501 in the plain
        // style gives "股指期货技术", while 0x5000 falls to "期货技术". The page style has no separate names
        // for index and gold futures, and there an unknown group ends as futures, in the plain
        // style as stock.
        if (style == 4)
            name = "技术分析图";
        else if (style == 2)
            name = m.group == 0x1000   ? "股票技术页"
                   : m.hkWarrant       ? "股证技术页"
                   : m.group == 0x2000 ? "港股技术页"
                   : m.group == 0x8000 ? "外汇技术页"
                                       : "期货技术页";
        else
            name = m.indexFuture       ? "股指期货技术"
                   : m.goldFuture      ? "黄金期货技术"
                   : m.hkWarrant       ? "股证技术"
                   : m.group == 0x2000 ? "港股技术"
                   : m.group == 0x1000 ? "股票技术"
                   : m.group == 0x8000 ? "外汇技术"
                   : IsFutures(m)      ? "期货技术"
                                       : "股票技术";
        return 1;
    case 30223:
        // Neither 0 nor 1: the name stays empty and the value is a command number, so callers must
        // compare with 1 and not test for non-zero.
        if (style == 1)
            return static_cast<int>(kCmdLevel2Page);
        if (style == 4)
            name = m.hkWarrant         ? "股证大利市"
                   : m.group == 0x2000 ? "港股大利市"
                   : IsFutures(m)      ? "期货大利市"
                   : m.group == 0x8000 ? "外汇大利市"
                                       : "股票大利市";
        else if (style == 2)
            name = m.group == 0x1000   ? "股票分时页"
                   : m.hkWarrant       ? "股证分时页"
                   : m.group == 0x2000 ? "港股分时页"
                   : m.group == 0x8000 ? "外汇分时页"
                                       : "期货分时页";
        else
            name = m.indexFuture       ? "股指期货分时"
                   : m.goldFuture      ? "黄金期货分时"
                   : IsFutures(m)      ? "期货分时"
                   : m.group == 0x8000 ? "外汇分时"
                   : m.hkWarrant       ? "股证实时"
                   : m.group == 0x2000 ? "港股实时"
                                       : "股票分时";
        return 1;
    default:
        return 0;
    }
}

int EnsureCommandPage(ChartCommandPage& page, const StockKey* stock, int command, CString& name)
{
    // The result is passed through unchanged, even if saving the page file fails; OpenCommandPage
    // notices that when it opens the page by name.
    const int result = GetCommandPageName(stock, command, name);
    if (result == 1) {
        PageDefinition probe;
        probe.name = name;
        if (CPageSettings().PageExists(&probe) == 0 && g_frames != nullptr)
            g_frames->SavePageFile(page, name);
    }
    return result;
}

namespace {

// The technical chart of a period on the page's request: bits 8-15 pass through every
// command, so the period replaces bits 0-7 only; the high half is the page's display mode.
int OpenPeriodChart(ChartCommandPage& page, ChartOpenRequest request, uint32_t period)
{
    const uint32_t low = (request.subType & 0xFF00u) | (period & 0xFFu);
    // A page with its own box gets a high half of exactly 1, losing bits 24-31. For 0x12053430 and
    // period 6 that gives 0x00013406, against 0x12033406 otherwise.
    const uint32_t high = page.UsesOwnBox() ? 1u : (((request.subType >> 16) & 0xFF00u) | 3u);
    request.openType = 105;
    request.subType = (high << 16) | low;
    // Without a current stock the request's own stock stays.
    if (const StockEntry* stock = page.CurrentStock())
        request.stock = stock->key;
    page.OpenChart(request);
    return 1;
}

}  // namespace

int OpenTechnicalPeriod(ChartCommandPage& page, int period, int message)
{
    const ChartOpenRequest& request = page.OpenRequest();
    uint32_t code = static_cast<uint32_t>(page.CurrentPeriod(FALSE));
    // The period counts only when the message repeats it: 5 and 5 give 5. Otherwise a page of open
    // type 96 starts at period 1 and any other keeps its current period.
    if (period != 0 && message == period)
        code = static_cast<uint32_t>(period);
    else if (request.openType == 96)
        code = 1;
    return OpenPeriodChart(page, request, code);
}

int OpenTechnicalPeriodAlt(ChartCommandPage& page, int period, int message)
{
    const ChartOpenRequest& request = page.OpenRequest();
    // Comes before the period is looked at, so a given period has no effect on a page of open type
    // 96.
    if (request.openType == 96)
        return page.SwitchToTechnical();
    // The number of a registered message is known only at run time, so it is fetched once and
    // kept.
    static const UINT parentMessage = AfxRegisterWindowMessage("VEL_PARENT_MSG");
    const bool given = period != 0 && static_cast<UINT>(message) == parentMessage;
    const uint32_t code = static_cast<uint32_t>(given ? period : page.CurrentPeriod(TRUE));
    return OpenPeriodChart(page, request, code);
}

int NextIndexKind(int type)
{
    // From 16 the steps go 17, 19, 20, 24, 25, 26, 28, 29, 33, 34 and back to 16. A type inside a
    // skipped run, such as 21, also leaves it at once, to 24.
    int next = type + 1;
    if (type == 17)
        next = 19;
    else if (InRange(type, 20, 22))
        next = 24;
    else if (type == 26)
        next = 28;
    else if (InRange(type, 29, 31))
        next = 33;
    return next > 34 ? 16 : next;
}

int PreviousIndexKind(int type)
{
    // The same ring backwards, from 34 over 33, 29, 28, 26, 25, 24, 20, 19, 17 to 16 and round to
    // 34. Both functions must skip the same kinds, or a step forward and back would not return to
    // its start.
    int previous = type - 1;
    if (type == 19)
        previous = 17;
    else if (InRange(type, 22, 24))
        previous = 20;
    else if (type == 28)
        previous = 26;
    else if (InRange(type, 31, 33))
        previous = 29;
    return previous < 16 ? 34 : previous;
}

namespace {

int StepIndexKind(ChartCommandPage& page, ChartCommandPage* other, bool forward)
{
    ChartCommandPage& target = other != nullptr ? *other : page;
    ChartOpenRequest request = target.OpenRequest();
    const int type = request.openType;
    // Reported as handled without changing the chart; types outside 16 to 34 give 0 instead.
    if (type == 272)
        return 1;
    if (!InRange(type, 16, 34))
        return 0;
    const int kind = forward ? NextIndexKind(type) : PreviousIndexKind(type);
    // The entry is looked up before the chart is opened, so a kind without one leaves the chart as
    // it is; the step does not try the kind after it.
    const StockEntry* pIndex = FindMajorIndexEntry(kind);
    if (pIndex == nullptr)
        return 0;
    request.openType = kind;
    request.stock = pIndex->key;
    target.OpenChart(request);
    return 1;
}

}  // namespace

int OnIndexNext(ChartCommandPage& page, ChartCommandPage* other) { return StepIndexKind(page, other, true); }
int OnIndexPrevious(ChartCommandPage& page, ChartCommandPage* other) { return StepIndexKind(page, other, false); }

int IsType272(ChartCommandPage& page, ChartCommandPage* other)
{
    // The other page is asked in place of this one when given, the same choice as in
    // StepIndexKind.
    ChartCommandPage& target = other != nullptr ? *other : page;
    return target.OpenRequest().openType == 272 ? 1 : 0;
}
