#include "formulaui/screening/DlgAlarmMan.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "datastore/SharedQuoteArea.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/screening/AlarmAnalysisHits.h"
#include "formulaui/screening/AlarmQuotes.h"
#include "formulaui/screening/DlgAlarmAnalysis.h"
#include "formulaui/screening/DlgAlarmParamSet.h"
#include "formulaui/screening/DlgAlarmSet.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"

namespace {

constexpr char kCaption[] = "提示...";
constexpr char kChooseFirst[] = "请先选择一个预警条件!";
constexpr char kStart[] = "启动选股";
constexpr char kStopText[] = "关闭选股";
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

bool g_running = false;

INT_PTR RunAlertDialog(CDlgAlarmMan* manager, AlarmCondition* alert, StockEntry* stock, bool isNew, CString* dailyBars) {
    CDlgAlarmSet dialog(manager, alert, stock, manager->GetSafeHwnd());
    dialog.SetMode(isNew ? CDlgAlarmSet::ModeNew : CDlgAlarmSet::ModeEdit);
    dialog.SetFormulaManager(manager->GetFormulaManager());
    const INT_PTR answer = dialog.DoModal();
    if (dailyBars != nullptr) *dailyBars = dialog.GetDailyBars();
    return answer;
}
CDlgAlarmMan::AlertEditor g_editor = &RunAlertDialog;

bool SameEntry(const StockEntry* a, const StockEntry* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->key == b->key && std::memcmp(a->name, b->name, sizeof a->name) == 0 &&
           std::memcmp(a->pinyin, b->pinyin, sizeof a->pinyin) == 0 && a->previousClose == b->previousClose &&
           a->averageVolume == b->averageVolume;
}

const char* RecordName(LPARAM value) {
    const auto* record = reinterpret_cast<const char* const*>(value);
    return record != nullptr && *record != nullptr && **record != '\0' ? *record : nullptr;
}

}  // namespace

bool IsAlarmRunning() { return g_running; }
void SetAlarmRunning(bool on) { g_running = on; }

AlertHitKey MakeAlertHitKey(const StockKey& stock, const CString& name) {
    AlertHitKey key{};
    key.stock = stock;
    std::memcpy(key.name, name.GetString(), std::min<size_t>(sizeof key.name, static_cast<size_t>(name.GetLength())));
    return key;
}

bool SameAlertHit(const AlertHitKey& a, const AlertHitKey& b) {
    // The whole key: Shanghai's 000001 and Shenzhen's 000001 are two stocks.
    return a.stock == b.stock && std::memcmp(a.name, b.name, sizeof a.name) == 0;
}

void CDlgAlarmMan::SetAlertEditor(AlertEditor editor) { g_editor = editor != nullptr ? editor : &RunAlertDialog; }

CDlgAlarmMan::CDlgAlarmMan(CWnd* owner, CDlgAlarmMan** slot, const char* settingFolder)
    : CVelBaseDialog(kAlarmManTemplate, owner, slot),
      m_settingFolder(settingFolder != nullptr ? CString(settingFolder) : GetFolderPath(kFolderSetting)) {}

CDlgAlarmMan::~CDlgAlarmMan() { FreeTasks(); }

CString CDlgAlarmMan::AlarmPath(const char* name) const {
    CString folder = m_settingFolder;
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\') folder += "\\";
    return folder + name;
}

LRESULT CDlgAlarmMan::Service(WPARAM code, LPARAM value) const {
    const HWND main = GetFormulaMainWindow();
    return main != NULL && ::IsWindow(main) ? AfxSendInProcess(main, g_msgCompileData, code, value) : 0;
}

bool CDlgAlarmMan::IsRunning() const { return g_running; }

BOOL CDlgAlarmMan::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    Service(kServiceRegister, reinterpret_cast<LPARAM>(m_hWnd));
    m_alertList.SubclassDlgItem(kAlertList, this);
    m_hitList.SubclassDlgItem(kHitList, this);
    m_alertList.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_hitList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    if (m_images.Create(kAlarmImages, 16, 1, RGB(255, 255, 255))) {
        m_alertList.SetImageList(&m_images, LVSIL_SMALL);
        m_hitList.SetImageList(&m_images, LVSIL_SMALL);
    }
    static const char* const kAlertColumns[] = {"选股条件", "选股类型", "选股股票", "选股次数", "选股状态"};
    for (int i = 0; i < 5; ++i) m_alertList.InsertColumn(i, kAlertColumns[i], LVCFMT_CENTER, i == 4 ? 100 : 70);
    static const char* const kHitColumns[] = {"选股代码", "选股条件", "选股时间(月-日 时:分)", "现价/盈亏"};
    for (int i = 0; i < 4; ++i) m_hitList.InsertColumn(i, kHitColumns[i], LVCFMT_CENTER, i < 2 ? 70 : 140);
    LoadAlerts();
    BuildTasks();
    LoadHits();
    FillAlertList();
    FillHitList(0);
    EnableAlertButtons(false);
    ::EnableWindow(::GetDlgItem(m_hWnd, kDeleteHit), FALSE);
    if (SharedQuoteArea::IsOpen() || SharedQuoteArea::Map(kSharedQuoteAreaName)) {
        SharedQuoteArea::ResetIfCounted();
        SharedQuoteArea::SetNotifyWindow(m_hWnd);
        WriteAlarmCodeList(AlarmStockTables());
        SelectAlertRow(0);
    }
    return TRUE;
}

void CDlgAlarmMan::LoadAlerts() {
    m_alerts.clear();
    const AlarmStockLookup lookup = [this](const StockKey& key) {
        StockKey copy = key;
        return reinterpret_cast<StockEntry*>(Service(kServiceStockOfKey, reinterpret_cast<LPARAM>(&copy)));
    };
    ReadAlarmConditionFile(AlarmPath(kAlarmConditionFile), lookup, m_alerts);
}

void CDlgAlarmMan::LoadHits() {
    m_hits.clear();
    ReadAlarmInfoFile(AlarmPath(kAlarmInfoFile), m_options, m_hits);
}

bool CDlgAlarmMan::SaveAlerts() const {
    std::vector<const AlarmCondition*> alerts;
    for (const auto& alert : m_alerts) alerts.push_back(alert.get());
    return WriteAlarmConditionFile(AlarmPath(kAlarmConditionFile), alerts);
}

void CDlgAlarmMan::FreeTasks() {
    for (INT_PTR i = 0; i < m_tasks.GetSize(); ++i) delete static_cast<AlarmTask*>(m_tasks.GetAt(i));
    m_tasks.RemoveAll();
    m_runningTasks.RemoveAll();
}

void CDlgAlarmMan::BuildTasks() {
    FreeTasks();
    const int32_t today = AlarmToday();
    for (auto& alert : m_alerts) m_tasks.Add(MakeAlarmTask(*alert, today).release());
}

void CDlgAlarmMan::RebuildRunningTasks() {
    m_runningTasks.RemoveAll();
    for (AlarmCondition* alert : m_running)
        for (size_t i = 0; i < m_alerts.size(); ++i)
            if (m_alerts[i].get() == alert) m_runningTasks.Add(m_tasks.GetAt(static_cast<INT_PTR>(i)));
}

template <class Change>
void CDlgAlarmMan::ChangeTasks(Change change) {
    if (!g_running) {
        change();
        BuildTasks();
        return;
    }
    // The scan reads the tasks: it has left them before they are freed.
    Service(kServiceStop, 0);
    Service(kServiceStop, reinterpret_cast<LPARAM>(m_hWnd));
    change();
    BuildTasks();
    RebuildRunningTasks();
    if (!m_runningTasks.IsEmpty()) Service(kServiceRun, reinterpret_cast<LPARAM>(&m_runningTasks));
}

void CDlgAlarmMan::AddAlert(std::unique_ptr<AlarmCondition> alert) {
    ChangeTasks([&] { m_alerts.push_back(std::move(alert)); });
    FillAlertList();
    SaveAlerts();
}

void CDlgAlarmMan::FillAlertList() {
    if (m_alertList.GetSafeHwnd() == NULL) return;
    m_alertList.DeleteAllItems();
    for (size_t i = 0; i < m_alerts.size(); ++i) {
        const AlarmCondition& alert = *m_alerts[i];
        const int row = static_cast<int>(i);
        m_alertList.InsertItem(row, alert.name, (alert.flags & kAlarmActive) != 0 ? 0 : 1);
        m_alertList.SetItemData(row, i);
        m_alertList.SetItemText(row, 1, AlarmTypeText(alert));
        CString stocks = alert.blockName;
        if (stocks.IsEmpty()) stocks.Format("%d支股票", static_cast<int>(alert.stocks.GetSize()));
        m_alertList.SetItemText(row, 2, stocks);
        CString hits;
        hits.Format("%d", alert.hitCount);
        m_alertList.SetItemText(row, 3, hits);
        m_alertList.SetItemText(row, 4, (alert.flags & kAlarmRunning) != 0 && g_running ? "选股中..." : "选股停止");
    }
    for (int row : m_checkedRows)
        if (row >= 0 && row < m_alertList.GetItemCount()) ListView_SetCheckState(m_alertList.m_hWnd, row, TRUE);
}

void CDlgAlarmMan::FillHitList(int fromRow) {
    if (m_hitList.GetSafeHwnd() == NULL) return;
    if (fromRow <= 0) {
        m_hitList.DeleteAllItems();
        fromRow = 0;
    }
    for (int row = fromRow; row < static_cast<int>(m_hits.size()); ++row) {
        const AlertHit& hit = *m_hits[static_cast<size_t>(row)];
        double price = 0;
        const SlotPrice state = LatestPrice(hit.stock, price);
        if (state == SlotPrice::End) break;
        const AlarmStock* stock = FindAlarmStock(hit.stock);
        const int at = m_hitList.InsertItem(row, stock != nullptr ? stock->name.Left(16) : hit.stock.GetCode(),
                                            2 + (hit.kind & 1));
        m_hitList.SetItemData(at, static_cast<DWORD_PTR>(row));
        m_hitList.SetItemText(at, 1, hit.text);
        m_hitList.SetItemText(at, 2, AlertHit::FormatTime(hit.time));
        const double change = stock != nullptr && state == SlotPrice::Price ? price - stock->previousClose / 1000.0 : 0.0;
        CString text;
        text.Format("%0.2f/%0.2f", price, change);
        m_hitList.SetItemText(at, 3, text);
        m_hitList.SetItemColor(at, change > 0 ? kRed : kBlue);
    }
}

void CDlgAlarmMan::EnableAlertButtons(bool on) {
    for (UINT id : {kDelete, kEdit}) ::EnableWindow(::GetDlgItem(m_hWnd, id), on ? TRUE : FALSE);
}

void CDlgAlarmMan::SelectAlertRow(int row) {
    if (m_alertList.GetSafeHwnd() == NULL || row < 0 || row >= m_alertList.GetItemCount()) return;
    m_alertList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_alertList.EnsureVisible(row, FALSE);
}

void CDlgAlarmMan::TakeCheckedRows() {
    m_running.clear();
    m_runningTasks.RemoveAll();
    m_checkedRows.clear();
    for (int row = 0; row < m_alertList.GetItemCount(); ++row) {
        if (!ListView_GetCheckState(m_alertList.m_hWnd, row)) continue;
        const size_t index = m_alertList.GetItemData(row);
        if (index >= m_alerts.size()) continue;
        m_checkedRows.push_back(row);
        m_runningTasks.Add(m_tasks.GetAt(static_cast<INT_PTR>(index)));
        m_running.push_back(m_alerts[index].get());
        m_alerts[index]->hitCount = 0;
    }
}

void CDlgAlarmMan::StartOrStop() {
    TakeCheckedRows();
    if (g_running) {
        Stop();
        return;
    }
    m_hits.clear();
    m_hitKeys.clear();
    m_hitList.DeleteAllItems();
    SetDlgItemText(kRun, kStopText);
    if (!m_running.empty()) {
        for (size_t i = 0; i < m_alerts.size(); ++i) {
            auto* task = static_cast<AlarmTask*>(m_tasks.GetAt(static_cast<INT_PTR>(i)));
            const bool active = (m_alerts[i]->flags & kAlarmActive) != 0;
            task->enabled = active ? 1 : 0;
            m_alerts[i]->flags = static_cast<uint16_t>(active ? m_alerts[i]->flags | kAlarmRunning
                                                              : m_alerts[i]->flags & ~kAlarmRunning);
        }
        if (Service(kServiceLoadCodeList, reinterpret_cast<LPARAM>(&m_runningTasks)) == 0) {
            // Nothing runs: the button says so.
            SetDlgItemText(kRun, kStart);
            return;
        }
        Service(kServiceRun, reinterpret_cast<LPARAM>(&m_runningTasks));
    }
    g_running = true;
    ::EnableWindow(::GetDlgItem(m_hWnd, kSettings), FALSE);
    EnableAlertButtons(false);
    ::EnableWindow(::GetDlgItem(m_hWnd, kDeleteHit), FALSE);
    FillAlertList();
}

void CDlgAlarmMan::StartFromMenu() {
    Activate(m_current, true);
    SetDlgItemText(kRun, kStopText);
    if (!m_runningTasks.IsEmpty()) {
        for (size_t i = 0; i < m_alerts.size(); ++i)
            static_cast<AlarmTask*>(m_tasks.GetAt(static_cast<INT_PTR>(i)))->enabled =
                (m_alerts[i]->flags & kAlarmActive) != 0 ? 1 : 0;
        if (Service(kServiceLoadCodeList, reinterpret_cast<LPARAM>(&m_runningTasks)) == 0) {
            SetDlgItemText(kRun, kStart);
            return;
        }
        Service(kServiceRun, reinterpret_cast<LPARAM>(&m_runningTasks));
    }
    g_running = true;
    ::EnableWindow(::GetDlgItem(m_hWnd, kSettings), FALSE);
    FillAlertList();
}

void CDlgAlarmMan::Stop() {
    SetDlgItemText(kRun, kStart);
    Service(kServiceStop, 0);
    Service(kServiceStopSound, 0);
    g_running = false;
    for (auto& alert : m_alerts) alert->flags &= static_cast<uint16_t>(~kAlarmRunning);
    for (INT_PTR i = 0; i < m_tasks.GetSize(); ++i) static_cast<AlarmTask*>(m_tasks.GetAt(i))->enabled = 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, kSettings), TRUE);
    FillAlertList();
}

void CDlgAlarmMan::Activate(int index, bool on, bool keepActive) {
    const int count = static_cast<int>(m_alerts.size());
    if (index < -1 || index >= count) return;
    auto apply = [&] {
        for (int i = index < 0 ? 0 : index; i < (index < 0 ? count : index + 1); ++i) {
            AlarmCondition& alert = *m_alerts[static_cast<size_t>(i)];
            uint16_t bits = kAlarmRunning;
            if (!keepActive) bits |= kAlarmActive;
            alert.flags = static_cast<uint16_t>(on ? alert.flags | bits : alert.flags & ~bits);
            if (i < m_tasks.GetSize()) static_cast<AlarmTask*>(m_tasks.GetAt(i))->enabled = on ? 1 : 0;
        }
    };
    if (g_running) {
        // A rebuild follows the active bits; the scan has stopped before it.
        ChangeTasks(apply);
    } else {
        apply();
    }
    FillAlertList();
}

LRESULT CDlgAlarmMan::OnHit(AlertHit* hit) {
    if (hit == nullptr || hit->alertIndex < 0 || static_cast<size_t>(hit->alertIndex) >= m_running.size()) return -1;
    AlarmCondition* alert = m_running[static_cast<size_t>(hit->alertIndex)];
    if (alert == nullptr) return -1;
    const AlertHitKey key = MakeAlertHitKey(hit->stock, alert->name);
    const bool repeat = std::any_of(m_hitKeys.begin(), m_hitKeys.end(), [&](const AlertHitKey& k) { return SameAlertHit(k, key); });
    if (!repeat) {
        m_hitKeys.push_back(key);
        auto copy = std::make_unique<AlertHit>(*hit);
        copy->alert = nullptr;
        copy->text = alert->name;
        hit->text = alert->name;
        m_hits.push_back(std::move(copy));
        ++alert->hitCount;
        FillHitList(static_cast<int>(m_hits.size()) - 1);
        FillAlertList();
    }
    if ((alert->flags & kAlarmKeep) == 0) alert->flags &= static_cast<uint16_t>(~kAlarmRunning);
    if (hit->description.IsEmpty()) hit->description = CombinationText(alert->combination);
    return alert->flags;
}

LRESULT CDlgAlarmMan::AddStockToCurrent(StockEntry* stock) {
    if (stock == nullptr || m_current < 0 || static_cast<size_t>(m_current) >= m_alerts.size()) return -1;
    AlarmCondition& alert = *m_alerts[static_cast<size_t>(m_current)];
    for (INT_PTR i = 0; i < alert.stocks.GetSize(); ++i)
        if (SameEntry(static_cast<const StockEntry*>(alert.stocks.GetAt(i)), stock)) return 1;
    ChangeTasks([&] { alert.stocks.Add(stock); });
    FillAlertList();
    SaveAlerts();
    return 0;
}

int CDlgAlarmMan::FindAlertByName(const char* name) const {
    if (name == nullptr) return -1;
    for (size_t i = 0; i < m_alerts.size(); ++i)
        if (m_alerts[i]->name.CompareNoCase(name) == 0) return static_cast<int>(i);
    return -1;
}

void CDlgAlarmMan::UpdateProgressCaption() {
    if (!SharedQuoteArea::IsOpen()) {
        SetWindowText("");
        return;
    }
    if (SharedQuoteArea::GetCounter() > 0)
        SetWindowText(CString("正在更新数据:") + SharedQuoteArea::LastCode().c_str());
    else
        SetWindowText("已完成更新");
}

void CDlgAlarmMan::OpenAnalysis(const char* alertName) {
    // The dialog lists a copy: a hit arriving while it is open does not move its rows.
    const std::vector<AlarmAnalysisHit> hits = MakeAlarmAnalysisHits(m_hits);
    const HWND main = GetFormulaMainWindow();
    CWnd* parent = main != NULL && ::IsWindow(main) ? CWnd::FromHandle(main) : static_cast<CWnd*>(this);
    CDlgAlarmAnalysis dialog(&hits, parent, alertName);
    dialog.DoModal();
}

LRESULT CDlgAlarmMan::HandleRequest(WPARAM request, LPARAM value) {
    switch (request) {
    case kRequestHit:
        return OnHit(reinterpret_cast<AlertHit*>(value));
    case 1:
        return AddStockToCurrent(reinterpret_cast<StockEntry*>(value));
    case 2:
        NewAlert(reinterpret_cast<StockEntry*>(value));
        return 1;
    case 3:
        m_current = static_cast<int>(value);
        return 1;
    case 4: {
        const char* name = RecordName(value);
        if (name == nullptr) return -1;
        return FindAlertByName(name) >= 0 ? 1 : 0;
    }
    case 5:
        ShowWindow(SW_SHOWNORMAL);
        FillAlertList();
        FillHitList(0);
        SelectAlertRow(0);
        return 1;
    case 6:
        StartFromMenu();
        return 1;
    case 7: {
        const char* name = RecordName(value);
        if (name == nullptr) return 0;
        OpenAnalysis(name);
        return 1;
    }
    case 8:
    case 9: {
        const int index = FindAlertByName(RecordName(value));
        if (index < 0) return 0;
        Activate(index, request == 8);
        return 1;
    }
    case kRequestProgress:
        UpdateProgressCaption();
        return 1;
    default:
        return 1;
    }
}

LRESULT CDlgAlarmMan::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData) {
        // Hits and stocks come as addresses: only from this process.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        return HandleRequest(wParam, lParam);
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

void CDlgAlarmMan::NewAlert(StockEntry* stock) {
    auto alert = std::make_unique<AlarmCondition>();
    CString bars;
    if (g_editor(this, alert.get(), stock, true, &bars) != IDOK) {
        SelectAlertRow(m_current >= 0 && m_current < static_cast<int>(m_alerts.size()) ? m_current : 0);
        return;
    }
    AddAlert(std::move(alert));
    if (IsWindowVisible()) SelectAlertRow(static_cast<int>(m_alerts.size()) - 1);
}

void CDlgAlarmMan::EditAlert() {
    if (g_running || m_current < 0 || static_cast<size_t>(m_current) >= m_alerts.size()) return;
    CString bars;
    if (g_editor(this, m_alerts[static_cast<size_t>(m_current)].get(), nullptr, false, &bars) == IDOK) {
        Service(kServiceDailyBars, std::atoi(bars));
        BuildTasks();
        FillAlertList();
        SaveAlerts();
    }
    SelectAlertRow(m_current);
}

void CDlgAlarmMan::DeleteAlert() {
    if (m_current < 0 || static_cast<size_t>(m_current) >= m_alerts.size()) return;
    const int row = m_current;
    ChangeTasks([&] {
        AlarmCondition* gone = m_alerts[static_cast<size_t>(row)].get();
        m_running.erase(std::remove(m_running.begin(), m_running.end(), gone), m_running.end());
        m_alerts.erase(m_alerts.begin() + row);
        std::vector<int> rows;
        for (int checked : m_checkedRows)
            if (checked != row) rows.push_back(checked > row ? checked - 1 : checked);
        m_checkedRows.swap(rows);
    });
    FillAlertList();
    SaveAlerts();
    if (m_current >= static_cast<int>(m_alerts.size())) m_current = 0;
    SelectAlertRow(m_current);
}

void CDlgAlarmMan::DeleteHit(bool all) {
    // The keys stay: a deleted hit is not filed again before the next start.
    if (all) {
        m_hits.clear();
    } else {
        if (m_currentHit < 0 || static_cast<size_t>(m_currentHit) >= m_hits.size()) return;
        m_hits.erase(m_hits.begin() + m_currentHit);
        m_currentHit = -1;
    }
    FillHitList(0);
    ::EnableWindow(::GetDlgItem(m_hWnd, kDeleteHit), FALSE);
}

void CDlgAlarmMan::OpenSettings() {
    const int row = m_alertList.GetNextItem(-1, LVNI_SELECTED);
    if (m_current < 0 || static_cast<size_t>(m_current) >= m_alerts.size() || row < 0) {
        ::MessageBoxA(m_hWnd, kChooseFirst, kCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::vector<AlarmCondition*> alerts;
    for (auto& alert : m_alerts) alerts.push_back(alert.get());
    CDlgAlarmParamSet dialog(&alerts, nullptr, m_current, m_options, this);
    if (dialog.DoModal() == IDOK) {
        const bool shared = dialog.IsSoundShared();
        m_options = static_cast<uint16_t>(shared ? m_options | kAlarmSharedSound : m_options & ~kAlarmSharedSound);
        m_options = static_cast<uint16_t>(dialog.KeepsResults() ? m_options | kAlarmKeepHits : m_options & ~kAlarmKeepHits);
        for (size_t i = 0; i < m_alerts.size() && static_cast<INT_PTR>(i) < m_tasks.GetSize(); ++i) {
            if (!shared && static_cast<int>(i) != m_current) continue;
            auto* task = static_cast<AlarmTask*>(m_tasks.GetAt(static_cast<INT_PTR>(i)));
            task->interval = GetAlarmPeriod();
            task->soundFile = m_alerts[i]->soundFile;
        }
        SaveAlerts();
    }
    m_alertList.SetFocus();
    SelectAlertRow(m_current);
}

void CDlgAlarmMan::CloseWindow() {
    SaveAlerts();
    Service(kServiceStop, 1);
    if (const HWND main = GetFormulaMainWindow(); main != NULL && ::IsWindow(main)) ::SetFocus(main);
    ShowWindow(SW_HIDE);
    for (auto& hit : m_hits) hit->kind = static_cast<int16_t>(hit->kind & ~1);
}

void CDlgAlarmMan::OnCancel() { CloseWindow(); }

void CDlgAlarmMan::OnDestroyed() {
    // The scan must not read tasks that go with this window.
    if (g_running) Service(kServiceStop, 0);
    g_running = false;
    std::vector<const AlertHit*> hits;
    for (const auto& hit : m_hits) hits.push_back(hit.get());
    WriteAlarmInfoFile(AlarmPath(kAlarmInfoFile), m_options, hits);
    if (SharedQuoteArea::IsOpen()) SharedQuoteArea::SetNotifyWindow(NULL);
    FreeTasks();
}

void CDlgAlarmMan::ShowAlertMenu(bool alerts) {
    CVelMenu menu;
    if (!menu.LoadMenu(MAKEINTRESOURCEA(kAlarmMenu))) return;
    HMENU popup = ::GetSubMenu(menu.GetSafeHmenu(), alerts ? 0 : 1);
    if (popup == NULL) return;
    if (alerts) EnableAlertMenu(popup);
    POINT point;
    ::GetCursorPos(&point);
    TrackVelMenuPopup(this, popup, point.x, point.y, TPM_RIGHTBUTTON);
}

void CDlgAlarmMan::EnableAlertMenu(HMENU popup) const {
    const UINT onWhileRunning = g_running ? MF_GRAYED : MF_ENABLED;
    for (UINT id : {static_cast<UINT>(kMenuStart), static_cast<UINT>(kMenuEdit), static_cast<UINT>(kMenuNew),
                    static_cast<UINT>(kMenuDelete)})
        ::EnableMenuItem(popup, id, MF_BYCOMMAND | onWhileRunning);
    ::EnableMenuItem(popup, kMenuStop, MF_BYCOMMAND | (g_running ? MF_ENABLED : MF_GRAYED));
}

void CDlgAlarmMan::OpenHitStock(int row) {
    if (row < 0 || row >= m_hitList.GetItemCount()) return;
    const size_t index = m_hitList.GetItemData(row);
    if (index >= m_hits.size()) return;
    static DragStockInfo info;
    info.Init();
    info.SetCode(&m_hits[index]->stock);
    if (const HWND main = GetFormulaMainWindow(); main != NULL && ::IsWindow(main))
        AfxSendInProcess(main, g_msgCompileDragData, kDragShowStock, reinterpret_cast<LPARAM>(&info));
}

void CDlgAlarmMan::ToggleConditionPane() {
    m_paneHidden = !m_paneHidden;
    const int show = m_paneHidden ? SW_HIDE : SW_SHOW;
    for (UINT id : {static_cast<UINT>(kAlertList), static_cast<UINT>(kNew), static_cast<UINT>(kEdit),
                    static_cast<UINT>(kDelete)})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), show);
    CRect alerts, hits;
    ::GetWindowRect(m_alertList.m_hWnd, &alerts);
    ::GetWindowRect(m_hitList.m_hWnd, &hits);
    ScreenToClient(&alerts);
    ScreenToClient(&hits);
    const int top = m_paneHidden ? alerts.top : alerts.bottom + 8;
    ::SetWindowPos(m_hitList.m_hWnd, NULL, hits.left, top, hits.Width(), hits.bottom - top, SWP_NOZORDER);
    SetDlgItemText(kHide, m_paneHidden ? "显示条件" : "隐藏条件");
}

BOOL CDlgAlarmMan::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kNew:
    case kMenuNew:
        NewAlert();
        return TRUE;
    case kEdit:
    case kMenuEdit:
        EditAlert();
        return TRUE;
    case kDelete:
    case kMenuDelete:
        DeleteAlert();
        return TRUE;
    case kHide:
        ToggleConditionPane();
        return TRUE;
    case kSettings:
        OpenSettings();
        return TRUE;
    case kRun:
        StartOrStop();
        return TRUE;
    case kMenuStart:
        StartFromMenu();
        return TRUE;
    case kMenuStop:
        if (g_running) StartOrStop();
        return TRUE;
    case kDeleteHit:
    case kMenuDeleteHit:
        DeleteHit(false);
        return TRUE;
    case kMenuDeleteAll:
        DeleteHit(true);
        return TRUE;
    case kClose:
    case kMenuClose:
    case kMenuCloseHits:
        CloseWindow();
        return TRUE;
    case kAnalysis:
        OpenAnalysis();
        return TRUE;
    default:
        return CVelBaseDialog::OnCommand(wParam, lParam);
    }
}

BOOL CDlgAlarmMan::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || (header->idFrom != kAlertList && header->idFrom != kHitList))
        return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
    const auto* item = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
    const bool alerts = header->idFrom == kAlertList;
    const int row = item->iItem;
    switch (header->code) {
    case NM_CLICK:
        if (alerts) {
            if (row >= 0) m_current = static_cast<int>(m_alertList.GetItemData(row));
            LVHITTESTINFO hit{};
            hit.pt = item->ptAction;
            ListView_HitTest(m_alertList.m_hWnd, &hit);
            if (row >= 0 && (hit.flags & LVHT_ONITEMSTATEICON) != 0)
                m_alertList.SetItemColor(row, ListView_GetCheckState(m_alertList.m_hWnd, row) ? kRed : kBlack);
            EnableAlertButtons(!g_running && row >= 0);
            ::EnableWindow(::GetDlgItem(m_hWnd, kDeleteHit), FALSE);
        } else {
            m_currentHit = row >= 0 ? static_cast<int>(m_hitList.GetItemData(row)) : -1;
            ::EnableWindow(::GetDlgItem(m_hWnd, kDeleteHit), row >= 0 ? TRUE : FALSE);
            EnableAlertButtons(false);
        }
        break;
    case NM_DBLCLK:
        if (alerts)
            EditAlert();
        else
            OpenHitStock(row);
        break;
    case NM_RCLICK:
        if (alerts && row >= 0) m_current = static_cast<int>(m_alertList.GetItemData(row));
        if (!alerts && row >= 0) m_currentHit = static_cast<int>(m_hitList.GetItemData(row));
        ShowAlertMenu(alerts);
        break;
    default:
        return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
    }
    *pResult = 0;
    return TRUE;
}
