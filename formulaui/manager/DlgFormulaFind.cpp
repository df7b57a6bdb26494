#include "formulaui/manager/DlgFormulaFind.h"
#include <commctrl.h>
#include <mutex>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/FormulaTexts.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

// Posted by the worker: rows or status are waiting (wParam the search number).
constexpr UINT kResultsWaiting = WM_APP + 41;
// A stop waits this long for the worker, which checks its flag between formulas.
constexpr DWORD kStopWaitMs = 5000;
const char kCaption[] = "提示";
const char kNoKeyword[] = "请输入要查找的关键字，谢谢！";
const char kNoScope[] = "请选择搜索范围，谢谢！";
const char kFullName[] = "公式全名";
const char kDescriptionLabel[] = "公式描述";

std::atomic<int> g_liveDialogs{0};
std::atomic<int> g_liveWorkers{0};

const char* KindText(int type) {
    switch (type & 0xF) {
    case 1: return kKindNameIndicator;
    case 2: return kKindNameScreening;
    case 4: return kKindNameTradingSystem;
    case 8: return kKindNameColourKLine;
    default: return "";
    }
}

struct FindHit {
    CExpression* formula;
    CString name;
    CString description;
    CString kind;
};

}  // namespace

// What the worker and the dialog share; the worker keeps it alive while it runs.
struct FormulaSearchRun {
    std::atomic<bool> stop{false};
    std::atomic<bool> posted{false};
    HWND window = NULL;
    int number = 0;
    CString keyword;
    uint32_t scope = 0;
    int typeMask = 0;
    CExpressionMap* map = nullptr;

    std::mutex lock;
    std::vector<FindHit> hits;
    CString status;
    bool statusChanged = false;
    bool finished = false;
    int found = 0;

    // One waiting notice at a time, so a long search never floods the queue.
    void Notify() {
        if (!posted.exchange(true)) ::PostMessageA(window, kResultsWaiting, static_cast<WPARAM>(number), 0);
    }
    void Search() {
        for (POSITION pos = map != nullptr ? map->GetStartPosition() : NULL; pos != NULL && !stop.load();) {
            CString key;
            CObject* object = nullptr;
            map->GetNextAssoc(pos, key, object);
            auto* holder = dynamic_cast<CValue*>(object);
            if (holder == nullptr || !holder->TestFlags(kValueFormulaRef)) continue;
            CExpression* formula = holder->GetExpression();
            if (formula == nullptr) continue;
            CString text;
            const BOOL hit = holder->Find(keyword, text, scope);
            std::lock_guard<std::mutex> guard(lock);
            status = "正在查找 --" + formula->GetKey();
            statusChanged = true;
            if (hit && (formula->m_kind & 0xF & typeMask) != 0) {
                FindHit row{formula, CString(), CString(), KindText(formula->m_kind)};
                const int full = text.Find(kFullName);
                if (full >= 0) {
                    row.name = full > 0 ? text.Mid(1, full - 1) : CString();
                    const int start = full + static_cast<int>(sizeof(kFullName)) - 1;
                    const int end = text.Find(kDescriptionLabel, start);
                    if (end > start) row.description = text.Mid(start, end - start);
                } else {
                    row.name = formula->GetName();
                }
                hits.push_back(row);
            }
            Notify();
        }
        std::lock_guard<std::mutex> guard(lock);
        finished = true;
        Notify();
    }
};

namespace {

DWORD WINAPI SearchThread(void* parameter) {
    std::unique_ptr<std::shared_ptr<FormulaSearchRun>> run(static_cast<std::shared_ptr<FormulaSearchRun>*>(parameter));
    try {
        (*run)->Search();
    } catch (...) {
        std::lock_guard<std::mutex> guard((*run)->lock);
        (*run)->finished = true;
    }
    run.reset();
    --g_liveWorkers;
    return 0;
}

// Waits for the thread, answering messages sent to this thread meanwhile (never posted ones:
// the dialog may be in its destruction).
void WaitForWorker(HANDLE thread) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        const DWORD spent = ::GetTickCount() - start;
        if (spent >= kStopWaitMs) return;
        const DWORD result = ::MsgWaitForMultipleObjects(1, &thread, FALSE, kStopWaitMs - spent, QS_SENDMESSAGE);
        if (result != WAIT_OBJECT_0 + 1) return;
        MSG msg;
        ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

HWND MakeFindDialog(CDlgFormulaMan* owner, int typeMask, HWND target) { return CDlgFormulaFind::Open(owner, typeMask, target); }

}  // namespace

void InstallFormulaFindMaker() {
    ManagerDialogMakers makers;
    makers.find = &MakeFindDialog;
    SetManagerDialogMakers(makers);
}

int CDlgFormulaFind::LiveDialogs() { return g_liveDialogs.load(); }
int CDlgFormulaFind::LiveWorkers() { return g_liveWorkers.load(); }

CDlgFormulaFind::CDlgFormulaFind(int typeMask, HWND target)
    : CVelBaseDialog(kFormulaFindTemplate), m_typeMask(typeMask), m_target(target) {
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES | ICC_ANIMATE_CLASS};
    ::InitCommonControlsEx(&init);
    ++g_liveDialogs;
}

CDlgFormulaFind::~CDlgFormulaFind() {
    EndWorker();
    RemoveFormulaMapReader(this);
    --g_liveDialogs;
}

HWND CDlgFormulaFind::Open(CWnd* parent, int typeMask, HWND target) {
    auto* dialog = new CDlgFormulaFind(typeMask, target);
    if (!dialog->Create(kFormulaFindTemplate, parent)) {
        if (dialog->GetSafeHwnd() == NULL) delete dialog;  // a window made deletes it with itself
        return NULL;
    }
    dialog->ShowWindow(SW_SHOW);
    return dialog->m_hWnd;
}

BOOL CDlgFormulaFind::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    CenterWindow();
    m_animation.SubclassWindow(::GetDlgItem(m_hWnd, kAnimation));
    m_keywords.SubclassWindow(::GetDlgItem(m_hWnd, kKeyword));
    m_list.SubclassWindow(::GetDlgItem(m_hWnd, kResults));
    m_animation.Open(kAnimationClip);
    ::SendMessageA(m_list.m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                   LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE | LVS_EX_UNDERLINEHOT);
    const struct { const char* title; int width; } columns[] = {{"序", 25}, {"名称", 65}, {"描述", 130}, {"位置", 60}};
    for (int i = 0; i < 4; ++i) m_list.InsertColumn(i, columns[i].title, LVCFMT_CENTER, columns[i].width);
    SetDlgItemText(kStatus, "０个对象");
    SetRunning(false);
    CheckDlgButton(kScopeAll, BST_CHECKED);
    m_keywords.SetFocus();
    return FALSE;
}

void CDlgFormulaFind::SetRunning(bool running) {
    ::EnableWindow(::GetDlgItem(m_hWnd, kSearch), running ? FALSE : TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, kStop), running ? TRUE : FALSE);
    if (m_animation.GetSafeHwnd() == NULL) return;
    if (running)
        m_animation.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
    else
        m_animation.Stop();
}

uint32_t CDlgFormulaFind::ReadScope() const {
    uint32_t scope = IsDlgButtonChecked(kScopeAll) == BST_CHECKED ? kFindAll : 0;
    const struct { UINT id; uint32_t bit; } boxes[] = {{kScopeDescription, kFindDescription}, {kScopeWizard, kFindWizard},
                                                      {kScopeName, kFindName}, {kScopeBody, kFindBody},
                                                      {kScopeNotes, kFindNotes}};
    for (const auto& box : boxes)
        if (IsDlgButtonChecked(box.id) == BST_CHECKED) scope |= box.bit;
    return scope;
}

void CDlgFormulaFind::RememberKeyword(const CString& keyword) {
    // The list's own prefix search, which ignores case.
    if (m_keywords.SendMessage(CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(keyword.GetString())) ==
        CB_ERR)
        m_keywords.InsertString(0, keyword);
}

bool CDlgFormulaFind::StartSearch() {
    if (m_run != nullptr) return false;
    CString keyword;
    m_keywords.GetWindowText(keyword);
    if (keyword.IsEmpty()) {
        ShowFormulaPrompt(m_hWnd, kNoKeyword, kCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    m_scope = ReadScope();
    if (m_scope == 0) {
        ShowFormulaPrompt(m_hWnd, kNoScope, kCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    RememberKeyword(keyword);
    keyword.Trim();
    // The formula's search compares its upper-cased texts: a keyword typed in lower case finds too.
    keyword.MakeUpper();
    auto run = std::make_shared<FormulaSearchRun>();
    run->window = m_hWnd;
    run->number = ++m_searchNumber;
    run->keyword = keyword;
    run->scope = m_scope;
    run->typeMask = m_typeMask;
    run->map = GetSharedFormulaMap();
    m_list.DeleteAllItems();
    auto* parameter = new std::shared_ptr<FormulaSearchRun>(run);
    ++g_liveWorkers;
    HANDLE thread = ::CreateThread(nullptr, 0, &SearchThread, parameter, 0, nullptr);
    if (thread == NULL) {
        --g_liveWorkers;
        delete parameter;
        return false;  // the dialog stays idle
    }
    m_run = run;
    m_thread = thread;
    AddFormulaMapReader(this);
    SetRunning(true);
    return true;
}

void CDlgFormulaFind::StopSearch() {
    if (m_run != nullptr) m_run->stop = true;
}

void CDlgFormulaFind::EndWorker() {
    if (m_run != nullptr) m_run->stop = true;
    if (m_thread != NULL) {
        WaitForWorker(m_thread);
        ::CloseHandle(m_thread);
        m_thread = NULL;
    }
}

void CDlgFormulaFind::StopReading() {
    if (m_run == nullptr) return;
    EndWorker();
    TakeResults();
}

void CDlgFormulaFind::TakeResults() {
    std::shared_ptr<FormulaSearchRun> run = m_run;
    if (run == nullptr) return;
    std::vector<FindHit> hits;
    CString status;
    bool statusChanged = false;
    bool finished = false;
    {
        std::lock_guard<std::mutex> guard(run->lock);
        run->posted = false;
        hits.swap(run->hits);
        status = run->status;
        statusChanged = run->statusChanged;
        run->statusChanged = false;
        finished = run->finished;
    }
    for (const FindHit& hit : hits) {
        const int index = m_list.GetItemCount();
        CString number;
        number.Format("%d", index + 1);
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
        item.iItem = index;
        item.pszText = const_cast<char*>(number.GetString());
        item.lParam = reinterpret_cast<LPARAM>(hit.formula);
        item.state = item.stateMask = (index % 2 == 0) ? LVIS_SELECTED : 0;
        const int row = m_list.InsertItem(&item);
        if (row < 0) continue;
        if (!hit.description.IsEmpty()) m_list.SetItemText(row, 2, hit.description);
        m_list.SetItemText(row, 1, hit.name);
        m_list.SetItemText(row, 3, hit.kind);
    }
    if (finished) {
        if (m_thread != NULL) {
            WaitForWorker(m_thread);
            ::CloseHandle(m_thread);
            m_thread = NULL;
        }
        m_run.reset();
        RemoveFormulaMapReader(this);
        CString end;
        end.Format("找到 %d 个对象", m_list.GetItemCount());
        SetDlgItemText(kStatus, end);
        SetRunning(false);
    } else if (statusChanged) {
        SetDlgItemText(kStatus, status);
    }
}

void CDlgFormulaFind::ActivateRow(int row) {
    if (row < 0 || row >= m_list.GetItemCount()) return;
    // The formula may have left the map since the search: then nothing is handed on.
    CExpression* formula = CDlgFormulaMan::HeldFormula(static_cast<LPARAM>(m_list.GetItemData(row)));
    if (formula == nullptr || m_target == NULL || !::IsWindow(m_target)) return;
    AfxSendInProcess(m_target, g_msgCompileDragData, kDragChosenFormula, reinterpret_cast<LPARAM>(formula));
    if (!::IsWindow(m_hWnd) || !::IsWindow(m_target) || ::IsZoomed(m_target) || ::IsIconic(m_target)) return;
    RECT target;
    RECT mine;
    RECT desktop;
    ::GetWindowRect(m_target, &target);
    ::GetWindowRect(m_hWnd, &mine);
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    const int width = mine.right - mine.left;
    int left = target.right;
    if (left + width > desktop.right) left = desktop.right - width;
    ::SetWindowPos(m_hWnd, HWND_TOP, left, mine.top, 0, 0, SWP_NOSIZE);
}

BOOL CDlgFormulaFind::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_keywords.GetSafeHwnd() != NULL &&
        (pMsg->hwnd == m_keywords.m_hWnd || ::IsChild(m_keywords.m_hWnd, pMsg->hwnd))) {
        StartSearch();
        return TRUE;
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

// Enter elsewhere does nothing.
void CDlgFormulaFind::OnOK() {}

void CDlgFormulaFind::OnCancel() { DestroyWindow(); }

void CDlgFormulaFind::PostNcDestroy() {
    CVelBaseDialog::PostNcDestroy();
    delete this;
}

BOOL CDlgFormulaFind::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kSearch: StartSearch(); return TRUE;
    case kStop: StopSearch(); return TRUE;
    default: return CVelBaseDialog::OnCommand(wParam, lParam);
    }
}

BOOL CDlgFormulaFind::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kResults && header->code == LVN_ITEMACTIVATE) {
        ActivateRow(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
        *pResult = 0;
        return TRUE;
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CDlgFormulaFind::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kResultsWaiting:
        // A notice of an abandoned search is dropped.
        if (m_run != nullptr && static_cast<int>(wParam) == m_run->number) TakeResults();
        return 0;
    case WM_CHAR:
        StartSearch();
        return 0;
    case WM_DESTROY:
        EndWorker();
        m_run.reset();
        RemoveFormulaMapReader(this);
        break;
    default: break;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
