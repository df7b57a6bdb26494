#include "tickdesk/settings/DlgExRightManager.h"
#include <algorithm>
#include <commctrl.h>
#include "chartlib/settings/MainDataObject.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/settings/DataMaintainServices.h"
#include "tickdesk/settings/DlgExRightEdit.h"

IMPLEMENT_DYNAMIC(CDlgExRightManager, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgExRightManager, CVelBaseDialog)
    ON_BN_CLICKED(kExRightAdd, OnAdd)
    ON_BN_CLICKED(kExRightModify, OnModify)
    ON_BN_CLICKED(kExRightDelete, OnDelete)
    ON_BN_CLICKED(kExRightImport, OnImportExRights)
    ON_BN_CLICKED(kFinanceImport, OnImportFinance)
    ON_NOTIFY(LVN_ITEMCHANGED, kExRightStockList, OnStockListChanged)
    ON_REGISTERED_MESSAGE_NAME("Compile Drag Data", OnCompileDragData)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kSkinnedTickList = 19;
constexpr int kSkinnedPlainList = 20;
constexpr WPARAM kDoubleClick = 515;
CDlgExRightManager* g_modeless = nullptr;

CString StockText(const StockEntry& stock)
{
    return stock.GetCode() + " " + CString(stock.name, static_cast<int>(strnlen(stock.name, sizeof(stock.name))));
}

// Domestic stocks, without the index categories of the exchanges.
bool IsListedStock(MarketType type)
{
    if (type < 0x1000 || type > 0x1FFF)
        return false;
    const int category = type & 0xF;
    return (type & 0xF00) == 0 || (category != 0 && category != 0xE);
}

}  // namespace

void FormatExRightRow(const ExRightItem& record, CString texts[5])
{
    texts[0].Format("%04d/%02d/%02d", record.date / 10000, record.date / 100 % 100, record.date % 100);
    texts[1].Format("%.3f", record.bonusShares * 10.0);
    texts[2].Format("%.3f", record.rightsShares * 10.0);
    texts[3].Format("%.3f", static_cast<double>(record.rightsPrice));
    texts[4].Format("%.3f", record.dividend * 10.0);
}

CDlgExRightManager::CDlgExRightManager(CWnd* pParent, CDlgExRightManager** ppOwner, int nMode)
    : CVelBaseDialog(kExRightManagerDialog, pParent, ppOwner), m_nMode(nMode), m_ppOwner(ppOwner)
{
}

void CDlgExRightManager::SetInitialStock(const StockEntry* pStock)
{
    m_pStock = pStock;
}

BOOL CDlgExRightManager::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_records.SetListType(static_cast<BYTE>(m_nMode == 2 ? kSkinnedPlainList : kSkinnedTickList));
    m_records.SubclassDlgItem(kExRightRecordList, this);
    m_stocks.SubclassDlgItem(kExRightStockList, this);
    if (m_nMode != 2)
        m_records.SetExtendedStyle(m_records.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_records.InsertColumn(0, "除权日", LVCFMT_RIGHT, 87);
    m_records.InsertColumn(1, "送股", LVCFMT_RIGHT, 48);
    m_records.InsertColumn(2, "配股", LVCFMT_RIGHT, 48);
    m_records.InsertColumn(3, "配股价", LVCFMT_RIGHT, 48);
    m_records.InsertColumn(4, "红利", LVCFMT_RIGHT, 48);
    CRect records, stocks;
    m_records.GetWindowRect(&records);
    m_stocks.GetWindowRect(&stocks);
    ScreenToClient(&records);
    ScreenToClient(&stocks);
    if (m_nMode == 1) {
        m_stocks.SetExtendedStyle(m_stocks.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        m_stocks.InsertColumn(0, "股票", LVCFMT_LEFT, stocks.Width() - 20);
        FillStockList();
    } else {
        m_stocks.ShowWindow(SW_HIDE);
        if (m_nMode == 2) {
            CRect client;
            GetClientRect(&client);
            m_records.MoveWindow(&client);
        } else {
            CRect both;
            both.UnionRect(&records, &stocks);
            m_records.MoveWindow(&both);
        }
    }
    ShowStock(m_pStock);
    CenterWindow();
    return TRUE;
}

void CDlgExRightManager::FillStockList()
{
    CPtrArray all;
    CountStocksInMarkets(&all, 0);
    const StockEntry* first = nullptr;
    int row = 0;
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        const auto* stock = static_cast<const StockEntry*>(all.GetAt(i));
        if (stock == nullptr)
            continue;
        if (first == nullptr)
            first = stock;
        if (!IsListedStock(stock->key.type))
            continue;
        const int at = m_stocks.InsertItem(row, StockText(*stock));
        m_stocks.SetItemData(at, reinterpret_cast<DWORD_PTR>(stock));
        ++row;
    }
    if (m_pStock == nullptr)
        m_pStock = first;
}

void CDlgExRightManager::ShowStock(const StockEntry* pStock)
{
    m_records.DeleteAllItems();
    m_pStock = pStock;
    if (pStock == nullptr)
        return;
    SetDlgItemText(kExRightStockText, StockText(*m_pStock));
    if (m_nMode == 1 && m_stocks.GetSafeHwnd() != NULL) {
        for (int i = 0; i < m_stocks.GetItemCount(); ++i) {
            const auto* row = reinterpret_cast<const StockEntry*>(m_stocks.GetItemData(i));
            if (row == nullptr || row->key != m_pStock->key)
                continue;
            m_stocks.EnsureVisible(i, FALSE);
            m_stocks.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_stocks.SetSelectionMark(i);
            break;
        }
    }
    const ExRightList* list = FindExRightList(&m_pStock->key);
    if (list == nullptr)
        return;
    for (size_t i = 0; i < list->size(); ++i)
        InsertRecordRow(static_cast<int>(i), (*list)[i]);
}

void CDlgExRightManager::InsertRecordRow(int row, const ExRightItem& record)
{
    const int at = m_records.InsertItem(std::min(row, m_records.GetItemCount()), "", record.kind == 1 ? 1 : 0);
    // The row keeps the record's date: the list's records move when one is inserted.
    m_records.SetItemData(at, static_cast<DWORD_PTR>(static_cast<uint32_t>(record.date)));
    FillRecordRow(record, at);
}

void CDlgExRightManager::FillRecordRow(const ExRightItem& record, int row)
{
    CString texts[5];
    FormatExRightRow(record, texts);
    for (int column = 0; column < 5; ++column)
        m_records.SetItemText(row, column, texts[column]);
}

ExRightItem* CDlgExRightManager::RecordOfRow(int row)
{
    if (m_pStock == nullptr || row < 0 || row >= m_records.GetItemCount())
        return nullptr;
    ExRightList* list = FindExRightList(&m_pStock->key);
    if (list == nullptr)
        return nullptr;
    const auto date = static_cast<int32_t>(static_cast<uint32_t>(m_records.GetItemData(row)));
    auto found = std::find_if(list->begin(), list->end(), [date](const ExRightItem& item) { return item.date == date; });
    return found != list->end() ? &*found : nullptr;
}

void CDlgExRightManager::AnnounceChange(const void* what)
{
    // The receivers never read lParam, whose meaning differs by sender.
    CFrameWnd* frame = GetActivePageFrame();
    if (frame == nullptr || frame->GetSafeHwnd() == NULL)
        return;
    static const UINT message = AfxRegisterWindowMessage("Compile Update Data");
    AfxSendInProcess(frame->GetSafeHwnd(), message, message, reinterpret_cast<LPARAM>(what));
}

void CDlgExRightManager::OnAdd()
{
    ExRightList* list = m_pStock != nullptr ? FindExRightList(&m_pStock->key) : nullptr;
    if (list == nullptr)
        return;
    ExRightItem record{};
    record.kind = kExRightKind;
    if (RunExRightRecordDialog(this, 1, record) != IDOK || record.date == 0)
        return;
    if (std::any_of(list->begin(), list->end(), [&](const ExRightItem& item) { return item.date == record.date; }))
        return;
    record.ComputeTerms();
    const auto later = std::find_if(list->begin(), list->end(), [&](const ExRightItem& item) { return item.date > record.date; });
    const int position = static_cast<int>(later - list->begin());
    list->insert(later, record);
    InsertRecordRow(position, record);
    AnnounceChange(&(*list)[static_cast<size_t>(position)]);
}

void CDlgExRightManager::OnModify()
{
    const int row = m_records.GetSelectionMark();
    ExRightItem* record = RecordOfRow(row);
    if (record == nullptr)
        return;
    ExRightItem copy = *record;
    if (RunExRightRecordDialog(this, 2, copy) != IDOK)
        return;
    // The list is looked up again: the dialog's run may have changed it.
    record = RecordOfRow(row);
    if (record == nullptr)
        return;
    copy.date = record->date;
    copy.kind = record->kind;
    copy.ComputeTerms();
    if (std::memcmp(&copy, record, sizeof(copy)) == 0)
        return;
    *record = copy;
    FillRecordRow(*record, row);
    AnnounceChange(record);
}

void CDlgExRightManager::OnDelete()
{
    const int row = m_records.GetSelectionMark();
    if (m_pStock == nullptr || RecordOfRow(row) == nullptr)
        return;
    if (GetDataMaintainServices().messageBox(this, "您确认要删除该项数据吗(Y/N)？", "警告", MB_OKCANCEL | MB_ICONWARNING) !=
        IDOK)
        return;
    ExRightList* list = FindExRightList(&m_pStock->key);
    const ExRightItem* record = RecordOfRow(row);
    if (list == nullptr || record == nullptr)
        return;
    list->erase(list->begin() + (record - list->data()));
    m_records.DeleteItem(row);
    AnnounceChange(list);
}

bool CDlgExRightManager::PickDataFile(LPCSTR filter, LPCSTR ext, CString& path)
{
    FileChoice choice;
    choice.open = true;
    choice.title = "引入数据";
    choice.filter = filter;
    choice.defaultExt = ext;
    if (!GetDataMaintainServices().chooseFile(this, choice))
        return false;
    path = choice.name;
    return true;
}

void CDlgExRightManager::OnImportExRights()
{
    CString path;
    if (!PickDataFile("除权数据 (*.PWR)|*.PWR||", "PWR", path))
        return;
    m_records.DeleteAllItems();
    if (m_pStock != nullptr) {
        if (ExRightList* list = FindExRightList(&m_pStock->key)) {
            list->clear();
            AnnounceChange(list);
        }
    }
    const int count = LoadExRightFile(path);
    CString text;
    text.Format("导入了 %i 组除权数据!", count);
    GetDataMaintainServices().messageBox(this, text, "提示", MB_OK | MB_ICONINFORMATION);
    if (count != 0) {
        ShowStock(m_pStock);
        AnnounceChange(&count);
    }
}

void CDlgExRightManager::OnImportFinance()
{
    CString path;
    if (!PickDataFile("财务数据 (*.FIN)|*.FIN||", "FIN", path))
        return;
    CString text;
    text.Format("导入了 %i 组财务数据!", LoadFinanceFile(path));
    GetDataMaintainServices().messageBox(this, text, "提示", MB_OK | MB_ICONINFORMATION);
}

LRESULT CDlgExRightManager::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    if (GetActivePageFrame() == nullptr)
        return 1;
    if (wParam == kDoubleClick || wParam == reinterpret_cast<WPARAM>(this)) {
        LVITEMA item{};
        if (!CVelListCtrlBase::ReadTickedItem(GetSafeHwnd(), wParam, lParam, &item))
            return 0;
        if (wParam == kDoubleClick) {
            OnModify();
            return 0;
        }
        ExRightItem* record = RecordOfRow(item.iItem);
        if (record == nullptr)
            return 0;
        record->kind = item.iImage == 1 ? 1 : 0;
        AnnounceChange(record);
        return 0;
    }
    static const UINT message = AfxRegisterWindowMessage("Compile Drag Data");
    if (lParam == 0 || !AfxCameFromThisProcess(GetSafeHwnd(), message, wParam, lParam))
        return 0;
    const auto* info = reinterpret_cast<const DragStockInfo*>(lParam);
    if (const StockEntry* stock = FindStockOrDefault(&info->key, false))
        ShowStock(stock);
    return reinterpret_cast<LRESULT>(GetSafeHwnd());
}

void CDlgExRightManager::OnStockListChanged(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNotify);
    const UINT wanted = LVIS_SELECTED | LVIS_FOCUSED;
    if (change != nullptr && (change->uNewState & wanted) == wanted && (change->uOldState & wanted) != wanted) {
        const auto* stock = reinterpret_cast<const StockEntry*>(m_stocks.GetItemData(change->iItem));
        if (stock != nullptr && (m_pStock == nullptr || stock->key != m_pStock->key))
            ShowStock(stock);
    }
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgExRightManager::OnSize(UINT nType, int cx, int cy)
{
    CVelBaseDialog::OnSize(nType, cx, cy);
    if (m_nMode == 2 && m_records.GetSafeHwnd() != NULL)
        m_records.MoveWindow(0, 0, cx, cy);
}

BOOL CDlgExRightManager::PreTranslateMessage(MSG* pMsg)
{
    if ((pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) || (pMsg->message == WM_CHAR && pMsg->wParam == 13)) {
        OnModify();
        return TRUE;
    }
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) && IsWizardKey(static_cast<UINT>(pMsg->wParam)) &&
        pMsg->wParam >= 0x20 && PassKeyToExpressWindow(this, pMsg, m_keyText) != NULL)
        return TRUE;
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

void CDlgExRightManager::OnOK()
{
    if (m_ppOwner != nullptr)
        DestroyWindow();
    else
        CVelBaseDialog::OnOK();
}

void CDlgExRightManager::OnCancel() { OnOK(); }

CDlgExRightManager* GetModelessExRightManager() { return g_modeless; }

int OpenExRightManager(CWnd* pParent, int nMode, const StockEntry* pStock)
{
    if ((nMode & 0xFF) == 1) {
        CDlgExRightManager dialog(AfxGetMainWnd(), nullptr, 1);
        dialog.SetInitialStock(pStock);
        return static_cast<int>(dialog.DoModal());
    }
    if (g_modeless == nullptr) {
        auto* dialog = new CDlgExRightManager(pParent, &g_modeless, nMode & 0xFF);
        g_modeless = dialog;
        dialog->SetInitialStock(pStock);
        if (!dialog->Create(kExRightManagerDialog, pParent)) {
            g_modeless = nullptr;
            delete dialog;
            return IDCANCEL;
        }
        dialog->SetWindowText("高级复权");
        dialog->ShowWindow(SW_SHOW);
        return IDOK;
    }
    g_modeless->ShowStock(pStock);
    g_modeless->ShowWindow(SW_SHOW);
    ::SetActiveWindow(g_modeless->GetSafeHwnd());
    return IDOK;
}
