#include "tickdesk/settings/DataBuildData.h"
#include <commctrl.h>
#include <cstring>
#include <memory>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/Dates.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/DownloadNotices.h"
#include "tickdesk/settings/DataMaintenanceServices.h"
#include "tickdesk/settings/DataMaintenanceTarget.h"
#include "tickdesk/settings/DataPageDialogs.h"
#include "formula/engine/RangeItem.h"
#include "tickdesk/tools/RangeStocks.h"
#include "tickdesk/tools/ToolFrameServices.h"
#include "formula/engine/WizardKeyRecord.h"

IMPLEMENT_DYNCREATE(CDataBuildData, CZqPropertyPageBase)

BEGIN_MESSAGE_MAP(CDataBuildData, CZqPropertyPageBase)
    ON_BN_CLICKED(kDataBuildAddStock, OnAddStock)
    ON_BN_CLICKED(kDataBuildReset, OnReset)
    ON_BN_CLICKED(kDataBuildBrowse, OnBrowse)
    ON_BN_CLICKED(kDataBuildByDates, OnPeriodMode)
    ON_BN_CLICKED(kDataBuildByDays, OnPeriodMode)
    ON_BN_CLICKED(kDataBuildRun, OnBuild)
    ON_REGISTERED_MESSAGE_NAME("Compile Drag Data", OnCompileDragData)
    ON_NOTIFY(LVN_ITEMCHANGED, kDataBuildList, OnListItemChanged)
END_MESSAGE_MAP()

namespace {

constexpr char kSaveFilter[] =
    "睿投宝典数据 (*.kvt,*.day,*.nmn,*.dat,*.dad,*.zip)|*.kvt;*.day;*.nmn;*.dat;*.dad;*.zip|所有文件 (*.*)|*.*||";
constexpr char kSettingsWrong[] = " 设置有误，请重新调整！ ";
constexpr char kOutOfRange[] = " 您输入的数值太大,导致了时间越界,请重新调整！ ";
constexpr WPARAM kWizardAnswer = 515;
constexpr uint16_t kBuildRequest = 0x0800;
constexpr int kEarliestYear = 1987;
constexpr int64_t kTicksPerDay = 864000000000LL;  // FILETIME units

UINT CompileDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("Compile Data");
    return message;
}

int DateOf(const SYSTEMTIME& time) { return time.wYear * 10000 + time.wMonth * 100 + time.wDay; }

SYSTEMTIME Day(WORD year, WORD month, WORD day)
{
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    return time;
}

int PickerDate(HWND picker)
{
    SYSTEMTIME time{};
    ::SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return DateOf(time);
}

// The yyyymmdd of now less the days; 0 when that falls before 1601.
int DateDaysBack(int64_t days)
{
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const int64_t ticks = (static_cast<int64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime);
    if (days < 0 || days > ticks / kTicksPerDay)
        return 0;
    const int64_t back = ticks - days * kTicksPerDay;
    FILETIME then{static_cast<DWORD>(back), static_cast<DWORD>(back >> 32)}, local{};
    SYSTEMTIME time{};
    if (!::FileTimeToLocalFileTime(&then, &local) || !::FileTimeToSystemTime(&local, &time))
        return 0;
    return DateOf(time);
}

bool FileExists(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

CDataBuildData::CDataBuildData() : CZqPropertyPageBase(kDataBuildPage, 0u) {}

BOOL CDataBuildData::OnInitDialog()
{
    CZqPropertyPageBase::OnInitDialog();
    m_list.SubclassDlgItem(kDataBuildList, this);
    m_list.SetListType(18);
    RECT client{};
    ::GetClientRect(m_list.m_hWnd, &client);
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    column.cx = client.right - ::GetSystemMetrics(SM_CXVSCROLL);
    ::SendMessageA(m_list.m_hWnd, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    FillCategoryList();
    ::CheckRadioButton(m_hWnd, kDataBuildDaily, kDataBuildFiveMinute, kDataBuildDaily);
    ::CheckRadioButton(m_hWnd, kDataBuildByDates, kDataBuildByDays, kDataBuildByDates);
    SYSTEMTIME range[2] = {Day(1978, 1, 1), Day(2038, 1, 1)};
    for (UINT picker : {kDataBuildFirstDate, kDataBuildLastDate})
        ::SendMessageA(Control(picker), DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    SetDlgItemText(kDataBuildDays, "");
    OnPeriodMode();
    return TRUE;
}

void CDataBuildData::AddRow(const CString& text, LPARAM data, bool bTicked)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = RowCount();
    item.pszText = const_cast<LPSTR>(text.GetString());
    item.lParam = data;
    item.iImage = bTicked ? 1 : 0;
    ::SendMessageA(m_list.m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

void CDataBuildData::FillCategoryList()
{
    ForEachMarket([&](MarketType word, MarketInfo* market) {
        if (market == nullptr || word == 0x1400 || (word & 0xF000) == 0xF000)
            return true;
        const int count = std::min<int>(market->block.categoryCount, kMaxMarketCategories);
        for (int i = 0; i < count; ++i) {
            CString name(market->block.categoryNames[i],
                         static_cast<int>(strnlen(market->block.categoryNames[i], kCategoryNameSize)));
            name.Trim();
            if (!name.IsEmpty())
                AddRow(name, static_cast<LPARAM>(market->block.categories[i].type), false);
        }
        return true;
    });
    m_nCategoryRows = RowCount();
}

int CDataBuildData::RowCount() const
{
    return static_cast<int>(::SendMessageA(m_list.m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

bool CDataBuildData::IsRowTicked(int nRow) const
{
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = nRow;
    return ::SendMessageA(m_list.m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) && item.iImage == 1;
}

void CDataBuildData::SetRowTicked(int nRow, bool bTicked)
{
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = nRow;
    item.iImage = bTicked ? 1 : 0;
    ::SendMessageA(m_list.m_hWnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

bool CDataBuildData::ByDays() const { return ::IsDlgButtonChecked(m_hWnd, kDataBuildByDays) == BST_CHECKED; }

void CDataBuildData::OnPeriodMode()
{
    const bool days = ByDays();
    for (UINT id : {kDataBuildFirstDate, kDataBuildLastDate})
        ::ShowWindow(Control(id), days ? SW_HIDE : SW_SHOW);
    for (UINT id : {kDataBuildDays, kDataBuildDaysHint})
        ::ShowWindow(Control(id), days ? SW_SHOW : SW_HIDE);
}

BOOL CDataBuildData::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_DEADCHAR) {
        const HWND focus = ::GetFocus();
        const bool typing = focus == Control(kDataBuildFile) || focus == Control(kDataBuildDays) ||
                            focus == Control(kDataBuildFirstDate) || focus == Control(kDataBuildLastDate) ||
                            ::IsChild(Control(kDataBuildFirstDate), focus) ||
                            ::IsChild(Control(kDataBuildLastDate), focus) ||
                            (pMsg->wParam == VK_SPACE && focus == m_list.m_hWnd);
        if (!typing && GetToolFrameServices().PassKeyToExpressWindow(this, pMsg) != NULL)
            return TRUE;
    }
    return CZqPropertyPageBase::PreTranslateMessage(pMsg);
}

void CDataBuildData::OnAddStock()
{
    if (const HWND frame = GetToolActiveFrame()) {
        WizardKeyRecord key{m_hWnd, 0};
        AfxSendInProcess(frame, CompileDataMessage(), 23, reinterpret_cast<LPARAM>(&key));
    }
}

LRESULT CDataBuildData::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    // The list's own tick and double-click notices.
    if (wParam == reinterpret_cast<WPARAM>(this) || wParam == kWizardAnswer)
        return 0;
    static const UINT dragMessage = ::RegisterWindowMessageA("Compile Drag Data");
    if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, dragMessage, wParam, lParam))
        return 0;
    if (GetToolActiveFrame() == NULL)
        return 1;
    const auto* info = reinterpret_cast<const DragStockInfo*>(lParam);
    StockKey key;
    std::memcpy(&key, &info->key, sizeof key);
    const StockEntry* stock = FindStock(&key, true);
    if (stock == nullptr)
        return 0;
    m_added.push_back(stock->key);
    AddRow(stock->GetName(), kRangeItemStockCode, true);
    return 0;
}

void CDataBuildData::OnListItemChanged(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CDataBuildData::OnReset()
{
    for (int row = 0; row < RowCount(); ++row)
        SetRowTicked(row, false);
}

bool CDataBuildData::BrowseOutput()
{
    CString path;
    if (!GetDataPageDialogs().chooseFile(this, false, "保存到数据文件", kSaveFilter, path))
        path.Empty();
    SetDlgItemText(kDataBuildFile, path);
    return !path.IsEmpty();
}

void CDataBuildData::OnBrowse() { BrowseOutput(); }

int CDataBuildData::Box(LPCSTR text, UINT type) { return GetDataPageDialogs().messageBox(this, text, type); }

void CDataBuildData::CollectRange()
{
    CPtrArray items;
    std::vector<std::unique_ptr<RangeItem>> owned;
    std::vector<StockKey> stocks;
    for (int row = 0; row < RowCount(); ++row) {
        if (!IsRowTicked(row))
            continue;
        if (row >= m_nCategoryRows) {
            const size_t added = static_cast<size_t>(row - m_nCategoryRows);
            if (added < m_added.size())
                stocks.push_back(m_added[added]);
            continue;
        }
        char text[256] = {};
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(m_list.m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        auto range = std::make_unique<RangeItem>();
        range->name = text;
        range->code = static_cast<int32_t>(item.lParam);
        items.Add(range.get());
        owned.push_back(std::move(range));
    }
    CollectBlockStocks(&items);
    // Added securities by their whole key: a code alone names a stock in several markets.
    CPtrArray& selected = RangeStockArray();
    for (const StockKey& key : stocks) {
        StockEntry* stock = FindStock(&key, false);
        bool present = stock == nullptr;
        for (INT_PTR i = 0; i < selected.GetSize() && !present; ++i)
            present = static_cast<StockEntry*>(selected[i])->key == key;
        if (!present)
            selected.Add(stock);
    }
    std::vector<const StockEntry*> stocksToBuild;
    stocksToBuild.reserve(static_cast<size_t>(selected.GetSize()));
    for (INT_PTR i = 0; i < selected.GetSize(); ++i)
        stocksToBuild.push_back(static_cast<const StockEntry*>(selected[i]));
    SetBuildSelection(std::move(stocksToBuild));
}

void CDataBuildData::OnBuild()
{
    CString file;
    GetDlgItemText(kDataBuildFile, file);
    file.Trim();
    if (file.IsEmpty()) {
        if (!BrowseOutput())
            return;
        GetDlgItemText(kDataBuildFile, file);
    }
    if (FileExists(file)) {
        CString question;
        question.Format("指定文件: %s 已经存在，如果继续，文件将被覆盖，继续吗？", file.GetString());
        if (Box(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    CollectRange();
    const bool days = ByDays();
    CString countText;
    GetDlgItemText(kDataBuildDays, countText);
    const int64_t count = _strtoi64(countText.GetString(), nullptr, 10);
    int first = PickerDate(Control(kDataBuildFirstDate));
    const int last = PickerDate(Control(kDataBuildLastDate));
    const bool wrong = RangeStockArray().GetSize() == 0 || (days ? count < 0 : first > last || last > GetTodayDate());
    if (wrong) {
        Box(kSettingsWrong, MB_OK | MB_ICONWARNING);
        return;
    }
    if (days) {
        first = DateDaysBack(count);
        if (first <= 0 || first / 10000 < kEarliestYear) {
            Box(kOutOfRange, MB_OK | MB_ICONWARNING);
            return;
        }
    }
    DataJobRequest request;
    request.flags = kBuildRequest;
    request.first = static_cast<uint32_t>(first);
    request.second = static_cast<uint32_t>(days ? count : last);
    request.jobText = file;
    request.value18 = 0;
    request.value22 = ::IsDlgButtonChecked(m_hWnd, kDataBuildFiveMinute) == BST_CHECKED ? 1 : 0;
    SendDataJobAndCloseSheet(this, kDownloadRunJobRequest, &request);
}
