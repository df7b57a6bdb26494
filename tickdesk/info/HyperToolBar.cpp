/*
 * Builds the bar from one table and turns clicks, box choices and palette picks into numbered
 * actions run against the editor. A click goes through OnToolCommand to DoAction, a pop-up menu or
 * a palette; the palette answers by message to WindowProc, and ApplyColor then runs the action
 * that was waiting. In the other direction OnEditorNotify reads mode, toggles and formats from the
 * editor and updates the controls. CreateBar has to succeed before this works, and the editor and
 * owner are borrowed pointers that are cleared at WM_DESTROY.
 */
#include "tickdesk/info/HyperToolBar.h"
#include <commdlg.h>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include "shared/skin/DropColorPalette.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/globals/HyperEditorTables.h"
#include "tickdesk/info/HtmlDocumentRef.h"
#include "tickdesk/info/HtmlErrorBox.h"
#include "tickdesk/info/HtmlTableCellRef.h"
#include "tickdesk/info/HtmlTableCommands.h"
#include "tickdesk/info/HyperEditorDialogs.h"
#include "tickdesk/info/HyperEditorPort.h"

namespace {

constexpr int kBrowseMode = 2126;
constexpr int kEditMode = 2127;
constexpr int kSourceMode = 2139;
// Status bit tested by FollowToggles; when it is set, the command's button is shown pressed.
constexpr DWORD kLatched = 4;
constexpr DWORD kFontFaceCommand = 18;
constexpr DWORD kFontSizeCommand = 5005;
constexpr char kInvalidCommand[] = "The selection or cursor position is invalid for this function!";
constexpr char kInvalidFormat[] = "The selection or cursor position is invalid!";

// Rows must stay in position order, because GetItemRect is called with these positions: 0 and 1
// for the boxes, 9, 10, 11 and 16 for the palettes. The separators at 0 and 1 reserve 150 and 45
// pixels for the font and size boxes. A row inserted in front shifts those positions, and
// kColorActions and CreateCombos must follow.
const HyperBarPosition kLayout[] = {
    {0, 33372, 1, 150}, {1, 33373, 1, 45}, {2, 0, 1, 5},      {3, 33374, 0, 2},   {4, 0, 1, 5},
    {5, 33375, 2, 3},   {6, 33376, 2, 4},  {7, 33377, 2, 5},  {8, 33378, 2, 6},   {9, 33379, 0, 7},
    {10, 33380, 0, 8},  {11, 33381, 0, 9}, {12, 33382, 0, 10}, {13, 0, 1, 5},     {14, 33383, 0, 11},
    {15, 33385, 0, 12}, {16, 33384, 0, 13}, {17, 33386, 0, 14}, {18, 0, 1, 5},    {19, 33389, 2, 15},
    {20, 33388, 2, 16}, {21, 33387, 2, 17}, {22, 33390, 2, 18}, {23, 33391, 2, 19}, {24, 33392, 0, 20},
    {25, 0, 1, 5},      {26, 33393, 2, 21}, {27, 33394, 2, 22}, {28, 33395, 0, 23}, {29, 0, 1, 5},
    {30, 33396, 0, 24}, {31, 33397, 0, 25}, {32, 33398, 0, 26}, {33, 33399, 0, 27}, {34, 33400, 0, 28},
    {35, 33401, 0, 29}, {36, 33402, 0, 30},
};

// CreateBar stores 0 for these in m_allowed, which outweighs what FollowMode asks for them.
const UINT kNeverEnabled[] = {33374, 33386, 33394, 33395};

// The row number is also the index into m_toggles, so the table, that array and the loop in
// FollowToggles share the length 10.
const struct {
    UINT button;
    DWORD command;
} kToggles[10] = {{33394, 2139}, {33393, 2127}, {33375, 52}, {33376, 56}, {33377, 63},
                  {33378, 91},   {33389, 59},   {33388, 57}, {33387, 60}, {33390, 2184}};

// The buttons that only work while editing.
const UINT kEditingButtons[] = {33374, 33375, 33376, 33377, 33378, 33379, 33380, 33381, 33382, 33383,
                                33385, 33384, 33386, 33389, 33388, 33387, 33390, 33391, 33392, 33396,
                                33397, 33398, 33399, 33400, 33401, 33402};

// Actions that are one engine command.
const struct {
    int action;
    DWORD command;
} kEngineActions[] = {{5, 52},     {6, 56},    {7, 63},    {8, 91},     {12, 2230}, {14, 2124}, {16, 2168},
                      {19, 60},    {20, 57},   {21, 59},   {22, 2184},  {23, 2185}, {24, 2150}, {30, 43},
                      {31, 29},    {32, 2000}, {34, 16},   {36, 26},    {4096, 2150}};

// The colour actions: their buttons' positions and start values.
const struct {
    // The row number is the slot in m_colors and m_colorTexts. DoAction uses the slots as fixed
    // subscripts, so reordering rows would give an action another one's colour. Text and colour of
    // a row must describe the same value. Action 4108 comes from a menu and has no button of its
    // own, so its palette drops from position 16, the table button.
    int action;
    int position;
    const char* text;
    COLORREF colour;
} kColorActions[4] = {{9, 9, "red", RGB(255, 0, 0)},
                      {10, 10, "#AAFFBB", RGB(0xAA, 0xFF, 0xBB)},
                      {11, 11, "#FFDDAA", RGB(0xFF, 0xDD, 0xAA)},
                      {4108, 16, "#CC8855", RGB(0xCC, 0x88, 0x55)}};

// The first entry is a blank; ApplySize finds no digits in it and leaves the document alone.
const char* const kSizes[] = {" ",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",
                              "16", "17", "18", "20", "22", "24", "26", "28", "30", "32", "34", "36",
                              "40", "45"};

// One chooser serves all bars and is built at first use. While it is empty, ChooseFullColor shows
// the system dialog.
CHyperToolBar::ColorChooser& Chooser()
{
    static CHyperToolBar::ColorChooser chooser;
    return chooser;
}

int CALLBACK AddEditorFontProc(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    auto* combo = reinterpret_cast<CComboBox*>(lParam);
    // Enumeration over all character sets reports a face once for each set it supports, so a name
    // already in the box is skipped.
    if (IsEditorFontName(font->lfFaceName) && combo->FindStringExact(-1, font->lfFaceName) < 0)
        combo->AddString(font->lfFaceName);
    // A nonzero result keeps the enumeration going.
    return 1;
}

}  // namespace

CHyperToolBar::CHyperToolBar()
{
    for (int i = 0; i < 4; ++i) {
        m_colorTexts[i] = kColorActions[i].text;
        m_colors[i] = kColorActions[i].colour;
    }
}

// Defined here because the header only declares the palette class, and the unique_ptr needs the
// complete type to delete it.
CHyperToolBar::~CHyperToolBar() { DropPalette(); }

void CHyperToolBar::SetColorChooser(ColorChooser chooser) { Chooser() = std::move(chooser); }

const HyperBarPosition* CHyperToolBar::Layout(size_t* pCount)
{
    if (pCount != nullptr)
        *pCount = sizeof kLayout / sizeof kLayout[0];
    return kLayout;
}

CString CHyperToolBar::ColorToHtmlText(COLORREF colour)
{
    // Eight bytes hold '#', six digits and the terminator: RGB(255, 0, 0) becomes "#FF0000". A
    // COLORREF keeps red in its lowest byte, so printing it as one number would swap red and blue.
    char text[8] = {};
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

BOOL CHyperToolBar::CreateBar(UINT nResource, IHyperEditor* pEditor, CWnd* pOwner, BOOL)
{
    if (nResource == static_cast<UINT>(-1) || pEditor == nullptr || pOwner == nullptr || m_hWnd == NULL ||
        !::IsWindow(m_hWnd) || !pOwner->IsWindow())
        return FALSE;
    m_nResource = nResource;
    // Comes before ApplyLayout, which deletes whatever buttons the bar has by then and adds those
    // of kLayout.
    if (!LoadToolBar(nResource))
        return FALSE;
    m_pOwner = pOwner;
    // Kept for OnEditorNotify, which puts this caption back when a document has no title.
    pOwner->GetWindowText(m_ownerCaption);
    m_pEditor = pEditor;
    ApplyLayout();
    // Only real buttons are entered; separators, and with them the ids of the two boxes, stay out.
    m_allowed.clear();
    for (const HyperBarPosition& p : m_layout)
        if (p.command != 0 && p.kind != 1)
            m_allowed[static_cast<UINT>(p.command)] = 1;
    for (UINT id : kNeverEnabled)
        m_allowed[id] = 0;
    // Runs after ApplyLayout, because the boxes take their rectangles from the separators placed
    // there.
    CreateCombos();
    m_nLastPosition = 36;
    m_bCreated = TRUE;
    return TRUE;
}

void CHyperToolBar::ApplyLayout()
{
    m_layout.assign(std::begin(kLayout), std::end(kLayout));
    // Deleting index 0 moves the rest down, so the loop ends when the bar is empty.
    while (GetCount() > 0)
        ::SendMessageA(m_hWnd, TB_DELETEBUTTON, 0, 0);
    std::vector<TBBUTTON> buttons;
    for (const HyperBarPosition& p : m_layout) {
        TBBUTTON b{};
        b.idCommand = p.command;
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = static_cast<BYTE>(p.kind == 1 ? BTNS_SEP : p.kind == 2 ? BTNS_CHECK : BTNS_BUTTON);
        // Windows reads iBitmap as the width of a separator and as the picture index of any other
        // button, which is why one table column serves both.
        b.iBitmap = p.value;
        b.iString = -1;
        buttons.push_back(b);
    }
    ::SendMessageA(m_hWnd, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    // The buttons were changed by direct messages, so the base class is told that its layout is
    // out of date.
    m_bDelayedButtonLayout = TRUE;
}

void CHyperToolBar::CreateCombos()
{
    const HFONT font = GetFontHandle();
    const struct {
        CComboBox* combo;
        int position;
        UINT id;
        DWORD style;
    } combos[] = {{&m_fontCombo, 0, kHyperFontCombo, CBS_DROPDOWNLIST}, {&m_sizeCombo, 1, kHyperSizeCombo, CBS_DROPDOWN}};
    for (const auto& c : combos) {
        CRect rect;
        GetItemRect(c.position, &rect);
        // The height given to a drop-down box at creation includes its open list; without the
        // extra 200 pixels the list would have almost no room.
        rect.bottom += 200;
        // Lets CreateBar run a second time without leaving the earlier box behind.
        if (c.combo->m_hWnd != NULL)
            c.combo->DestroyWindow();
        // A box that can't be created is skipped; the code that uses the boxes later tests m_hWnd
        // first.
        if (!c.combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | c.style | CBS_AUTOHSCROLL, rect, this, c.id))
            continue;
        if (font != NULL)
            c.combo->SetFont(font);
    }
    if (m_fontCombo.m_hWnd != NULL) {
        HDC screen = ::GetDC(m_hWnd);
        // An empty face name with DEFAULT_CHARSET enumerates every installed face in every
        // character set.
        LOGFONTA any{};
        any.lfCharSet = DEFAULT_CHARSET;
        ::EnumFontFamiliesExA(screen, &any, AddEditorFontProc, reinterpret_cast<LPARAM>(&m_fontCombo), 0);
        ::ReleaseDC(m_hWnd, screen);
        // When the face is not installed the search gives -1, and selecting -1 leaves the box
        // without a choice.
        m_fontCombo.SetCurSel(m_fontCombo.FindStringExact(-1, "宋体"));
    }
    if (m_sizeCombo.m_hWnd != NULL) {
        for (const char* size : kSizes)
            m_sizeCombo.AddString(size);
        m_sizeCombo.SetCurSel(m_sizeCombo.FindStringExact(-1, "16"));
    }
}

void CHyperToolBar::SetBarFont(HFONT hFont, BOOL bRedraw)
{
    SetFont(hFont, bRedraw);
    // Before creation only the bar takes the font; CreateCombos later hands the boxes the one from
    // GetFontHandle.
    if (!m_bCreated)
        return;
    for (CComboBox* combo : {&m_fontCombo, &m_sizeCombo})
        if (combo->m_hWnd != NULL)
            combo->SetFont(hFont, TRUE);
}

void CHyperToolBar::EnableToolButton(UINT nId, BOOL bWanted)
{
    // A button is enabled when it is wanted and its entry is not 0. An id without an entry simply
    // follows bWanted.
    const auto allowed = m_allowed.find(nId);
    const BOOL state = allowed != m_allowed.end() ? (bWanted && allowed->second != 0) : bWanted;
    ::SendMessageA(m_hWnd, TB_ENABLEBUTTON, nId, MAKELPARAM(state ? 1 : 0, 0));
}

// Remembers the mode so that OnEditorNotify calls this on a change only. The boxes and the editing
// buttons work in edit mode alone; 33393 is off just in source mode.
void CHyperToolBar::FollowMode(int nMode)
{
    m_nLastMode = nMode;
    const BOOL editing = nMode == kEditMode;
    for (CComboBox* combo : {&m_fontCombo, &m_sizeCombo})
        if (combo->m_hWnd != NULL)
            combo->EnableWindow(editing);
    for (UINT id : kEditingButtons)
        EnableToolButton(id, editing);
    EnableToolButton(33395, TRUE);
    EnableToolButton(33394, TRUE);
    EnableToolButton(33393, nMode != kSourceMode);
}

void CHyperToolBar::FollowToggles()
{
    for (int i = 0; i < 10; ++i) {
        const int latched = (m_pEditor->QueryCommandStatus(kToggles[i].command) & kLatched) != 0 ? 1 : 0;
        // m_toggles holds the state last sent, so a notification that changes nothing sends no
        // message to the bar.
        if (latched == m_toggles[i])
            continue;
        m_toggles[i] = latched;
        ::SendMessageA(m_hWnd, TB_CHECKBUTTON, kToggles[i].button, MAKELPARAM(latched, 0));
    }
}

void CHyperToolBar::FollowFormats()
{
    const struct {
        CComboBox* combo;
        DWORD command;
    } boxes[] = {{&m_fontCombo, kFontFaceCommand}, {&m_sizeCombo, kFontSizeCommand}};
    for (int i = 0; i < 2; ++i) {
        CComboBox& combo = *boxes[i].combo;
        if (combo.m_hWnd == NULL)
            continue;
        const CString value = m_pEditor->QueryCommandValue(boxes[i].command);
        // An empty value keeps the last text, an unchanged one needs no work, and an open list is
        // left alone so that the user's choice isn't moved. The cache is not updated in these
        // cases, so a value held back by an open list is shown at a later notification.
        if (value.IsEmpty() || value == m_comboTexts[i] || ::SendMessageA(combo.m_hWnd, CB_GETDROPPEDSTATE, 0, 0) != 0)
            continue;
        if (i == 0) {
            // A face not offered leaves the box as it is.
            const int index = combo.FindStringExact(-1, value);
            if (index < 0)
                continue;
            combo.SetCurSel(index);
        } else {
            // The size box is a CBS_DROPDOWN and takes any text, so a size missing from kSizes can
            // still be shown.
            combo.SetWindowText(value);
        }
        // Reached only when the value was shown; a face that isn't offered is looked up again next
        // time.
        m_comboTexts[i] = value;
    }
}

void CHyperToolBar::OnEditorNotify(WPARAM nCode)
{
    if (m_pEditor == nullptr)
        return;
    switch (nCode) {
    case 5001: {
        const int mode = m_pEditor->GetEditMode();
        // m_nLastMode starts at 0, which is none of the three modes, so the first notification in
        // any of them sets up the buttons.
        if (mode != m_nLastMode)
            FollowMode(mode);
        FollowToggles();
        if (mode == kEditMode)
            FollowFormats();
        break;
    }
    case 5003: {
        // A document that is ready gets the same size and face that the two boxes start with.
        // TABLE is set as well as BODY.
        m_pEditor->SetStyleOfTags("BODY", 5, "16");
        m_pEditor->SetStyleOfTags("TABLE", 5, "16");
        m_pEditor->SetStyleOfTags("BODY", 6, "宋体");
        m_pEditor->SetStyleOfTags("TABLE", 6, "宋体");
        CHtmlElementRef body = m_pEditor->Document().GetBody(FALSE);
        if (body.IsValid()) {
            body.SetAttribute("topMargin", "2");
            body.SetAttribute("leftMargin", "3");
        }
        break;
    }
    case 5004:
        if (m_pOwner != nullptr && m_pOwner->IsWindow()) {
            // A document without a title (every new one) leaves the owner its own caption.
            const CString title = m_pEditor->GetDocumentTitle();
            m_pOwner->SetWindowText(title.IsEmpty() ? m_ownerCaption : title);
        }
        break;
    default:
        break;
    }
}

void CHyperToolBar::ReportFailure(BOOL bDone, LPCSTR lpszText)
{
    if (!bDone)
        ShowHtmlError(this, lpszText);
}

// Gives the colour slot of an action, or -1 for an action without a colour, which callers must
// test before using it as a subscript.
int CHyperToolBar::ColorSlot(int nAction) const
{
    for (int i = 0; i < 4; ++i)
        if (kColorActions[i].action == nAction)
            return i;
    return -1;
}

CString CHyperToolBar::GetColorText(int nAction) const
{
    const int slot = ColorSlot(nAction);
    return slot >= 0 ? m_colorTexts[slot] : CString();
}

void CHyperToolBar::DoAction(int nAction)
{
    if (m_pEditor == nullptr)
        return;
    CHtmlDocumentRef& doc = m_pEditor->Document();
    CHtmlTableCellRef cell;
    // A gate for five cell actions: without a valid cell and table nothing runs. Only 4106 and
    // 4108 then use the cell itself; the others go through RunHtmlTableCommand with the document.
    if (nAction >= 4104 && nAction <= 4108) {
        cell = doc.GetCurrentCell();  // reports a caret outside a table itself
        if (!cell.IsValid() || !cell.GetTable().IsValid())
            return;
    }
    // An action found here ends in this loop and never reaches the switch, so a case added below
    // for one of the table's numbers would have no effect.
    for (const auto& a : kEngineActions)
        if (a.action == nAction) {
            ReportFailure(m_pEditor->ExecCommand(a.command, nullptr), kInvalidCommand);
            return;
        }
    switch (nAction) {
    case 9: ReportFailure(m_pEditor->ExecCommand(55, m_colorTexts[0]), kInvalidCommand); break;
    case 10: ReportFailure(m_pEditor->ExecCommand(51, m_colorTexts[1]), kInvalidCommand); break;
    case 11: {
        CHtmlElementRef body = doc.GetBody(FALSE);
        if (body.IsValid())
            body.SetAttribute("bgcolor", m_colorTexts[2]);
        break;
    }
    case 15:
    case 4098:
        InsertTable(this, doc);
        m_pEditor->RemoveUnsupportedTags();
        break;
    case 26:
    case 27: {
        // A check button has already flipped when its command arrives, so both states are read
        // from the bar as the view now wanted. Pressing 33393 while it is up gives edit TRUE.
        // Either button sends both states, so one case serves the two actions.
        const BOOL source = ::SendMessageA(m_hWnd, TB_ISBUTTONCHECKED, 33394, 0) != 0;
        const BOOL edit = ::SendMessageA(m_hWnd, TB_ISBUTTONCHECKED, 33393, 0) != 0;
        m_pEditor->SetViewMode(source, edit);
        break;
    }
    case 33:
        // Done before saving, so that the saved document no longer holds the tags this call
        // removes.
        m_pEditor->RemoveUnsupportedTags();
        m_pEditor->SaveDocument();
        break;
    case 35: m_pEditor->CopySelection(); break;
    case 4097: EditRuleProperties(this, doc); break;
    case 4099: EditTableProperties(this, doc); break;
    case 4115: EditParagraphProperties(this, doc); break;
    case 4100:
    case 4101:
    case 4102:
    case 4103:
    case 4104:
    case 4105:
    case 4107: RunHtmlTableCommand(doc, static_cast<UINT>(nAction)); break;
    case 4106: cell.Split(); break;
    case 4108: cell.SetBgColor(m_colorTexts[3]); break;
    case 4109: m_pEditor->NewDocument(); break;
    case 4112: ReportFailure(doc.WrapSelection("<Nobr>", "</Nobr>"), kInvalidCommand); break;
    case 4113: m_pEditor->Navigate(FALSE); break;
    case 4114: m_pEditor->Navigate(TRUE); break;
    default: break;  // 17, 4110, 4111 and the rest do nothing
    }
}

void CHyperToolBar::OnToolCommand(UINT nId)
{
    // Starts at 33374 and so turns away 33372 and 33373, the boxes, whose notifications WindowProc
    // handles.
    if (nId < 33374 || nId > kHyperLastCommand)
        return;
    static const struct {
        UINT button;
        int action;
    } kButtons[] = {{33375, 5},  {33376, 6},  {33377, 7},  {33378, 8},  {33382, 12}, {33383, 14}, {33385, 16},
                    {33386, 17}, {33387, 19}, {33388, 20}, {33389, 21}, {33390, 22}, {33391, 23}, {33393, 26},
                    {33394, 27}, {33396, 30}, {33397, 31}, {33398, 32}, {33399, 33}, {33400, 34}, {33401, 35},
                    {33402, 36}};
    for (const auto& b : kButtons)
        if (b.button == nId) {
            DoAction(b.action);
            return;
        }
    // What is left has no direct action: three buttons first ask for a colour, four open a menu.
    switch (nId) {
    case 33379: OpenPalette(9, 9); break;
    case 33380: OpenPalette(10, 10); break;
    case 33381: OpenPalette(11, 11); break;
    case 33374:
    case 33384:
    case 33392:
    case 33395: ShowMenu(nId); break;
    default: break;
    }
}

void CHyperToolBar::ShowMenu(UINT nButton)
{
    const HyperMenuTable* table = nullptr;
    switch (nButton) {
    case 33374: table = &HyperParagraphMenu; break;
    case 33384: table = &HyperTableMenu; break;
    case 33392: table = &HyperRuleMenu; break;
    default: {
        // The remaining button, 33395, offers commands by mode. In source mode, or without an
        // editor, the table stays null and the menu gets no items.
        const int mode = m_pEditor != nullptr ? m_pEditor->GetEditMode() : 0;
        table = mode == kEditMode ? &HyperEditMenu : mode == kBrowseMode ? &HyperBrowseMenu : nullptr;
        break;
    }
    }
    CVelMenu menu;
    if (!AttachNewMenu(menu))
        return;
    for (size_t i = 0; table != nullptr && i < table->count; ++i) {
        const HyperMenuItem& item = table->items[i];
        menu.InsertMenu(static_cast<UINT>(::GetMenuItemCount(menu.m_hMenu)), item.flags, item.command, item.text);
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // TPM_RETURNCMD hands the choice back as the result, 0 for none, and TPM_NONOTIFY keeps it
    // from also being sent as a command, so an action runs once.
    const int chosen =
        TrackVelMenuPopup(this, menu.m_hMenu, cursor.x, cursor.y, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON);
    menu.DestroyMenu();
    if (chosen == 0)
        return;
    // The cell colour is picked first and ApplyColor then runs 4108; calling DoAction here would
    // reuse the last colour without asking.
    if (nButton == 33384 && chosen == 4108)
        OpenPalette(4108, 16);
    else
        DoAction(chosen);
}

CWnd* CHyperToolBar::GetPalette() const { return m_palette.get(); }

void CHyperToolBar::DropPalette()
{
    // The palette window may be gone before its object, so the handle is tested; the object is
    // released in either case.
    if (m_palette && m_palette->m_hWnd != NULL && ::IsWindow(m_palette->m_hWnd))
        m_palette->DestroyWindow();
    m_palette.reset();
}

void CHyperToolBar::OpenPalette(int nAction, int nPosition)
{
    const int slot = ColorSlot(nAction);
    if (slot < 0)
        return;
    CRect rect;
    GetItemRect(nPosition, &rect);
    // A WS_POPUP window is placed in screen coordinates, while GetItemRect gives those of the bar.
    ClientToScreen(&rect);
    // Set before anything is shown, because both the palette and the full dialog end in
    // ApplyColor, which learns from it what the colour is for.
    m_nPendingColor = nAction;
    DropPalette();
    auto palette = std::make_unique<CFODropColorPaletteWnd>();
    // If the palette can't open, the full dialog takes its place, starting at red, and the local
    // object is freed on return. m_palette is only set for a palette that opened.
    if (!palette->DropDown(WS_POPUP | WS_VISIBLE | 1, rect, this, m_colors[slot], 300, 200)) {
        ChooseFullColor(RGB(255, 0, 0));
        return;
    }
    m_palette = std::move(palette);
}

void CHyperToolBar::ApplyColor(COLORREF colour)
{
    const int slot = ColorSlot(m_nPendingColor);
    if (slot < 0)
        return;  // nothing pending any more
    m_colors[slot] = colour;
    m_colorTexts[slot] = ColorToHtmlText(colour);
    // Cleared before the palette goes and the action runs, so a further palette message finds
    // nothing pending. With action 9 and RGB(0, 128, 0), slot 0 takes "#008000" and DoAction(9)
    // sends it with command 55.
    const int action = std::exchange(m_nPendingColor, 0);
    DropPalette();
    DoAction(action);
}

void CHyperToolBar::ChooseFullColor(COLORREF start)
{
    COLORREF chosen = start;
    bool ok = false;
    if (Chooser()) {
        ok = Chooser()(start, chosen);
    } else {
        // ChooseColorA needs 16 entries it can write to; being static, they keep the user's custom
        // colours until the program ends.
        static COLORREF custom[16] = {};
        CHOOSECOLORA dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = m_hWnd;
        dialog.rgbResult = start;
        dialog.lpCustColors = custom;
        // CC_RGBINIT makes the dialog start from rgbResult; without it the start colour would be
        // ignored.
        dialog.Flags = CC_FULLOPEN | CC_RGBINIT;
        ok = ::ChooseColorA(&dialog) != FALSE;
        chosen = dialog.rgbResult;
    }
    // After a cancel the slot's colour and text stay as they were and no action runs.
    if (ok)
        ApplyColor(chosen);
}

void CHyperToolBar::ApplyFace()
{
    CString face;
    m_fontCombo.GetWindowText(face);
    if (m_pEditor != nullptr)
        ReportFailure(m_pEditor->ExecCommand(kFontFaceCommand, face), kInvalidFormat);
}

void CHyperToolBar::ApplySize()
{
    CString text;
    m_sizeCombo.GetWindowText(text);
    char* end = nullptr;
    const long points = std::strtol(text, &end, 10);
    // Accepts a leading whole number from 4 to 99, so "12pt" counts as 12. Text without digits is
    // dropped silently, and so is a half-typed "3" on the way to "32".
    if (end == static_cast<LPCSTR>(text) || points < 4 || points > 99 || m_pEditor == nullptr)
        return;
    ReportFailure(m_pEditor->SetFontPoints(static_cast<int>(points)), kInvalidFormat);
}

LRESULT CHyperToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kHyperFontCombo && HIWORD(wParam) == CBN_SELCHANGE) {
            ApplyFace();
            return 0;
        }
        if (LOWORD(wParam) == kHyperSizeCombo) {
            const UINT code = HIWORD(wParam);
            // At CBN_SELCHANGE the edit part of a CBS_DROPDOWN box still shows the old text, so
            // reading is put off by 200 ms. Setting the same timer again restarts it: "1" and "2"
            // typed quickly are applied once, as 12.
            if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE || code == CBN_CLOSEUP)
                ::SetTimer(m_hWnd, kHyperSizeTimer, 200, nullptr);
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == kHyperSizeTimer) {
            ::KillTimer(m_hWnd, kHyperSizeTimer);
            ApplySize();
            return 0;
        }
        break;
    case kPaletteColourChosen:
    case kPaletteCancelled:
        ApplyColor(static_cast<COLORREF>(wParam));
        return 0;
    case kPaletteMoreColours:
        ChooseFullColor(static_cast<COLORREF>(wParam));
        return 0;
    case WM_DESTROY:
        ::KillTimer(m_hWnd, kHyperSizeTimer);
        // The palette goes with its bar. With both pointers cleared, a late DoAction or
        // OnEditorNotify returns at once.
        DropPalette();
        m_pEditor = nullptr;
        m_pOwner = nullptr;
        break;
    default:
        break;
    }
    return CToolBar::WindowProc(message, wParam, lParam);
}
