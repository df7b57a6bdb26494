// The page in its page file: a leaf page's content class, request and table view, or a split
// page's cell sizes and the two units below it. Page files come from disk: the tree is read to
// a bounded depth and number of units, classes are made only from the page-view table, and a
// file that does not read whole ends in the archive's exception.
#include <cmath>
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/CreateContext.h"
#include "platform/classlib/SplitterWnd.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/SplitPageParts.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/UnitSplitter.h"
#include "tickdesk/pageviews/PageDefinitionTitle.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr int kMaxSplitDepth = 16;
constexpr int kMaxUnitsPerFile = 64;
constexpr DWORD kUnitPageStyle = 2;
constexpr BYTE kFirstUnitMarker = 1;
constexpr BYTE kSecondUnitMarker = 2;

// How deep the split tree being read or written is, and how many units it made so far.
int g_depth = 0;
int g_unitsRead = 0;

class DepthGuard {
public:
    DepthGuard()
    {
        if (g_depth == 0)
            g_unitsRead = 0;
        if (++g_depth > kMaxSplitDepth) {
            --g_depth;
            AfxThrowArchiveException(CArchiveException::badSchema);
        }
    }
    ~DepthGuard() { --g_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

CSplitterWnd* AsSplitterWnd(CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CSplitterWnd)) ? static_cast<CSplitterWnd*>(pWnd) : nullptr;
}

int32_t PackCell(int current, int minimum)
{
    return static_cast<int32_t>((static_cast<uint32_t>(minimum & 0xFFFF) << 16) | static_cast<uint32_t>(current & 0xFFFF));
}

int32_t RatioBits(float ratio)
{
    int32_t bits = 0;
    std::memcpy(&bits, &ratio, sizeof bits);
    return bits;
}

}  // namespace

float CViewCutPage::RatioOfBits(int32_t bits)
{
    float ratio = 0.5f;
    std::memcpy(&ratio, &bits, sizeof ratio);
    return std::isfinite(ratio) && ratio >= 0.0f && ratio <= 1.0f ? ratio : 0.5f;
}

void CViewCutPage::UnpackCell(int32_t packed, int& current, int& minimum)
{
    current = static_cast<int>(static_cast<uint32_t>(packed) & 0xFFFF);
    minimum = static_cast<int>(static_cast<uint32_t>(packed) >> 16);
}

void CViewCutPage::Serialize(CArchive& ar)
{
    if (SerializeSplitRecord(ar))
        return;
    if (ar.IsStoring()) {
        CViewCutPage* pUnit = GetContentPage();
        if (pUnit != nullptr && pUnit != this) {
            // The page keeps what its content shows.
            CZqView::SetOpenRequest(*pUnit->GetOpenRequest());
            if (!IsPageOfClass(pUnit, "CViewReport"))
                if (const StockEntry* pStock = pUnit->GetCurrentStock(0))
                    GetOpenRequest()->stock = pStock->key;
        }
        if (pUnit == nullptr)
            pUnit = this;
        ar << CString(pUnit->GetRuntimeClass()->m_lpszClassName);
        if (PageFileVersion >= 6) {
            ar << static_cast<BYTE>(1);
            pUnit->SerializeUnitData(ar);
        }
        SerializeTableView(ar);
        ar << static_cast<uint16_t>(GetUnitIndex() & 0xFFFF);
        return;
    }
    CString className;
    CViewCutPage* pUnit = CreateUnitFromArchive(ar, FALSE, &className);
    if (PageFileVersion >= 6) {
        BYTE present = 0;
        ar >> present;
        if (present > 1)
            AfxThrowArchiveException(CArchiveException::badSchema);
        if (present == 1) {
            if (pUnit != nullptr) {
                pUnit->SerializeUnitData(ar);
            } else {
                ChartOpenRequest ignored;  // keeps the archive aligned
                ignored.Serialize(ar, 1);
            }
        }
    }
    // The page shows its own request again (a page stored without one stays empty).
    if (pUnit == this && GetOpenRequest()->openType != 0)
        ReopenChart();
    SerializeTableView(ar);
    uint16_t index = 0;
    ar >> index;
    SetUnitIndex(index);
}

void CViewCutPage::SerializeUnitData(CArchive& ar)
{
    ChartOpenRequest* pRequest = GetOpenRequest();
    if (ar.IsStoring()) {
        ChartOpenRequest request = *pRequest;
        if (const StockEntry* pStock = GetCurrentStock(0))
            request.stock = pStock->key;
        request.Serialize(ar, 1);
        return;
    }
    ChartOpenRequest request = *pRequest;
    request.Serialize(ar, 1);
    CZqView::SetOpenRequest(request);
}

bool CViewCutPage::SerializeSplitRecord(CArchive& ar)
{
    DepthGuard depth;
    CZqBaseView::Serialize(ar);
    if (ar.IsStoring()) {
        const int mode = HasLiveSplitter() ? m_nSplitMode : 0;
        ar << static_cast<int16_t>(mode);
        if (mode == 0)
            return false;
        StoreSplitSizes();
        ar << splitSizes[0] << splitSizes[1] << splitSizes[2] << splitSizes[3];
        ar << static_cast<uint16_t>(GetUnitIndex() & 0xFFFF);
        for (int which = 0; which < 2; ++which) {
            CViewCutPage* pUnit = GetLiveUnit(which);
            ar << static_cast<BYTE>(pUnit != nullptr ? (which == 0 ? kFirstUnitMarker : kSecondUnitMarker) : 0);
            if (pUnit != nullptr)
                pUnit->Serialize(ar);
        }
        return true;
    }
    int16_t mode = 0;
    ar >> mode;
    if (mode == 0)
        return false;
    if (mode != 1 && mode != 2)
        AfxThrowArchiveException(CArchiveException::badSchema);
    int32_t sizes[4] = {};
    ar >> sizes[0] >> sizes[1] >> sizes[2] >> sizes[3];
    std::memcpy(splitSizes, sizes, sizeof sizes);
    uint16_t index = 0;
    ar >> index;
    SetUnitIndex(index);
    RestoreSplit(ar, mode);
    return true;
}

void CViewCutPage::StoreSplitSizes()
{
    CSplitterWnd* pSplit = AsSplitterWnd(splitter);
    if (pSplit == nullptr)
        return;
    UnitSplitter* pUnits = AsUnitSplitter(pSplit);
    const int32_t ratio = RatioBits(pUnits != nullptr ? pUnits->GetCellRatio() : 0.5f);
    int cur = 0, min = 0;
    auto row = [&](int r) { pSplit->GetRowInfo(r, cur, min); return PackCell(cur, min); };
    auto column = [&](int c) { pSplit->GetColumnInfo(c, cur, min); return PackCell(cur, min); };
    if (m_nSplitMode == 1) {
        splitSizes[0] = ratio;
        splitSizes[1] = row(0);
        splitSizes[2] = column(0);
        splitSizes[3] = row(1);
    } else {
        splitSizes[0] = column(0);
        splitSizes[1] = ratio;
        splitSizes[2] = column(1);
        splitSizes[3] = row(0);
    }
}

void CViewCutPage::RestoreSplit(CArchive& ar, int nSplitMode)
{
    if (HasLiveSplitter() || nSplitMode == 0)
        return;
    CRuntimeClass* pUnitClass = GetSplitUnitClass();
    if (nSplitMode != 1 && nSplitMode != 2) {
        ClearSplit();
        return;
    }
    const int rows = nSplitMode == 1 ? 2 : 1;
    const int cols = nSplitMode == 1 ? 1 : 2;
    // A split that cannot be made here has units nobody can read.
    CSplitterWnd* pSplit = m_hWnd != NULL && pUnitClass != nullptr ? MakePageSplitter(this, rows, cols) : nullptr;
    if (pSplit == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass);
    splitter = pSplit;
    m_nSplitMode = nSplitMode;
    CCreateContext context;
    context.m_pNewViewClass = pUnitClass;
    context.m_pCurrentDoc = GetDocument();
    context.m_pCurrentFrame = GetParentFrame();
    for (int which = 0; which < 2; ++which) {
        const int row = which == 1 && nSplitMode == 1 ? 1 : 0;
        const int col = which == 1 && nSplitMode == 2 ? 1 : 0;
        if (++g_unitsRead > kMaxUnitsPerFile || !pSplit->CreateView(row, col, pUnitClass, SIZE{0, 0}, &context))
            AfxThrowArchiveException(CArchiveException::badSchema);
        CViewCutPage* pUnit = GetLiveUnit(which);
        (which == 0 ? firstUnit : secondUnit) = pUnit;
        if (pUnit == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass);
        pUnit->SendMessage(WM_INITIALUPDATE, 0, 0);
        BYTE marker = 0;
        ar >> marker;
        if (marker != 0)
            pUnit->Serialize(ar);
    }
    int cur = 0, min = 0;
    if (nSplitMode == 1) {
        UnpackCell(splitSizes[1], cur, min);
        pSplit->SetRowInfo(0, cur, min);
        UnpackCell(splitSizes[3], cur, min);
        pSplit->SetRowInfo(1, cur, min);
        UnpackCell(splitSizes[2], cur, min);
        pSplit->SetColumnInfo(0, cur, min);
    } else {
        UnpackCell(splitSizes[3], cur, min);
        pSplit->SetRowInfo(0, cur, min);
        UnpackCell(splitSizes[0], cur, min);
        pSplit->SetColumnInfo(0, cur, min);
        UnpackCell(splitSizes[2], cur, min);
        pSplit->SetColumnInfo(1, cur, min);
    }
    if (UnitSplitter* pUnits = AsUnitSplitter(pSplit))
        pUnits->SetCellRatio(RatioOfBits(splitSizes[nSplitMode == 1 ? 0 : 1]));
    CRect rect;
    GetClientRect(&rect);
    pSplit->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    pSplit->RecalcLayout();
}

CViewCutPage* CViewCutPage::CreateUnitFromArchive(CArchive& ar, BOOL bNoOpen, CString* pClassName)
{
    CString className;
    ar >> className;
    if (pClassName != nullptr)
        *pClassName = className;
    if (className.IsEmpty())
        return nullptr;
    CRuntimeClass* pClass = FindPageViewClass(className);
    if (pClass == nullptr)
        return nullptr;
    if (GetRuntimeClass() == pClass)
        return this;
    CViewCutPage* pUnit = CreateUnitOfClass(pClass, "未知", !bNoOpen);
    if (pUnit == nullptr)
        return nullptr;
    if (++g_unitsRead > kMaxUnitsPerFile)
        AfxThrowArchiveException(CArchiveException::badSchema);
    pUnit->SetFlag(kUnitPageStyle, FALSE);
    return pUnit;
}

void CViewCutPage::SerializeUnit(CArchive& ar)
{
    if (ar.IsStoring()) {
        SerializeUnitData(ar);
        ar << CString(GetRuntimeClass()->m_lpszClassName);
        SerializeTableView(ar);
        ar << static_cast<uint16_t>(GetUnitIndex() & 0xFFFF);
        return;
    }
    ChartOpenRequest request;
    request.Serialize(ar, 1);
    CViewCutPage* pUnit = CreateUnitFromArchive(ar, TRUE, nullptr);
    if (pUnit == nullptr) {
        // Nothing to show it in: the rest is read and dropped.
        CViewCutPage scratch;
        scratch.SerializeTableView(ar);
        uint16_t ignored = 0;
        ar >> ignored;
        return;
    }
    pUnit->CZqView::SetOpenRequest(request);
    pUnit->OpenChart(request, 1, 1, 0, 0);
    pUnit->RelayoutAll();
    pUnit->SerializeTableView(ar);
    uint16_t index = 0;
    ar >> index;
    pUnit->SetUnitIndex(index);
}

void CViewCutPage::SerializeTableView(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(pageId);
    } else {
        int32_t id = -1;
        ar >> id;
        pageId = id;
        PassDefinitionTitle(this, id);
    }
    if (PageFileVersion < 4)
        return;
    if (IsTableMode()) {
        tableWnd->SerializeGrid(ar);
        return;
    }
    if (ar.IsStoring()) {
        ar << static_cast<BYTE>(0);
        return;
    }
    // A page without a table window reads the table's part into a window of its own.
    CTableBaseWnd scratch;
    scratch.SerializeGrid(ar);
}
