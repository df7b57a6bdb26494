/*
 * Receives the messages relayed to the library and decides which are answered here and which go on
 * to the manager window. Dropped source text ends in ReplaceFormulaFromText, which compiles it and
 * swaps the result into the shared formula map. A window exchange passes a message to the window
 * that has the focus.
 */
#include "formulaui/FormulaMessageBridge.h"
#include <cstdint>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"

namespace {

// wParam is either the marker 4106 or the address of the text. The two cannot be confused, because
// Windows maps no user memory below 65536.
int OnCompileDragData(CDlgFormulaMan* manager, WPARAM wParam, LPARAM lParam) {
    if (wParam == 0 || lParam == 0) return 0;
    if (wParam == kDragDataForManager) {
        // In-process: the manager acts on the formula address only for a sender of this process.
        AfxSendInProcess(manager->GetSafeHwnd(), g_msgCompileDragData, wParam, lParam);
        return 0;
    }
    return ReplaceFormulaFromText(reinterpret_cast<const char*>(wParam), reinterpret_cast<CExpression*>(lParam));
}

bool IsInside(HWND window, HWND container) {
    // IsChild is false for the container itself, so equality is tested separately.
    return window == container || ::IsChild(container, window);
}

int OnWindowExchange(CDlgFormulaMan* manager, LPARAM lParam) {
    auto* record = reinterpret_cast<WindowExchangeRecord*>(lParam);
    if (AfxGetApp() == nullptr || record == nullptr) return 0;
    // Read before SetFocus below, which would change the answer. GetFocus sees only the calling
    // thread's windows, so NULL also means that the focus is elsewhere.
    HWND focus = ::GetFocus();
    if (manager->IsWindowVisible() || focus == NULL) return 0;
    if (!IsInside(focus, manager->GetSafeHwnd())) ::SetFocus(manager->GetSafeHwnd());
    record->window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(focus));
    ::SendMessageA(focus, record->message, record->wParam, record->lParam);
    return 1;
}

}  // namespace

int ReplaceFormulaFromText(const char* text, CExpression* given) {
    CExpressionMap* map = GetSharedFormulaMap();
    if (text == nullptr || given == nullptr || map == nullptr) return 0;
    CObject* object = nullptr;
    if (!LookupFormula(map, given->GetName(), given->m_kind, object) || object == nullptr) return 0;
    auto* value = static_cast<CValue*>(object);
    // The entry must be a formula reference and not a condition; the cast to CExpValue below rests
    // on this test.
    if (!value->TestFlags(kValueFormulaRef) || value->TestFlags(kValueCondition)) return 0;
    auto* entry = static_cast<CExpValue*>(value);
    auto* formula = new CExpression(map, GetSharedSecondMap(), GetSharedFunctionMap());
    // Any result but 0 means errors. The map entry has not been touched yet, so dropping the new
    // object is enough.
    if (SetSourceAndCompile(*formula, text) != 0) {
        delete formula;  // the errors stay in the library's list until the next compile
        return 0;
    }
    // The given kind is carried over only when the entry already holds a formula; otherwise the
    // new object keeps the kind it has after compiling.
    if (entry->GetFormula() != nullptr) formula->m_kind = given->m_kind;
    formula->SetName(given->GetName());
    formula->AddFlags(kFormulaNewFlags);
    // Done last, so the entry receives a formula that is compiled, named and flagged.
    entry->SetFormula(formula);
    return 1;
}

int BridgeManagerMessage(CDlgFormulaMan* manager, UINT message, WPARAM wParam, LPARAM lParam) {
    if (manager == nullptr) return 0;
    if (message == g_msgCompileDragData) return OnCompileDragData(manager, wParam, lParam);
    if (message == g_msgWindowDataExchange) return OnWindowExchange(manager, lParam);
    AfxSendInProcess(manager->GetSafeHwnd(), message, wParam, lParam);
    return 0;
}
