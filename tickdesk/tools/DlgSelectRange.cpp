#include "tickdesk/tools/DlgSelectRange.h"
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "formula/engine/RangeItem.h"
#include "tickdesk/tools/RangeStocks.h"

IMPLEMENT_DYNAMIC(CDlgSelectRange, CVelBaseDialog)

namespace {

constexpr char kCommonBlocks[] = "常用板块";
constexpr int kUserBlockKind = 243;
constexpr WPARAM kRequesterRange = 3;
constexpr WPARAM kRangeChosen = 1;

int DefaultBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) { return ::MessageBoxA(owner, text, caption, type); }
SelectRangeMessageBox g_box = &DefaultBox;

UINT CompileDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("Compile Data");
    return message;
}

// Only a requester of this process answers with an address that may be read here.
bool IsOwnProcessWindow(HWND window)
{
    DWORD process = 0;
    return window != NULL && ::IsWindow(window) && ::GetWindowThreadProcessId(window, &process) != 0 &&
           process == ::GetCurrentProcessId();
}

CString BlockFile(LPCSTR name) { return GetFolderPath(kFolderBlock) + name; }

void FreeItems(CPtrArray& items)
{
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        delete static_cast<RangeItem*>(items.GetAt(i));
    items.RemoveAll();
}

CString Trimmed(CString text)
{
    text.Trim();
    return text;
}

}  // namespace

SelectRangeMessageBox SetSelectRangeMessageBox(SelectRangeMessageBox box)
{
    SelectRangeMessageBox previous = g_box;
    g_box = box != nullptr ? box : &DefaultBox;
    return previous;
}

CDlgSelectRange::CDlgSelectRange(CWnd* pParent) : CVelBaseDialog(kSelectRangeDialog, pParent) {}

HWND CDlgSelectRange::List() const { return m_list.GetSafeHwnd(); }

void CDlgSelectRange::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSelectRangeList, m_list);
}

BOOL CDlgSelectRange::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_list.SetListType(18);
    if (GetParent() == nullptr)
        return TRUE;
    if (m_nMode == kSelectRangeCommonBlocks) {
        FillCommonBlockRows();
    } else {
        FillRangeRows();
        TickFromRequester();
    }
    return TRUE;
}

void CDlgSelectRange::AddRow(const CString& text, int32_t value, bool ticked)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = GetRowCount();
    item.pszText = const_cast<LPSTR>(text.GetString());
    item.lParam = value;
    item.iImage = ticked ? 1 : 0;
    ::SendMessageA(List(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

void CDlgSelectRange::FillRangeRows()
{
    ForEachMarket([&](MarketType word, MarketInfo* market) {
        if (market == nullptr || word == 0x1400 || word == 0xF000)
            return true;
        const int count = std::min<int>(market->block.categoryCount, kMaxMarketCategories);
        for (int i = 0; i < count; ++i) {
            const MarketCategory& category = market->block.categories[i];
            const CString name(market->block.categoryNames[i], static_cast<int>(strnlen(market->block.categoryNames[i],
                                                                                          kCategoryNameSize)));
            if (!name.IsEmpty() && category.totalTradeMinutes > 0)
                AddRow(name, static_cast<int32_t>(category.type), false);
        }
        return true;
    });
    CStringArray blocks;
    if (CPublicData* data = GetPublicData())
        data->GetBlockNames(kUserBlockKind, &blocks, nullptr, nullptr);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        AddRow(blocks[i], kRangeItemBlock, false);
}

void CDlgSelectRange::TickFromRequester()
{
    const HWND parent = GetParent()->GetSafeHwnd();
    if (!IsOwnProcessWindow(parent))
        return;
    const auto* range = reinterpret_cast<const CPtrArray*>(
        AfxSendInProcess(parent, CompileDataMessage(), kRequesterRange, reinterpret_cast<LPARAM>(this)));
    if (range == nullptr)
        return;
    for (int row = 0; row < GetRowCount(); ++row) {
        const CString text = GetRowText(row);
        for (INT_PTR i = 0; i < range->GetSize(); ++i) {
            const auto* element = static_cast<const RangeItem*>(range->GetAt(i));
            if (element != nullptr && element->code == GetRowValue(row) &&
                std::strncmp(element->name, text, static_cast<size_t>(text.GetLength())) == 0)
                SetRowTicked(row, true);
        }
    }
}

void CDlgSelectRange::FillCommonBlockRows()
{
    CStringArray blocks, common;
    if (CPublicData* data = GetPublicData())
        data->GetBlockNames(kUserBlockKind, &blocks, nullptr, nullptr);
    CPublicData::ReadIniSectionNames(kCommonBlocks, common, BlockFile("UsrDefblock.def"), BlockFile("block.def"));
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
        bool ticked = false;
        for (INT_PTR c = 0; c < common.GetSize() && !ticked; ++c)
            ticked = Trimmed(blocks[i]).CompareNoCase(Trimmed(common[c])) == 0;
        AddRow(blocks[i], kRangeItemBlock, ticked);
    }
}

void CDlgSelectRange::OnOK()
{
    if (m_nMode == kSelectRangeCommonBlocks)
        SaveCommonBlocks();
    else
        ChooseRange();
}

void CDlgSelectRange::ChooseRange()
{
    CPtrArray records;
    m_list.CollectCheckedItems(records);
    CPtrArray items;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const auto* record = static_cast<const VelListRecord*>(records.GetAt(i));
        auto item = std::make_unique<RangeItem>();
        item->name = record->text;
        item->code = record->value;
        items.Add(item.release());
    }
    CVelListCtrlBase::FreeRecords(records);
    if (items.GetSize() == 0) {
        g_box(m_hWnd, "对不起，您还没有选取分类，请重新选择！", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    CollectBlockStocks(&items);
    if (CWnd* parent = GetParent(); parent != nullptr && ::IsWindow(parent->GetSafeHwnd()))
        AfxSendInProcess(parent->GetSafeHwnd(), CompileDataMessage(), kRangeChosen, reinterpret_cast<LPARAM>(&items));
    FreeItems(items);
    CVelBaseDialog::OnOK();
}

void CDlgSelectRange::SaveCommonBlocks()
{
    // The section is rebuilt in a copy that replaces the file only when whole: a stop between
    // removing the old list and writing the new one keeps the old.
    CPtrArray records;
    m_list.CollectCheckedItems(records);
    ProfileWriteAside aside(BlockFile("UsrDefblock.def"));
    aside.RemoveSection(kCommonBlocks);
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        aside.WriteString(kCommonBlocks, static_cast<const VelListRecord*>(records.GetAt(i))->text, "");
    CVelListCtrlBase::FreeRecords(records);
    aside.Commit();
    CVelBaseDialog::OnOK();
}

int CDlgSelectRange::GetRowCount() const
{
    return static_cast<int>(::SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0));
}

CString CDlgSelectRange::GetRowText(int nRow) const
{
    char text[256] = "";
    LVITEMA item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(List(), LVM_GETITEMTEXTA, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&item));
    return text;
}

int32_t CDlgSelectRange::GetRowValue(int nRow) const
{
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = nRow;
    if (!::SendMessageA(List(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return 0;
    return static_cast<int32_t>(item.lParam);
}

bool CDlgSelectRange::IsRowTicked(int nRow) const
{
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = nRow;
    return ::SendMessageA(List(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) && item.iImage == 1;
}

void CDlgSelectRange::SetRowTicked(int nRow, bool bTicked)
{
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = nRow;
    item.iImage = bTicked ? 1 : 0;
    ::SendMessageA(List(), LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}
