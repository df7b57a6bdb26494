#include "tickdesk/frame/ExpressWindow.h"
#include <cstdio>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "tickdesk/frame/ZqChildFrame.h"

namespace {

std::unique_ptr<ExpressLibrary>& CurrentLibrary()
{
    static std::unique_ptr<ExpressLibrary> library = std::make_unique<ExpressLibrary>();
    return library;
}

bool ModifierHeld()
{
    return (::GetKeyState(VK_MENU) & 0x8000) != 0 || (::GetKeyState(VK_SHIFT) & 0x8000) != 0 ||
           (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// The text of the key: the numeric keypad's key codes are its digits. Only a key-down
// carries key codes; a typed character 0x60-0x69 is itself ('`' and 'a' to 'i').
void FormatKey(const MSG* pMsg, CString& scratch)
{
    UINT key = static_cast<UINT>(pMsg->wParam);
    if (pMsg->message == WM_KEYDOWN && key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        key = '0' + (key - VK_NUMPAD0);
    scratch.Format("%c", static_cast<int>(key & 0xFF));
}

bool TakesKey(const MSG* pMsg)
{
    if (pMsg == nullptr || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_CHAR))
        return false;
    return !ModifierHeld() && IsWizardKey(static_cast<UINT>(pMsg->wParam)) && GetExpressLibrary().IsBound();
}

HWND OpenWizard(KeyboardWizardRequest& wizard, const CString& text, bool placed = false)
{
    if (!placed)
        wizard.placement.placementBits = kWizardPlacementBits;
    wizard.request.text = text.GetString();
    wizard.request.argument = &wizard.placement;
    return reinterpret_cast<HWND>(VelOpenExpressIfLoaded(kKeyboardWizardKind, &wizard.request));
}

void PlaceAt(KeyboardWizardRequest& wizard, CWnd* pWnd)
{
    CRect rect;
    pWnd->GetWindowRect(&rect);
    wizard.placement.rect[0] = rect.left;
    wizard.placement.rect[1] = rect.top;
    wizard.placement.rect[2] = rect.right;
    wizard.placement.rect[3] = rect.bottom;
    // The choice goes to the page frame that holds the window, which opens the security.
    HWND target = pWnd->GetSafeHwnd();
    for (HWND h = target; h != NULL; h = ::GetParent(h))
        if (AsPageFrame(CWnd::FromHandlePermanent(h)) != nullptr) {
            target = h;
            break;
        }
    wizard.placement.target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(target));
    wizard.requester = pWnd;
}

}  // namespace

bool ExpressLibrary::IsBound() { return GetFormulaEngineLibrary().IsLoaded(); }

LRESULT ExpressLibrary::OpenExpress(int nKind, OpenExpressRequest* pRequest)
{
    return GetFormulaEngineLibrary().VelOpenExpress(nKind, pRequest);
}

void ExpressLibrary::SetControlColor(int nKind, void* pBlock) { GetFormulaEngineLibrary().SetControlColor(nKind, pBlock); }

ExpressLibrary& GetExpressLibrary() { return *CurrentLibrary(); }

std::unique_ptr<ExpressLibrary> ReplaceExpressLibrary(std::unique_ptr<ExpressLibrary> library)
{
    if (!library)
        library = std::make_unique<ExpressLibrary>();
    CurrentLibrary().swap(library);
    return library;
}

LRESULT VelOpenExpressIfLoaded(int nKind, OpenExpressRequest* pRequest)
{
    ExpressLibrary& library = GetExpressLibrary();
    return library.IsBound() ? library.OpenExpress(nKind, pRequest) : 0;
}

bool IsWizardKey(UINT nKey)
{
    if ((nKey >= 0x0C && nKey <= 0x14) || (nKey >= 0x21 && nKey <= 0x2F) || (nKey >= VK_F1 && nKey <= VK_F24))
        return false;
    switch (nKey) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_SHIFT:
    case VK_ESCAPE:
    case VK_LWIN:
    case VK_RWIN:
        return false;
    default:
        return true;
    }
}

HWND PassKeyToExpressWindow(CWnd* pWnd, const MSG* pMsg, CString& scratch)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == NULL || !TakesKey(pMsg))
        return NULL;
    KeyboardWizardRequest wizard;
    PlaceAt(wizard, pWnd);
    FormatKey(pMsg, scratch);
    return OpenWizard(wizard, scratch);
}

HWND PassKeyToExpressWindowFor(void* pObject, const MSG* pMsg, CString& scratch)
{
    if (pObject == nullptr || !TakesKey(pMsg))
        return NULL;
    KeyboardWizardRequest wizard;
    wizard.requester = pObject;
    FormatKey(pMsg, scratch);
    return OpenWizard(wizard, scratch);
}

HWND OpenKeyboardWizard(CWnd* pOwner, LPCSTR lpszText)
{
    if (pOwner == nullptr || pOwner->GetSafeHwnd() == NULL || !GetExpressLibrary().IsBound())
        return NULL;
    KeyboardWizardRequest wizard;
    PlaceAt(wizard, pOwner);
    const CString text = lpszText != nullptr ? lpszText : "";
    return OpenWizard(wizard, text);
}

namespace {

uint32_t BrushHandle(HBRUSH brush) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(brush)); }
// GDI handles carry 32 significant bits; the stored form widens back with its sign.
HBRUSH BrushOf(uint32_t handle)
{
    return reinterpret_cast<HBRUSH>(static_cast<intptr_t>(static_cast<int32_t>(handle)));
}

COLORREF PublicColour(int16_t id)
{
    const ColorItem* item = GetPublicData()->GetColorMember(id);
    return item != nullptr ? item->color : RGB(255, 255, 255);
}

}  // namespace

const ControlColourBlock& FillControlColourBlock()
{
    static ControlColourBlock block = {};
    block.size = sizeof(block);
    for (int pair = 0; pair < kControlColourPairs; ++pair) {
        const int id = kFirstControlColourId + 2 * pair;
        const COLORREF colour = PublicColour(static_cast<int16_t>(id));
        const COLORREF text = PublicColour(static_cast<int16_t>(id + 1));
        // The new brush is made before the old one goes, so that it never takes its handle.
        const uint32_t old = ControlColourPairBrush(block, pair);
        SetControlColourPair(block, pair, colour, text, BrushHandle(::CreateSolidBrush(colour)));
        if (old != 0)
            ::DeleteObject(BrushOf(old));
    }
    return block;
}

HWND OpenKeyboardWizardAt(CWnd* pOwner, const KeyboardWizardPlacement& placement)
{
    if (pOwner == nullptr || pOwner->GetSafeHwnd() == NULL || !GetExpressLibrary().IsBound())
        return NULL;
    KeyboardWizardRequest wizard;
    wizard.placement = placement;
    wizard.placement.target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pOwner->GetSafeHwnd()));
    wizard.requester = pOwner;
    return OpenWizard(wizard, CString(), true);
}

void SendControlColours(int nArgument)
{
    // The library may keep the block's address (kind 1): it lives as long as the program.
    const ControlColourBlock& block = FillControlColourBlock();
    GetExpressLibrary().SetControlColor(nArgument, const_cast<ControlColourBlock*>(&block));
}
