// The page's report commands 26202-27868: block, market-category and market reports, trade
// details, the add-to-block dialog and grid-source reports, and the operations that open a
// request in a page of another kind.
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/BlockCommandResolve.h"
#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/TableWindowMenus.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr int kReportPageType = 26201;
constexpr int kDetailPageType = 26023;
constexpr int kInfoPageType = 28491;
constexpr int kMultiStockPageType = 30066;
constexpr int kStarFieldType = 114;
constexpr int kKeptReportType = 153;
constexpr UINT kStarFieldCommand = 30234;
constexpr uint32_t kInfoPageStyle = 0x20000;
constexpr char kSpecialSection[] = "@股票特别分类@";

// One row holds what a command puts into the request: flags goes to subType and market to the
// stock's type. Command 26202, for example, gives openType 130, subType 0x8100 and type 0x1100.
struct FixedReport {
    UINT command;
    int32_t openType;
    uint32_t flags;
    uint16_t market;
};
// The rows are reached after the range tests of OpenReportCommand, so a command added here must
// lie outside those ranges or its row is never read.
constexpr FixedReport kFixedReports[] = {
    {26202, 130, 0x8100, 0x1100}, {26203, 130, 0x8100, 0x1101}, {26204, 130, 0x8100, 0x1102},
    {26205, 130, 0x8100, 0x1104}, {26206, 130, 0x8100, 0x1105}, {26207, 130, 0x8100, 0x1103},
    {26211, 130, 0x8100, 0x1200}, {26212, 130, 0x8100, 0x1201}, {26213, 130, 0x8100, 0x1202},
    {26214, 130, 0x8100, 0x1204}, {26215, 130, 0x8100, 0x1205}, {26216, 130, 0x8100, 0x1203},
    {26221, 130, 0x8100, 0xFFFF}, {26222, 130, 0x8100, 0xFFFF}, {26223, 130, 0x8100, 0xFFFF},
    {26224, 130, 0x8100, 0xFFFF}, {26225, 130, 0x8100, 0xFFFF}, {26226, 130, 0x8100, 0xFFFF},
    {26229, 131, 0x8A00, 0x1101}, {26230, 131, 0x8B00, 0x1101}, {26231, 131, 0x8C00, 0x1101},
    {26232, 131, 0x8D00, 0x1101}, {27293, 272, 0x140, 0x1101},  {27294, 272, 0x140, 0x1102},
    {27295, 272, 0x140, 0x1103},  {27302, 272, 0x140, 0x1201},  {27303, 272, 0x140, 0x1202},
    {27304, 272, 0x140, 0x1203},
};

// Both ends belong to the range.
bool InRange(UINT id, UINT first, UINT last) { return id >= first && id <= last; }

// The alias ranges onto their main ranges.
UINT MainCommandOf(UINT id)
{
    // Each block is shifted by a constant: 27475 becomes 26236 and 27495 becomes 26256, 27496
    // becomes 26264, 27797 becomes 26576, and 27818 becomes 26637. Other ids come back unchanged,
    // so the code that follows needs to know the main ranges alone.
    if (InRange(id, 27475, 27495))
        return id - 1239;
    if (InRange(id, 27496, 27796))
        return id - 1232;
    if (InRange(id, 27797, 27817))
        return id - 1221;
    if (InRange(id, 27818, 27868))
        return id - 1181;
    return id;
}

const FixedReport* FindFixedReport(UINT id)
{
    for (const FixedReport& report : kFixedReports)
        if (report.command == id)
            return &report;
    return nullptr;
}

void SetReportType(ChartOpenRequest& request, int32_t openType)
{
    // A request of type 153 keeps that type whatever report is chosen. Branches that must replace
    // it too assign openType directly instead of calling this.
    if (request.openType != kKeptReportType)
        request.openType = openType;
}

// The name field and the market list go: a market report names no block.
void ClearRequestTail(ChartOpenRequest& request)
{
    // Both fields are cleared over their full size, so no remains of an earlier, longer name are
    // left behind the first zero.
    std::memset(request.name, 0, sizeof request.name);
    std::memset(request.marketList, 0, sizeof request.marketList);
}

// Null outside table mode, so callers can use one null test for both the mode and the window.
CTableBaseWnd* ShownTable(CViewCutPage& page) { return page.IsTableMode() ? page.GetTableWnd() : nullptr; }

PageFrameHost* HostOfFrame(CFrameWnd* pFrame)
{
    return pFrame != nullptr ? dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(pFrame)) : nullptr;
}

bool IsInUnit(CViewCutPage& page) { return CViewCutPage::GetOwnerSplitView(page.GetParent()) != nullptr; }

}  // namespace

bool CViewCutPage::IsPageOfClass(const CObject* pPage, LPCSTR lpszClassName)
{
    // The walk goes from the object's own class up through its bases, so a derived page matches
    // the name of its base as well. Comparing names spares this code the headers of the page
    // classes; a null page matches nothing.
    for (const CRuntimeClass* pClass = pPage != nullptr ? pPage->GetRuntimeClass() : nullptr; pClass != nullptr;
         pClass = pClass->m_pBaseClass)
        if (std::strcmp(pClass->m_lpszClassName, lpszClassName) == 0)
            return true;
    return false;
}

void CViewCutPage::OpenReportCommand(UINT nCommand)
{
    // The branches below edit a copy of the page's request, so what they don't set is inherited
    // from the page, and a return halfway leaves the page unchanged. A branch that falls through
    // has its copy opened at the end; the others finish the command themselves.
    ChartOpenRequest request = *GetOpenRequest();
    UINT id = MainCommandOf(nCommand);
    CTableBaseWnd* pTable = ShownTable(*this);
    if (id == 27332) {
        // The grid handles this command itself and gets it with the main id, not the alias that
        // may have come in.
        if (CWnd* pGrid = GetTableGrid())
            pGrid->SendMessage(WM_COMMAND, id, 0);
        return;
    }
    if (InRange(id, 27281, 27291))
        return;
    // These commands act on the table that is shown. Outside table mode pTable is null and nothing
    // happens.
    if (id == 26217 || id == 26234 || id == 26235 || InRange(id, 27221, 27280)) {
        if (pTable != nullptr)
            pTable->ExecuteTableCommand(id);
        return;
    }
    if (id == 26236 || id == 26264) {
        if (RunAddToBlockDialog(this, id == 26236 ? 8 : 4) != 2 || pTable == nullptr)
            return;
        ReportTabItem* pTab = pTable->GetCurrentTabItem();
        // The tab's name may fill its array without a closing zero, so the length is bounded by
        // the array's size. Without a tab the name is empty.
        const CString name = pTab != nullptr ? CString(pTab->name, static_cast<int>(strnlen(pTab->name, sizeof pTab->name)))
                                             : CString();
        // Only a plain file name names a block file.
        const CString path = GetBlockFilePath(name);
        CZqGridTable* pGrid = pTable->GetGridTable();
        ChartOpenRequest source = pGrid != nullptr ? pGrid->GetReportRequest() : ChartOpenRequest();
        const DWORD attributes = path.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(path);
        const bool exists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        // The grid's own request is brought in line before the existence test ends the command: a
        // missing file empties its block name and does not leave an old one in place.
        SetRequestBlockName(source, exists ? name : CString());
        if (pGrid != nullptr)
            pGrid->SetReportRequest(&source);
        if (!exists)
            return;
        // The chosen block as a user or system block report.
        SetRequestBlockName(request, name);
        // 26236 stands for the user blocks and 26264 for the system blocks, the same two subTypes
        // that the ranges following them use.
        request.subType = id == 26236 ? 0x8300 : 0x8200;
        SetReportType(request, 130);
    } else if (InRange(id, 26237, 26256)) {
        request.subType = 0x8300;
        // There is no menu to fill here: the call gets the command id and the address of the
        // request, and is made for what it does to that request.
        BuildBlockMenu(&request, nullptr, id, nullptr, 241, "", FALSE, "", "block.def");
        SetReportType(request, 130);
    } else if (InRange(id, 26265, kLastSystemBlockCommand)) {
        request.subType = 0x8200;
        BuildBlockMenu(&request, nullptr, id, nullptr, 242, "", FALSE, "", "block.def");
        SetReportType(request, 130);
    } else if (InRange(id, 26576, 26636)) {
        // A command without a category gives 0xFFFF and is dropped before the request is changed.
        const uint16_t market = static_cast<uint16_t>(GetCommandIdCategory(static_cast<int>(id)));
        if (market == 0xFFFF)
            return;
        SetReportType(request, 130);
        request.subType = 0x8100;
        request.stock.type = market;
        ClearRequestTail(request);
    } else if (InRange(id, 26637, 27037)) {
        const uint16_t market = static_cast<uint16_t>(GetCommandIdCategory(static_cast<int>(id)));
        // A request of the star-field type keeps its type, subType and names, and only its market
        // changes. It does not go to the report page but to the star-field command near the end.
        if (request.openType != kStarFieldType) {
            SetReportType(request, 130);
            request.subType = 0x8100;
            ClearRequestTail(request);
        }
        request.stock.type = market;
    } else if (InRange(id, 27038, 27107)) {
        CStringArray keys;
        CPublicData::ReadIniSectionNames(kSpecialSection, keys, GetFolderPath(kFolderBlock) + "UsrDefblock.def", "");
        request.subType = 0x8200;
        const INT_PTR index = static_cast<INT_PTR>(id) - 27037;
        if (index < keys.GetSize()) {
            SetRequestBlockName(request, keys[index]);
            if (GetPublicData()->IsBlockName(keys[index]))
                request.subType = 0x8300;
        }
        SetReportType(request, 130);
    } else if (InRange(id, 27108, 27188)) {
        SetReportType(request, 272);
        request.subType = 0x804A;
        // The ranking commands have no categories of their own. Subtracting 471 leads them onto
        // the market range above: 27108 asks for 26637, and 27188 for 26717.
        request.stock.type = static_cast<uint16_t>(GetCommandIdCategory(static_cast<int>(id) - 471));
        OpenInRankingPage(request);
        return;
    } else if (InRange(id, 27209, 27219)) {
        // The command is an index into the market's categories: 27209 is index 0 and 27219 index
        // 10. An index at or past the number in use ends the command, as does a market that isn't
        // there.
        MarketInfo* pMarket = GetMarketInfo(0x1400);
        const int index = static_cast<int>(id) - 27209;
        if (pMarket == nullptr || index >= UsedCategoryCount(pMarket->block))
            return;
        request.openType = 130;
        request.subType = 0x8100;
        request.stock.type = pMarket->block.categories[index].type;
    } else if (const FixedReport* pFixed = FindFixedReport(id)) {
        // openType is written directly, so here even type 153 is replaced. The fields the row
        // doesn't name keep the values of the page's request.
        request.openType = pFixed->openType;
        request.subType = pFixed->flags;
        request.stock.type = pFixed->market;
    } else if (id == 27292 || id == 27296 || id == 27297) {
        // the page's request as it is
    } else if (id == 26233) {
        request.openType = 104;
        // The grid's current stock replaces the stock of the page. With no table, grid or current
        // row, the page's own stock is opened.
        CZqGridTable* pGrid = pTable != nullptr ? pTable->GetGridTable() : nullptr;
        if (const StockEntry* pStock = pGrid != nullptr ? pGrid->GetCurrentStock() : nullptr)
            request.stock = pStock->key;
        OpenInDetailPage(request, kDetailPageType, TRUE);
        return;
    } else if (InRange(id, 27321, 27331)) {
        // The eleven commands map onto 64 to 74, to which ReopenGridSource adds 0x100: 27321 ends
        // as subType 0x140 and 27331 as 0x14A.
        ReopenGridSource(64 + static_cast<int>(id - 27321));
        return;
    } else {
        return;  // 26208-26210, 26218-26220, 26227, 26228, 27298-27301 and the rest
    }
    // The analysis page's grid may take the command itself.
    if (pTable != nullptr && IsPageOfClass(this, "CViewReportAnalysis"))
        if (CZqGridTable* pGrid = pTable->GetGridTable(); pGrid != nullptr && pGrid->OfferReportCommand(id, request) != 0)
            return;
    // The page's present request decides, not the edited copy, because a branch above may have set
    // another type. The type is put back and the request stored first, since the command gets no
    // request and has to find it on the page.
    if (GetOpenRequest()->openType == kStarFieldType) {
        request.openType = kStarFieldType;
        SetOpenRequest(request);
        RunPageChartCommand(this, kStarFieldCommand);
        return;
    }
    OpenInReportPage(request, kReportPageType, TRUE);
}

void CViewCutPage::ReopenGridSource(int nSubKind)
{
    CTableBaseWnd* pTable = ShownTable(*this);
    const ChartOpenRequest* pSource = pTable != nullptr ? pTable->GetGridSource() : nullptr;
    if (pSource == nullptr || pSource->openType == 0)
        return;
    // The work goes on with a copy, so the table's source keeps its own type and subType. A source
    // whose openType is 0 holds no request and ends the call above.
    ChartOpenRequest request = *pSource;
    request.openType = 272;
    request.subType = static_cast<uint32_t>(nSubKind + 0x100);
    SetOpenRequest(request);
    OpenChart(request, 1, 1, 0, 0);
    RelayoutAll();
    if (IsWindow())
        Invalidate(FALSE);
}

int CViewCutPage::OpenInReportPage(const ChartOpenRequest& request, int nPageType, BOOL bRedraw)
{
    const int pageType = nPageType != 0 ? nPageType : kReportPageType;
    CViewCutPage* pTarget = nullptr;
    // A report page takes the request itself wherever it stands, a detail page only inside a unit.
    // Otherwise the frame of the wanted type opens it and its answer is returned, or 0 when no
    // such host is found. A page type of 0 means the report page.
    if (pageType == kReportPageType && IsPageOfClass(this, "CViewReport"))
        pTarget = this;
    else if (pageType == kDetailPageType && IsPageOfClass(this, "CViewDetail") && IsInUnit(*this))
        pTarget = this;
    if (pTarget == nullptr) {
        PageFrameHost* pHost = HostOfFrame(FindPageFrameOfType(pageType));
        return pHost != nullptr ? pHost->OpenRequestInPageType(pageType, request, TRUE) : 0;
    }
    // The chart is opened before the layout is done, and painted last, so the layout and the
    // picture belong to the new content.
    pTarget->OpenChart(request, 1, 1, 0, 0);
    pTarget->RelayoutAll();
    if (bRedraw && pTarget->IsWindow())
        pTarget->Invalidate(FALSE);
    return 1;
}

int CViewCutPage::OpenInDetailPage(const ChartOpenRequest& request, int nPageType, BOOL bRedraw)
{
    const int pageType = nPageType != 0 ? nPageType : kDetailPageType;
    // Unlike OpenInReportPage, this asks for a unit with both page types: a report page that
    // stands alone passes the request to the frame of that type. A page type of 0 means the detail
    // page here.
    const bool ownKind = pageType == kReportPageType ? IsPageOfClass(this, "CViewReport")
                                                     : pageType == kDetailPageType && IsPageOfClass(this, "CViewDetail");
    if (!(ownKind && IsInUnit(*this))) {
        PageFrameHost* pHost = HostOfFrame(FindPageFrameOfType(pageType));
        return pHost != nullptr ? pHost->OpenRequestInPageType(pageType, request, TRUE) : 0;
    }
    OpenChart(request, 1, 1, 0, 0);
    RelayoutAll();
    if (bRedraw && IsWindow())
        Invalidate(FALSE);
    return 1;
}

CZqView* CViewCutPage::OpenInInfoPage(const ChartOpenRequest& request)
{
    // This page serves only as an info page inside a unit and without the style bit. Any other
    // page looks for the info frame, and null comes back when that frame is no host or has no
    // page.
    if (TestFlag(kInfoPageStyle) != 0 || !IsInUnit(*this) || !IsPageOfClass(this, "CViewInfo")) {
        CFrameWnd* pFrame = FindPageFrameOfType(kInfoPageType);
        PageFrameHost* pHost = HostOfFrame(pFrame);
        if (pHost == nullptr)
            return nullptr;
        if (pFrame != GetActivePageFrame()) {
            CViewCutPage* pTop = pHost->GetMainFramePage();
            if (pTop == nullptr)
                return nullptr;
            // The request is stored and not opened, here as well as below. The caller gets the
            // page that now holds it and has to start the display itself.
            pTop->SetOpenRequest(request);
            return pTop;
        }
    }
    // Reached by an info page in its unit, and also when the info frame is already the active one.
    SetOpenRequest(request);
    return this;
}

int CViewCutPage::EnsureMultiStockFrame()
{
    FindPageFrameOfType(kMultiStockPageType);
    return 0;
}
