#include "chartlib/objects/ZqBase.h"
#include "chartlib/objects/ChartPrompt.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DragLoop.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/QuoteSize.h"
#include "platform/classlib/Archive.h"
#include "shared/market/BitmapFiles.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockKeyEntry.h"

IMPLEMENT_DYNCREATE(CZqBase, CObject)

uint32_t CZqBase::s_idCounter = 0;

namespace {

constexpr int kRecordCountAt = 16;
constexpr int kQuoteRecordBase = 192;
constexpr int kDragMarginX = 10;
constexpr int kDragMarginY = 15;

CZqView* DefaultHost()
{
    MainDataObject* data = GetMainDataObject(nullptr);
    return data != nullptr ? data->GetDefaultHost() : nullptr;
}

const StockEntry* StockOf(const CZqBase& object, const StockEntry* given)
{
    return given != nullptr ? given : object.GetStockRecord();
}

// The record count of an answer, or -1 when the head is incomplete or the count impossible.
int RecordCount(const uint8_t* answer, int length)
{
    if (answer == nullptr || length < kAnswerRecordsAt)
        return -1;
    const int32_t count = ValueAt<int32_t>(answer, kRecordCountAt);
    return count >= 0 && count <= length - kAnswerRecordsAt ? count : -1;
}

// Walks records of {key, ..., int32 n at countAt, n x unit}; the offset from the first
// record of the stock's record, or -1.
int ScanCountedRecords(const void* answer, int length, const StockEntry* stock, int countAt, int head, int unit)
{
    const auto* bytes = static_cast<const uint8_t*>(answer);
    const int count = RecordCount(bytes, length);
    if (stock == nullptr || count < 0)
        return -1;
    int64_t at = kAnswerRecordsAt;
    for (int i = 0; i < count; ++i) {
        if (at + head > length)
            return -1;
        const int32_t n = ValueAt<int32_t>(bytes, static_cast<size_t>(at + countAt));
        const int64_t size = head + static_cast<int64_t>(unit) * n;
        if (n < 0 || at + size > length)
            return -1;
        const StockKey key = ValueAt<StockKey>(bytes, static_cast<size_t>(at));
        if (IsSameStock(&key, &stock->key))
            return static_cast<int>(at - kAnswerRecordsAt);
        at += size;
    }
    return -1;
}

}  // namespace

CZqBase::CZqBase() : id(NextObjectId()), host(DefaultHost()) {}

CZqBase::CZqBase(const RECT& rect) : id(NextObjectId()), bounds(rect) {}

int32_t CZqBase::NextObjectId()
{
    // 0 is no object's id: a counter that wrapped skips it.
    if (++s_idCounter == 0)
        ++s_idCounter;
    return static_cast<int32_t>(s_idCounter);
}

CZqBase::~CZqBase() = default;

uint32_t CZqBase::CurrentIdCounter() { return s_idCounter; }

void CZqBase::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << id << static_cast<const RECT&>(bounds) << static_cast<const RECT&>(repaintRect) << data1 << data2
           << static_cast<DWORD>(style) << static_cast<BYTE>(visible);
    } else {
        DWORD styleWord = 0;
        BYTE shown = 0;
        ar >> id >> static_cast<RECT&>(bounds) >> static_cast<RECT&>(repaintRect) >> data1 >> data2 >> styleWord >> shown;
        style = styleWord;
        visible = shown;
    }
}

void CZqBase::MoveTo(RECT rect)
{
    if (host != nullptr)
        SetBounds(&rect, host);
}

RECT* CZqBase::GetRect(RECT* out) const
{
    GetBounds(out);
    return out;
}

void CZqBase::SetVisible(bool bVisible, CZqView* pHost)
{
    const uint8_t value = bVisible ? 1 : 0;
    if (visible == value)
        return;
    visible = value;
    CZqView* known = pHost != nullptr ? pHost : host;
    if (known != nullptr && IsKindOf(RUNTIME_CLASS(CZqDrawObj))) {
        repaintRect = bounds;
        known->InvalidateObject(this);
    }
}

void CZqBase::GetBounds(RECT* out) const
{
    if (out != nullptr)
        *out = bounds;
}

void CZqBase::GetRepaintRect(RECT* out) const
{
    if (out != nullptr)
        *out = repaintRect;
}

HWND CZqBase::HostWindow(CZqView* pHost) const
{
    CZqView* known = pHost != nullptr ? pHost : host;
    return known != nullptr ? known->GetHostWindow() : NULL;
}

int CZqBase::GetDragLimits(RECT* out, int, int)
{
    HWND window = HostWindow(nullptr);
    if (out == nullptr || window == NULL)
        return 0;
    ::GetWindowRect(window, out);
    ::InflateRect(out, -kDragMarginX, -kDragMarginY);
    return 1;
}

void CZqBase::RedrawRect(RECT r)
{
    if (host == nullptr)
        return;
    const CRect saved = repaintRect;
    repaintRect = r;
    host->InvalidateObject(this);
    repaintRect = saved;
}

void CZqBase::Redraw(CZqView* pHost)
{
    if (CZqView* known = pHost != nullptr ? pHost : host)
        known->InvalidateObject(this);
}

int CZqBase::Export(LPCSTR path, int kind, CWnd* pWindow)
{
    if (kind != 2) {
        ShowChartPrompt("对不起，此页面仅支持图形方式的导出！");
        return 0;
    }
    if (path == nullptr || SaveWindowImage(path, pWindow) == 0) {
        ShowChartPrompt("保存失败");
        return -1;
    }
    return 0;
}

int CZqBase::OnLButtonDown(UINT, int x, int y, int)
{
    CRect limits;
    if (IsVisible() == 0 || GetDragLimits(&limits, x, y) == 0)
        return 0;
    HWND window = HostWindow(nullptr);
    CRect start;
    GetRect(&start);
    const CRect final = RunDragLoop(window, limits, start, CPoint(x, y), dragMode);
    if (final == start)
        return 0;
    MoveTo(final);
    AfterMove();
    if (owner != nullptr)
        owner->OnChildMoved(this);
    return 1;
}

int CZqBase::FindOwnRecordD(const void* answer, int length, const StockEntry* stock) const
{
    return ScanCountedRecords(answer, length, StockOf(*this, stock), 8, 12, 24);
}

int CZqBase::FindOwnRecordC(const void* answer, int length, const StockEntry* stock) const
{
    return ScanCountedRecords(answer, length, StockOf(*this, stock), 16, 20, 8);
}

int CZqBase::FindOwnRecordRT(const void* answer, int length, const void** out, const StockEntry* stock,
                             CPtrArray* list, void*) const
{
    const StockEntry* mine = StockOf(*this, stock);
    const auto* bytes = static_cast<const uint8_t*>(answer);
    const int count = RecordCount(bytes, length);
    if (mine == nullptr || count < 0)
        return -1;
    int64_t at = kAnswerRecordsAt;
    for (int i = 0; i < count; ++i) {
        if (at + static_cast<int64_t>(sizeof(StockKey)) > length)
            break;
        // The market decides the record's length; an unknown market cannot be stepped over.
        const int size = GetMarketSpecificPart(bytes + at, kQuoteRecordBase);
        if (size < kQuoteRecordBase || at + size > length)
            break;
        const StockKey key = ValueAt<StockKey>(bytes, static_cast<size_t>(at));
        if (IsSameStock(&key, &mine->key)) {
            if (list == nullptr) {
                if (out != nullptr)
                    *out = bytes + at;
                return i;
            }
            list->Add(const_cast<uint8_t*>(bytes + at));
        }
        at += size;
    }
    return list != nullptr ? static_cast<int>(list->GetSize()) : -1;
}

int CZqBase::IsOwnStockAnswer(const void* answer, int length, const StockEntry* stock) const
{
    const StockEntry* mine = StockOf(*this, stock);
    if (mine == nullptr || answer == nullptr || length < kAnswerRecordsAt)
        return 0;
    const StockKey key = ValueAt<StockKey>(answer, 8);
    if (key.type == 0)
        return 0;
    const StockEntry* found = FindStockOrDefaultEntry(&key);
    return found != nullptr && IsSameStock(&found->key, &mine->key) ? 1 : 0;
}

int CZqBase::IsTargetOf(const void* record) const
{
    if (record == nullptr)
        return 0;
    return ValueAt<int32_t>(record, 4) == id ? 1 : 0;
}

void CZqBase::GetDrawInfoFolder(CString* out) const
{
    if (out != nullptr)
        *out = GetFolderPath(kFolderSaveDrawInfo);
}

CZqView* CZqBase::GetHost() const { return host != nullptr ? host : DefaultHost(); }

int CZqBase::OnUpdateEx(int, void* pNewData, CZqView* pView, int)
{
    OnUpdate(pNewData, pView);
    return -1;
}

int CZqBase::OnUpdateExAlt(int, void* pNewData, CZqView* pView, int)
{
    OnUpdate(pNewData, pView);
    return -1;
}

const CString* CZqBase::SetName(LPCSTR text)
{
    if (text == nullptr)
        return nullptr;
    name.Format("%s", text);
    return &name;
}

int CZqBase::AssignId(int32_t newId, uint8_t mode)
{
    if (static_cast<uint32_t>(newId) <= s_idCounter)
        return 0;
    id = newId;
    dragMode = mode;
    // The counter moves past the id, so that no later object is given it again.
    s_idCounter = static_cast<uint32_t>(newId);
    return 1;
}

CZqBase* CZqBase::GetChild(int index) const
{
    if (index < 0 || index >= children.GetSize())
        return nullptr;
    return static_cast<CZqBase*>(children.GetAt(index));
}

CZqBase* CZqBase::FindChildById(int32_t childId) const
{
    for (int i = 0; i < children.GetSize(); ++i) {
        auto* child = static_cast<CZqBase*>(children.GetAt(i));
        if (child != nullptr && child->id == childId)
            return child;
    }
    return nullptr;
}

int CZqBase::CopyFrom(const CZqBase* other)
{
    if (other == nullptr || other == this)
        return 0;
    children.Copy(other->children);
    bounds = other->bounds;
    owner = other->owner;
    return 1;
}
