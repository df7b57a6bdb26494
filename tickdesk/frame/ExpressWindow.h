// Typed keys to the formula library's keyboard wizard, and the library's other small calls
// the page frame makes. The library is reached through ExpressLibrary, so that a test can
// stand in for it.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include "formulaui/CalcforgeApi.h"
#include "platform/classlib/String.h"
#include "shared/market/ControlColourBlock.h"

class CWnd;

// The wizard's tool kind and its placement bits: the rectangle is completed to the right
// (0x4: bottom from top) and downwards (0x8: top from bottom) from the wizard's size.
constexpr int kKeyboardWizardKind = 5;
constexpr uint32_t kWizardPlacementBits = 0x4 | 0x8;

#pragma pack(push, 1)
// The placement record the library copies whole into the wizard's state.
struct KeyboardWizardPlacement {
    int32_t rect[4];         // left, top, right, bottom, screen coordinates
    uint32_t target;         // the window that receives the wizard's choice
    uint16_t placementBits;  // 1 left, 2 top, 4 right, 8 bottom edge at the rectangle's
    // The market-group filter words, in the order 0x1000, 0x2000, 0x8000, 0x5000, 0x4000.
    uint16_t marketGroups[5];
    uint8_t unread[3];
    uint8_t spaceSearch;
    char pendingText[7];
};
#pragma pack(pop)
static_assert(sizeof(KeyboardWizardPlacement) == 43, "the library copies 43 bytes");
static_assert(offsetof(KeyboardWizardPlacement, target) == 16);
static_assert(offsetof(KeyboardWizardPlacement, placementBits) == 20);
static_assert(offsetof(KeyboardWizardPlacement, marketGroups) == 22);
static_assert(offsetof(KeyboardWizardPlacement, spaceSearch) == 35);
static_assert(offsetof(KeyboardWizardPlacement, pendingText) == 36);

// A keyboard-wizard request: operation 0x600 whose argument is the placement; an object that
// asks without a window is named in the record that follows the library's bytes.
struct KeyboardWizardRequest {
    OpenExpressRequest request{kRequestKeyboardWizard};
    KeyboardWizardPlacement placement{};
    void* requester = nullptr;
};

// The formula library as the frame calls it.
class ExpressLibrary {
public:
    virtual ~ExpressLibrary() = default;
    virtual bool IsBound();
    virtual LRESULT OpenExpress(int nKind, OpenExpressRequest* pRequest);
    virtual void SetControlColor(int nKind, void* pBlock);
};
ExpressLibrary& GetExpressLibrary();
// Puts another library in place; the previous one comes back (tests).
std::unique_ptr<ExpressLibrary> ReplaceExpressLibrary(std::unique_ptr<ExpressLibrary> library);

// The library's window for the request, null while it is not bound.
LRESULT VelOpenExpressIfLoaded(int nKind, OpenExpressRequest* pRequest);

// Whether the key of a WM_KEYDOWN or WM_CHAR opens the wizard: not with Alt, Shift or Ctrl
// held, not for the editing, navigation and function keys.
bool IsWizardKey(UINT nKey);
// The wizard for the key of pMsg (WM_KEYDOWN or WM_CHAR), placed at the window's screen
// rectangle and answering to it; the typed text is kept in scratch. Null when the key does
// not open it or the library is not bound.
HWND PassKeyToExpressWindow(CWnd* pWnd, const MSG* pMsg, CString& scratch);
// The same for an object without a window: no rectangle, the object named as requester.
HWND PassKeyToExpressWindowFor(void* pObject, const MSG* pMsg, CString& scratch);
// The wizard placed by a record of the caller's (nothing typed), answering to the owner's
// window, which the record's owner word then names. Null when the library is not bound.
HWND OpenKeyboardWizardAt(CWnd* pOwner, const KeyboardWizardPlacement& placement);
// The wizard with the typed text at the window's rectangle, the window as owner (WM_CHAR of
// a page frame).
HWND OpenKeyboardWizard(CWnd* pOwner, LPCSTR lpszText);

// Fills the program's one control colour block from the public data's eight control colour
// pairs (colours 57 to 72), each with a new solid brush of its background (the old one deleted).
const ControlColourBlock& FillControlColourBlock();
// Fills the block and hands it to the formula library with the argument.
void SendControlColours(int nArgument);
