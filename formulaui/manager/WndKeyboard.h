// The keyboard wizard: a small pop-up ("键盘精灵") with an input field and a list of the
// securities whose code, name or pinyin initials begin with the typed text. A choice goes to
// the window that asked, as "Compile Drag Data" with the process-wide drag record.
#pragma once
#include <windows.h>
#include <vector>
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/KeyboardCategoryEntry.h"

class StockEntry;

// Control ids and the window class.
inline constexpr int kKeyboardListId = 101;
inline constexpr int kKeyboardEditId = 102;
inline constexpr const char* kKeyboardWizardClass = "CWndKeyboard";
inline constexpr int kKeyboardInputLimit = 6;

// Where a typed text was found in a security: 0 at the start, a positive position inside,
// -1 nowhere. The code is tried first, then the name, then the pinyin initials.
int MatchStockEntry(const StockEntry& entry, const CString& typed);

class CWndKeyboard : public CWnd {
public:
    CWndKeyboard() = default;
    ~CWndKeyboard() override;

    // The hidden pop-up, owned by the main window.
    BOOL CreatePopup(HWND owner);
    // The ranges securities are offered from, in this order (request 0x500).
    void ReplaceRanges(const KeyboardCategoryList* list);
    int GetRangeCount() const { return static_cast<int>(m_ranges.size()); }
    // A show request (0x600): its placement names the target and the rectangle, its text the
    // first typed character. The wizard's window.
    HWND ShowForRequest(const char* text, const void* placement);
    // Rows for the text (the list is filled again); the number of rows.
    int Search(const CString& text);
    // Enter: the selected row (row 0 when none) is sent to the target; the wizard hides.
    void Choose();
    // Esc: the input is emptied and the wizard hides.
    void Cancel();

    HWND GetEdit() const { return m_hEdit; }
    HWND GetList() const { return m_hList; }
    HWND GetTarget() const { return m_hTarget; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Range {
        int first;
        int count;
        MarketType market;
        CPtrArray* list;
    };
    void CreateChildren();
    void Layout();
    void Paint();
    void Hide();
    void PlaceBeside(const RECT& rect);
    static LRESULT CALLBACK EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<Range> m_ranges;
    HWND m_hEdit = NULL;
    HWND m_hList = NULL;
    HWND m_hTarget = NULL;
    WNDPROC m_editProc = nullptr;
    bool m_bFilling = false;
};

// The process's one wizard, made by the first list request; null before.
CWndKeyboard* GetKeyboardWizard();
CWndKeyboard* EnsureKeyboardWizard(HWND owner);
void DestroyKeyboardWizard();
