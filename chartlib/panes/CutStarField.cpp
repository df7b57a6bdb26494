/*
 * Holds the star field pane's state and reacts to menus and selections. The opening request gives
 * the stock list, two profile-stored columns give the axes, and the star items are built from both
 * once data has been asked for. SetOpenRequest therefore comes before RequestData: the first
 * empties the stars and refills the list, the second sends a request or builds the stars from the
 * list. Selecting a star marks its item, makes its stock current in pane and host, and has the
 * right-hand group request that stock.
 */
#include "chartlib/panes/CutStarField.h"
#include <algorithm>
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/StarFieldColumns.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/FixedText.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

IMPLEMENT_DYNCREATE(CCutStarField, CCutBase)

const char kStarSectionX[] = "星空图X";
const char kStarSectionY[] = "星空图Y";

namespace {
constexpr uint32_t kPainterFlagsOff = 0x40000;
constexpr uint32_t kPainterFlagsOn = 0x30190;
constexpr uint32_t kCombinedMarkets = 0x40;
constexpr uint16_t kDefaultX = 11157;
constexpr uint16_t kDefaultY = 10049;
// Entry i belongs to the command first + i, so the X columns go to 29400 to 29409 and the Y
// columns to 29421 to 29430. Each menu range has twenty commands; the upper ten get no default.
constexpr int kDefaultXColumns[10] = {11151, 11172, 11174, 11173, 11181, 11182, 11182, 11190, 11192, 11199};
constexpr int kDefaultYColumns[10] = {10055, 10056, 10050, 10057, 10051, 10052, 10067, 10070, 10071, 10072};

CString CommandKey(UINT command)
{
    CString key;
    key.Format("%u", command);
    return key;
}

// The number of keys of a profile section.
int SectionKeyCount(LPCSTR section)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr || app->m_pszProfileName == nullptr)
        return 0;
    char buffer[8192];
    const DWORD got = ::GetPrivateProfileSectionA(section, buffer, sizeof buffer, app->m_pszProfileName);
    int keys = 0;
    // The section arrives as strings that each end in a zero, with one more zero after the last.
    // "Current=11157" alone therefore counts as 1, and an empty section stops at the first byte.
    for (DWORD i = 0; i < got && buffer[i] != 0; i += static_cast<DWORD>(std::strlen(buffer + i)) + 1)
        ++keys;
    return keys;
}

int ReadInt(LPCSTR section, LPCSTR key, int fallback)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(section, key, fallback)) : fallback;
}

void WriteInt(LPCSTR section, LPCSTR key, int value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(section, key, value);
}

void WriteDefaults(LPCSTR section, UINT first, const int (&columns)[10])
{
    // "Current" sits in the same section, so one key may only mean that an axis was chosen and the
    // list is still to be written. From two keys on, the stored list stays untouched.
    if (SectionKeyCount(section) > 1)
        return;
    for (UINT i = 0; i < 10; ++i)
        WriteInt(section, CommandKey(first + i), columns[i]);
}
}  // namespace

int StarAxisColumn(UINT command)
{
    // The ranges leave 29420 between them unassigned. It falls through to 0, as does a command in
    // range without a stored key, and OnCommand takes 0 as "no column, keep the axis".
    if (command >= kCmdFirstXAxis && command <= kCmdLastXAxis)
        return ReadInt(kStarSectionX, CommandKey(command), 0);
    if (command >= kCmdFirstYAxis && command <= kCmdLastYAxis)
        return ReadInt(kStarSectionY, CommandKey(command), 0);
    return 0;
}

void WriteDefaultStarAxes()
{
    WriteDefaults(kStarSectionX, kCmdFirstXAxis, kDefaultXColumns);
    WriteDefaults(kStarSectionY, kCmdFirstYAxis, kDefaultYColumns);
}

CCutStarField::CCutStarField()
{
    ReadSettings();
    SetName("[星空图]");
}

CCutStarField::CCutStarField(const RECT& rect, CZqView* pHost) : CCutBase(rect)
{
    host = pHost;
    ReadSettings();
    SetName("[星空图]");
    // Without a host there is neither figure nor group, which is why the other methods test both
    // host and figure before using them.
    if (pHost == nullptr)
        return;
    figure = new CDrawTStarField(rect, pHost);
    if (FigurePainterPort* painter = figure->painter)
        painter->SetFlags((painter->GetFlags() & ~kPainterFlagsOff) | kPainterFlagsOn);
    figure->SetHost(pHost);
    // The figure list and the member "figure" now point to the same object. The destructor below
    // deletes groups only, not this figure.
    AddFigure(figure);
    currentFigure = figure;
    auto* group = new CFigureGroup(rect, pHost, this);
    group->AddMember(figure->id, false);
    groups.push_back(group);
    // Among the children for lookups by id; owned by groups alone, so deleted once.
    children.Add(group);
}

CCutStarField::~CCutStarField()
{
    for (CZqBase* group : groups) {
        // The group must leave the child list before it is deleted, because the base class
        // destructor runs afterwards and would still find the pointer there. Walking from the end
        // keeps the remaining indexes valid after RemoveAt.
        for (INT_PTR i = children.GetSize() - 1; i >= 0; --i)
            if (children.GetAt(i) == group)
                children.RemoveAt(i);
        if (host != nullptr)
            host->Unregister(group);
        delete group;
    }
}

void CCutStarField::ReadSettings()
{
    // -1 means that no crosshair has been placed; drawing and key handling test cursorX >= 0 for
    // it.
    cursorX = cursorY = -1;
    xField = static_cast<uint16_t>(ReadInt(kStarSectionX, "Current", kDefaultX));
    yField = static_cast<uint16_t>(ReadInt(kStarSectionY, "Current", kDefaultY));
    WriteDefaultStarAxes();
    tip = StarTipTexts{};
}

int CCutStarField::InUse() const
{
    // The two sizes differ after an answer in which some records were rejected: 50 items with 47
    // accepted stocks give 47. Right after SetOpenRequest the items are empty, so the result is 0
    // although the list is filled.
    return static_cast<int>(std::min(items.size(), stockList.size()));
}

void CCutStarField::Redraw()
{
    if (host != nullptr)
        host->InvalidateObject(this);
}

int CCutStarField::SetBounds(const RECT* rect, CZqView* pHost)
{
    if (rect == nullptr)
        return 0;
    bounds = *rect;
    if (figure != nullptr)
        figure->SetBounds(rect, pHost != nullptr ? pHost : host);
    return 1;
}

RECT CCutStarField::PlotRect() const { return figure != nullptr ? figure->plotRect : RECT{0, 0, 0, 0}; }

void CCutStarField::FillStockList()
{
    // Cleared first, so a missing data object leaves an empty list, not the previous category's
    // stocks. The entries are only pointed to; the pane does not delete them.
    stockList.clear();
    MainDataObject* data = GetMainDataObject(host);
    if (data == nullptr)
        return;
    StockSelector selector{};
    selector.kind = openRequest.subType;
    selector.key = openRequest.stock;
    std::memcpy(selector.blockName, openRequest.name, sizeof selector.blockName);
    static_assert(sizeof selector.markets == sizeof openRequest.marketList);
    std::memcpy(selector.markets, openRequest.marketList, sizeof selector.markets);
    CPtrArray found;
    int count = 0;
    int index = -1;
    data->GetStockList(selector, &count, &found, &index);
    for (INT_PTR i = 0; i < found.GetSize(); ++i)
        if (auto* entry = static_cast<StockEntry*>(found.GetAt(i)))
            stockList.push_back(entry);
}

void CCutStarField::SetOpenRequest(const ChartOpenRequest* request)
{
    if (host == nullptr)
        return;
    if (request == nullptr)
        request = host->GetOpenRequest();
    if (request == nullptr)
        return;
    // The old stars go before the list changes, since InUse would otherwise pair them with the new
    // category's stocks.
    items.clear();
    openRequest = *request;
    FillStockList();
    // If the requested stock is not in the list, the pane keeps its present one, and RebuildItems
    // later falls back to the first star.
    for (StockEntry* entry : stockList)
        if (entry->key == openRequest.stock) {
            SetStockRecord(entry);
            break;
        }
    currentFigure = figure;
    if (figure != nullptr) {
        const uint32_t kind = openRequest.subType & kScopeMask;
        if (kind == 0x300 || kind == 0x200) {
            // One byte longer than the field, so a name that fills it completely still ends in a
            // zero.
            char name[sizeof openRequest.name + 1] = {};
            std::memcpy(name, openRequest.name, sizeof openRequest.name);
            figure->SetTitle(name);
        } else {
            const MarketType word = openRequest.stock.type;
            CString title = GetPublicData()->GetCategoryName(&word);
            // Without the frame's data object the category table names it.
            const MarketCategory* category = title.IsEmpty() ? GetMarketCategory(word) : nullptr;
            if (category != nullptr)
                title = FixedFieldText(category->name, sizeof category->name).Trim();
            if ((word & kCombinedMarkets) != 0)
                title = "所有" + title;
            figure->SetTitle(title);
        }
    }
    Redraw();
}

void CCutStarField::SortItems()
{
    // Only the items in use are sorted; empty ones behind them stay at the end. Stars of equal x
    // keep their order. Pointers into items no longer point to the same star afterwards.
    std::stable_sort(items.begin(), items.begin() + InUse(),
                     [](const StarItem& a, const StarItem& b) { return a.x < b.x; });
}

void CCutStarField::SelectStar(const StockEntry* security, StarItem* item)
{
    if (security == nullptr)
        return;
    // Stocks are compared by key, so the caller's entry need not be the same object as the one in
    // the item.
    if (item == nullptr)
        for (int i = 0; i < InUse(); ++i)
            if (items[static_cast<size_t>(i)].stock != nullptr && items[static_cast<size_t>(i)].stock->key == security->key) {
                item = &items[static_cast<size_t>(i)];
                break;
            }
    if (host != nullptr) {
        // Marks are cleared on all items, so at most one star stays selected. A stock without a
        // star clears the old mark and still becomes the current stock.
        for (StarItem& each : items)
            each.flags &= static_cast<uint16_t>(~kStarSelected);
        if (item != nullptr)
            item->flags |= kStarSelected;
        SetStockRecord(security);
        if (figure != nullptr)
            figure->priceDecimals = GetPriceDecimals(&security->key);
        host->OnCurrentStock(stock);
        if (CCutBase* side = host->GetRightGroup()) {
            const uint8_t sequence = AdvanceRequestSequence(1);
            DispatchArgs batch(sequence, kDispatchUnsorted);
            // The side group must have the new stock before it builds its request. Packet and
            // batch carry the same sequence number.
            side->SetStock(stock);
            int16_t length = 0;
            uint8_t* packet = side->BuildRequest(kStarRequestKind, sequence, &length, 0, 0, 0, 0);
            if (packet != nullptr && batch.AddPacket(packet, length))
                DispatchDataRequests(batch);
        }
    }
    Redraw();
}

void CCutStarField::OnNotify(CZqView* pHost, int code, LPARAM param)
{
    if (code == kStarSelectNotice && param != 0) {
        SelectStar(reinterpret_cast<const StockEntry*>(param), nullptr);
        return;
    }
    CCutBase::OnNotify(pHost, code, param);
}

int CCutStarField::OnCommand(UINT id, LPARAM)
{
    if (id >= kCmdFirstXAxis && id <= kCmdLastXAxis) {
        const int column = StarAxisColumn(id);
        // A command without a column leaves axis and profile alone, but the category is still
        // reloaded and the command counts as handled.
        if (column != 0) {
            xField = static_cast<uint16_t>(column);
            WriteInt(kStarSectionX, "Current", xField);
        }
    } else if (id >= kCmdFirstYAxis && id <= kCmdLastYAxis) {
        const int column = StarAxisColumn(id);
        if (column != 0) {
            yField = static_cast<uint16_t>(column);
            WriteInt(kStarSectionY, "Current", yField);
        }
    } else if (id == kCmdPriceStarField || id == kCmdChangeStarField) {
        xField = kDefaultX;
        yField = id == kCmdPriceStarField ? kDefaultY : static_cast<uint16_t>(kColumnChangePercent);
        WriteInt(kStarSectionX, "Current", xField);
        WriteInt(kStarSectionY, "Current", yField);
    } else {
        return 0;
    }
    // The new axes may need other quote fields, so the stars are dropped and requested afresh.
    SetOpenRequest(host != nullptr ? host->GetOpenRequest() : nullptr);
    RequestData();
    return 1;
}

void CCutStarField::UpdateMenu(HMENU menu) const
{
    if (menu == NULL)
        return;
    // Compares columns, not commands: if two commands hold the same column, only the lower one is
    // marked. Marking a radio item also clears the others in the given range.
    for (UINT id = kCmdFirstXAxis; id <= kCmdLastXAxis; ++id)
        if (StarAxisColumn(id) == xField) {
            ::CheckMenuRadioItem(menu, kCmdFirstXAxis, kCmdLastXAxis + 1, id, MF_BYCOMMAND);
            break;
        }
    for (UINT id = kCmdFirstYAxis; id <= kCmdLastYAxis; ++id)
        if (StarAxisColumn(id) == yField) {
            ::CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
            break;
        }
    if (xField == kDefaultX && yField == kDefaultY)
        ::CheckMenuItem(menu, kCmdPriceStarField, MF_BYCOMMAND | MF_CHECKED);
    if (xField == kDefaultX && yField == kColumnChangePercent)
        ::CheckMenuItem(menu, kCmdChangeStarField, MF_BYCOMMAND | MF_CHECKED);
}

int CCutStarField::GetMenuId(UINT, int x, int y)
{
    // PtInRect leaves out the right and bottom edges, so a click exactly on them gives -1, as does
    // a pane without a figure.
    const RECT plot = PlotRect();
    return figure != nullptr && ::PtInRect(&plot, POINT{x, y}) ? kStarFieldMenu : -1;
}

namespace {
CCutBase* MakeStarFieldPane(const PaneOpening& opening)
{
    CRect area;
    if (opening.host != nullptr)
        opening.host->GetDrawRect(area);
    auto* pane = new CCutStarField(area, opening.host);
    pane->AddStyle(opening.style);
    // A null request makes the pane use the host's. This fills list and title only; the stars
    // appear after RequestData.
    pane->SetOpenRequest(opening.request);
    return pane;
}
}  // namespace

void InstallStarFieldPane() { SetPaneMaker(kPaneStarField, MakeStarFieldPane); }
