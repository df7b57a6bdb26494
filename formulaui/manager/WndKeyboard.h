// The keyboard wizard ("键盘精灵"): a small pop-up with an input field and, above it, the list of
// matching commands, formulas and securities. A choice goes to the window that asked, as
// "Compile Drag Data" with the process-wide drag record.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/KeyboardCategoryEntry.h"
#include "formulaui/manager/KeyboardSearch.h"

class CKeyboardListBox;
class CVelButton;
class CVelInPlaceEdit;
struct KeyboardItemData;

// Control ids and the window class.
inline constexpr int kKeyboardListId = 101;
inline constexpr int kKeyboardEditId = 102;
inline constexpr int kKeyboardPinId = 103;
inline constexpr int kKeyboardCloseId = 104;
inline constexpr const char* kKeyboardWizardClass = "CWndKeyboard";
inline constexpr int kKeyboardInputLimit = 6;
// The key relay: wParam the character or key, lParam the control it comes from.
inline constexpr UINT kKeyboardRelay = WM_USER + 10;

// Flags word.
inline constexpr uint32_t kWizardHideOnFocusLoss = 0x800;
inline constexpr uint32_t kWizardListMode = 0x200;
inline constexpr uint32_t kWizardFixed = 0x20;
inline constexpr uint32_t kWizardPinned = 0x400;
inline constexpr size_t kWizardPlacementSize = 43;

class CWndKeyboard : public CWnd {
public:
    CWndKeyboard();
    ~CWndKeyboard() override;

    // The hidden pop-up, owned by the main window; it sizes itself.
    BOOL CreatePopup(HWND owner);
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    bool IsPinned() const { return (m_flags & kWizardPinned) != 0; }

    // Shows (SW_SHOW) or hides (SW_HIDE, emptying the input first); a visible wizard is not
    // shown again, a hidden one not hidden again.
    void Show(int command);
    // A show request (0x600): the 43-byte placement (may be null), the typed text, the show
    // command. The wizard's window.
    HWND ShowForRequest(int command, const char* text, const void* placement);

    // Enter on the list: the selected row (row 0 when none) goes to the target.
    void ChooseFromList();
    // Esc.
    void Cancel();
    // The pin button.
    void TogglePin();

    bool IsSpaceSearch() const { return m_placement[kSpaceSearchOffset] != 0; }
    void ReplaceRanges(const KeyboardCategoryList* list);
    int GetRangeCount() const;
    CKeyboardListBox* GetListBox() const { return m_pList; }
    HWND GetEdit() const;
    HWND GetList() const;
    HWND GetTarget() const { return m_hTarget; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static constexpr size_t kSpaceSearchOffset = 35;
    static constexpr size_t kPendingOffset = 36;
    static constexpr size_t kPendingSize = 7;

    int OnCreate();
    void Layout();
    void Paint();
    void OnTimer();
    void OnInputChange();
    LRESULT Relay(WPARAM key, LPARAM source);
    LRESULT RelayFromList(WPARAM key);
    void TypeFromList(UINT code);
    void SetInput(const CString& text);
    CString GetInput() const;
    void SendChoice(const KeyboardItemData& record, const CString& rowText);
    HWND MainWindow() const;
    void PlaceAt(const RECT& requested, uint32_t bits);

    HBRUSH m_brush = NULL;
    uint32_t m_flags = kWizardHideOnFocusLoss;
    CKeyboardListBox* m_pList = nullptr;
    CVelInPlaceEdit* m_pEdit = nullptr;
    CVelButton* m_pPin = nullptr;
    CVelButton* m_pClose = nullptr;
    HWND m_hTarget = NULL;
    uint8_t m_placement[kWizardPlacementSize] = {};
    uint8_t m_doubleByte[2] = {};
    uint8_t m_doubleByteCount = 0;
};

// The process's one wizard, made by the first list request; null before.
CWndKeyboard* GetKeyboardWizard();
CWndKeyboard* EnsureKeyboardWizard(HWND owner);
void DestroyKeyboardWizard();
