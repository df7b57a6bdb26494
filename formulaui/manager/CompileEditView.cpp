/*
 * Runs the formula source editor on top of a rich edit view: text format, completion list, context
 * menu, tips, and the insertion and deletion of formulas. WindowProc is the entry for input;
 * outside editor mode it hands everything to the base class. Keys and menu commands meet in
 * OnCommand, which starts the compile for the remembered dialog. Requests that carry pointers are
 * accepted from this process alone, and their formula pointers are looked up in the formula map
 * before anything is read through them. The remembered dialog and the two hooks are shared by all
 * views.
 */
#include "formulaui/manager/FormulaMapReaders.h"
#include "formulaui/manager/CompileEditView.h"
#include <richedit.h>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FunExpresion.h"
#include "formulaui/manager/DlgPassword.h"
#include "formulaui/manager/EditorBackground.h"
#include "formulaui/manager/FormulaEditSource.h"
#include "formulaui/manager/FormulaNameListCtrl.h"
#include "formulaui/manager/FormulaParamGrid.h"
#include "formulaui/manager/FormulaTree.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/skin/VelMenuTracking.h"
#include "shared/skin/ZqDataTip.h"

namespace {

constexpr char kNoHelp[] = "没有帮助!";
constexpr char kFontFace[] = "宋体";
constexpr BYTE kGb2312Charset = 134;
constexpr int kTabStops = 32;
constexpr uint32_t kProtectedFormula = 0x20000000;
constexpr int kTipOffsetX = 30;
constexpr int kTipOffsetY = 5;
constexpr int kLineLimit = 1024;

// Not owned here. The compile command and the insertion of a formula body both work on this
// dialog, so whoever sets it must clear it before the dialog goes away.
FormulaEditSource* g_editDialog = nullptr;
DisabledPeriodsMaker g_periodsMaker = nullptr;
RetireHolderFn g_retire = nullptr;

bool IsWordByte(const unsigned char* p, const unsigned char* end) {
    // Setting bit 0x20 folds upper case into lower case, so one range test covers both. Digits and
    // letters count; an underscore or an operator ends the word.
    if (*p < 0x80) return (*p >= '0' && *p <= '9') || ((*p | 0x20) >= 'a' && (*p | 0x20) <= 'z');
    // A two-byte character belongs, but for the full-width space.
    return p + 1 < end && !(p[0] == 0xA1 && p[1] == 0xA1);
}

// The byte offsets of the character starts of a text.
std::vector<int> CharStarts(const CString& text) {
    std::vector<int> starts;
    const auto* p = reinterpret_cast<const unsigned char*>(text.GetString());
    const int n = text.GetLength();
    for (int i = 0; i < n;) {
        starts.push_back(i);
        // A high byte at the very end of the text has no partner and counts as one byte, so the
        // walk never steps past the end.
        i += (p[i] >= 0x80 && i + 1 < n) ? 2 : 1;
    }
    return starts;
}

}  // namespace

FormulaEditSource* GetRememberedEditDialog() { return g_editDialog; }
void SetRememberedEditDialog(FormulaEditSource* dialog) { g_editDialog = dialog; }
void SetDisabledPeriodsMaker(DisabledPeriodsMaker maker) { g_periodsMaker = maker; }
DisabledPeriodsMaker GetDisabledPeriodsMaker() { return g_periodsMaker; }
void SetRetireHolder(RetireHolderFn retire) { g_retire = retire; }

// Lists the function names in map order, each with a blank on both sides, so two neighbours are
// two blanks apart. A null map gives an empty list. The flag is tested before the cast, since the
// map may hold other values; functions of category 0 are left out.
CString BuildFunctionKeywords(CExpressionMap* functions) {
    CString list;
    for (int i = 0; functions != nullptr && i < functions->GetOrderCount(); ++i) {
        auto* value = static_cast<CValue*>(functions->GetOrderAt(i));
        if (value == nullptr || !value->TestFlags(kValueFunction)) continue;
        auto* function = static_cast<CFunExpresion*>(value);
        if (function->m_category == 0) continue;
        CString word;
        word.Format(" %s ", function->GetName().GetString());
        list += word;
    }
    return list;
}

CCompileEditView::CCompileEditView() = default;

// The completion window is destroyed before its object is deleted. The period window, made on
// first use, belongs to the view as well.
CCompileEditView::~CCompileEditView() {
    if (m_pCompletion != nullptr) {
        if (m_pCompletion->GetSafeHwnd() != NULL) m_pCompletion->DestroyWindow();
        delete m_pCompletion;
    }
    delete m_pPeriods;
    m_menu.DestroyMenu();
}

BOOL CCompileEditView::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    style |= WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN;
    if (!CRichEditView::Create(style, rect, parent, id)) return FALSE;
    // The base class must have created the window first, since the setup consists of messages to
    // it. OnCreateView reports success as 0.
    return OnCreateView() == 0;
}

int CCompileEditView::OnCreateView() {
    PARAFORMAT format = {};
    format.cbSize = sizeof(format);
    format.dwMask = PFM_TABSTOPS;
    format.cTabCount = kTabStops;
    // Tab positions are in twips, 1440 to the inch: the first is 1440 / 5 = 288, the next 576, the
    // last 9216, so one stop every fifth of an inch.
    for (int i = 0; i < kTabStops; ++i) format.rgxTabs[i] = (i * 1440 + 1440) / 5;
    SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    CHARFORMATA chars = {};
    chars.cbSize = sizeof(chars);
    chars.dwMask = CFM_FACE | CFM_CHARSET | CFM_BOLD | CFM_PROTECTED;
    chars.dwEffects = CFE_BOLD | CFE_PROTECTED;
    chars.bCharSet = kGb2312Charset;
    lstrcpynA(chars.szFaceName, kFontFace, LF_FACESIZE);
    SendMessage(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&chars));
    // SCF_ALL formats the text present now, SCF_DEFAULT what is put in later; both are needed for
    // a uniform look.
    SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&chars));
    // Without ENM_PROTECTED the control would not ask its parent before a change to the text
    // marked as protected above.
    GetRichEditCtrl().SetEventMask(ENM_CHANGE | ENM_SELCHANGE | ENM_PROTECTED);
    SendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(GetEditorBackground()));
    return 0;
}

void CCompileEditView::AddKeywords1(const char*) {}
void CCompileEditView::AddKeywords2(const char*) {}
void CCompileEditView::ClearKeywords1() {}
void CCompileEditView::ClearKeywords2() {}
CString CCompileEditView::TextHook(const char*) { return CString(); }

CString CCompileEditView::HelpTextAt(CPoint, int, CHARRANGE*) { return kNoHelp; }

CString CCompileEditView::FunctionHelp(const char* word) {
    if (m_pFunctionMap == nullptr || word == nullptr || *word == '\0') return CString();
    CString key(word);
    // The lookup uses the upper-case form, so a word typed in small letters is found too. An entry
    // that is no function gives an empty text.
    key.MakeUpper();
    CObject* object = nullptr;
    if (!m_pFunctionMap->Lookup(key, object) || object == nullptr) return CString();
    auto* value = static_cast<CValue*>(object);
    return value->TestFlags(kValueFunction) ? value->GetHelpText() : CString();
}

// Returns the run of word characters at one end of the text: from its start when fromStart is set,
// otherwise at its end. A dot is passed over in the forward direction alone, so "A.B" gives "A.B"
// from the start but "B" from the end.
CString CCompileEditView::WordEnd(const CString& text, bool fromStart) {
    const auto* begin = reinterpret_cast<const unsigned char*>(text.GetString());
    const auto* end = begin + text.GetLength();
    if (fromStart) {
        const unsigned char* p = begin;
        while (p < end) {
            if (*p == '.') {
                ++p;
                continue;
            }
            if (!IsWordByte(p, end)) break;
            p += *p >= 0x80 ? 2 : 1;
        }
        return CString(text.GetString(), static_cast<int>(p - begin));
    }
    // Backwards over whole characters: walk the character starts.
    const std::vector<int> starts = CharStarts(text);
    int cut = text.GetLength();
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        if (!IsWordByte(begin + *it, end)) break;
        cut = *it;
    }
    return text.Mid(cut);
}

// Returns the word around a byte position and moves the position to the start of that word. For
// "MA(CLOSE" and position 5 the left part is "CL" and the right part "OSE", so the result is
// "CLOSE" and the position becomes 3.
CString CCompileEditView::WordAt(const CString& line, int& position) {
    if (position < 0) position = 0;
    if (position > line.GetLength()) position = line.GetLength();
    // Never inside a two-byte character.
    int start = 0;
    for (int s : CharStarts(line)) {
        if (s > position) break;
        start = s;
    }
    // A position at the end of the line stays there; moving it to the last character start would
    // cut that character off the left part.
    if (position < line.GetLength()) position = start;
    const CString left = WordEnd(line.Left(position), false);
    const CString right = WordEnd(line.Mid(position), true);
    position -= left.GetLength();
    return left + right;
}

// Made once and kept. Creating the popup can leave the object without a window, so callers test
// the handle before they use it.
void CCompileEditView::EnsureCompletionList() {
    if (m_pCompletion != nullptr) return;
    m_pCompletion = new CFormulaNameListCtrl();
    m_pCompletion->CreatePopup(this);
}

bool CCompileEditView::IsCompletionShown() const {
    return m_pCompletion != nullptr && m_pCompletion->GetSafeHwnd() != NULL && m_pCompletion->IsWindowVisible();
}

void CCompileEditView::HideCompletion() {
    if (IsCompletionShown()) m_pCompletion->ShowWindow(SW_HIDE);
}

int CCompileEditView::LineHeight() const {
    HDC dc = ::GetDC(m_hWnd);
    // A fresh device context has the system font selected, so the editor's own font is put in for
    // measuring and taken out again before the context is released.
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = font != NULL ? ::SelectObject(dc, font) : NULL;
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, "A", 1, &size);
    if (old != NULL) ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    // The fallback keeps the height positive, so a popup is still placed below the line when
    // measuring fails.
    return size.cy > 0 ? size.cy : 16;
}

int CCompileEditView::CharWidth() const {
    HDC dc = ::GetDC(m_hWnd);
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, "A", 1, &size);
    ::ReleaseDC(m_hWnd, dc);
    return size.cx > 0 ? size.cx : 8;
}

void CCompileEditView::ShowCompletionAt(CPoint point, const char* prefix, int flag, long start, long end) {
    EnsureCompletionList();
    if (m_pCompletion->GetSafeHwnd() == NULL) return;
    // The maps are handed over at each showing, so the list follows whatever maps the view has at
    // that time.
    m_pCompletion->m_pFormulaMap = m_pFormulaMap;
    m_pCompletion->m_pFunctionMap = m_pFunctionMap;
    CString word = prefix != nullptr ? prefix : "";
    if (flag == 0 && word.IsEmpty()) {
        CHARRANGE range = {start, end};
        word = HelpTextAt(point, 2, &range);
        start = range.cpMin;
        end = range.cpMax;
    }
    // No match hides a list that may still be open from an earlier prefix.
    if (m_pCompletion->Fill(word, flag, start, end) <= 0) {
        HideCompletion();
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    ::SetWindowPos(m_pCompletion->GetSafeHwnd(), HWND_TOP, screen.x, screen.y, 0, 0,
                   SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Places the list one line height below the caret, so that it does not cover the text being typed.
void CCompileEditView::OfferCompletion(long start, long end, const char* prefix, int flag) {
    POINTL caret = {};
    SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&caret), GetCaret());
    ShowCompletionAt(CPoint(caret.x, caret.y + LineHeight()), prefix, flag, start, end);
}

CString CCompileEditView::GetText() const {
    CRichEditCtrl& control = GetRichEditCtrl();
    return control.GetTextRange(0, control.GetTextLength());
}

long CCompileEditView::GetCaret() const {
    CHARRANGE range = {};
    GetRichEditCtrl().GetSel(range);
    return range.cpMax;
}

void CCompileEditView::ShowContextMenu(CPoint point) {
    HideCompletion();
    // The flag is set on success alone, so a failed load is tried again at the next click.
    if (!m_menuLoaded) m_menuLoaded = m_menu.LoadMenu(kEditMenu) != FALSE;
    CMenu* popup = m_menuLoaded ? m_menu.GetSubMenu(0) : nullptr;
    if (popup == nullptr) return;
    CHARRANGE range = {};
    GetRichEditCtrl().GetSel(range);
    // An empty selection has equal ends; Cut and Copy are then greyed.
    const UINT state = range.cpMin == range.cpMax ? (MF_GRAYED | MF_BYCOMMAND) : (MF_ENABLED | MF_BYCOMMAND);
    popup->EnableMenuItem(kEditCut, state);
    popup->EnableMenuItem(kEditCopy, state);
    // Makes WM_SETCURSOR show the arrow. It stays set after the menu closes, until the next left
    // click.
    m_menuShown = 1;
    CPoint screen = point;
    ClientToScreen(&screen);
    TrackVelMenuPopup(this, popup->GetSafeHmenu(), screen.x, screen.y, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
}

void CCompileEditView::ShowMouseTip(CPoint point) {
    CString text = HelpTextAt(point, 0, nullptr);
    if (text.IsEmpty()) return;
    CZqDataTip* tip = GetDataTip();
    if (tip == nullptr || tip->GetSafeHwnd() == NULL) return;
    CPoint screen = point;
    ClientToScreen(&screen);
    tip->ShowAt(screen.x + kTipOffsetX, screen.y + kTipOffsetY, "", text, this, 0);
}

void CCompileEditView::HideMouseTip() {
    CZqDataTip* tip = GetDataTip();
    if (tip != nullptr && tip->GetSafeHwnd() != NULL && tip->IsWindowVisible()) tip->ShowWindow(SW_HIDE);
}

void CCompileEditView::OpenPeriods() {
    // Without a registered maker there is no period window, and the compile then keeps the stored
    // periods.
    if (m_pPeriods == nullptr && g_periodsMaker != nullptr) m_pPeriods = g_periodsMaker(m_hWnd);
    if (m_pPeriods != nullptr) m_pPeriods->ResetAndShow();
}

// True means the key is used up and must not reach the rich edit control. The cursor keys go to
// the completion list while it is visible and otherwise move the caret as usual.
bool CCompileEditView::OnKey(UINT key) {
    switch (key) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_UP: case VK_DOWN:
        if (!IsCompletionShown()) return false;
        m_pCompletion->SetFocus();
        m_pCompletion->SendMessage(WM_KEYDOWN, key, 0);
        return true;
    case VK_F2: case VK_F3: case VK_F5: return true;
    case VK_F7:
        // Sent as a command with lParam 0, so F7 takes the same path through OnCommand as the
        // menu.
        SendMessage(WM_COMMAND, kCmdCompile, 0);
        return true;
    default: return false;
    }
}

BOOL CCompileEditView::OnCommand(WPARAM wParam, LPARAM lParam) {
    // lParam is 0 for menus and accelerators; a notification from a control carries its window
    // handle there and goes to the base class.
    if (lParam == 0 && EditorMode()) {
        switch (LOWORD(wParam)) {
        case kCmdCompile: CompileAndStore(g_editDialog, nullptr); return TRUE;
        case kCmdPeriods: OpenPeriods(); return TRUE;
        case kCmdCompletion: {
            const long caret = GetCaret();
            OfferCompletion(caret, caret, "", 0);
            return TRUE;
        }
        // These commands are reported as handled without doing anything, so the base class does
        // not see them.
        case 1004: case 1005: case 1008: case 1037: case 1038: case 1058: case 1059: case 32794: return TRUE;
        default: break;
        }
    }
    return CRichEditView::OnCommand(wParam, lParam);
}

// Compares addresses without reading through the given pointer, so a holder that has since been
// deleted gives null instead of an access to freed memory.
CValue* CCompileEditView::HeldHolder(const CValue* holder) const {
    if (holder == nullptr || m_pFormulaMap == nullptr) return nullptr;
    for (POSITION pos = m_pFormulaMap->GetStartPosition(); pos != nullptr;) {
        CString key;
        CObject* object = nullptr;
        m_pFormulaMap->GetNextAssoc(pos, key, object);
        if (object == holder) return static_cast<CValue*>(object);
    }
    return nullptr;
}

CExpression* CCompileEditView::HeldFormula(const CExpression* formula) const {
    if (formula == nullptr || m_pFormulaMap == nullptr) return nullptr;
    for (POSITION pos = m_pFormulaMap->GetStartPosition(); pos != nullptr;) {
        CString key;
        CObject* object = nullptr;
        m_pFormulaMap->GetNextAssoc(pos, key, object);
        auto* value = static_cast<CValue*>(object);
        // The flag test comes first, so values that refer to no formula are not asked for one.
        if (value != nullptr && value->TestFlags(kValueFormulaRef) && value->GetExpression() == formula)
            return value->GetExpression();
    }
    return nullptr;
}

// True means the caller may go on: there is no formula, it has no password, or the dialog was
// closed with OK.
bool CCompileEditView::AskPassword(CExpression* formula) {
    if (formula == nullptr || !formula->IsPasswordProtected()) return true;
    CDlgPassword dialog(this, "请输入公式密码", formula->GetName(), 0);
    dialog.m_pFormula = formula;
    return dialog.DoModal() == IDOK;
}

LRESULT CCompileEditView::InsertChosenText(WPARAM kind, LPARAM record) {
    if (!EditorMode() || record == 0) return 0;
    CRichEditCtrl& control = GetRichEditCtrl();
    if (kind == kInsertFormulaBody) {
        auto* body = reinterpret_cast<InsertFormulaRecord*>(record);
        CExpression* formula = HeldFormula(body->formula);
        // Cleared before any of the returns below, so the sender's record keeps no pointer to the
        // formula.
        body->formula = nullptr;
        // A locked formula's source is shown only to who knows its password; a protected one never.
        if (formula == nullptr || formula->TestFlags(kProtectedFormula) || !AskPassword(formula)) return 0;
        const CString name = formula->GetName();
        CString text;
        text.Format("\n\n{ 插入%s公式体开始 }\n\n %s \n\n{ 插入%s公式体结束 }\n", name.GetString(),
                    formula->GetSource().GetString(), name.GetString());
        const long end = control.GetTextLength();
        // The body goes to the end of the text, not to the caret, between two comment lines that
        // name the formula. Its parameters are then filled into the dialog's grid.
        control.SetSel(end, end);
        control.ReplaceSel(text, TRUE);
        if (FormulaEditSource* dialog = g_editDialog)
            if (CFormulaParamGrid* grid = dialog->GetParamGrid()) grid->FillParams(formula->GetParamMap(), TRUE);
    } else if (kind == 0) {
        auto* insert = reinterpret_cast<InsertTextRecord*>(record);
        if (insert->text == nullptr) return 0;
        CHARRANGE range = {};
        control.GetSel(range);
        // Read before the replacement, which moves the selection. With characters 10 to 13
        // selected and a caret offset of 4, the new text starts at 10 and the caret ends at 14.
        const long start = range.cpMin < range.cpMax ? range.cpMin : range.cpMax;
        control.ReplaceSel(*insert->text, TRUE);
        control.SetSel(start + insert->caretOffset, start + insert->caretOffset);
    } else {
        return 0;
    }
    SetFocus();
    return 0;
}

// Handles both the question and the deletion itself: mode 0 asks for the password and changes
// nothing, any other mode also removes the formula. The result is 2 when the password is refused
// and 0 otherwise, including when there was nothing to delete.
LRESULT CCompileEditView::OnDeletionRequest(WPARAM mode, LPARAM pair) {
    const auto* request = reinterpret_cast<const CFormulaTree::DeletionRequest*>(pair);
    const FormulaTreeItem* record = request != nullptr ? request->record : nullptr;
    if (record == nullptr || (record->kind & FormulaTreeItem::kNoFormula) != 0) return 0;
    // Nothing is read through a holder the map does not hold.
    CValue* holder = HeldHolder(record->holder);
    CExpression* formula = holder != nullptr ? holder->GetExpression() : nullptr;
    if (formula == nullptr) return 0;
    CObject* stored = nullptr;
    // Removal goes by name and kind, so these must lead back to the very holder that was asked
    // for; otherwise another formula would be taken out.
    if (!LookupFormula(m_pFormulaMap, formula->GetName(), formula->m_kind, stored) || stored != holder) return 0;
    if (!AskPassword(formula)) return 2;
    if (mode != 0) {
        StopFormulaMapReaders();  // no search reads the map while it changes
        // Taken out of the map before the holder is retired or deleted, so no lookup can return it
        // afterwards.
        RemoveFormula(m_pFormulaMap, formula->GetName(), formula->m_kind);
        // A chart may still draw it: the owner keeps it to the end when it can.
        if (g_retire != nullptr) g_retire(static_cast<CValue*>(stored));
        else delete stored;
    }
    return 0;
}

LRESULT CCompileEditView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!EditorMode()) return CRichEditView::WindowProc(message, wParam, lParam);
    // The casts through short keep the sign: a point left of or above the window has negative
    // coordinates.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message) {
    case WM_RBUTTONDOWN: ShowContextMenu(point); return 0;
    case WM_LBUTTONDOWN:
        m_menuShown = 0;
        HideCompletion();
        break;
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: HideCompletion(); break;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            ::SetCursor(::LoadCursorA(NULL, m_menuShown ? IDC_ARROW : IDC_IBEAM));
            // TRUE ends the cursor handling here; passed on, the message would let the control set
            // its own cursor again.
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE:
        // No tip while a mouse button, Shift or Ctrl is down, for instance while text is being
        // selected.
        if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)) == 0) ShowMouseTip(point);
        break;
    case WM_CHAR:
        if (wParam == VK_BACK || wParam == VK_RETURN || wParam == VK_ESCAPE) {
            // Backspace, Enter and Escape count as typing just while the list is open; any other
            // character always does.
            if (IsCompletionShown()) m_typed = 1;
        } else {
            m_typed = 1;
        }
        break;
    case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wParam))) return 0;
        break;
    case kInsertTextMessage:
        // Here lParam is an address, which has a meaning in this process alone. A message from
        // elsewhere is answered without reading it.
        return AfxCameFromThisProcess(m_hWnd, message, wParam, lParam) ? InsertChosenText(wParam, lParam) : 0;
    case kDeleteRequestMessage:
        // A foreign request gets 2, the same answer as a refused password.
        return AfxCameFromThisProcess(m_hWnd, message, wParam, lParam) ? OnDeletionRequest(wParam, lParam) : 2;
    case kSelectionMessage: return 0;
    default: break;
    }
    return CRichEditView::WindowProc(message, wParam, lParam);
}
