// A manager over the default formula trees, started by a main window of the test that shares
// its maps and field names, answers the stock service and records what the tools send it.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <string>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FieldNameMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaObjectAlloc.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "formula/engine/ZqDataSource.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaTree.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace screening_test {

// Plays the main program for the screening tests. MainProc receives what the tools send: code 0
// gets the shared objects, while other requests are noted in SentToMain and then given to the
// function a test has put in MainAnswers. ScreeningFixture ties the shared maps together, moves
// the program folder to a temporary one, writes the default trees and creates the manager, and
// TearDown takes this down again, manager first. A derived fixture calls this SetUp before its own
// work, because it empties the notes and the answers. MessageBoxAnswer and ModalWatch hook the
// thread to close windows that would otherwise hold up a test.
struct Sent {
    UINT message;
    WPARAM code;
    LPARAM value;
};

// A static inside an inline function, so all the test files of a program share one list. The
// values are bare message parameters: a pointer among them is good as long as the sender's object
// lives.
inline std::vector<Sent>& SentToMain() {
    static std::vector<Sent> sent;
    return sent;
}
// What the main window answers to a "Compile Data" service (0 is the shared objects).
inline std::function<LRESULT(WPARAM, LPARAM)>& MainAnswers() {
    static std::function<LRESULT(WPARAM, LPARAM)> answer;
    return answer;
}
inline SharedFormulaObjects*& SharedAnswer() {
    static SharedFormulaObjects* shared = nullptr;
    return shared;
}

inline LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answered before anything is noted, so fetching the shared objects does not disturb tests
    // that count messages.
    if (message == g_msgCompileData && wParam == 0) return reinterpret_cast<LRESULT>(SharedAnswer());
    if (message == g_msgCompileData || message == g_msgCompileDragData) {
        // Noted before the answer is asked for, so a request without an answer function or with a
        // refusal is kept too.
        SentToMain().push_back({message, wParam, lParam});
        // A drag message is noted but gets 0; the answer function sees the service messages alone.
        if (message == g_msgCompileData && MainAnswers()) return MainAnswers()(wParam, lParam);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

inline void* HostAllocate(void* argument, int kind) { return AllocFormulaObject(argument, kind); }
inline int HostRelease(void* object, int kind) { return FreeFormulaObject(object, kind); }

// The tab is not checked and has to be below kManagerTabCount.
inline std::string TreeFile(int tab) {
    return std::string(GetFolderPath(kFolderSetting).GetString()) + kManagerTabs[tab].name + ".exp";
}

// Answers the next message box of this thread with a button, keeping its text.
class MessageBoxAnswer {
public:
    // Button and texts are set before the hook, so a box opening right afterwards finds them
    // ready. Both are static: a second instance empties the texts and changes the button for the
    // first one too.
    explicit MessageBoxAnswer(int button) {
        s_button = button;
        s_texts.clear();
        m_hook = ::SetWindowsHookExA(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~MessageBoxAnswer() { ::UnhookWindowsHookEx(m_hook); }
    static const std::vector<std::string>& Texts() { return s_texts; }
    static void SetButton(int button) { s_button = button; }
    static void Clear() { s_texts.clear(); }

private:
    // Runs from the box's own message loop. The timer is stopped first so that one box is answered
    // once; control 0xFFFF is the one with the message text. The answer is posted as the press of
    // a button, and the box ends by its normal road.
    static void CALLBACK Answer(HWND box, UINT, UINT_PTR timer, DWORD) {
        ::KillTimer(box, timer);
        char text[512] = {};
        ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        s_texts.push_back(text);
        ::PostMessageA(box, WM_COMMAND, s_button, 0);
    }
    // Two instances may be hooked at the same time, the fixture's boxes_ and a test's own. Both
    // then set timer 1 on the same window, the second call replacing the first, so the text is
    // still kept once.
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        char name[16] = {};
        const auto window = reinterpret_cast<HWND>(wParam);
        // #32770 is the class of dialogs in general, so the text control is asked for as well. The
        // answer waits for a timer because the box is still being activated during the hook.
        if (code == HCBT_ACTIVATE && ::GetClassNameA(window, name, sizeof name) && std::string(name) == "#32770" &&
            ::GetDlgItem(window, 0xFFFF) != NULL)
            ::SetTimer(window, 1, 1, &Answer);
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK m_hook;
    static inline int s_button = IDOK;
    static inline std::vector<std::string> s_texts;
};

// A modal dialog of this thread with the caption's beginning, read when it activates and then
// cancelled; other windows go on to the next hook (the fixture's message boxes).
class ModalWatch {
public:
    // The state is static, so one watch at a time. The count starts at 0 here, and an empty
    // function is allowed: the dialog is then just counted and cancelled.
    ModalWatch(const char* caption, std::function<void(HWND)> read) {
        s_caption = caption;
        s_read = std::move(read);
        s_opened = 0;
        s_last = NULL;
        m_hook = ::SetWindowsHookExA(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~ModalWatch() {
        ::UnhookWindowsHookEx(m_hook);
        // Lets go of whatever the function captured, once the hook can no longer call it.
        s_read = nullptr;
    }
    static int Opened() { return s_opened; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (code == HCBT_DESTROYWND && window == s_last) s_last = NULL;  // a handle may come again
        char text[256] = {};
        if (code == HCBT_ACTIVATE && ::GetWindowTextA(window, text, sizeof text) >= 0 &&
            std::string(text).rfind(s_caption, 0) == 0) {
            // A window may be activated more than once; the handle remembered here keeps it from
            // being counted, read and cancelled again.
            if (window != s_last) {
                // Set before the read, since the read may open a box of its own, after which this
                // window is activated again and the hook comes back here.
                s_last = window;
                ++s_opened;
                // Runs inside the hook while the dialog is up. The cancel is posted afterwards, so
                // the dialog handles it once its own loop goes on.
                if (s_read) s_read(window);
                ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            }
            // Zero lets the activation happen. The next hook is not called, so an earlier
            // MessageBoxAnswer does not answer this dialog as a message box.
            return 0;
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK m_hook;
    static inline std::string s_caption;
    static inline std::function<void(HWND)> s_read;
    static inline int s_opened = 0;
    static inline HWND s_last = NULL;
};

// The texts of a report list's column, row by row.
inline std::vector<std::string> ListColumn(HWND list, int column) {
    std::vector<std::string> cells;
    const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        // Zeroed for each row, so a blank cell reads as an empty string. Longer texts are cut to
        // 255 characters.
        char text[256] = {};
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        cells.push_back(text);
    }
    return cells;
}

class ScreeningFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The class outlives a test, so a later SetUp in the same process registers it in vain and
        // the window is made from the class already there.
        WNDCLASSA wc{};
        wc.lpfnWndProc = &MainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZqScreeningMain";
        ::RegisterClassA(&wc);
        main_ = ::CreateWindowExA(0, wc.lpszClassName, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                  nullptr, wc.hInstance, nullptr);
        ASSERT_NE(main_, nullptr);
        FieldNameGroup& capital = names_.AddGroup("股本数据");
        capital.Add(10047, "总股本(left out)");
        capital.Add(11151, "流通股本");
        capital.Add(11152, "总股本");
        FieldNameGroup& finance = names_.AddGroup("财务数据");
        finance.Add(10125, "left out");
        finance.Add(11200, "每股收益");
        names_.AddGroup("股票行情字段").Add(12000, "现价");
        // The map is given the addresses of the fixture's own members, so TearDown has to reset
        // the shared objects before the members end.
        shared_.SetAt(kSharedFormulaMap, &formulas_);
        shared_.SetAt(kSharedSecondMap, &second_);
        shared_.SetAt(kSharedFunctionMap, &functions_);
        shared_.SetAt(kSharedDefaultSource, &source_);
        shared_.SetAt(kSharedFieldNameMap, &names_);
        shared_.SetAllocServices(&HostAllocate, &HostRelease);
        shared_.SetAt(kSharedStockCodeMap, &codeMapSlot_);
        // Has to be in place before the manager is created: from here on MainProc can answer a
        // request for the shared objects.
        SharedAnswer() = &shared_;
        SentToMain().clear();
        MainAnswers() = nullptr;
        SetFormulaMainWindow(main_);
        // A program folder of its own: the other test programs write the formula trees of
        // the shared one at the same time.
        savedFolder_ = GetModuleFolder();
        SetModuleFolder(folder_.Path().c_str());
        // Clears away old trees first, so that the count asserted next is one of files written
        // now.
        for (int i = 0; i < kManagerTabCount; ++i) ::DeleteFileA(TreeFile(i).c_str());
        ASSERT_EQ(kManagerTabCount, WriteDefaultFormulaFiles(GetFolderPath(kFolderSetting)));
        // The manager gets the address of cell_, and TearDown goes by cell_ and not by manager_ to
        // tell whether there is still a window to destroy.
        manager_ = new CDlgFormulaMan(&cell_);
        cell_ = manager_;
        ASSERT_TRUE(manager_->Create(kFormulaManagerTemplate, NULL, WS_POPUP));
        ASSERT_TRUE(SharedObjectsFromMainProgram());
    }
    void TearDown() override {
        // The manager goes first, while the maps, the field names and the main window it works
        // with are all still there.
        if (cell_ != nullptr) cell_->DestroyWindow();
        EmptySharedMaps();
        ResetSharedObjects();
        for (CExpressionMap* map : {&formulas_, &second_, &functions_}) DestroyMap(map, false);
        // Forgotten before it is destroyed, so nothing can send to a dead handle.
        SetFormulaMainWindow(NULL);
        ::DestroyWindow(main_);
        // The function usually holds the this of a test's fixture, which is about to end, while
        // the static would live on.
        MainAnswers() = nullptr;
        // Comes before the folder is switched back: TreeFile follows the module folder and would
        // otherwise name the trees of the shared one.
        for (int i = 0; i < kManagerTabCount; ++i) ::DeleteFileA(TreeFile(i).c_str());
        SetModuleFolder(savedFolder_);
    }

    // Null when the name is unknown or its entry is empty. The expression still belongs to the
    // shared map, so the caller must not delete it.
    static CExpression* Formula(const char* name, int kind = 1) {
        CObject* entry = nullptr;
        if (!LookupFormula(GetSharedFormulaMap(), name, kind, entry) || entry == nullptr) return nullptr;
        return static_cast<CValue*>(entry)->GetExpression();
    }
    // A control that is missing or has no text gives an empty string.
    static std::string Text(HWND dialog, UINT id) {
        char text[512] = {};
        ::GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }
    // The control's own visibility, whatever its dialog's.
    static bool Shown(HWND dialog, UINT id) {
        return (::GetWindowLongPtrA(::GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    // Follows the siblings of the first root, so children of the groups are not listed.
    static std::vector<std::string> Roots(CFormulaTree* tree) {
        std::vector<std::string> roots;
        for (HTREEITEM root = tree->GetRootItem(); root != NULL; root = tree->GetNextSiblingItem(root))
            roots.push_back(tree->GetItemText(root).GetString());
        return roots;
    }
    static std::vector<std::string> ComboItems(HWND dialog, UINT id) {
        std::vector<std::string> items;
        const HWND box = ::GetDlgItem(dialog, id);
        const int count = static_cast<int>(::SendMessageA(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // CB_GETLBTEXT is told no buffer size, so an item has to fit into these 512 bytes with
            // its ending zero.
            char text[512] = {};
            ::SendMessageA(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    // The button's own click notice.
    static void Click(HWND dialog, UINT id) {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    }

    // No message box of a test may wait for a person.
    MessageBoxAnswer boxes_{IDOK};
    HWND main_ = nullptr;
    CDlgFormulaMan* cell_ = nullptr;
    CDlgFormulaMan* manager_ = nullptr;
    MarketTempFolder folder_;
    CString savedFolder_;
    CExpressionMap formulas_, second_, functions_;
    CZqDataSource source_;
    FieldNameMap names_;
    void* codeMap_ = nullptr;
    // The shared map gets the address of this slot, which leads to codeMap_ and from there to
    // null: the road is there, with no stock code map at its end.
    void* codeMapSlot_ = &codeMap_;
    // Declared last and so destroyed first, before the maps, the names and the source whose
    // addresses it holds.
    SharedFormulaObjects shared_;
};

}  // namespace screening_test
