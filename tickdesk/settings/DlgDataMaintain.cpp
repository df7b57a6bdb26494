/*
 * Lets the user change, insert or delete single bars of a chart pane, exchange the bars with a
 * file and upload them to the server. ShowBar copies the bar under the pane's cursor into the
 * edits; ApplyEdit reads them back, builds a new list of stored bars and hands the whole list to
 * the data set. Saving to a file and uploading both take their bars from StoredBars. The window is
 * modeless and the pane can disappear while it is open, so the handlers fetch the pane through
 * LivePane. Minute dates have one form in the pane and another in storage, and are converted on
 * the way in and out.
 */
#include "tickdesk/settings/DlgDataMaintain.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include "chartlib/objects/ChartDates.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/DataEditWindowSlot.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/QuoteFormat.h"
#include "datastore/FuturesMonthCode.h"
#include "datastore/LocalDataFolders.h"
#include "platform/classlib/File.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/RegisteredMessage.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/settings/DataMaintainServices.h"

IMPLEMENT_DYNAMIC(CDlgDataMaintain, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgDataMaintain, CVelBaseDialog)
    ON_BN_CLICKED(kDataMaintainSave, OnSaveEdit)
    ON_BN_CLICKED(kDataMaintainInsert, OnInsertEdit)
    ON_BN_CLICKED(kDataMaintainDelete, OnDeleteEdit)
    ON_BN_CLICKED(kDataMaintainDeleteAll, OnDeleteAll)
    ON_BN_CLICKED(kDataMaintainToFile, OnSaveToFile)
    ON_BN_CLICKED(kDataMaintainFromFile, OnLoadFromFile)
    ON_BN_CLICKED(kDataMaintainUpload, OnUpload)
    ON_CONTROL_RANGE(EN_CHANGE, kDataMaintainOpen, kDataMaintainAmount, OnValueChange)
    ON_REGISTERED_MESSAGE_NAME("Compile Data", OnCompileData)
END_MESSAGE_MAP()

namespace {

constexpr char kOnlyThreeToSave[] = "只有一分钟、五分钟、日线才能够保存，其他周期只是参照产生！";
constexpr char kOnlyThreeToLoad[] = "只有一分钟、五分钟、日线才能够装入！";
constexpr char kBarFileFilter[] = "数据文件 (*.day;*.min;*.nmn)|*.day;*.min;*.nmn|所有文件 (*.*)|*.*||";
constexpr UINT kEditFields[] = {kDataMaintainDate, kDataMaintainOpen, kDataMaintainHigh, kDataMaintainLow,
                                kDataMaintainClose, kDataMaintainVolume, kDataMaintainAmount};

// These two periods carry minute keys as dates; the conversions and the date label depend on it.
bool IsMinutePane(int period) { return period == 1 || period == 2; }

// A formatted number without the sign character the formatter puts first.
CString Unsigned(int64_t value, int64_t divisor, int16_t decimals)
{
    if (value == 0)
        return "0";
    char text[64] = "";
    FormatSignedLong(value, 0, divisor, decimals, text, sizeof text, 0);
    const char* start = text;
    // Drops one leading character at most. A negative value therefore loses its minus sign too.
    if (*start == '+' || *start == '-' || *start == ' ')
        ++start;
    return start;
}

// The whole text as a finite number, blanks around it allowed.
bool ReadNumber(const CString& text, double& value)
{
    const char* begin = text;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(begin, &end);
    // Refuses text without a number, values outside the range of a double, and the words "inf" and
    // "nan", which strtod accepts.
    if (end == begin || errno == ERANGE || !std::isfinite(value))
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Anything but blanks after the number fails the whole text: "12 " is read as 12, "12x" is
    // refused.
    return *end == '\0';
}

// value x scale rounded to the nearest whole number, within [low, high].
template <class T>
bool ScaledInRange(double value, double scale, T& out, double low = 0)
{
    // Rounding matters because a product can fall just short: 1.15 x 100 gives 114.99999999999999,
    // which a plain cast would turn into 114 rather than 115.
    const double scaled = std::round(value * scale);
    // Written as a negated comparison so that a NaN is refused as well. The output is left
    // untouched on failure.
    if (!(scaled >= low) || scaled > static_cast<double>(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(scaled);
    return true;
}

}  // namespace

// Tells whether bars of this period can be maintained at all, and gives the store's kind and the
// sub-folder. Either output may be null; on false neither is written.
bool GetMaintainedPeriod(int period, int16_t* kind, const char** folder)
{
    static const struct {
        int period;
        int16_t kind;
        const char* folder;
    } kPeriods[] = {{1, 0xC0, "一分钟\\"}, {2, 0x30, "五分钟\\"}, {6, 0x10, "日线\\"}};
    for (const auto& row : kPeriods) {
        if (row.period != period)
            continue;
        if (kind != nullptr)
            *kind = row.kind;
        if (folder != nullptr)
            *folder = row.folder;
        return true;
    }
    return false;
}

CString FormatBarDateLabel(int32_t date, int period)
{
    CString text;
    // Minute keys of later years exceed the signed range, so the arithmetic is unsigned. Key
    // 1503120935 splits into year 15, month and day 0312 and time 0935, and reads
    // 2025年03月12日-09:35.
    const uint32_t d = static_cast<uint32_t>(date);
    if (IsMinutePane(period)) {
        // The pane's minute keys count their years from 2010.
        text.Format("%04u年%02u月%02u日-%02u:%02u", 2010u + d / 100000000u, (d / 10000u % 10000u) / 100u,
                    d / 10000u % 100u, (d % 10000u) / 100u, d % 100u);
    } else if (period == 6) {
        // 20240315 gives 2024, 03 and 15. Periods other than this and the minute ones leave the
        // label empty.
        text.Format("%04d年%02d月%02d日", date / 10000, date / 100 % 100, date % 100);
    }
    return text;
}

std::vector<uint8_t> BuildDataMaintenancePacket(uint16_t type, const void* data, int length, uint16_t subKind)
{
    if (length <= 0 || data == nullptr)
        return {};
    // A head of 20 bytes plus the data, rounded up to a multiple of 8: 5 bytes of data give 25 and
    // so a packet of 32. Computed in 64 bits so that a length near the int limit cannot wrap; the
    // result must fit an int because the sender takes one.
    const uint64_t size = ((20 + static_cast<uint64_t>(length)) + 7) / 8 * 8;
    if (size > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return {};
    std::vector<uint8_t> packet(static_cast<size_t>(size), 0);
    PutValue<uint16_t>(packet.data(), 0, type);
    packet[2] = 0;
    // Holds the length of the data alone, so the receiver can tell it from the zero padding at the
    // end.
    PutValue<uint32_t>(packet.data(), 4, static_cast<uint32_t>(length));
    PutValue<uint16_t>(packet.data(), 16, 0xFFFF);
    PutValue<uint16_t>(packet.data(), 18, subKind);
    std::memcpy(packet.data() + 20, data, static_cast<size_t>(length));
    return packet;
}

void SendDataMaintenancePacket(uint16_t type, const void* data, int length, uint16_t subKind)
{
    // An empty packet means the input was refused, and nothing is sent.
    const std::vector<uint8_t> packet = BuildDataMaintenancePacket(type, data, length, subKind);
    if (!packet.empty())
        GetDataMaintainServices().sendToServer(packet.data(), static_cast<int>(packet.size()));
}

CWnd* MakeDataMaintainWindow(CCutTechAnalysis* pPane, CWnd* pParent, CWnd** ppOwner)
{
    auto* dialog = new CDlgDataMaintain(pPane, pParent, ppOwner);
    // The constructor creates the window itself and cannot return an error, so a missing handle is
    // the sign of failure. It has already cleared the owner's pointer by then.
    if (dialog->GetSafeHwnd() == NULL) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

CDlgDataMaintain::CDlgDataMaintain(CCutTechAnalysis* pPane, CWnd* pParent, CWnd** ppOwner)
    : CVelBaseDialog(kDataMaintainDialog, pParent, &m_pSelf), m_pPane(pPane), m_ppOwner(ppOwner)
{
    m_pSelf = this;
    m_paneId = pPane != nullptr ? pPane->id : 0;
    // Set before Create, because OnInitDialog already runs inside that call.
    if (m_ppOwner != nullptr)
        *m_ppOwner = this;
    if (!Create(kDataMaintainDialog, pParent)) {
        // Cleared only while it still names this object, so another dialog's entry is not wiped
        // out.
        if (m_ppOwner != nullptr && *m_ppOwner == this)
            *m_ppOwner = nullptr;
        m_ppOwner = nullptr;
        m_pSelf = nullptr;
        return;
    }
    ShowWindowAnimated(SW_SHOWNORMAL);
}

BOOL CDlgDataMaintain::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_hOwnWindow = GetSafeHwnd();
    SetDataEditWindow(m_hOwnWindow);
    ShowBar(-1);
    // Filling the edits raises EN_CHANGE and OnValueChange marks the bar as modified, so the flag
    // has to be cleared after ShowBar.
    m_bModified = false;
    return TRUE;
}

void CDlgDataMaintain::OnDestroyed()
{
    // The handle is gone from the object by now: the one kept at the start is compared.
    if (m_hOwnWindow != NULL && GetDataEditWindow() == m_hOwnWindow)
        SetDataEditWindow(NULL);
    if (m_ppOwner != nullptr && *m_ppOwner == this)
        *m_ppOwner = nullptr;
}

CCutTechAnalysis* CDlgDataMaintain::LivePane() const
{
    // The id is checked along with the address: a new pane may be allocated where the old one was,
    // and the address alone would match it.
    return m_pPane != nullptr && CCutTechAnalysis::IsLivePane(m_pPane, m_paneId) ? m_pPane : nullptr;
}

KLineDataSet* CDlgDataMaintain::PaneData() const
{
    CCutTechAnalysis* pane = LivePane();
    return pane != nullptr ? pane->mainDataSet : nullptr;
}

// Returns the index only if working and stored bars correspond one to one, by count and by every
// date; otherwise -1. Two working bars built from ten stored ones differ in count and give -1. An
// adjustment that changes prices but not dates still passes.
int CDlgDataMaintain::StoredIndex(const KLineDataSet& data, int index)
{
    if (index < 0 || index >= data.barCount || data.barCount != data.rawBarCount || data.RawBars() == nullptr ||
        data.GetBars() == nullptr)
        return -1;
    const BarRecord* working = data.GetBars();
    const BarRecord* raw = data.RawBars();
    for (int i = 0; i < data.barCount; ++i)
        if (working[i].date != raw[i].date)
            return -1;
    return index;
}

void CDlgDataMaintain::Message(LPCSTR text, UINT type)
{
    GetDataMaintainServices().messageBox(this, text, "提示", type);
}

LRESULT CDlgDataMaintain::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    // The pane's address only counts from a sender of this process, for a pane still alive.
    static const UINT message = AfxRegisterWindowMessage("Compile Data");
    // A null address is the signal to close. Nothing of the object is used after DestroyWindow.
    if (lParam == 0) {
        DestroyWindow();
        return 0;
    }
    if (!AfxCameFromThisProcess(GetSafeHwnd(), message, wParam, lParam))
        return 0;
    auto* pane = reinterpret_cast<CCutTechAnalysis*>(lParam);
    // Only a pane the pane list knows is read.
    if (!CCutTechAnalysis::IsLivePane(pane))
        return 0;
    m_bModified = false;
    m_pPane = pane;
    // The message brings only an address, so the id is taken from the pane once it is known to be
    // alive. Later LivePane calls compare both.
    m_paneId = pane->id;
    ShowBar(-1);
    return 0;
}

void CDlgDataMaintain::OnValueChange(UINT)
{
    m_bModified = true;
    // ResetFields disables the button after an edit; typing makes it available again.
    if (CWnd* button = GetDlgItem(kDataMaintainSave))
        button->EnableWindow(TRUE);
}

void CDlgDataMaintain::EnableEditButtons(BOOL enable)
{
    for (UINT id : {kDataMaintainSave, kDataMaintainInsert, kDataMaintainDelete})
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(enable);
}

// Index -1 stands for the bar under the pane's cursor. With no live pane the fields keep what they
// show.
void CDlgDataMaintain::ShowBar(int index)
{
    CCutTechAnalysis* pane = LivePane();
    if (pane == nullptr)
        return;
    if (index == -1)
        index = pane->cursorBar;
    KLineDataSet* data = pane->mainDataSet;
    if (data == nullptr || data->barCount <= 0 || data->GetBars() == nullptr || index < 0 || index >= data->barCount) {
        // Marks that no bar is shown, and ApplyEdit refuses to work until one is.
        m_nShown = -1;
        return;
    }
    EnableEditButtons(TRUE);
    m_nShown = index;
    // Remembered so that ApplyEdit can tell when the pane has changed to another data set, where
    // the index would mean a different bar.
    m_pShownData = data;
    const BarRecord& working = data->GetBars()[index];
    const int stored = StoredIndex(*data, index);
    // An ex-rights adjustment changes only the working bars: the stored values are the ones edited.
    m_bar = stored >= 0 ? data->RawBars()[stored] : working;
    if (GetMainDataObject() == nullptr)
        return;
    const int unit = GetPriceUnit(&data->stockKey);
    const int16_t decimals = static_cast<int16_t>(GetPriceDecimals(&data->stockKey));
    SetDlgItemText(kDataMaintainDate, Unsigned(m_bar.date, 1, -6));
    CString label = FormatBarDateLabel(m_bar.date, pane->periodType);
    // The note appears when the pane draws values other than the stored ones being edited, so the
    // user knows why the numbers differ from the chart.
    if (stored >= 0 && !label.IsEmpty() &&
        (m_bar.open != working.open || m_bar.high != working.high || m_bar.low != working.low ||
         m_bar.close != working.close || m_bar.volume != working.volume || m_bar.amount != working.amount))
        label += " (未复权)";
    SetDlgItemText(kDataMaintainDateLabel, label);
    const int32_t prices[] = {m_bar.open, m_bar.high, m_bar.low, m_bar.close};
    // The four price edits have consecutive ids in the order of the array. A unit that is not
    // positive is replaced by 1, as it is the divisor.
    for (int i = 0; i < 4; ++i)
        SetDlgItemText(kDataMaintainOpen + static_cast<UINT>(i), Unsigned(prices[i], unit > 0 ? unit : 1, decimals));
    CString text;
    text.Format("%.0f", static_cast<double>(m_bar.volume));
    SetDlgItemText(kDataMaintainVolume, text);
    // The amount is stored in thousands and shown in full: 1234 appears as 1234000. ReadEdits
    // divides again, so a typed 1234567 becomes 1235.
    text.Format("%.0f", static_cast<double>(m_bar.amount) * 1000.0);
    SetDlgItemText(kDataMaintainAmount, text);
}

// Each text must read as a number that its field can hold; the first that does not is
// refocused and nothing is taken.
bool CDlgDataMaintain::ReadEdits(BarRecord& bar)
{
    // m_pShownData is used without a check here; ApplyEdit has already compared it with the live
    // data set.
    const int unit = std::max(1, GetPriceUnit(&m_pShownData->stockKey));
    // Fields without an edit of their own stay zero. After a failure the bar may be partly filled,
    // and ApplyEdit discards it.
    bar = BarRecord{};
    double values[7] = {};
    for (int i = 0; i < 7; ++i) {
        CString text;
        GetDlgItemText(kEditFields[i], text);
        text.Trim();
        bool good = ReadNumber(text, values[i]);
        if (good && i == 0) {
            // A date must be whole and at least 1. Without the floor test 20240315.5 would be
            // rounded to 20240316 and accepted.
            good = ScaledInRange(values[0], 1.0, bar.date, 1) && values[0] == std::floor(values[0]);
        } else if (good && i <= 4) {
            int32_t* prices[] = {&bar.open, &bar.high, &bar.low, &bar.close};
            // Prices are typed in display units and stored multiplied by the price unit: with a
            // unit of 100, 12.34 is stored as 1234.
            good = ScaledInRange(values[i], unit, *prices[i - 1]);
        } else if (good && i == 5) {
            good = ScaledInRange(values[i], 1.0, bar.volume);
        } else if (good) {
            good = ScaledInRange(values[i], 0.001, bar.amount);
        }
        if (!good) {
            if (CWnd* edit = GetDlgItem(kEditFields[i])) {
                edit->SetFocus();
                ::SendMessageA(edit->GetSafeHwnd(), EM_SETSEL, 0, -1);
            }
            return false;
        }
    }
    return true;
}

// Kind 0 replaces the shown bar, 1 inserts the edited bar in front of it, and any other value
// deletes it. Deleting (2) needs no change in the fields first. Returns 1 when the bars were
// replaced and 0 when nothing was done.
int CDlgDataMaintain::ApplyEdit(int kind)
{
    if (m_nShown == -1 || (!m_bModified && kind != 2))
        return 0;
    KLineDataSet* data = PaneData();
    if (data == nullptr || data->barCount <= 0 || data->GetBars() == nullptr || data != m_pShownData ||
        m_nShown >= data->barCount || GetMainDataObject() == nullptr)
        return 0;
    // The working bars may carry an ex-rights adjustment or be built from several stored bars;
    // handing them back as stored would adjust twice or mix periods in the user's file.
    const int stored = StoredIndex(*data, m_nShown);
    if (stored < 0) {
        Message("当前显示的K线由多根原始K线合成，不能在此修改！请在一分钟、五分钟或日线上修改。");
        return 0;
    }
    BarRecord bar{};
    if (kind != 2 && !ReadEdits(bar))
        return 0;
    const BarRecord* bars = data->RawBars();
    const auto shown = static_cast<size_t>(stored);
    // Works on a copy, so that ReplaceBars is not handed the data set's own buffer. With stored
    // bars A, B, C and B shown, inserting X gives A, X, B, C.
    std::vector<BarRecord> list(bars, bars + data->rawBarCount);
    if (kind == 0)
        list[shown] = bar;
    else if (kind == 1)
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(shown), bar);
    else
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(shown));
    // Deleting the last remaining bar leaves an empty list, which is passed as null with a count
    // of 0.
    data->ReplaceBars(list.empty() ? nullptr : list.data(), static_cast<int>(list.size()));
    // The old index may now stand for another bar, so a bar has to be shown again before the next
    // edit.
    ResetFields();
    return 1;
}

void CDlgDataMaintain::ResetFields()
{
    m_nShown = -1;
    for (UINT id : kEditFields)
        SetDlgItemText(id, "");
    SetDlgItemText(kDataMaintainDateLabel, "");
    // Comes after the edits are emptied, since that raises EN_CHANGE and would set the flag and
    // enable the save button again.
    m_bModified = false;
    EnableEditButtons(FALSE);
}

// Gives a copy of the stored bars in the form used outside the pane; the pane's own bars are not
// touched. Empty when the pane is gone or has no bars.
std::vector<BarRecord> CDlgDataMaintain::StoredBars() const
{
    const KLineDataSet* data = PaneData();
    if (data == nullptr || data->rawBarCount <= 0 || data->RawBars() == nullptr)
        return {};
    std::vector<BarRecord> bars(data->RawBars(), data->RawBars() + data->rawBarCount);
    // LivePane cannot be null here, because PaneData has just found its data set through it.
    const bool minutes = IsMinutePane(LivePane()->periodType);
    for (BarRecord& bar : bars) {
        if (minutes)
            bar.date = static_cast<int32_t>(ChartMinuteKeyToStored(static_cast<uint32_t>(bar.date)));
        bar.attachment = 0;  // an id inside this process only
    }
    return bars;
}

CString CDlgDataMaintain::ProposedFile(int16_t kind, const char* subFolder, bool futuresShort, CString& folder) const
{
    const KLineDataSet* data = PaneData();
    // The callers have checked that the pane has a data set; this line relies on it.
    StockKey key = data->stockKey;
    StockKey shortKey{};
    // Only types whose top four bits equal 4 are tried, such as 0x4201. The full key stays in use
    // when no month code is found.
    if (futuresShort && (key.type & 0xF000) == 0x4000 && GetFuturesMonthCode(key, shortKey) == 1)
        key = shortKey;
    const CString root = GetFolderPath(kFolderModifiedData);
    CString path;
    GetLocalDataFilePath(path, &key, kind, 2, root, nullptr);
    path.Trim();
    // The kind's own sub-folder of the store gives way to the period's folder of "修改数据".
    const int slash = path.ReverseFind('\\');
    folder = root + subFolder;
    CreateFolderPath(folder, true);
    // Only the file name is returned; the folder goes back through the reference and is created
    // here, before the user has confirmed anything.
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

void CDlgDataMaintain::OnSaveToFile()
{
    CCutTechAnalysis* pane = LivePane();
    if (pane == nullptr)
        return;
    int16_t kind = 0;
    const char* subFolder = nullptr;
    if (!GetMaintainedPeriod(pane->periodType, &kind, &subFolder)) {
        Message(kOnlyThreeToSave);
        return;
    }
    const KLineDataSet* data = PaneData();
    if (data == nullptr || data->barCount <= 0 || data->rawBarCount <= 0)
        return;
    FileChoice choice;
    choice.open = false;
    choice.filter = kBarFileFilter;
    choice.name = ProposedFile(kind, subFolder, true, choice.folder);
    if (!GetDataMaintainServices().chooseFile(this, choice))
        return;
    // A read-only file is the user's to keep.
    const DWORD attributes = ::GetFileAttributesA(choice.name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        Message("数据文件只读，不能写入，原文件未改动！");
        return;
    }
    // The file is a bare array of records without a head, which is why OnLoadFromFile can check a
    // file only by its size.
    const std::vector<BarRecord> bars = StoredBars();
    // Written aside and moved over the old file, which a failure leaves whole.
    if (!WriteFileAside(choice.name, bars.data(), bars.size() * sizeof(BarRecord)))
        Message("数据文件写入失败，原文件未改动！");
}

void CDlgDataMaintain::OnLoadFromFile()
{
    CCutTechAnalysis* pane = LivePane();
    if (pane == nullptr)
        return;
    int16_t kind = 0;
    const char* subFolder = nullptr;
    if (!GetMaintainedPeriod(pane->periodType, &kind, &subFolder)) {
        Message(kOnlyThreeToLoad);
        return;
    }
    KLineDataSet* data = PaneData();
    if (data == nullptr)
        return;
    FileChoice choice;
    choice.open = true;
    choice.filter = kBarFileFilter;
    choice.name = ProposedFile(kind, subFolder, false, choice.folder);
    if (!GetDataMaintainServices().chooseFile(this, choice))
        return;
    CFile file;
    if (!file.Open(choice.name, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) {
        Message("文件不存在！");
        return;
    }
    const uint64_t length = file.GetLength();
    // An empty file is passed over without a message and leaves the pane as it was.
    if (length == 0)
        return;
    // The size must be a whole number of records and within the limit, and is tested before memory
    // is reserved for it.
    if (length % sizeof(BarRecord) != 0 || length > kMaxLoadBytes) {
        file.Close();
        Message("无效的文件格式！");
        return;
    }
    std::vector<BarRecord> bars(static_cast<size_t>(length / sizeof(BarRecord)));
    if (file.Read(bars.data(), static_cast<UINT>(length)) != length) {
        file.Close();
        Message("无效的文件格式！");
        return;
    }
    file.Close();
    StockEntry* entry = GetMainDataObject() != nullptr ? FindStockOrDefault(&data->stockKey, false) : nullptr;
    if (entry == nullptr) {
        Message("无此代码！");
        return;
    }
    // The reverse of the conversion in StoredBars: minute dates from the file become the pane's
    // keys before the bars are handed over.
    if (IsMinutePane(pane->periodType))
        ConvertStoredMinuteBars(bars.data(), static_cast<int>(bars.size()));
    for (BarRecord& bar : bars)
        bar.attachment = 0;
    pane->SetStock(entry);
    // Fetched again because setting the stock may give the pane another data set; the earlier
    // pointer must not be used after that call.
    if ((data = PaneData()) == nullptr)
        return;
    data->ReplaceBars(bars.data(), static_cast<int>(bars.size()));
    pane->SetEndOfDataMarkers();
}

void CDlgDataMaintain::OnDeleteAll()
{
    CCutTechAnalysis* pane = LivePane();
    if (pane == nullptr)
        return;
    int16_t kind = 0;
    if (!GetMaintainedPeriod(pane->periodType, &kind, nullptr)) {
        Message(kOnlyThreeToSave);
        return;
    }
    KLineDataSet* data = PaneData();
    if (data == nullptr || data->barCount <= 0 || data->rawBarCount <= 0)
        return;
    // Only the pane's own stock's file of the kind, in the store's folders.
    CString path;
    GetLocalDataFilePath(path, &data->stockKey, kind, 0, "", nullptr);
    if (!path.IsEmpty())
        ::DeleteFileA(path);
    // The bars in memory are dropped as well before the pane reloads, so the deleted ones are not
    // kept.
    data->ReplaceBars(nullptr, 0);
    pane->ReloadData();
}

void CDlgDataMaintain::OnUpload()
{
    CCutTechAnalysis* pane = LivePane();
    if (pane == nullptr)
        return;
    int16_t kind = 0;
    // Other periods are ignored without a message here, unlike in the file commands.
    if (!GetMaintainedPeriod(pane->periodType, &kind, nullptr))
        return;
    const KLineDataSet* data = PaneData();
    if (data == nullptr || data->barCount <= 0 || data->rawBarCount <= 0)
        return;
    CString host;
    int port = 0;
    if (!GetDataMaintainServices().uploadServer(host, port)) {
        Message("没有连接网络！");
        return;
    }
    // The bar count of the head is 16 bits.
    if (data->rawBarCount > kMaxUploadBars) {
        CString text;
        text.Format("数据超过%d条，不能上传到服务器！", kMaxUploadBars);
        Message(text);
        return;
    }
    CString question;
    question.Format("向服务器 %s:%i 更新数据。\r\n\r\n确定吗？", static_cast<LPCSTR>(host), port);
    // No is the default button, so pressing Enter by habit does not start the upload.
    if (GetDataMaintainServices().messageBox(this, question, "提示", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return;
    const std::vector<BarRecord> bars = StoredBars();
    // A head of 20 bytes comes first: the bar count at 8, the kind at 10 and the stock key from
    // 12, with the records starting at 20. The first 8 bytes stay zero. The key must fit the 8
    // bytes before the records, or they would overwrite its end.
    std::vector<uint8_t> upload(20 + bars.size() * sizeof(BarRecord), 0);
    PutValue<uint16_t>(upload.data(), 8, static_cast<uint16_t>(bars.size()));
    PutValue<uint16_t>(upload.data(), 10, static_cast<uint16_t>(kind));
    std::memcpy(upload.data() + 12, &data->stockKey, sizeof(StockKey));
    std::memcpy(upload.data() + 20, bars.data(), bars.size() * sizeof(BarRecord));
    // The packet builder puts its own 20-byte head in front, so the bar count ends up at byte 28
    // of what is sent.
    SendDataMaintenancePacket(kBarUploadType, upload.data(), static_cast<int>(upload.size()), kBarUploadSubKind);
}
