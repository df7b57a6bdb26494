// The table window's report tabs: reading them from the report-tab files or the page's saved
// lines, opening a request on its tab, switching tabs and the tabs' archive.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ReportTabSetting.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/ReportTabFiles.h"
#include "tickdesk/pageviews/SavedViewState.h"
#include "tickdesk/pageviews/TabStripServices.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/grid/DefaultColumnTemplate.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/reports/GridTableReport.h"

namespace {
// One bit serves twice: in an item's flags, and in the mask the strip gets when the tab is
// inserted.
constexpr uint32_t kNotReport = ReportTabItem::kNotReportTab;
constexpr UINT kTabMask = 9;  // text and data
constexpr char kMarketNameMarker[] = "市场名";

// Empty parts are kept, so a field's position stays meaningful: "a;;b" gives three parts, "" gives
// one empty part, and a null text gives none.
std::vector<CString> Split(LPCSTR text, char separator)
{
    std::vector<CString> parts;
    if (text == nullptr)
        return parts;
    const char* start = text;
    for (const char* p = text;; ++p) {
        // The terminating zero closes the last part just as a separator would, so the text after
        // the last separator is not lost.
        if (*p == separator || *p == '\0') {
            parts.emplace_back(start, static_cast<int>(p - start));
            if (*p == '\0')
                break;
            start = p + 1;
        }
    }
    return parts;
}

// Reads base 16 with or without a 0x prefix and stops at the first other character; "82" gives
// 130, and an empty field gives 0.
uint32_t Hex(const CString& text) { return static_cast<uint32_t>(std::strtoul(text, nullptr, 16)); }

CString FilterMenuCfgPath() { return GetFolderPath(kFolderSetting) + "FilterMenu.cfg"; }

// The category name of a market word ("市场名" entries); false when the market or category
// is unknown.
bool CategoryNameOf(uint16_t word, CString& name)
{
    // The market is looked up without the word's low four bits, while the category index below is
    // taken from the whole word: 0x1234 looks up market 0x1230.
    MarketInfo* pMarket = FindMarketInfo(static_cast<MarketType>(word & 0xFFF0));
    if (pMarket == nullptr)
        return false;
    const int index = GetMarketCategoryIndex(word);
    const MarketBlock& block = pMarket->block;
    // categoryCount limits the index to the categories in use, kMaxMarketCategories to the size of
    // the array.
    if (index >= block.categoryCount || index >= kMaxMarketCategories)
        return false;
    // The name may fill its field without a closing zero, so its length is bounded by the field
    // size.
    name = CString(block.categoryNames[index], static_cast<int>(strnlen(block.categoryNames[index], kCategoryNameSize)));
    return true;
}

// Bytes a tab takes in the archive at the least: an empty text and a request with an empty code.
ULONGLONG LeastTabBytes()
{
    // The sum is 44 bytes, or 68 when PageFileVersion is above 0, so a count of 3 then needs 204
    // bytes left. It must not exceed what Serialize writes for the smallest tab, or good pages
    // would be refused; change it together with the request's archive format.
    return 1 + 4 + 4 + 2 + 1 + 32 + (PageFileVersion > 0 ? 24 : 0);
}
}  // namespace

// Only the kind bits are compared, so a full subtype and an already masked kind give the same
// answer; FindTabForRequest passes the masked one.
bool CTableBaseWnd::IsBlockKind(uint32_t subType)
{
    const uint32_t kind = subType & ReportTabItem::kKindMask;
    return kind == ReportTabItem::kKindBlock || kind == ReportTabItem::kKindUserBlock;
}

// --- one entry of a report-tab section

ReportTabItem* CTableBaseWnd::AddTabFromEntry(LPCSTR lpszKey, LPCSTR lpszValue, ReportTabItem* pParent)
{
    // The fields are open type, subtype, market or market list, source, image and the image's own
    // data, numbers in hex. "82;100;10" gives open type 130, subtype 0x100 and market 0x10. Fewer
    // than three fields make no tab.
    const std::vector<CString> fields = Split(lpszValue, ';');
    if (fields.size() < 3 || lpszKey == nullptr)
        return nullptr;
    auto item = std::make_unique<ReportTabItem>();
    item->owner = this;
    item->SetName(lpszKey);
    item->request.openType = static_cast<int32_t>(Hex(fields[0]));
    item->request.subType = Hex(fields[1]);
    // One word becomes the request's market. A comma list leaves the market at 0 and fills
    // marketList instead, with words past the twelfth ignored.
    const std::vector<CString> markets = Split(fields[2], ',');
    if (markets.size() < 2) {
        item->request.stock.type = static_cast<MarketType>(Hex(fields[2]));
    } else {
        item->request.stock.type = 0;
        for (size_t i = 0; i < markets.size() && i < 12; ++i)
            item->request.marketList[i] = static_cast<uint16_t>(Hex(markets[i]));
    }
    // A key holding the marker is a placeholder: the tab is named after the category of its market
    // word, and the entry is dropped when that category can't be found.
    if (std::strstr(lpszKey, kMarketNameMarker) != nullptr) {
        CString name;
        if (!CategoryNameOf(item->request.stock.type, name))
            return nullptr;
        item->SetName(name);
    }
    if (fields.size() >= 4)
        item->SetSource(fields[3]);
    // A child is owned by its parent and returns here, before the image is read, the name is
    // checked or the strip is touched. A group inside a group therefore gets no children, which
    // ends the recursion after one level.
    if (pParent != nullptr) {
        pParent->children.push_back(std::move(item));
        return pParent->children.back().get();
    }
    UINT mask = kTabMask;
    int32_t image = 0;
    if (fields.size() >= 5)
        image = static_cast<int32_t>(Hex(fields[4]));
    // Exactly five fields give an image but no data for it; such a tab is marked as no report and
    // skips the duplicate name check below.
    if (fields.size() == 5) {
        item->flags |= kNotReport;
        mask = kNotReport | kTabMask;
    } else if (fields.size() >= 6) {
        switch (image) {
        case kTabImageGroup: {
            CStringArray names;
            CStringArray values;
            // The sixth field names another section, whose entries become this item's children.
            ReadReportTabSection(fields[5], names, values);
            for (INT_PTR i = 0; i < names.GetSize(); ++i)
                AddTabFromEntry(names[i], values[i], item.get());
            break;
        }
        case kTabImageHtml:
        case kTabImageHtmlPage:
            item->htmlPath = fields[5];
            break;
        // A link lives in the strip alone and has no ReportTabItem, so null from this method does
        // not always mean a bad entry.
        case kTabImageLink:
            if (fields.size() >= 7)
                m_strip.AddLinkTab(0, fields[5], fields[6]);
            return nullptr;
        default:
            item->flags |= kNotReport;
            mask = kNotReport | kTabMask;
            break;
        }
    }
    // Names must be unique among report tabs only. A dropped duplicate takes the children it has
    // already read with it.
    if ((item->flags & kNotReport) == 0 && IsTabNameUsed(item->name))
        return nullptr;
    // m_items owns the item and the strip keeps only this address as the tab's data. The address
    // stays valid when the vector grows, because the vector moves the owning pointers and not the
    // items.
    ReportTabItem* pItem = item.get();
    m_items.push_back(std::move(item));
    m_strip.InsertItem(mask, -1, pItem->name, image, pItem);
    return pItem;
}

// Compares without regard to case and passes over tabs marked as no report; a null name counts as
// unused.
BOOL CTableBaseWnd::IsTabNameUsed(LPCSTR lpszName) const
{
    if (lpszName == nullptr)
        return FALSE;
    for (const auto& item : m_items) {
        if ((item->flags & kNotReport) != 0)
            continue;
        if (CString(item->name, static_cast<int>(strnlen(item->name, sizeof item->name))).CompareNoCase(lpszName) == 0)
            return TRUE;
    }
    return FALSE;
}

// --- tab sets

void CTableBaseWnd::ClearTabs(BOOL bDeleteGrid)
{
    // The map keeps which groups were visited; its items are going.
    for (auto& entry : m_lastTabOfGroup)
        entry.second = nullptr;
    // The strip is emptied before m_items, since its entries point at the items that are about to
    // be destroyed.
    if (m_strip.GetSafeHwnd() != NULL || m_strip.GetItemCount() > 0) {
        m_strip.DeleteAllItems();
        m_strip.DeleteCategoryItems();
    }
    m_items.clear();
    if (bDeleteGrid)
        DestroyGrid();
    m_tabLines.RemoveAll();
}

// Fills the tabs from the page's saved lines when both pSaved and pState are given, otherwise from
// a report-tab section. The saved way returns 0 when no item came out of the lines; the section
// way returns 1 even for an empty section.
int CTableBaseWnd::LoadTabs(ChartOpenRequest* pRequest, int nMode, LPCSTR lpszKey, const CStringArray* pSaved,
                            const SavedViewState* pState)
{
    // Other open types leave the present tabs untouched; a null request passes and loads the tabs
    // alone.
    if (pRequest != nullptr && pRequest->openType != 130 && pRequest->openType != 272)
        return 0;
    ClearTabs(FALSE);
    if (pSaved != nullptr && pState != nullptr) {
        for (INT_PTR i = 0; i < pSaved->GetSize(); ++i) {
            // Each line is "key=value", the form in which the section branch below stores its
            // entries in m_tabLines.
            const std::vector<CString> pieces = Split((*pSaved)[i], '=');
            if (pieces.size() >= 2)
                AddTabFromEntry(pieces[0], pieces[1], nullptr);
        }
        // Copied only now because ClearTabs emptied m_tabLines above; for the same reason pSaved
        // must not be m_tabLines itself.
        m_tabLines.Copy(*pSaved);
        if (m_items.empty())
            return 0;
        // The saved index may no longer fit the tabs just built, for instance when an entry was
        // dropped; it then falls back to the first tab.
        int index = pState->selectedTab;
        if (index < 0 || index >= m_strip.GetItemCount())
            index = 0;
        m_strip.SetCurSel(index, TRUE);
        // The caller's request becomes that of the selected tab. A block request also needs its
        // name, which the entry holds only as the tab's name.
        if (ReportTabItem* pItem = GetTabItem(index); pItem != nullptr && pRequest != nullptr) {
            *pRequest = pItem->request;
            if (IsBlockKind(pItem->request.subType))
                CopyToNameField(pRequest->name, sizeof pRequest->name, pItem->name);
        }
        // OpenRequest gets 0 for nReloadTabs, so it does not come back here and replace the tabs
        // just restored.
        if (nMode == 2 && pRequest != nullptr) {
            OpenRequest(pRequest, 0, 0);
            RequestData(-1, -1, nullptr);
        }
        return 1;
    }
    CString key = lpszKey != nullptr ? lpszKey : "";
    CWnd* pFrame = m_hWnd != NULL ? AsPageFrameWnd(AfxGetParentFrame(this)) : nullptr;
    // A given key is recorded on the frame as its tab set; an empty one is worked out from the
    // request and the frame.
    if (!key.IsEmpty())
        SetFrameTabSetName(pFrame, key);
    else
        key = ::GetReportTabKey(pRequest, pFrame);
    CStringArray names;
    CStringArray values;
    ReadReportTabSection(key, names, values);
    ReportTabItem* pFirst = nullptr;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        ReportTabItem* pItem = AddTabFromEntry(names[i], values[i], nullptr);
        // Remembers the first tab that is a report, because a set may begin with tabs that are
        // not.
        if (pFirst == nullptr && pItem != nullptr && (pItem->flags & kNotReport) == 0)
            pFirst = pItem;
        // The line is kept even when its entry made no item, so links and dropped entries stay in
        // m_tabLines too.
        CString line;
        line.Format("%s=%s", static_cast<LPCSTR>(names[i]), static_cast<LPCSTR>(values[i]));
        m_tabLines.Add(line);
    }
    if (nMode != 0 && pRequest != nullptr && !m_items.empty()) {
        ReportTabItem* pItem = pFirst != nullptr ? pFirst : m_items.front().get();
        // The request gives way to the set's first report only if its market differs and it
        // carries no name. The low four bits don't count: 0x1001 and 0x1005 are the same market
        // here.
        if ((pItem->request.stock.type & 0xFFF0) != (pRequest->stock.type & 0xFFF0) && pRequest->name[0] == '\0')
            *pRequest = pItem->request;
    }
    return 1;
}

// --- opening a request

int CTableBaseWnd::OpenRequest(ChartOpenRequest* pRequest, int nReloadTabs, int nExtra)
{
    if (pRequest == nullptr)
        return 0;
    // From here on the order matters: settle the tab set, find the caption, select or add its tab,
    // prepare the grid, and only then open the report in it.
    const bool block = IsBlockKind(pRequest->subType);
    const uint16_t group = GroupOf(*pRequest);
    // Must be read before the group is entered in the map below. ClearTabs nulls the map's values
    // but keeps its keys, so reloading the tabs does not make a group new again.
    const bool firstVisit = !block && m_lastTabOfGroup.find(group) == m_lastTabOfGroup.end();
    // Tabs are reloaded only when the request leaves the group of the grid's present report. The
    // reload destroys the items in m_items, so callers that pass a tab's own request, as
    // OnTabChanged does, pass 0 for nReloadTabs.
    if (!HidesScrollBars() && m_pGrid != nullptr && nReloadTabs != 0 && !block &&
        group != GroupOf(m_pGrid->GetReportRequest())) {
        // LoadTabs takes a request it may overwrite, so it gets a copy; the empty key makes it
        // derive the tab set from that request.
        ChartOpenRequest copy = *pRequest;
        LoadTabs(&copy, 0, "", nullptr, nullptr);
    }
    CString caption;
    GetTabCaption(caption, pRequest, 0, 0);
    // FindOrAddTab refuses an empty name, so a kind without a caption borrows the current tab's
    // text, or a fixed one when no tab is selected.
    if (caption.IsEmpty()) {
        TabItem* pTab = m_strip.GetItemPtr(m_strip.GetCurSel());
        caption = pTab != nullptr ? pTab->text : CString("自选板块");
    }
    int index = -1;
    // With no grid given, the tab is matched by caption. It is selected and takes over the
    // request, or the scratch tab does when none matches.
    ReportTabItem* pItem = FindOrAddTab(caption, pRequest, &index, nullptr);
    if (pItem != nullptr) {
        m_lastTabOfGroup[group] = pItem;
        TabItem* pTab = m_strip.GetItemPtr(index);
        if (pTab != nullptr && pTab->key == kTabImageHtmlPage) {
            m_bHtmlShown = TRUE;
            ShowHtmlPage(pItem, TRUE);
        } else if (m_bHtmlShown) {
            m_bHtmlShown = FALSE;
            ShowHtmlPage(pItem, FALSE);
        }
        CZqGridTable* pGrid = CreateGrid(caption, pRequest, pItem, -1, -1, -1);
        // The item remembers its grid so that FindOrAddTab can match by grid and Serialize can
        // hand it a restored request.
        pItem->grid = pGrid;
        pItem->SetName(caption);
        SetWindowText(caption);
        PrepareForRequest(pRequest, 1);
        SetParentWindow(m_hWnd != NULL ? GetParent() : nullptr);
    }
    // Open type 131 keeps the text its tab already has.
    if (index >= 0 && pRequest->openType != 131) {
        if (TabItem* pTab = m_strip.GetItemPtr(index))
            pTab->text = caption;
    }
    // CreateGrid may have left no grid; m_request then still holds the previous request.
    if (m_pGrid == nullptr)
        return 0;
    m_request = *pRequest;
    const int result = m_pGrid->OpenReport(pRequest, nullptr);
    (void)nExtra;
    // Results 0 and 3 leave the scroll bars as they are.
    if (result != 0 && result != 3)
        m_pGrid->ResetScrollBars();
    if (UsesHtmlReport())
        CreateHtmlView(ReadProfileStringOr("选项", "报价htm", "report.htm", FilterMenuCfgPath()));
    RecalcLayout();
    // A first visit may show the set's HTML tab; the grid is shown either way.
    if (firstVisit && !m_pGrid->IsPagedLayout())
        ShowFirstHtmlTab(nullptr, 0);
    return 1;
}

// With nFlag set, opens the given tab unless it is already the current one. With 0, pItem is
// ignored and the strip's first tab is shown if it is an HTML page. Returns 0 when there was
// nothing to do.
int CTableBaseWnd::ShowFirstHtmlTab(ReportTabItem* pItem, int nFlag)
{
    if (nFlag != 0) {
        if (pItem != nullptr && pItem != GetCurrentTabItem())
            return OpenRequest(&pItem->request, 0, 1);
        return 0;
    }
    TabItem* pFirst = m_strip.GetItemPtr(0);
    if (pFirst == nullptr || pFirst->key != kTabImageHtmlPage)
        return 0;
    m_bHtmlShown = TRUE;
    ShowHtmlPage(static_cast<ReportTabItem*>(pFirst->data), TRUE);
    m_strip.SetCurSel(0, TRUE);
    return 1;
}

// Kinds not listed leave the text empty, which OpenRequest takes as the sign to use its fallback
// caption.
void CTableBaseWnd::GetTabCaption(CString& text, const ChartOpenRequest* pRequest, int, int)
{
    text.Empty();
    if (pRequest == nullptr)
        return;
    const MarketType market = pRequest->stock.type;
    const CString category = GetPublicData()->GetCategoryName(&market);
    switch (pRequest->subType & ReportTabItem::kKindMask) {
    case 0x100: text = category; break;
    case 0x200:
    case 0x300: text = CString(pRequest->name, static_cast<int>(strnlen(pRequest->name, sizeof pRequest->name))); break;
    case 0x700: text = "条件选股"; break;
    case 0xA00: text = "股本权息"; break;
    case 0xB00: text = "财务数据"; break;
    case 0xC00: text = "财务指标"; break;
    case 0xD00: text = "基金周报"; break;
    default: break;
    }
}

void CTableBaseWnd::SetTabText(const ChartOpenRequest* pRequest, int nIndex)
{
    if (pRequest == nullptr)
        return;
    // A negative index means the current tab, as in GetTabItem.
    if (nIndex < 0)
        nIndex = m_strip.GetCurSel();
    TabItem* pTab = m_strip.GetItemPtr(nIndex);
    if (pTab == nullptr)
        return;
    CString caption;
    GetTabCaption(caption, pRequest, 0, 0);
    pTab->text = caption;
    // The text is set even before the strip has a window; only the repaint needs one.
    if (m_strip.GetSafeHwnd() != NULL)
        m_strip.Invalidate(FALSE);
}

// --- finding tabs

ReportTabItem* CTableBaseWnd::GetTabItem(int nIndex) const
{
    if (nIndex < 0)
        nIndex = m_strip.GetCurSel();
    TabItem* pTab = m_strip.GetItemPtr(nIndex);
    return pTab != nullptr ? static_cast<ReportTabItem*>(pTab->data) : nullptr;
}

ReportTabItem* CTableBaseWnd::GetCurrentTabItem() const
{
    const int index = m_strip.GetCurSel();
    return index >= 0 ? GetTabItem(index) : nullptr;
}

ReportTabItem* CTableBaseWnd::GetLastTabOfGroup(uint16_t group) const
{
    // Groups are keyed by the top four bits, so 0x1234 looks up 0x1000. Null means either that the
    // group was never visited or that ClearTabs has since dropped its tab.
    auto it = m_lastTabOfGroup.find(static_cast<uint16_t>(group & 0xF000));
    return it != m_lastTabOfGroup.end() ? it->second : nullptr;
}

// A match is more than a lookup: the tab becomes the current one and its stored request is
// replaced by the new one.
ReportTabItem* CTableBaseWnd::SelectMatchedTab(int nIndex, ReportTabItem* pItem, const ChartOpenRequest& request,
                                               int* pIndex)
{
    m_strip.SetCurSel(nIndex, TRUE);
    pItem->request = request;
    if (pIndex != nullptr)
        *pIndex = nIndex;
    return pItem;
}

// The first matching tab in strip order wins. Without a match *pIndex stays -1, although an item
// may still be returned.
ReportTabItem* CTableBaseWnd::FindTabForRequest(const ChartOpenRequest* pRequest, int* pIndex, LPCSTR lpszName)
{
    if (pIndex != nullptr)
        *pIndex = -1;
    if (pRequest == nullptr)
        return nullptr;
    for (int i = 0; i < m_strip.GetItemCount(); ++i) {
        ReportTabItem* pItem = GetTabItem(i);
        if (pItem == nullptr)
            continue;
        const ChartOpenRequest& own = pItem->request;
        bool match = false;
        // Each open type has its own test. For 153 only the low four bits of the subtypes count,
        // so 0x101 matches 0x201, and the request's open type is not compared.
        if (own.openType == 153) {
            match = (own.subType & 0xF) == (pRequest->subType & 0xF);
        } else if (own.openType == 131) {
            match = own.stock.type == pRequest->stock.type;
        } else if (own.openType == pRequest->openType &&
                   (own.subType & ReportTabItem::kKindMask) == (pRequest->subType & ReportTabItem::kKindMask)) {
            // Kind 0x100 needs the same market. Block kinds match on the kind alone, so one tab
            // serves different blocks in turn. Other kinds never match here and get a new item.
            const uint32_t kind = own.subType & ReportTabItem::kKindMask;
            match = kind == 0x100 ? own.stock.type == pRequest->stock.type : IsBlockKind(kind);
        }
        if (!match)
            continue;
        return SelectMatchedTab(i, pItem, *pRequest, pIndex);
    }
    if (pRequest->openType == 131)
        return m_items.empty() ? nullptr : m_items.front().get();
    // The new item is owned by m_items but not put in the strip, so a later search, which walks
    // the strip, will not find it.
    auto item = std::make_unique<ReportTabItem>();
    item->owner = this;
    item->request = *pRequest;
    item->SetName(lpszName);
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

ReportTabItem* CTableBaseWnd::FindOrAddTab(LPCSTR lpszName, const ChartOpenRequest* pRequest, int* pIndex,
                                           CZqGridTable* pGrid)
{
    if (pIndex != nullptr)
        *pIndex = -1;
    if (lpszName == nullptr || *lpszName == '\0' || pRequest == nullptr)
        return nullptr;
    for (int i = 0; i < m_strip.GetItemCount(); ++i) {
        TabItem* pTab = m_strip.GetItemPtr(i);
        auto* pItem = pTab != nullptr ? static_cast<ReportTabItem*>(pTab->data) : nullptr;
        if (pItem == nullptr)
            continue;
        // A given grid identifies the tab whatever its text; otherwise the text decides, without
        // regard to case.
        const bool match = pGrid != nullptr ? pItem->grid == pGrid : pTab->text.CompareNoCase(lpszName) == 0;
        if (!match)
            continue;
        return SelectMatchedTab(i, pItem, *pRequest, pIndex);
    }
    // Requests without a tab share the single m_scratch item, so each one overwrites the last. It
    // is a member outside m_items, so ClearTabs removes its strip entry but not the item.
    m_scratch.request = *pRequest;
    m_scratch.SetName(lpszName);
    // Looking it up by address keeps the strip from getting a second scratch tab. An entry found
    // this way keeps its old text until OpenRequest writes the caption.
    int index = m_strip.FindItemByData(&m_scratch);
    if (index < 0)
        index = m_strip.InsertItem(kTabMask, -1, lpszName, kTabImageScratch, &m_scratch);
    m_strip.SetCurSel(index, TRUE);
    if (pIndex != nullptr)
        *pIndex = index;
    return &m_scratch;
}

// --- tab switching

bool CTableBaseWnd::IsOwnStripNotice(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both notices carry addresses: only a sender of this process, and only this window's strip.
    if (!AcceptRegisteredMessage(m_hWnd, message, wParam, lParam) || lParam == 0)
        return false;
    // lParam is read as an address only after the acceptance test above has passed.
    const auto* pNotice = reinterpret_cast<const TabNotify*>(lParam);
    return pNotice->pStrip == &m_strip;
}

// OnTabChanged dereferences lParam without a test of its own, so the notice is checked here first.
LRESULT CTableBaseWnd::OnTabChangedEntry(WPARAM wParam, LPARAM lParam)
{
    if (!IsOwnStripNotice(GetRegisteredMessageId(kMsgTabChangeActive), wParam, lParam))
        return 0;
    return OnTabChanged(wParam, lParam);
}

LRESULT CTableBaseWnd::OnTabRightButtonUpEntry(WPARAM wParam, LPARAM lParam)
{
    if (!IsOwnStripNotice(GetRegisteredMessageId(kMsgTabRightButtonUp), wParam, lParam))
        return 0;
    return OnTabRightButtonUp(wParam, lParam);
}

LRESULT CTableBaseWnd::OnTabRightButtonUp(WPARAM wParam, LPARAM lParam)
{
    // wParam carries the new tab and code the previous one. The signed cast restores negative
    // values such as -7.
    const int next = static_cast<int>(static_cast<INT_PTR>(wParam));
    const int previous = reinterpret_cast<const TabNotify*>(lParam)->code;
    if (next == -7 && previous == -7)
        return 0;
    m_strip.SetCurSel(next, TRUE);
    // A right click on another tab also switches to it: with wParam 2 and code 0, tab 2 is
    // selected and then opened like a changed tab. A click on the current tab stops here.
    if (next != previous)
        return OnTabChanged(wParam, lParam);
    return 0;
}

LRESULT CTableBaseWnd::OnTabChanged(WPARAM wParam, LPARAM lParam)
{
    const int code = reinterpret_cast<const TabNotify*>(lParam)->code;
    if (code == -2 || code == -5 || code == -6)
        return 0;
    // For this code wParam is the address of a strip entry and not an index.
    if (code == -3) {
        const auto* pEntry = reinterpret_cast<const TabItem*>(wParam);
        if (pEntry != nullptr && pEntry->text.Find("主页") >= 0) {
            CString path;
            path.Format("%swebmenu.htm", static_cast<LPCSTR>(GetFolderPath(kFolderSelfMenu)));
            if (TabStripServices* pServices = GetTabStripServices())
                pServices->OpenHtmlPage(path);
        }
        return 0;
    }
    if (GetActivePageFrame() == nullptr || m_strip.GetCurSel() < 0)
        return 0;
    TabItem* pTab = m_strip.GetItemPtr(m_strip.GetCurSel());
    auto* pItem = pTab != nullptr ? static_cast<ReportTabItem*>(pTab->data) : nullptr;
    if (pItem == nullptr)
        return 0;
    // The strip's text is the current one, and the item's name is used below for the block name
    // and the grid's window text, so it is brought up to date first.
    pItem->SetName(pTab->text.Left(128));
    if (pTab->key == kTabImageHtmlPage) {
        m_bHtmlShown = TRUE;
        ShowHtmlPage(pItem, TRUE);
        return 1;
    }
    if (m_bHtmlShown) {
        m_bHtmlShown = FALSE;
        ShowHtmlPage(pItem, FALSE);
    }
    if (IsGridValid(nullptr))
        m_pGrid->SetFocus();
    // The request of a block tab carries the block's name, so it must follow the tab's name before
    // the report is opened.
    if (IsBlockKind(pItem->request.subType))
        CopyToNameField(pItem->request.name, sizeof pItem->request.name, pItem->name);
    // Without a grid OpenRequest builds one. Otherwise the present grid is kept and given the new
    // request and columns below.
    if (m_pGrid == nullptr) {
        OpenRequest(&pItem->request, 0, 0);
        RecalcLayout();
        return 0;
    }
    ReportTabSetting setting;
    DefaultSetting(setting);
    // The grid gets the request before it is asked for its heading and set up, and the report is
    // opened only after InitTable.
    SetGridRequest(m_pGrid, pItem->request);
    FillOuterMarketList(pItem->request);
    m_pGrid->SetWindowText(pItem->name);
    CString heading;
    // The grid's own heading supplies the columns; if it has none, the tab's source field from the
    // report-tab entry does.
    if (m_pGrid->GetTabHeading(&heading, kDefaultTemplate) != 0)
        setting.columnList = heading;
    else
        setting.columnList = CString(pItem->source, static_cast<int>(strnlen(pItem->source, sizeof pItem->source)));
    m_pGrid->InitTable(&setting);
    // This path bypasses OpenRequest, so it must keep m_request and the group's last tab up to
    // date itself.
    m_request = pItem->request;
    m_lastTabOfGroup[GroupOf(pItem->request)] = pItem;
    const int result = m_pGrid->OpenReport(&pItem->request, nullptr);
    if (result != 0 && result != 3)
        m_pGrid->ResetScrollBars();
    RequestData(-1, -1, nullptr);
    return 0;
}

// --- the tabs' archive

void CTableBaseWnd::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const int count = m_strip.GetItemCount();
        ar << static_cast<int32_t>(count);
        for (int i = 0; i < count; ++i) {
            TabItem* pTab = m_strip.GetItemPtr(i);
            ar << pTab->text;
            ReportTabItem* pItem = static_cast<ReportTabItem*>(pTab->data);
            ChartOpenRequest request;
            // A tab without an item still writes a default request, so that reading finds the same
            // two parts for each tab.
            if (pItem != nullptr)
                request = pItem->request;
            request.Serialize(ar, PageFileVersion);
        }
        return;
    }
    // A cut or damaged record throws on to the page loader, which refuses the whole page;
    // the tabs change only after every tab was read.
    int32_t count = 0;
    ar >> count;
    // The count comes from a page file: no more tabs than the bytes left can hold.
    if (count < 0 || count > kTableMaxTabs || static_cast<ULONGLONG>(count) * LeastTabBytes() > ar.GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::genericException);
    // Sized from the count only after the check above, so a damaged count can't ask for a huge
    // allocation.
    std::vector<std::pair<CString, ChartOpenRequest>> read(static_cast<size_t>(count));
    for (auto& entry : read) {
        ar >> entry.first;
        entry.second.Serialize(ar, PageFileVersion);
    }
    // Reading adds no tabs, so the strip must be filled beforehand. Surplus records are dropped,
    // and tabs beyond the last record keep what they have.
    for (int i = 0; i < count && i < m_strip.GetItemCount(); ++i) {
        TabItem* pTab = m_strip.GetItemPtr(i);
        pTab->text = read[static_cast<size_t>(i)].first;
        if (auto* pItem = static_cast<ReportTabItem*>(pTab->data)) {
            pItem->request = read[static_cast<size_t>(i)].second;
            // A grid already attached to the tab holds the old request and must be told of the
            // restored one.
            if (pItem->grid != nullptr)
                static_cast<CZqGridTable*>(pItem->grid)->SetReportRequest(&pItem->request);
        }
    }
}

ReportTabItem* CTableBaseWnd::ResetTabs(LPCSTR lpszName, const ChartOpenRequest* pRequest, int* pIndex)
{
    // The grid survives. The strip is empty afterwards, so the request lands in the scratch tab.
    ClearTabs(FALSE);
    return FindOrAddTab(lpszName, pRequest, pIndex, nullptr);
}
