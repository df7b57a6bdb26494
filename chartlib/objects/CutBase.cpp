#include "chartlib/objects/CutBase.h"
#include <cstdio>
#include "chartlib/objects/FigureLines.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Time.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"

IMPLEMENT_DYNCREATE(CCutBase, CZqDrawObj)

namespace {
CZqBase* At(const CPtrArray& list, INT_PTR i) { return static_cast<CZqBase*>(list.GetAt(i)); }

bool Contains(const CZqBase* object, int x, int y)
{
    RECT r;
    object->GetRect(&r);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
}  // namespace

CCutBase::CCutBase(const RECT& rect, CCutBase*, CZqView* pHost, int) : CZqDrawObj(rect) { host = pHost; }

CCutBase::~CCutBase()
{
    // The figures are deleted by ReleaseData, which the owner calls first; what is left
    // (a pane deleted without it) goes here so that nothing leaks.
    CCutBase::ReleaseData();
}

void CCutBase::AddFigure(CZqBase* figure)
{
    if (figure == nullptr)
        return;
    figure->SetOwner(this);
    figures.Add(figure);
    children.Add(figure);
}

void CCutBase::AddDivider(CZqBase* divider)
{
    if (divider == nullptr)
        return;
    divider->SetOwner(this);
    dividers.Add(divider);
    children.Add(divider);
}

void CCutBase::ReleaseOwned(CPtrArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        CZqBase* object = At(list, i);
        if (host != nullptr)
            host->Unregister(object);
        object->ReleaseData();
        delete object;
    }
    list.RemoveAll();
}

void CCutBase::DropPart(CZqDrawObj*& part)
{
    if (part == nullptr)
        return;
    if (host != nullptr)
        host->Unregister(part);
    delete part;
    part = nullptr;
}

void CCutBase::ReleaseData()
{
    CZqDrawObj::ReleaseData();
    children.RemoveAll();
    maximised = nullptr;
    ReleaseOwned(dividers);
    ReleaseOwned(figures);
    DropPart(timeLabel);
    DropPart(valueLabel);
    DropPart(floatBox);
}

void CCutBase::AfterMove()
{
    for (INT_PTR i = 0; i < dividers.GetSize(); ++i)
        if (At(dividers, i)->TestState(kZqStateInteractive) != 0)
            At(dividers, i)->AfterMove();
}

void CCutBase::OnNotify(CZqView* pHost, int code, LPARAM param)
{
    CZqView* target = pHost != nullptr ? pHost : host;
    if (target == nullptr)
        return;
    for (INT_PTR i = 0; i < figures.GetSize(); ++i)
        At(figures, i)->OnNotify(target, code, param);
    repaintRect = bounds;
    Redraw(target);
}

CZqBase* CCutBase::ChildAt(int x, int y, uint8_t stateMask) const
{
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        CZqBase* child = At(children, i);
        if (child->IsVisible() == 0)
            continue;
        if (stateMask != 0 && child->TestState(stateMask) == 0)
            continue;
        if (Contains(child, x, y))
            return child;
    }
    return nullptr;
}

int CCutBase::OnLButtonDown(UINT flags, int x, int y, int extra)
{
    CZqBase* child = ChildAt(x, y, kZqStateInteractive | kZqStateClicks);
    return child != nullptr ? child->OnLButtonDown(flags, x, y, extra) : 0;
}

int CCutBase::OnLButtonDblClk(UINT flags, int x, int y, int extra)
{
    CZqBase* child = ChildAt(x, y, 0);
    return child != nullptr ? child->OnLButtonDblClk(flags, x, y, extra) : 0;
}

int CCutBase::HoverTest(UINT flags, int x, int y)
{
    CZqBase* child = ChildAt(x, y, kZqStateInteractive | kZqStateHover);
    return child != nullptr ? child->HoverTest(flags, x, y) : 0;
}

int CCutBase::OnContextMenuAt(UINT flags, int x, int y)
{
    CZqBase* child = ChildAt(x, y, 0);
    return child != nullptr ? child->OnRButtonUp(flags, x, y, 0, 0) : 0;
}

CZqBase* CCutBase::FigureAt(POINT point) const
{
    for (INT_PTR i = 0; i < figures.GetSize(); ++i) {
        CZqBase* figure = At(figures, i);
        if (figure->IsVisible() != 0 && Contains(figure, point.x, point.y))
            return figure;
    }
    return nullptr;
}

int CCutBase::AttachHost(CZqView* pHost, int withSelf)
{
    if (pHost == nullptr)
        return 0;
    SetHost(pHost);
    for (INT_PTR i = 0; i < dividers.GetSize(); ++i)
        At(dividers, i)->SetHost(pHost);
    for (INT_PTR i = 0; i < figures.GetSize(); ++i) {
        At(figures, i)->SetHost(pHost);
        pHost->Register(At(figures, i));
    }
    if (withSelf)
        pHost->Register(this);
    if (hasCursorLabels)
        CreateCursorLabels(pHost);
    if (floatBoxKind != 0)
        CreateFloatBox(floatBoxKind, &floatBox);
    return 1;
}

int CCutBase::RestoreState()
{
    if (host != nullptr)
        SetCursor(-1, -1, host);
    const int old = crossHair;
    crossHair = 0;
    return old == 2 ? 0 : old;
}

void CCutBase::PlaceFloating(int show, RECT rect)
{
    if (floatBox == nullptr)
        return;
    if (!::IsRectEmpty(&rect)) {
        RECT box;
        floatBox->GetBounds(&box);
        const int height = box.bottom - box.top;
        RECT placed;
        if ((GetPublicData()->m_displayFlags[0] & kOptionFloatBoxRight) != 0 && (floatBoxKind & 0x4) != 0)
            placed = {rect.right - kFloatBoxWidth, rect.top, rect.right - 1, rect.top + height};
        else
            placed = {0, rect.top + 14, kFloatBoxWidth, rect.top + 14 + height};
        floatBox->SetBounds(&placed, host);
    }
    floatBox->SetVisible(show != 0, host);
}

void CCutBase::GetTimeTip(CString* out, int index, CString*, int type) const
{
    if (out == nullptr)
        return;
    out->Empty();
    if (index < 0 || stock == nullptr || GetMarketInfo(stock->key.type & kMarketMask) == nullptr)
        return;
    CTime time;
    if (MinuteOffsetToTime(&time, stock->key.type, index, type == 4, 2) == 0)
        return;
    char text[32];
    if (type == 3 || type == 4)
        std::snprintf(text, sizeof text, "%02d:%02d", time.GetHour(), time.GetMinute());
    else if (type == 1)
        std::snprintf(text, sizeof text, "%02d/%02d-%02d:%02d", time.GetMonth(), time.GetDay(), time.GetHour(),
                      time.GetMinute());
    else
        std::snprintf(text, sizeof text, "%02d%02d%02d%02d", time.GetMonth(), time.GetDay(), time.GetHour(),
                      time.GetMinute());
    *out = text;
}

int CCutBase::OnUpdate(void* pNewData, CZqView* pView)
{
    for (INT_PTR i = 0; i < figures.GetSize(); ++i)
        At(figures, i)->OnUpdate(pNewData, pView);
    return 0;
}

int CCutBase::OnNotifyData(WPARAM a, LPARAM b)
{
    for (INT_PTR i = 0; i < figures.GetSize(); ++i)
        At(figures, i)->OnNotifyData(a, b);
    return 0;
}

int CCutBase::Layout(const RECT* rect, CZqView*, int)
{
    if (maximised == nullptr || rect == nullptr)
        return 0;
    maximised->MoveTo(*rect);
    return 1;
}

void CCutBase::ShowOnly(CZqBase* figure)
{
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        CZqBase* child = At(children, i);
        if (figure == nullptr || child == figure)
            child->ClearStyle(kZqStyleHidden);
        else
            child->AddStyle(kZqStyleHidden);
    }
}

void CCutBase::ToggleMaximise(CZqBase* figure)
{
    if (figure == nullptr || host == nullptr)
        return;
    if (maximised != nullptr) {
        maximised = nullptr;
        host->UnregisterAll();
        AttachHost(host, 1);
        ShowOnly(nullptr);
    } else {
        maximised = figure;
        ShowOnly(figure);
        host->UnregisterAll();
        AttachMaximised(figure);
    }
    host->Relayout(0, 0, 0, 0, -1);
}

int CCutBase::AttachMaximised(CZqBase* figure)
{
    if (figure == nullptr || host == nullptr)
        return 0;
    figure->SetHost(host);
    host->Register(figure);
    ClearStyle(kZqStyleHidden);
    host->Register(this);
    if (hasCursorLabels)
        CreateCursorLabels(host);
    if (floatBoxKind != 0)
        CreateFloatBox(floatBoxKind, &floatBox);
    return 1;
}

CZqBase* CCutBase::DetachFromHost(CZqBase* obj, int withSelf)
{
    if (host == nullptr)
        return nullptr;
    if (obj != nullptr)
        return obj;
    for (INT_PTR i = 0; i < figures.GetSize(); ++i)
        host->Unregister(At(figures, i));
    if (withSelf)
        host->Unregister(this);
    OnNotify(host, 0, 0);
    return nullptr;
}

int CCutBase::ResetFigureCursors()
{
    for (INT_PTR i = 0; i < figures.GetSize(); ++i) {
        CZqBase* figure = At(figures, i);
        const bool styled = figure->TestStyle(kCutCursorStyle) != 0;
        if (FigureCursorBar(figure) == -1 && !styled)
            continue;
        ResetFigureCursor(figure);
        if (styled && host != nullptr)
            host->RedrawHost();
        else if (host != nullptr)
            figure->Redraw(host);
        figure->ClearStyle(kCutCursorStyle);
    }
    return static_cast<int>(figures.GetSize());
}

int CCutBase::ChangePainterStyle(uint32_t set, uint32_t clear)
{
    for (INT_PTR i = 0; i < figures.GetSize(); ++i) {
        uint32_t* word = FigurePainterStyle(At(figures, i));
        if (word != nullptr)
            *word = (*word | set) & ~clear;
    }
    return static_cast<int>(figures.GetSize());
}

void CCutBase::SetFloatBoxKind(const void*, int, int kind, CZqView* pHost, int)
{
    if (pHost != nullptr && ((kind != floatBoxKind && kind != 0) || floatBox == nullptr)) {
        DropPart(floatBox);
        floatBoxKind = kind;
        pHost->UnregisterAll();
        AttachHost(pHost, 1);
        Layout(&bounds, pHost, 0);
    }
    if (floatBox == nullptr)
        return;
    if (pHost != nullptr) {
        PlaceFloating(1, RECT{});
    } else if (floatBox->host != nullptr) {
        floatBox->Redraw(floatBox->host);
    }
}

void CCutBase::CreateCursorLabels(CZqView* pHost)
{
    if (pHost == nullptr)
        return;
    if (timeLabel == nullptr)
        timeLabel = MakeCursorLabel(kCutTimeLabelStyle);
    if (valueLabel == nullptr)
        valueLabel = MakeCursorLabel(kCutValueLabelStyle);
    CZqDrawObj* labels[] = {timeLabel, valueLabel};
    const uint32_t styles[] = {kCutTimeLabelStyle, kCutValueLabelStyle};
    for (int i = 0; i < 2; ++i) {
        if (labels[i] == nullptr)
            continue;
        labels[i]->AddStyle(styles[i]);
        labels[i]->ClearStyle(kZqStyleHidden);
        labels[i]->AttachHost(pHost, 0);
        labels[i]->SetHost(pHost);
        pHost->Register(labels[i]);
    }
}

void CCutBase::CreateFloatBox(int kind, CZqDrawObj** box)
{
    if (box == nullptr || kind == 0 || host == nullptr)
        return;
    if (*box == nullptr)
        *box = MakeFloatBox(kind, host);
    if (*box == nullptr)
        return;
    (*box)->SetHost(host);
    (*box)->AttachHost(host, 0);
    host->Register(*box);
}

void CCutBase::Serialize(CArchive& ar)
{
    CZqDrawObj::Serialize(ar);
    if (!ar.IsLoading()) {
        StockEntry* own = GetStockRecord();
        ar << static_cast<BYTE>(own != nullptr ? 1 : 0);
        if (own != nullptr)
            own->Serialize(ar);
        return;
    }
    BYTE has = 0;
    ar >> has;
    delete stock;
    stock = nullptr;
    if (has == 0)
        return;
    // The stored record names the security; names and data come from today's tables.
    StockEntry read;
    read.Serialize(ar);
    SetStockRecord(FindStock(&read.key, true));
}

int CCutBase::OnPaneCommand(int, int code, int force) { return OfferLineCommand(this, code, force); }
