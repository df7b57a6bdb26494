// The test wizard over a fake formula manager host: a main window that shares its formula maps
// (the default trees of technical, trading and selection formulas) and answers the services 2,
// 19, 23, 66, 67 and 68 from fixture securities and bars; the wizard made modeless over the
// manager, every message box answered and kept.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/FormulaObjectAlloc.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "formula/engine/WizardKeyRecord.h"
#include "formula/engine/ZqDataSource.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/ExchRunState.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/backtest/ExchSettings.h"
#include "formulaui/backtest/SheetExchMain.h"
#include "formulaui/backtest/tests/BacktestTestUtil.h"
#include "formulaui/backtest/tests/ExchRecordFixture.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace wizard_test {

// The market type goes in front as a decimal number, so 000001 gives 4353000001 for 0x1101 and
// 4609000001 for 0x1201, and the two securities stay apart.
inline std::string KeyText(const StockKey& key) { return std::to_string(key.type) + key.GetCode().GetString(); }

struct Host {
    SharedFormulaObjects* shared = nullptr;
    // Owned here. The engine is handed pointers into these bars, so a record must not be replaced
    // while a run may still read it.
    std::map<std::string, std::unique_ptr<FixtureRecord>> records;
    // Borrowed pointers, handed out as they are by service 19.
    std::map<std::string, StockEntry*> entries;
    std::vector<WizardKeyRecord> keys;     // service 23
    std::vector<HWND> ranges;              // service 2
    int groupAsks = 0;                     // service 67
    int loads = 0;                         // service 66
    std::function<void()> onLoad;          // run inside service 66, on the application thread
};
// The window procedure has no object of its own and finds the host through this pointer. Null
// means that no fixture is active.
inline Host*& CurrentHost() {
    static Host* host = nullptr;
    return host;
}

inline LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Host* h = CurrentHost();
    // Ordinary window messages, and requests arriving without a host, take the default way.
    if (message != g_msgCompileData || h == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
    switch (wParam) {
    case 0: return reinterpret_cast<LRESULT>(h->shared);
    // The request is noted and then answered as if the user had cancelled, so no range is chosen.
    case 2: h->ranges.push_back(reinterpret_cast<HWND>(lParam)); return IDCANCEL;
    case 19: {
        auto it = h->entries.find(KeyText(*reinterpret_cast<const StockKey*>(lParam)));
        return it != h->entries.end() ? reinterpret_cast<LRESULT>(it->second) : 0;
    }
    // Keeps a copy, since the sender's record need not outlive the message.
    case 23: h->keys.push_back(*reinterpret_cast<const WizardKeyRecord*>(lParam)); return 1;
    case 66: {
        ++h->loads;
        if (h->onLoad) {
            // Taken out before it is called, so it runs once even if it leads to another load, and
            // it may itself set a new callback for the next one.
            auto once = std::move(h->onLoad);
            // A moved-from std::function has an unspecified content, so it is emptied explicitly.
            h->onLoad = nullptr;
            once();
        }
        auto* request = reinterpret_cast<ExchCalcRequest*>(lParam);
        auto it = h->records.find(KeyText(*request->stock));
        // Three answers are possible: 100 for a security without a record, 1 when an output line
        // is too short, 0 when the data was delivered.
        if (it == h->records.end()) return 100;
        FixtureRecord& f = *it->second;
        // The bars are lent and not copied, while the line values below are written into the
        // caller's own arrays.
        request->firstBar = f.bars.data();
        for (int k = 0; k < 3; ++k) {
            OutputLine& line = request->outputs->lines[k];
            // Checked before any value of this line is written. Lines already filled keep their
            // values when a later one is too short.
            if (f.counts[k] > line.capacity) return 1;
            for (int32_t i = 0; i < f.counts[k]; ++i) line.elements[i] = CalcValue(f.lines[k][i].value);
            *line.count = f.counts[k];
        }
        return 0;
    }
    case 67: ++h->groupAsks; return 0;
    case 68: return 1;
    default: return 0;
    }
}

inline void* HostAllocate(void* argument, int kind) { return AllocFormulaObject(argument, kind); }
inline int HostRelease(void* object, int kind) { return FreeFormulaObject(object, kind); }

// Handles what is waiting and returns when the queue is empty; it never waits for a message.
inline void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Pumps until the condition holds, at most 60 s: a test run with a thousand events inside its
// loading takes much longer on a loaded machine than alone.
template <class Condition>
bool PumpUntil(Condition done) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
        // it gives 512 ms. The condition is tested first, so one that has come true late still
        // counts.
        if (::GetTickCount() - start > 60000) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    return true;
}

// Answers every message box of this thread with OK, keeping its text: a thread timer that the
// box's own loop runs looks for it.
class MessageBoxes {
public:
    MessageBoxes() {
        // The texts are static and outlast the object, so a new one begins by dropping those of
        // the test before.
        s_texts.clear();
        // A timer without a window gets its id from the system, and the destructor needs that id
        // to stop it. It ticks only while some message loop of this thread runs, which a message
        // box provides.
        m_timer = ::SetTimer(nullptr, 0, 10, &Look);
    }
    ~MessageBoxes() { ::KillTimer(nullptr, m_timer); }
    static std::vector<std::string>& Texts() { return s_texts; }

private:
    static BOOL CALLBACK Answer(HWND window, LPARAM) {
        char name[16] = {};
        // Picks out a visible dialog that has the text control 0xFFFF and is not yet marked. The
        // mark is needed because the timer can tick again before the posted OK is handled, and the
        // text would then be kept twice.
        if (!::IsWindowVisible(window) || !::GetClassNameA(window, name, sizeof name) || std::string(name) != "#32770" ||
            ::GetDlgItem(window, 0xFFFF) == NULL || ::GetPropA(window, "answered") != NULL)
            return TRUE;
        ::SetPropA(window, "answered", reinterpret_cast<HANDLE>(1));
        // Longer texts are cut to 511 bytes.
        char text[512] = {};
        ::GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
        s_texts.push_back(text);
        ::PostMessageA(window, WM_COMMAND, IDOK, 0);
        // TRUE keeps the enumeration going, so several boxes can be answered in one pass.
        return TRUE;
    }
    // The timer callback runs on the thread that set it, so the current thread is the one whose
    // boxes are wanted.
    static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) { ::EnumThreadWindows(::GetCurrentThreadId(), &Answer, 0); }
    UINT_PTR m_timer;
    // Static because neither the timer nor the enumeration callback is given the object.
    static inline std::vector<std::string> s_texts;
};

class WizardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunWide();
        // The shared maps are process-wide, so the former pointers are kept for TearDown to put
        // back.
        savedFormulas_ = GetSharedFormulaMap();
        savedSecond_ = GetSharedSecondMap();
        savedFunctions_ = GetSharedFunctionMap();
        host_.shared = &shared_;
        CurrentHost() = &host_;
        // The class stays registered for the whole process. In later tests registering it again
        // fails, the result is not looked at, and the first registration serves.
        WNDCLASSA wc{};
        wc.lpfnWndProc = &MainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZqWizardMain";
        ::RegisterClassA(&wc);
        main_ = ::CreateWindowExA(0, wc.lpszClassName, "main", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr, nullptr,
                                  wc.hInstance, nullptr);
        // A failed ASSERT leaves SetUp and skips the test body, but TearDown still runs, so it
        // must cope with a manager and a sheet that were never made.
        ASSERT_NE(main_, nullptr);
        // Service 0 hands out this object, so its slots are filled before the main window is
        // announced and the manager is created.
        shared_.SetAt(kSharedFormulaMap, &formulas_);
        shared_.SetAt(kSharedSecondMap, &second_);
        shared_.SetAt(kSharedFunctionMap, &functions_);
        shared_.SetAt(kSharedDefaultSource, &source_);
        shared_.SetAllocServices(&HostAllocate, &HostRelease);
        shared_.SetAt(kSharedStockCodeMap, &codeMapSlot_);
        SetFormulaMainWindow(main_);
        // A program folder of its own: the other test programs write the formula trees of
        // the shared one at the same time.
        savedFolder_ = GetModuleFolder();
        SetModuleFolder(folder_.Path().c_str());
        // Asked for after the folder was switched, so the deletions and the default files concern
        // the test's own folder.
        const CString setting = GetFolderPath(kFolderSetting);
        ::DeleteFileA(setting + "exchsetting.cfg");
        for (int i = 0; i < kManagerTabCount; ++i) ::DeleteFileA(setting + kManagerTabs[i].name + ".exp");
        // One file is expected for each manager tab; fewer would leave a tab without its default
        // formulas.
        ASSERT_EQ(kManagerTabCount, WriteDefaultFormulaFiles(setting));
        // The manager is given the address of cell_. The fixture does not delete it: TearDown
        // destroys its window, and only while cell_ is not null.
        manager_ = new CDlgFormulaMan(&cell_);
        cell_ = manager_;
        ASSERT_TRUE(manager_->Create(kFormulaManagerTemplate, NULL, WS_POPUP));
        // Comes after the manager's creation and completes the shared objects that the formula
        // lookups below use.
        ASSERT_TRUE(SharedObjectsFromMainProgram());
        // Two of the four securities share the code 000001 in different markets, so a lookup by
        // code alone would be noticed.
        Entry(0x1201, "000001", "演示发展");
        Entry(0x1101, "000001", "演示指数");
        Entry(0x1101, "600000", "演示银行");
        Entry(0x1201, "000002", "演示万科");
    }
    void TearDown() override {
        // The order matters: first the sheet, which stands on the manager, then the manager, then
        // the shared maps, and the host's window after all of them.
        CloseSheet();
        if (cell_ != nullptr) cell_->DestroyWindow();
        EmptySharedMaps();
        ResetSharedObjects();
        // The maps were the host's: the library's names point at them no longer.
        SetSharedFormulaMap(savedFormulas_);
        SetSharedNameMaps(savedSecond_, savedFunctions_);
        // Emptied once the process-wide names have been set back, so nothing can reach these maps
        // through them any more.
        for (CExpressionMap* map : {&formulas_, &second_, &functions_}) DestroyMap(map, false);
        SetFormulaMainWindow(NULL);
        ::DestroyWindow(main_);
        CurrentHost() = nullptr;
        ::DeleteFileA(GetFolderPath(kFolderSetting) + "exchsetting.cfg");
        ResetRunWide();
        // Comes after the settings file is deleted, because that path is still looked up in the
        // test's folder.
        SetModuleFolder(savedFolder_);
    }

    StockEntry* Entry(MarketType type, const char* code, const char* name) {
        StockEntry* entry = FixtureEntry(Key(type, code));
        // Clearing the field also supplies the end of the string, since the copy below brings
        // none. The name must therefore be shorter than the field.
        std::memset(entry->name, 0, sizeof entry->name);
        std::memcpy(entry->name, name, std::strlen(name));
        host_.entries[KeyText(entry->key)] = entry;
        return entry;
    }
    // 40 rising closes; buys and sells on the given bars (dated from 2020-01-02 on).
    void Bars(MarketType type, const char* code, std::vector<int> buys, std::vector<int> sells) {
        std::vector<double> closes, buy(40, 0), sell(40, 0);
        for (int i = 0; i < 40; ++i) closes.push_back(100 + i);
        for (int b : buys) buy[static_cast<size_t>(b)] = 1;
        for (int s : sells) sell[static_cast<size_t>(s)] = 1;
        auto record = std::make_unique<FixtureRecord>(closes);
        record->SetLine(0, buy);
        record->SetLine(1, sell);
        host_.records[KeyText(Key(type, code))] = std::move(record);
    }

    void OpenSheet() {
        sheet_ = std::make_unique<CSheetExchMain>(manager_);
        ASSERT_TRUE(sheet_->Create(CSheetExchMain::kTemplate, manager_));
        sheet_->ShowWindow(SW_SHOW);
        // Lets messages posted during creation arrive before the test looks at the sheet.
        Pump();
    }
    void CloseSheet() {
        if (sheet_ == nullptr) return;
        // The window goes before its object. With nothing open the method returns at once, so a
        // test may close the sheet itself and TearDown can call it again.
        if (sheet_->GetSafeHwnd() != NULL) sheet_->DestroyWindow();
        sheet_.reset();
    }

    // Returns a pointer borrowed from the shared map, or null if there is no formula of that name
    // and kind.
    static CExpression* Formula(const char* name, int kind) {
        CObject* entry = nullptr;
        if (!LookupFormula(GetSharedFormulaMap(), name, kind, entry) || entry == nullptr) return nullptr;
        return static_cast<CValue*>(entry)->GetExpression();
    }
    // A formula of the shared map from source (compiled), for what the default trees lack.
    CExpression* AddFormula(const char* name, int kind, const char* source) {
        auto* formula = new CExpression();
        formula->SetName(name);
        formula->m_kind = static_cast<uint8_t>(kind);
        auto* holder = new CExpValue();
        holder->SetFormula(formula);
        formulas_.SetAt(MakeFormulaKey(name, kind), holder);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. After a
        // failed compilation the formula is still in the map and is returned.
        EXPECT_EQ(SetSourceAndCompile(*formula, source), 0);
        return formula;
    }

    HWND Sheet() const { return sheet_->GetSafeHwnd(); }
    CWizardPageBase* Page(int id) const { return sheet_->FindPageById(id); }
    HWND PageWindow(int id) const { return Page(id) != nullptr ? Page(id)->GetSafeHwnd() : NULL; }
    int ActiveId() const { return sheet_->GetActivePage() != nullptr ? sheet_->GetActivePage()->m_templateId : 0; }
    bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(Sheet(), id)) != FALSE; }
    static bool Shown(HWND dialog, UINT id) {
        // Reads the control's own style bit and not IsWindowVisible, so a control counts as shown
        // even while its dialog is hidden. A control that does not exist counts as not shown.
        return (::GetWindowLongPtrA(::GetDlgItem(dialog, static_cast<int>(id)), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    static std::string Text(HWND window) {
        char text[512] = {};
        ::GetWindowTextA(window, text, sizeof text);
        return text;
    }
    static std::string Text(HWND dialog, UINT id) { return Text(::GetDlgItem(dialog, static_cast<int>(id))); }
    static void SetText(HWND dialog, UINT id, const char* text) { ::SetDlgItemTextA(dialog, static_cast<int>(id), text); }
    // Sets the mark without telling the dialog; a handler that depends on it needs a Click as
    // well.
    static void Check(HWND dialog, UINT id, bool on) {
        ::CheckDlgButton(dialog, static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED);
    }
    // Sends the notification straight to the dialog, so it arrives even if the control is
    // disabled. A test that cares must ask Enabled first.
    static void Click(HWND dialog, UINT id) {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, static_cast<int>(id))));
    }
    // CB_SETCURSEL does not notify the dialog, so the selection change is sent by hand afterwards.
    static void Choose(HWND dialog, UINT id, int index) {
        const HWND box = ::GetDlgItem(dialog, static_cast<int>(id));
        ::SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
    }
    static std::vector<std::string> ComboItems(HWND dialog, UINT id) {
        std::vector<std::string> items;
        const HWND box = ::GetDlgItem(dialog, static_cast<int>(id));
        // An error answers -1 and gives an empty list. The text message takes no buffer size, so
        // entries must be shorter than 512 bytes.
        const int count = static_cast<int>(::SendMessageA(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[512] = {};
            ::SendMessageA(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    // The tree's choice as the formula tab sends it.
    void ChooseFormula(CExpression* formula) {
        // A null formula stands for a choice that is no formula and goes out with a different
        // first parameter.
        AfxSendInProcess(PageWindow(CSheetExchMain::kFormulaPage), WM_USER + 104, formula != nullptr ? 0x800000 : 7,
                         reinterpret_cast<LPARAM>(formula));
    }
    // A click on the strip's mark.
    void ClickMark(int index) {
        // The centre of the mark's current rectangle, in the strip's own coordinates; releasing
        // the button is enough to choose it.
        const CRect r = sheet_->GetStrip().GetItem(index).rect;
        ::SendMessageA(sheet_->GetStrip().GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
    }
    void Next() { Click(Sheet(), CSheetExchMain::kNextId); }
    void Back() { Click(Sheet(), CSheetExchMain::kBackId); }
    void RunControl() { Click(Sheet(), CSheetExchMain::kExecuteId); }
    std::string RunText() const { return Text(Sheet(), CSheetExchMain::kExecuteId); }
    // Gives -1 when no mark is selected.
    int SelectedMark() const {
        for (int i = 0; i < sheet_->GetStrip().GetItemCount(); ++i)
            if (sheet_->GetStrip().GetItem(i).state == CTabCtrlExch::kSelected) return i;
        return -1;
    }
    // The keyboard wizard's pick, as the main program sends it to its owner.
    LRESULT Pick(MarketType type, const char* code) {
        DragStockInfo info;
        const StockKey key = Key(type, code);
        info.SetCode(&key);
        // The call returns after the message has been handled, so the local record lives long
        // enough.
        return AfxSendInProcess(Sheet(), g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&info));
    }
    // Through ① to ④ with the formula; the strip's jump checks only ①.
    void ToModelPage(CExpression* formula) {
        ChooseFormula(formula);
        // Marks count from 0, so 3 is the fourth. The ASSERT below ends this helper alone; the
        // calling test goes on.
        ClickMark(3);
        ASSERT_EQ(ActiveId(), CSheetExchMain::kModelPage);
    }
    // Waits until the engine's run has ended and its worker is gone.
    bool WaitForRunEnd() {
        // All three must hold: the state is idle, the worker thread has ended, and the button no
        // longer reads as stop. Messages are handled while waiting, since loading is answered on
        // this thread. False means the time ran out.
        return PumpUntil([&] {
            return GetExchRunState().Get() == ExchRunState::kIdle && !sheet_->GetEngine()->IsWorkerAlive() && RunText() != "停止";
        });
    }

    // Declared first and so destroyed last, after the members that might still use files in it.
    MarketTempFolder folder_;
    CString savedFolder_;
    // Lives as long as the fixture, so boxes raised during SetUp and TearDown are answered too.
    MessageBoxes boxes_;
    Host host_;
    HWND main_ = nullptr;
    CDlgFormulaMan* cell_ = nullptr;
    CDlgFormulaMan* manager_ = nullptr;
    CExpressionMap formulas_, second_, functions_;
    CZqDataSource source_;
    void* codeMap_ = nullptr;
    // The shared slot holds the address of this pointer, which leads on to the empty map pointer
    // above, so there are two steps to the map.
    void* codeMapSlot_ = &codeMap_;
    SharedFormulaObjects shared_;
    std::unique_ptr<CSheetExchMain> sheet_;
    CExpressionMap* savedFormulas_ = nullptr;
    CExpressionMap* savedSecond_ = nullptr;
    CExpressionMap* savedFunctions_ = nullptr;
};

}  // namespace wizard_test
