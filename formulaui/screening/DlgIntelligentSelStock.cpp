/*
 * Builds one union group from the formulas named in the group file, hands it to the main program
 * as a history scan, then lets the user browse the stocks selected. WindowProc drives it:
 * kRunBatch hides the dialog and calls RunBatch; kBatchDone sets m_batchDone, fills the list and
 * shows the window. From then on a tab change refills the list, and a newly selected line sends
 * that formula's stocks to the main program. m_groups, read once in OnInitDialog, ties tab
 * positions to section names. Requests to the main program go through SendService.
 */
#include "formulaui/screening/DlgIntelligentSelStock.h"
#include <commctrl.h>
#include <sys/stat.h>
#include <memory>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int kSettingFolder = 4;
constexpr int kConditionKind = 2;
constexpr uint8_t kConditionComparison = 8;
// A COLORREF is 0x00BBGGRR, so this is red 0, green 128, blue 128: pixels of that colour in the
// bitmap become transparent.
constexpr COLORREF kImageMask = 0x808000;
constexpr char kNotesText[] = "注释...";
constexpr char kStocksText[] = "选出股票...";

CString SettingPath(const char* fileName) { return GetFolderPath(kSettingFolder) + fileName; }

// The local date as one yyyymmdd number: 5 March 2024 gives 20240000 + 300 + 5 = 20240305.
int32_t Today() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

// The condition formula of the name in the shared formula map, or null.
CExpression* ConditionFormula(const CString& name) {
    CObject* entry = nullptr;
    CExpressionMap* map = GetSharedFormulaMap();
    // No map, no such formula and an empty entry all give null, so a caller has one test to make.
    if (map == nullptr || !LookupFormula(map, name, kConditionKind, entry) || entry == nullptr) return nullptr;
    return static_cast<CValue*>(entry)->GetExpression();
}

// Takes its text by value because Trim works in place; the caller's key keeps its blanks.
CString Trimmed(CString text) {
    text.Trim();
    return text;
}

}  // namespace

// Relies on the profile functions' list form: names one after another, each ended by a zero.
// Values of the keys are not read. A missing, empty or unreadable file gives an empty vector,
// which callers treat as nothing to do.
std::vector<CString> ReadIntelligentNames(const char* fileName, const char* section) {
    std::vector<CString> names;
    const CString path = SettingPath(fileName);
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        // CREATE_NEW fails if the file has appeared since the test above, so existing content is
        // not truncated.
        const HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
        return names;
    }
    struct _stat64 info = {};
    if (_stat64(path, &info) != 0 || info.st_size <= 0) return names;
    // Every name the file holds fits in a buffer of the file's size.
    const size_t size = static_cast<size_t>(info.st_size) + 2;
    // The trailing () zeroes the buffer, so the text in it is terminated even where the call
    // writes nothing.
    std::unique_ptr<char[]> buffer(new char[size]());
    const DWORD length = section == nullptr
                             ? ::GetPrivateProfileSectionNamesA(buffer.get(), static_cast<DWORD>(size), path)
                             : ::GetPrivateProfileStringA(section, nullptr, "", buffer.get(), static_cast<DWORD>(size), path);
    // A key of blanks only comes back empty: the list's length, not a double zero, ends it.
    for (DWORD at = 0; at < length;) {
        const CString name(buffer.get() + at);
        if (!name.IsEmpty()) names.push_back(name);
        // Steps over the name and its zero. For "AB", "C" the offset goes 0, 3, 5 and the loop
        // ends; an empty name still advances by 1, so the loop cannot stall.
        at += static_cast<DWORD>(name.GetLength()) + 1;
    }
    return names;
}

// For a short key both outputs stay as they were, so they may be read only after true.
bool IntelligentKeyToStock(const CString& key, StockKey* stock, bool* anyMarket) {
    if (stock == nullptr || key.GetLength() < 6) return false;
    stock->Clear();
    *anyMarket = key.GetLength() == 6;
    // The market is the character's own code, not a digit's value: 'A' gives 0x41. Going through
    // uint8_t keeps a character above 0x7F from turning negative.
    if (!*anyMarket) stock->type = static_cast<MarketType>(static_cast<uint8_t>(key[0]));
    stock->SetCode(key.Right(6));
    return true;
}

CDlgIntelligentSelStock::CDlgIntelligentSelStock(CWnd* parent, CDlgFormulaMan* manager)
    : CVelBaseDialog(kIntelligentSelTemplate, parent), m_manager(manager) {}

CDlgIntelligentSelStock::~CDlgIntelligentSelStock() {
    if (m_images != NULL) ImageList_Destroy(m_images);
}

// A window given through SetMainWindow wins over the shared one.
HWND CDlgIntelligentSelStock::GetMainWindow() const { return m_mainWindow != NULL ? m_mainWindow : GetFormulaMainWindow(); }

// Returns 0 when there is no live main window, the same value RunBatch takes as a refusal and
// ShowFormulaResult takes as a stock not found.
LRESULT CDlgIntelligentSelStock::SendService(WPARAM code, LPARAM value) {
    const HWND main = GetMainWindow();
    return main != NULL && ::IsWindow(main) ? AfxSendInProcess(main, g_msgCompileData, code, value) : 0;
}

BOOL CDlgIntelligentSelStock::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    // Publishes the handle before any message goes to the main program, so the slot is already
    // filled while the batch runs.
    if (m_windowSlot != nullptr) *m_windowSlot = m_hWnd;
    ShowWindow(SW_HIDE);
    const HWND list = ::GetDlgItem(m_hWnd, kList);
    m_images = ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kFormulaImages), 16, 1, kImageMask, IMAGE_BITMAP, 0);
    if (m_images != NULL) ListView_SetImageList(list, m_images, LVSIL_SMALL);
    const DWORD style = ListView_GetExtendedListViewStyle(list);
    // Clears one-click activation before setting two-click, as the two styles exclude each other;
    // hot underlining needs one of them.
    ListView_SetExtendedListViewStyle(list, (style & ~LVS_EX_ONECLICKACTIVATE) | LVS_EX_FULLROWSELECT |
                                                LVS_EX_TWOCLICKACTIVATE | LVS_EX_UNDERLINEHOT);
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = LVCFMT_CENTER;
    column.cx = 128;
    column.pszText = const_cast<char*>("名称");
    ::SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));

    // Tabs are inserted in the order of this vector, and FillFormulaList uses the tab's position
    // as an index into it. Changing one without the other would show the wrong group.
    m_groups = ReadIntelligentNames(kIntelligentGroupFile, nullptr);
    const HWND tab = ::GetDlgItem(m_hWnd, kTab);
    for (size_t i = 0; i < m_groups.size(); ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(m_groups[i].GetString());
        ::SendMessageA(tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    // The notes box is laid exactly over the result area. The rectangle is turned from screen into
    // client coordinates, as MoveWindow needs for a child; only one of the two is meant to be
    // visible at a time.
    RECT area = {};
    const HWND result = ::GetDlgItem(m_hWnd, kResultArea);
    ::GetWindowRect(result, &area);
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    ::MoveWindow(::GetDlgItem(m_hWnd, kNotes), area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
    ::ShowWindow(::GetDlgItem(m_hWnd, kNotes), SW_HIDE);
    ::SendMessageA(tab, TCM_SETCURSEL, 0, 0);
    if (HWND first = ::GetDlgItem(m_hWnd, IDOK)) ::SetFocus(first);
    // The result area's handle goes out before the batch starts, so the main program has it by the
    // time stocks are to be shown.
    SendService(kServiceResultArea, reinterpret_cast<LPARAM>(result));
    // Starts the batch through WindowProc rather than by calling RunBatch, so that m_batchDone is
    // reset and the window hidden on the same path as a later run.
    AfxSendInProcess(m_hWnd, g_msgCompileData, kRunBatch, 0);
    // FALSE tells the dialog manager to leave the focus where it was set above.
    return FALSE;
}

// Flattens the sections into a single group. A formula listed in two sections is added twice, as
// names are not compared.
void CDlgIntelligentSelStock::RunBatch() {
    // Every run lists the catalogue once: the condition starts empty.
    m_condition.RemoveAll();
    auto* group = new UnionGroup;
    group->m_title = kBatchGroupName;
    // 0 joins the items as alternatives: a stock need not meet them all.
    group->m_allFlag = 0;
    for (const CString& name : m_groups) {
        if (name.IsEmpty()) continue;
        for (const CString& key : ReadIntelligentNames(kIntelligentGroupFile, name)) {
            const CString formula = Trimmed(key);
            if (formula.IsEmpty()) continue;
            auto* item = new UnionItem;
            item->m_formulaKind = kConditionKind;
            item->m_formulaName = formula;
            item->m_comparison = kConditionComparison;
            group->AddItem(item);
        }
    }
    m_condition.AddGroup(group);
    // The request and the condition it points to are members, not locals, because the end of the
    // batch is reported by a separate message and both must still exist until then. Assigning a
    // fresh CalcRequest drops settings of the previous run.
    m_request = CalcRequest{};
    m_request.flags = kCalcHistoryScan;
    m_request.combined = &m_condition;
    m_request.endDate = Today();
    // A batch the main program refuses never ends: the dialog shows what the last batch wrote
    // rather than staying hidden (and modal) for good.
    if (SendService(kServiceBatch, reinterpret_cast<LPARAM>(&m_request)) == 0)
        AfxPostInProcess(m_hWnd, g_msgCompileData, kBatchDone, 0);
}

// Each line owns a heap CString through its lParam, and the list control will not free it. The
// strings must go before the lines are deleted, since afterwards their addresses are lost.
void CDlgIntelligentSelStock::FreeLines() {
    const HWND list = ::GetDlgItem(m_hWnd, kList);
    const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Zeroed for every line: if the control does not answer, lParam is null and the delete
        // does nothing.
        LVITEMA item = {};
        item.mask = LVIF_PARAM;
        item.iItem = i;
        ::SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        delete reinterpret_cast<CString*>(item.lParam);
    }
    ::SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
}

void CDlgIntelligentSelStock::FillFormulaList() {
    FreeLines();
    const int tab = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kTab, TCM_GETCURSEL, 0, 0));
    // TCM_GETCURSEL gives -1 when no tab is selected, for example when the group file names no
    // section.
    if (tab < 0 || static_cast<size_t>(tab) >= m_groups.size()) return;
    const HWND list = ::GetDlgItem(m_hWnd, kList);
    int line = 0;
    for (const CString& key : ReadIntelligentNames(kIntelligentGroupFile, m_groups[static_cast<size_t>(tab)])) {
        const CString name = Trimmed(key);
        if (name.IsEmpty()) continue;
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
        item.iItem = line++;
        item.pszText = const_cast<char*>(name.GetString());
        // The control copies pszText but keeps lParam as it is, so the name needs storage that
        // outlives this loop. FreeLines releases it, or the failed insertion below.
        item.lParam = reinterpret_cast<LPARAM>(new CString(name));
        if (::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)) < 0)
            delete reinterpret_cast<CString*>(item.lParam);
    }
    if (line == 0) return;
    LVITEMA state = {};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
}

void CDlgIntelligentSelStock::ShowFormulaResult(int line) {
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = line;
    if (!::SendDlgItemMessageA(m_hWnd, kList, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) || item.lParam == 0) return;
    // A copy, so the name stays valid even if the list is refilled while the sends below are
    // handled.
    const CString name = *reinterpret_cast<const CString*>(item.lParam);
    if (CExpression* formula = ConditionFormula(name))
        ::SetDlgItemTextA(m_hWnd, kNotes, formula->GetNotes());
    // Holds borrowed pointers to the main program's entries; nothing here deletes them.
    CPtrArray stocks;
    for (const CString& key : ReadIntelligentNames(kIntelligentSelectFile, name)) {
        StockKey wanted;
        bool anyMarket = false;
        if (!IntelligentKeyToStock(key, &wanted, &anyMarket)) continue;
        const StockEntry* stock = nullptr;
        if (anyMarket) {
            const CString code = wanted.GetCode();
            // The service takes the address of a char pointer, not the text itself. Both text and
            // the CString behind it must live through the call.
            const char* text = code.GetString();
            stock = reinterpret_cast<const StockEntry*>(SendService(kServiceCodeStock, reinterpret_cast<LPARAM>(&text)));
            // The answer is checked against the code asked for, and a different stock counts as
            // not found. The other branch compares the whole key, market included.
            if (stock != nullptr && stock->key.GetCode() != code) stock = nullptr;
        } else {
            stock = reinterpret_cast<const StockEntry*>(SendService(kServiceStock, reinterpret_cast<LPARAM>(&wanted)));
            if (stock != nullptr && stock->key != wanted) stock = nullptr;
        }
        if (stock != nullptr) stocks.Add(const_cast<StockEntry*>(stock));
    }
    SendService(kServiceShowStocks, reinterpret_cast<LPARAM>(&stocks));
    // Counts the stocks that were found, so the status may show fewer than the section has keys.
    m_shownCount = static_cast<int>(stocks.GetSize());
    CString status;
    status.Format("共选中%d支股票！", m_shownCount);
    ::SetDlgItemTextA(m_hWnd, kStatus, status);
}

void CDlgIntelligentSelStock::ShowForModalLoop() {
    // Before kBatchDone the modal loop's wish to show the window is dropped; WindowProc shows it
    // when the results are there.
    if (m_batchDone) CVelBaseDialog::ShowForModalLoop();
}

// FreeLines reads its pointers out of the list control, so it has to run while that control still
// exists.
void CDlgIntelligentSelStock::OnBeforeCancel() { FreeLines(); }

void CDlgIntelligentSelStock::OnDestroyed() {
    // The main program was given the result area's handle and the address of m_request; this tells
    // it that the dialog is going.
    SendService(kServiceGone, 0);
    CVelBaseDialog::OnDestroyed();
}

BOOL CDlgIntelligentSelStock::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // A menu command also has 0, the value of BN_CLICKED, in its high word; a non-zero lParam
    // shows that a control sent this.
    if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        if (id == kToggleNotes) {
            // The state is taken from the window itself, with no separate flag. The button then
            // names the view that the next click brings.
            const bool notes = ::IsWindowVisible(::GetDlgItem(m_hWnd, kNotes)) == FALSE;
            ::ShowWindow(::GetDlgItem(m_hWnd, kNotes), notes ? SW_SHOW : SW_HIDE);
            ::ShowWindow(::GetDlgItem(m_hWnd, kResultArea), notes ? SW_HIDE : SW_SHOW);
            ::SetDlgItemTextA(m_hWnd, kToggleNotes, notes ? kStocksText : kNotesText);
            return TRUE;
        }
        if (id == kAddToBlock) {
            SendService(kServiceAddToBlock, reinterpret_cast<LPARAM>(m_hWnd));
            return TRUE;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CDlgIntelligentSelStock::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == kTab && header->code == TCN_SELCHANGE) {
        FillFormulaList();
        return TRUE;
    }
    if (header->idFrom == kList && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
        // Acts only on the step into selected and focused (both bits, 3): old 0 or 1 to new 3
        // shows the result, while 3 to 1 or 3 to 3 does not. Without the test on the old state one
        // formula could be shown repeatedly.
        if ((change->uChanged & LVIF_STATE) != 0 && (change->uNewState & both) == both && (change->uOldState & both) != both)
            ShowFormulaResult(change->iItem);
        return TRUE;
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CDlgIntelligentSelStock::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData) {
        // The batch's end and the start act on the dialog: from this process only.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        if (wParam == kRunBatch) {
            // Reset before RunBatch, not after it: a kBatchDone that arrives while RunBatch is
            // still sending would otherwise be undone.
            m_batchDone = false;
            ShowWindow(SW_HIDE);
            RunBatch();
        } else if (wParam == kBatchDone) {
            m_batchDone = true;
            ::SendDlgItemMessageA(m_hWnd, kTab, TCM_SETCURSEL, 0, 0);
            // TCM_SETCURSEL sends no TCN_SELCHANGE, so the list of the first tab has to be filled
            // by hand.
            FillFormulaList();
            ::AnimateWindow(m_hWnd, 200, AW_CENTER | AW_ACTIVATE);
            // Covers a failed animation, which would leave the window hidden.
            if (!::IsWindowVisible(m_hWnd)) ShowWindow(SW_SHOW);
        }
        return 0;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
