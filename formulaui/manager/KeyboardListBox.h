// CKeyboardListBox: the keyboard wizard's owner-drawn list. It owns what the wizard matches
// against (the command table from KeyShortCut.ini or built in, the ranges of the main program's
// stock arrays, the shared formula map) and the search thread. The thread builds each search's
// rows aside and posts the list a notice with the search's number; the list fills itself on its
// own thread, so no thread but the user-interface one ever touches a window.
#pragma once
#include <windows.h>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>
#include "formulaui/manager/KeyboardSearch.h"
#include "platform/classlib/ListBox.h"

class CFont;
struct KeyboardCategoryList;
class CWndKeyboard;

// The record behind one row (LB_SETITEMDATA).
struct KeyboardItemData {
    uint16_t kind = kKeyboardRowCommand;
    void* pointer = nullptr;
};

// Starts the search thread: the handle, or null when it cannot be made (tests put a failing
// one in place).
using KeyboardThreadStarter = HANDLE (*)(LPTHREAD_START_ROUTINE routine, void* parameter);
KeyboardThreadStarter SetKeyboardThreadStarter(KeyboardThreadStarter starter);

// Thread states.
enum KeyboardThreadState : int {
    kThreadNone = 0,
    kThreadStarting = 1,
    kThreadRunning = -2,
    kThreadStopAsked = 2,
    kThreadFinished = -1,
};

class CKeyboardListBox : public CListBox {
public:
    // owner: the wizard whose space-search flag and texts the searches use (may be null).
    explicit CKeyboardListBox(CWndKeyboard* owner = nullptr);
    ~CKeyboardListBox() override;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    CSize GetPreferredSize();

    // The command table.
    void AddOrRemoveCommand(const CString& code, const CString& name, bool remove);
    int FindCommand(const CString& code, const CString& name) const;
    int GetCommandCount() const { return static_cast<int>(m_commands.size()); }
    const KeyboardCommandEntry* GetCommand(int index) const;
    // Reads the table again from windowstyle.ini and KeyShortCut.ini (built in when none).
    void LoadCommandTable();

    // A request of type 0x500: selector 0x500 replaces the ranges, any other adds or removes one
    // "$" command.
    void UpdateFromRequest(int selector, const struct OpenExpressRequest* request);
    void ReplaceRanges(const KeyboardCategoryList* list);
    int GetRangeCount() const { return static_cast<int>(m_ranges.size()); }

    // 0 when the text is the current search text (case aside, space search off), else 1.
    int StartSearch(const CString& text);
    void StopSearch();
    // Finishes the current search here when the rows shown are not yet its own (Enter typed
    // ahead of the thread).
    void CompleteSearchNow();
    bool IsSearchShown() const;
    int GetThreadState() const { return m_state.load(); }

    KeyboardItemData* GetItemDataRecord(int index, uint16_t kind, void* pointer);
    const KeyboardItemData* GetRowRecord(int index) const;

    KeyboardSearchTexts& Texts() { return m_texts; }
    void SetMode(uint16_t mode) { m_mode = mode; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT) override { return 0; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static DWORD WINAPI ThreadProc(void* parameter);
    void ThreadBody();
    KeyboardSearchTables Tables();
    bool SpaceSearch() const;
    // Runs the search with the fall-back to the last successful text; false when abandoned.
    bool Resolve(CString& text, const std::function<bool()>& abandon, std::vector<KeyboardRow>& rows);
    void ShowRows(int number, const CString& text, const std::vector<KeyboardRow>& rows);
    void TakePostedRows(int number);
    void ClearCommands();
    void AddBuiltInCommands();
    int RowHeight();

    CWndKeyboard* m_owner;
    std::vector<KeyboardCommandEntry*> m_commands;
    std::vector<StockCodeRange> m_ranges;
    CExpressionMap* m_formulas = nullptr;
    bool m_formulasLooked = false;
    std::atomic<int> m_hold{0};
    uint16_t m_mode = 0x10;
    CFont* m_font = nullptr;
    std::atomic<int> m_state{kThreadNone};
    HANDLE m_thread = NULL;
    HANDLE m_wake = NULL;

    KeyboardSearchTexts m_texts;
    // Every StartSearch numbers its search; the thread's rows carry the number they were made for.
    std::atomic<int> m_number{0};
    std::atomic<int> m_done{0};
    int m_shown = 0;
    std::mutex m_postLock;
    int m_postedNumber = 0;
    CString m_postedText;
    std::vector<KeyboardRow> m_posted;

    std::deque<KeyboardItemData> m_records;
};
