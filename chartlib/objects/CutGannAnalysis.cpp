#include "chartlib/objects/CutGannAnalysis.h"
#include <new>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawGannHexagon.h"
#include "chartlib/objects/DrawGannSquare.h"
#include "chartlib/objects/PaneFactory.h"
#include "shared/market/RequestSequence.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

IMPLEMENT_DYNCREATE(CCutGannAnalysis, CCutBase)

namespace {
constexpr uint32_t kGannPaneStyle = 0x3000;
constexpr int kDefaultDivisor = 1000;
constexpr int kDefaultDecimals = 2;
constexpr int kPanStep = 2;
}  // namespace

CCutGannAnalysis::CCutGannAnalysis() { style |= kGannPaneStyle; }

CCutGannAnalysis::CCutGannAnalysis(const RECT& rect, CZqView* pHost, const StockEntry* stockRecord)
    : CCutBase(rect, nullptr, pHost, 0)
{
    style |= kGannPaneStyle;
    SetStockRecord(stockRecord);
}

CCutGannAnalysis::~CCutGannAnalysis() = default;

void CCutGannAnalysis::SetRequest(const ChartOpenRequest* value)
{
    if (value != nullptr)
        request = *value;
}

void CCutGannAnalysis::ShowFigure(const StockEntry* stockRecord)
{
    if (figure != nullptr) {
        figure->SetVisible(false, host);
        figure = nullptr;
    }
    const int subType = static_cast<int>(request.subType & 0xFF);
    int wanted = 0;
    if (subType == kGannSquareSubType)
        wanted = kGannSquareId;
    else if (subType == kGannHexagonSubType)
        wanted = kGannHexagonId;
    else
        return;
    bool made = false;
    auto* shown = dynamic_cast<CDrawGannBase*>(FindChildById(wanted));
    if (shown != nullptr) {
        shown->SetVisible(true, host);
    } else {
        if (wanted == kGannSquareId)
            shown = new (std::nothrow) CDrawGannSquare;
        else
            shown = new (std::nothrow) CDrawGannHexagon;
        if (shown == nullptr) {
            WriteErrorLog("DrawBaseLib", ".\\CutGannAnalysis", 104, "分配内存错误");
            return;
        }
        made = true;
    }
    figure = shown;
    figure->SetHost(host);
    figure->SetOwner(this);
    const StockEntry* source = stockRecord != nullptr ? stockRecord : stock;
    int divisor = kDefaultDivisor;
    int decimals = kDefaultDecimals;
    if (source != nullptr && GetMainDataObject(host) != nullptr) {
        divisor = GetPriceUnit(&source->key);
        decimals = GetPriceDecimals(&source->key);
    }
    if (divisor == 0)
        divisor = kDefaultDivisor;
    figure->startPrice = source != nullptr ? static_cast<float>(static_cast<double>(source->previousClose) / divisor) : 0.0f;
    figure->decimals = static_cast<int16_t>(decimals);
    figure->layoutValid = 0;  // a new start price needs a new layout
    figure->SetGeometry(bounds);
    if (made) {
        AddFigure(figure);
        if (host != nullptr)
            host->Register(figure);
    }
    figure->RepaintSelf();
}

int CCutGannAnalysis::EditProperties() { return figure != nullptr ? figure->EditProperties() : 0; }

int CCutGannAnalysis::OnLButtonDown(UINT flags, int x, int y, int extra)
{
    return figure != nullptr ? figure->OnLButtonDown(flags, x, y, extra) : 0;
}

int CCutGannAnalysis::OnLButtonDblClk(UINT flags, int x, int y, int extra)
{
    return figure != nullptr ? figure->OnLButtonDblClk(flags, x, y, extra) : 0;
}

int CCutGannAnalysis::OnLButtonUp(UINT flags, int x, int y, int extra)
{
    return figure != nullptr ? figure->OnLButtonUp(flags, x, y, extra) : 0;
}

int CCutGannAnalysis::OnMouseMove(UINT flags, int x, int y, int extra)
{
    CCutBase::OnMouseMove(flags, x, y, extra);
    return figure != nullptr ? figure->OnMouseMove(flags, x, y, extra) : 1;
}

int CCutGannAnalysis::OnKeyMessage(UINT key, UINT, UINT)
{
    if (host == nullptr)
        return 0;
    if (figure == nullptr)
        return 1;
    switch (key) {
    case VK_PRIOR: figure->ZoomStep(0); break;
    case VK_NEXT: figure->ZoomStep(1); break;
    case VK_END: figure->PanOrReset(POINT{0, 0}, false, true); break;
    case VK_HOME: figure->PanOrReset(POINT{0, 0}, true, false); break;
    case VK_LEFT: figure->PanOrReset(POINT{-kPanStep, 0}, false, false); break;
    case VK_UP: figure->PanOrReset(POINT{0, -kPanStep}, false, false); break;
    case VK_RIGHT: figure->PanOrReset(POINT{kPanStep, 0}, false, false); break;
    case VK_DOWN: figure->PanOrReset(POINT{0, kPanStep}, false, false); break;
    default: break;
    }
    return 1;
}

uint8_t* CCutGannAnalysis::BuildRequest(DispatchArgs* lists, int sequence, int16_t* length)
{
    int16_t ignored = 0;
    if (length == nullptr)
        length = &ignored;
    *length = 0;
    if (lists != nullptr && stock != nullptr)
        lists->stocks.push_back(stock);
    RightBottomRequestBuilder builder = GetRightBottomRequestBuilder();
    CCutBase* group = host != nullptr ? host->GetRightGroup() : nullptr;
    if (builder == nullptr || group == nullptr || lists == nullptr)
        return nullptr;
    int16_t bottomLength = 0;
    if (uint8_t* packet = builder(group, sequence, &bottomLength, lists))
        lists->AddPacket(packet, bottomLength);
    return nullptr;
}

uint8_t* CCutGannAnalysis::BuildRequest(int, int sequence, int16_t* length, int, int, int, int)
{
    return BuildRequest(nullptr, sequence, length);
}

void CCutGannAnalysis::RequestData()
{
    if (host == nullptr)
        return;
    const uint8_t sequence = AdvanceRequestSequence(1);
    DispatchArgs batch(sequence, kDispatchSorted);
    int16_t length = 0;
    if (uint8_t* packet = BuildRequest(&batch, sequence, &length)) {
        if (length > 0)
            batch.AddPacket(packet, length);
        else
            delete[] packet;
    }
    DispatchDataRequests(batch);
}

int CCutGannAnalysis::OnMouseMoveAfter(UINT, int x, int y, int, int)
{
    if (figure == nullptr || host == nullptr)
        return 0;
    tipTexts = DataWindowTexts();
    const int point = static_cast<int>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
    if (figure->GetDataWindowText(&tipTexts, 0, point) == 0)
        return 0;
    return host->ChartCommand(kGannDataWindowCommand, reinterpret_cast<LPARAM>(&tipTexts));
}

int CCutGannAnalysis::GetMenuId(UINT a, int b, int c) { return figure != nullptr ? figure->GetMenuId(a, b, c) : -1; }

int CCutGannAnalysis::HitTestHandles(int x, int y, CZqView* pHost, int a, int b)
{
    if (figure != nullptr)
        figure->HitTestHandles(x, y, pHost, a, b);
    return 0;
}

int CCutGannAnalysis::SetStock(StockEntry* stockRecord)
{
    SetStockRecord(stockRecord);
    if (stockRecord != nullptr && host != nullptr)
        host->OnCurrentStock(stockRecord);
    return 1;
}

int CCutGannAnalysis::SetBounds(const RECT* rect, CZqView*)
{
    if (rect == nullptr)
        return 0;
    MoveTo(*rect);
    return 1;
}

void CCutGannAnalysis::MoveTo(RECT rect)
{
    bounds = rect;
    // The figures cover the whole pane.
    for (INT_PTR i = 0; i < figures.GetSize(); ++i)
        if (auto* gann = dynamic_cast<CDrawGannBase*>(static_cast<CZqBase*>(figures.GetAt(i))))
            gann->SetGeometry(rect);
}

CString CCutGannAnalysis::GetName() const
{
    if (name.IsEmpty() && figure != nullptr)
        return figure->GetName();
    return name;
}

CCutBase* MakeGannPane(const PaneOpening& opening)
{
    CRect area;
    if (opening.host != nullptr)
        opening.host->GetDrawRect(area);
    return new (std::nothrow) CCutGannAnalysis(area, opening.host, opening.stock);
}
