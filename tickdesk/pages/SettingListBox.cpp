/*
 * Shows display settings as rows of an owner-drawn list box and lets the user change them. A row's
 * item data points to a SettingItem owned by m_items, and GetRecord checks that pointer before the
 * drawing, mouse and key code uses it. A click in the left part of a row goes from OnChildNotify
 * to OnSelChange, which acts by the record's kind: it changes the public data or the record,
 * repaints the row and, for fonts, colours and valued options, reapplies the settings to the
 * frames. The same class also works as a pop-up that deletes itself, tracked through m_ppHolder.
 */
#include "tickdesk/pages/SettingListBox.h"
#include <commdlg.h>
#include <utility>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/View.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/DisplaySettingsRefresh.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/OwnerDrawDragListBox.h"

namespace {

constexpr int16_t kBackgroundColour = 4;
constexpr int16_t kInfoBackColour = 83;
constexpr int16_t kInfoTextColour = 84;
constexpr int16_t kInfoFont = 2009;
constexpr COLORREF kImageMask = RGB(255, 0, 0);

// Built at first use, so the hooks can be set from static initialisers in any order. An empty font
// or colour hook means the Windows dialog, an empty palette hook leads to the colour choice, and
// the other two then do nothing.
SettingListDialogs& Dialogs()
{
    static SettingListDialogs dialogs;
    return dialogs;
}

COLORREF DisplayColour(int16_t id, COLORREF fallback)
{
    const ColorItem* item = GetPublicData()->FindColorItem(id);
    return item != nullptr ? item->color : fallback;
}

void FillRect(HDC hdc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(hdc, &rect, brush);
    ::DeleteObject(brush);
}

// A line visible on the swatch whatever its fill.
COLORREF ContrastTo(COLORREF fill)
{
    // The weights add up to 100, so the result runs from 0 to 25500 and the limit lies near the
    // middle. White gives 25500 and a black line; pure blue gives 2805 and a white one.
    const int light = GetRValue(fill) * 30 + GetGValue(fill) * 59 + GetBValue(fill) * 11;
    return light > 12800 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

bool ChooseFontInDialog(CWnd* pList, LOGFONTA& font)
{
    CHOOSEFONTA choose = {};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = pList->m_hWnd;
    choose.lpLogFont = &font;
    // The flag makes the dialog start from the font passed in; it writes the choice back into the
    // same structure.
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    return ::ChooseFontA(&choose) != FALSE;
}

bool ChooseColourInDialog(CWnd* pList, COLORREF& colour)
{
    // Static, so the user's custom colours last from one opening of the dialog to the next.
    static COLORREF custom[16] = {};
    CHOOSECOLORA choose = {};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = pList->m_hWnd;
    choose.rgbResult = colour;
    choose.lpCustColors = custom;
    choose.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!::ChooseColorA(&choose))
        return false;
    colour = choose.rgbResult;
    return true;
}

}  // namespace

// Returns the previous hooks, so that a caller can put them back later.
SettingListDialogs SetSettingListDialogs(SettingListDialogs dialogs)
{
    return std::exchange(Dialogs(), std::move(dialogs));
}

void ReapplyDisplaySettings()
{
    if (CZqChildFrame* frame = GetActiveChildFrame())
        ApplyDisplaySettingsToAllFrames(frame);
}

// The three colour messages share one handler that reads wParam as a colour. Note that OnSelChange
// sends kSettingRowChosen to the parent with a record's address in wParam instead.
BEGIN_MESSAGE_MAP(CSettingListBox, CListBox)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(kSettingRowChosen, OnSetItemColour)
    ON_MESSAGE(kSettingColourChosen2, OnSetItemColour)
    ON_MESSAGE(kSettingColourChosen3, OnSetItemColour)
    ON_MESSAGE(kSettingSetColour, OnSetColourOfColourRow)
    ON_MESSAGE(kSettingChooseColour, OnChooseItemColour)
    ON_MESSAGE(kSettingEditLineStyle, OnEditItemLineStyle)
    ON_MESSAGE(kSettingAnswerOne, OnAnswerOne)
    ON_MESSAGE(kSettingDeleteAllData, OnDeleteAllData)
END_MESSAGE_MAP()

CSettingListBox::CSettingListBox()
{
    // The bitmap is a strip of images 16 pixels wide; DrawItem uses image 0 for an option that is
    // off and image 1 for one that is on.
    m_images.Create(kOptionBitmap, 16, 1, kImageMask);
}

CSettingListBox::~CSettingListBox()
{
    // The window goes first, while its object still exists; the member's destructor then frees the
    // object.
    if (m_palette != nullptr && m_palette->m_hWnd != NULL)
        m_palette->DestroyWindow();
}

// Stores a copy of the record, so the caller keeps its own; null inserts a default record. Returns
// the row, or -1 on failure.
int CSettingListBox::InsertItem(int nIndex, const SettingItem* pRecord)
{
    auto record = std::make_unique<SettingItem>();
    if (pRecord != nullptr)
        *record = *pRecord;
    const int row = InsertString(nIndex, record->text);
    // Both list box error codes, LB_ERR and LB_ERRSPACE, are negative; the new record is then
    // freed on return.
    if (row < 0)
        return -1;
    // The address stays valid while m_items grows, since the vector moves the owning pointers and
    // not the records.
    SetItemDataPtr(row, record.get());
    m_items.push_back(std::move(record));
    return row;
}

// The row's data is merely compared as a number; the pointer returned comes from m_items. The
// search is linear in the number of records.
SettingItem* CSettingListBox::GetRecord(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    const DWORD_PTR data = GetItemData(nIndex);
    if (data == 0 || data == static_cast<DWORD_PTR>(LB_ERR))
        return nullptr;
    // Only a record of this list is read: row data may be stale or set by someone else.
    for (const auto& item : m_items)
        if (reinterpret_cast<DWORD_PTR>(item.get()) == data)
            return item.get();
    return nullptr;
}

void CSettingListBox::DeleteItem(int nIndex)
{
    // Fetched before the row goes, because its data goes with it. The record is freed last, so no
    // row refers to it by then; a null record matches no entry.
    SettingItem* record = GetRecord(nIndex);
    DeleteString(static_cast<UINT>(nIndex));
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if (it->get() == record) {
            m_items.erase(it);
            break;
        }
}

void CSettingListBox::DeleteAllItemData()
{
    // The row data is set to 0 before the records are freed, so a repaint in between finds nothing
    // to draw. The rows themselves stay in the list.
    if (m_hWnd != NULL)
        for (int i = 0; i < GetCount(); ++i)
            SetItemData(i, 0);
    m_items.clear();
}

LRESULT CSettingListBox::OnDeleteAllData(WPARAM, LPARAM)
{
    DeleteAllItemData();
    return 0;
}

BOOL CSettingListBox::CreatePopup(CSettingListBox** ppHolder, DWORD dwStyle, const RECT& rect, CWnd* pOwner)
{
    m_ppHolder = ppHolder;
    if (!CreateEx(WS_EX_TOPMOST, "LISTBOX", nullptr, dwStyle | WS_CHILD, rect, pOwner, 0))
        return 0;
    // Kept because GetParent no longer gives this window once the list is detached below;
    // OwnerWindow relies on it.
    m_hOwner = pOwner != nullptr ? pOwner->m_hWnd : NULL;
    const int tabStop = 30;
    ::SendMessageA(m_hWnd, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    ::SetParent(m_hWnd, NULL);
    // SetParent leaves the style bits alone, so WS_CHILD has to be exchanged for WS_POPUP
    // separately.
    ModifyStyle(WS_CHILD, WS_POPUP);
    // A child cannot be topmost: the pop-up is made so now that it is one.
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 1;
}

HWND CSettingListBox::OwnerWindow() const
{
    if (m_hOwner != NULL)
        return m_hOwner;
    return ::GetParent(m_hWnd);
}

int CSettingListBox::CompareItem(LPCOMPAREITEMSTRUCT lpCIS)
{
    const auto* a = reinterpret_cast<const SettingItem*>(lpCIS->itemData1);
    const auto* b = reinterpret_cast<const SettingItem*>(lpCIS->itemData2);
    // A row without data compares as equal. The values are compared and not subtracted, so large
    // ones cannot wrap round and reverse the order.
    if (a == nullptr || b == nullptr)
        return 0;
    return a->valueB < b->valueB ? -1 : (a->valueB > b->valueB ? 1 : 0);
}

void CSettingListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    // The list with this id measures its rows by a font from the public data; if that font is
    // missing, the list's own is used.
    if (GetDlgCtrlID() == kInfoListId)
        if (const FontItem* item = GetPublicData()->FindFontItem(kInfoFont))
            if (item->font != nullptr)
                font = static_cast<HFONT>(item->font->GetSafeHandle());
    lpMIS->itemHeight = static_cast<UINT>(RowHeightOfFont(m_hWnd, font));
}

// The result depends on the font selected into the DC, so callers select the list's font first, as
// DrawItem and OnSelChange do.
int CSettingListBox::WidthOfA(HDC hdc) const
{
    SIZE size = {};
    ::GetTextExtentPoint32A(hdc, "A", 1, &size);
    return size.cx;
}

// Gives the part of a row that reacts to a click. The widths for fonts, options and colours must
// match those in DrawItem, or clicks would miss what is drawn. Links and commands react over six
// letter widths although DrawItem paints no swatch for them: with an A of 8 pixels that is 48,
// against 80 for a font row.
CRect CSettingListBox::SwatchRect(const SettingItem& record, const CRect& row, HDC hdc) const
{
    int width = kColourSwatchWidth;
    if (record.kind == SettingItem::kFont || record.kind == SettingItem::kOption)
        width = record.subKind == SettingItem::kCheckOption ? kSmallSwatchWidth : 10 * WidthOfA(hdc);
    else if (record.kind == SettingItem::kLink || record.kind == SettingItem::kCommand)
        width = 6 * WidthOfA(hdc);
    return CRect(row.left, row.top, row.left + width, row.bottom);
}

void CSettingListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // Skips rows without a record, such as those left after DeleteAllItemData.
    if (lpDIS->itemData == 0 || lpDIS->itemData == static_cast<ULONG_PTR>(-1) || m_items.empty())
        return;
    const SettingItem* record = GetRecord(static_cast<int>(lpDIS->itemID));
    if (record == nullptr)
        return;
    HDC hdc = lpDIS->hDC;
    // The DC is lent by Windows for this row, so the background mode and the font are put back at
    // the end.
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ oldFont = ::SelectObject(hdc, reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
    const CRect row(lpDIS->rcItem);
    CRect swatch = row;
    CString text = record->text;
    CPublicData* data = GetPublicData();
    switch (record->kind) {
    case SettingItem::kFont:
    case SettingItem::kOption: {
        const bool check = record->kind == SettingItem::kOption && record->subKind == SettingItem::kCheckOption;
        swatch.right = row.left + (record->subKind == SettingItem::kCheckOption ? kSmallSwatchWidth : 10 * WidthOfA(hdc));
        if (check) {
            // valueB holds the option's bit while it is on; SwitchOption sets it to 0 when turning
            // it off, and the test then gives image 0.
            const int image = (data->m_displayFlags[0] & record->valueB) != 0 ? 1 : 0;
            ::ImageList_Draw(m_images.GetSafeHandle(), image, hdc, row.left, row.top, ILD_TRANSPARENT);
            break;
        }
        FillRect(hdc, swatch, DisplayColour(kBackgroundColour, RGB(0, 0, 0)));
        const COLORREF oldColour = ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNTEXT));
        ::DrawTextA(hdc, record->kind == SettingItem::kFont ? "字体设置" : "设置", -1, &swatch,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SetTextColor(hdc, oldColour);
        // The current value is read from the public data at each drawing, so an edit shows after a
        // mere repaint.
        if (record->kind == SettingItem::kOption)
            if (const OptionItem* option = data->FindOptionItem(record->ItemId()))
                text += ": " + option->value;
        break;
    }
    case SettingItem::kLink:
    case SettingItem::kCommand:
        // An empty swatch lets the text start at the left edge of the row.
        swatch.right = row.left;
        break;
    default: {
        swatch.right = row.left + kColourSwatchWidth;
        CRect box = swatch;
        box.DeflateRect(1, 1);
        // The fill comes from the record and not from the colour item, which is why the handlers
        // that set a colour write both.
        FillRect(hdc, box, record->valueB);
        ::DrawEdge(hdc, &box, EDGE_RAISED, BF_RECT);
        if (const ColorItem* colour = data->FindColorItem(record->ItemId()); colour != nullptr && colour->IsLine()) {
            HPEN pen = ::CreatePen(colour->penStyle, colour->penWidth, ContrastTo(record->valueB));
            HGDIOBJ oldPen = ::SelectObject(hdc, pen);
            // The sample line runs from one fifth to four fifths of the box: for a box 50 wide,
            // from 10 to 40. The pen is deselected before it is deleted, since GDI does not delete
            // a selected pen.
            const int y = (box.top + box.bottom) / 2;
            ::MoveToEx(hdc, box.left + box.Width() / 5, y, nullptr);
            ::LineTo(hdc, box.left + box.Width() * 4 / 5, y);
            ::SelectObject(hdc, oldPen);
            ::DeleteObject(pen);
        }
        break;
    }
    }
    // Commands, and links that carry a number, get the information text colour; a link with valueA
    // 0 does nothing on Return and is drawn in black.
    const bool infoText = record->kind == SettingItem::kCommand || (record->kind == SettingItem::kLink && record->valueA != 0);
    const COLORREF oldColour = ::SetTextColor(hdc, infoText ? DisplayColour(kInfoTextColour, RGB(0, 0, 0)) : RGB(0, 0, 0));
    CRect textRect = row;
    textRect.left = swatch.right + 2;
    ::DrawTextA(hdc, text, -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    ::SetTextColor(hdc, oldColour);
    const bool infoRow = record->kind == SettingItem::kLink || record->kind == SettingItem::kCommand;
    DrawRowSelection(lpDIS, infoRow ? DisplayColour(kInfoBackColour, RGB(255, 255, 255)) : RGB(255, 255, 255));
    if (oldFont != NULL)
        ::SelectObject(hdc, oldFont);
    ::SetBkMode(hdc, oldMode);
}

BOOL CSettingListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Handles the list's own notifications when the parent hands them back. TRUE ends the handling
    // here; for other codes FALSE leaves them to the parent.
    if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == m_hWnd) {
        if (HIWORD(wParam) == LBN_SELCHANGE)
            OnSelChange();
        else if (HIWORD(wParam) == LBN_DBLCLK)
            OnDblClk();
        else
            return FALSE;
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    }
    return CListBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CSettingListBox::RepaintRow(int nIndex)
{
    // A row that no longer exists gives LB_ERR and nothing is repainted.
    CRect rect;
    if (GetItemRect(nIndex, &rect) != LB_ERR)
        ::InvalidateRect(m_hWnd, &rect, TRUE);
}

void CSettingListBox::SendFinanceCommand() const
{
    CZqChildFrame* frame = GetActiveChildFrame();
    CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
    if (view != nullptr && view->m_hWnd != NULL)
        ::SendMessageA(view->m_hWnd, WM_COMMAND, kFinanceDataCommand, 0);
}

void CSettingListBox::ChooseFontOf(SettingItem& record, int nIndex)
{
    FontItem* item = GetPublicData()->FindFontItem(record.ItemId());
    if (item == nullptr)
        return;
    // An item without a font yet starts the dialog from an all-zero description.
    LOGFONTA font = {};
    if (item->font != nullptr)
        item->font->GetLogFont(&font);
    const auto& choose = Dialogs().chooseFont;
    if (!(choose ? choose(this, font) : ChooseFontInDialog(this, font)))
        return;
    // The new font is made before the old one is deleted, so a failure leaves the item with a
    // usable font.
    auto* made = new CFont;
    if (!made->CreateFontIndirect(&font)) {
        delete made;
        return;
    }
    delete item->font;
    item->font = made;
    // Just the record's text changes, not the string held by the list box; DrawItem draws from the
    // record.
    record.text.Format(" %s ( %s,%i. ) ", static_cast<LPCSTR>(item->name), font.lfFaceName, static_cast<int>(font.lfHeight));
    RepaintRow(nIndex);
    ReapplyDisplaySettings();
}

// Flips one bit of the display flags and keeps valueB in step. With key 4 and flags 5 the flags
// become 1 and valueB 0; the next click gives 5 and 4 again. The caller repaints the row.
void CSettingListBox::SwitchOption(SettingItem& record)
{
    CPublicData* data = GetPublicData();
    const OptionItem* option = data->FindOptionItem(record.ItemId());
    if (option == nullptr)
        return;
    const uint32_t mask = static_cast<uint32_t>(option->key);
    if ((data->m_displayFlags[0] & mask) != 0) {
        data->m_displayFlags[0] &= ~mask;
        record.valueB = 0;
    } else {
        record.valueB = mask;
        data->m_displayFlags[0] |= mask;
    }
}

void CSettingListBox::OpenPalette(SettingItem& record, CPoint screen)
{
    ColorItem* colour = GetPublicData()->FindColorItem(record.ItemId());
    if (colour == nullptr)
        return;
    // At most one palette is kept, so the old window and its object go before a new one is opened.
    if (m_palette != nullptr && m_palette->m_hWnd != NULL)
        m_palette->DestroyWindow();
    m_palette.reset();
    if (const auto& open = Dialogs().openPalette)
        m_palette = open(this, screen, colour->color, colour->penStyle >= 0);
    if (m_palette == nullptr)
        OnChooseItemColour(0, 0);  // no palette: the colour dialog
}

void CSettingListBox::OnSelChange()
{
    // The notification carries no position, so the cursor is read at once, before the parent's
    // handler below can take up time.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    const int selection = GetCurSel();
    SettingItem* record = GetRecord(selection);
    if (record == nullptr)
        return;
    CRect row;
    GetItemRect(selection, &row);
    HDC hdc = ::GetDC(m_hWnd);
    // Needed for SwatchRect, whose widths are multiples of a letter's width in the list's font.
    HGDIOBJ oldFont = ::SelectObject(hdc, reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
    const CRect swatch = SwatchRect(*record, row, hdc);
    ::SelectObject(hdc, oldFont);
    ::ReleaseDC(m_hWnd, hdc);
    // The record is an address: only this process's own send is taken by the parent.
    if (HWND parent = ::GetParent(m_hWnd))
        AfxSendInProcess(parent, kSettingRowChosen, reinterpret_cast<WPARAM>(record), 0);
    // The parent has been told of the selection even if the click fell outside the swatch; the
    // rest is for clicks inside it.
    if (!swatch.PtInRect(cursor))
        return;
    // The parent may have changed the rows meanwhile.
    record = GetRecord(selection);
    if (record == nullptr)
        return;
    switch (record->kind) {
    case SettingItem::kFont:
        ChooseFontOf(*record, selection);
        break;
    case SettingItem::kOption:
        if (record->subKind == SettingItem::kCheckOption) {
            SwitchOption(*record);
            RepaintRow(selection);
        } else if (record->subKind == SettingItem::kValuedOption) {
            OptionItem* option = GetPublicData()->FindOptionItem(record->ItemId());
            const auto& edit = Dialogs().editValuedOption;
            // Without an edit hook or an option item nothing is changed, and the settings are not
            // applied again.
            const bool ok = option != nullptr && edit && edit(this, option);
            RepaintRow(selection);
            if (ok)
                ReapplyDisplaySettings();
        }
        break;
    case SettingItem::kCommand:
        SendFinanceCommand();
        break;
    case SettingItem::kLink:
    case SettingItem::kInert:
        break;
    default: {
        CPoint screen = cursor;
        ::ClientToScreen(m_hWnd, &screen);
        OpenPalette(*record, screen);
        RepaintRow(selection);
        break;
    }
    }
}

void CSettingListBox::OnDblClk()
{
    // In an ordinary list a double click is turned into Return, so that OnKeyDown is the one place
    // where links and commands are carried out.
    if (!IsPopup()) {
        ::SendMessageA(m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
        return;
    }
    const SettingItem* record = GetRecord(GetCurSel());
    CZqChildFrame* frame = GetActiveChildFrame();
    if (record == nullptr || frame == nullptr || frame->m_hWnd == NULL)
        return;
    // A local copy, because the receiver may take the focus and so close the pop-up, which frees
    // its records. The send returns after the text has been used, so its address stays good.
    const CString text = record->text;
    AfxSendInProcess(frame->m_hWnd, GetRegisteredMessageId(kMsgCompileDragData), kDragDataPopupText,
                     reinterpret_cast<LPARAM>(&text));
}

void CSettingListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const SettingItem* record = GetRecord(GetCurSel());
    if (record == nullptr) {
        Default();
        return;
    }
    // In a pop-up, Return acts like a double click and Escape is swallowed; neither reaches the
    // list box.
    if (IsPopup() && (nChar == VK_RETURN || nChar == VK_ESCAPE)) {
        if (nChar == VK_RETURN)
            OnDblClk();
        return;
    }
    // Font, option and colour rows leave the keys to the list box; what follows concerns links and
    // commands.
    if (record->kind != SettingItem::kLink && record->kind != SettingItem::kCommand) {
        Default();
        return;
    }
    if (nChar == VK_RETURN) {
        if (record->kind == SettingItem::kCommand) {
            SendFinanceCommand();
        } else if (record->valueA != 0) {
            // A number where this message elsewhere carries an address: the owner tells it by
            // wParam being its list.
            if (HWND owner = OwnerWindow())
                AfxSendInProcess(owner, GetRegisteredMessageId(kMsgCommData), reinterpret_cast<WPARAM>(m_hWnd),
                                 static_cast<LPARAM>(record->valueA));
        }
        return;
    }
    // The arrow keys stay with the list to move the selection. Any other key first activates the
    // active view and goes to it, then the list box handles it as well.
    if (nChar != VK_UP && nChar != VK_DOWN) {
        CZqChildFrame* frame = GetActiveChildFrame();
        CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
        if (view != nullptr && view->m_hWnd != NULL) {
            frame->ActivateView(view, TRUE);
            ::SendMessageA(view->m_hWnd, WM_KEYDOWN, nChar, static_cast<LPARAM>(0xFFFF0000u));
        }
    }
    Default();
}

void CSettingListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The list box handles the click first, so the parent hears of it afterwards.
    Default();
    // The point itself, packed as this message always carries it: an address in a message
    // any process can post would be read by the parent as one.
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageA(parent, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
}

void CSettingListBox::OnKillFocus(CWnd*)
{
    Default();
    // Closes a pop-up that loses the focus. DestroyWindow leads to PostNcDestroy, which deletes
    // this object, so nothing may use a member after it.
    if (m_ppHolder != nullptr && *m_ppHolder != nullptr && m_hWnd != NULL)
        DestroyWindow();
}

// An ordinary list is owned elsewhere and is left alone. A pop-up clears its holder's pointer and
// deletes itself, so it has to be created with new, and the delete must stay the last statement.
void CSettingListBox::PostNcDestroy()
{
    if (m_ppHolder == nullptr)
        return;
    *m_ppHolder = nullptr;
    delete this;
}

bool CSettingListBox::PaintsInfoBackground() const
{
    const int id = GetDlgCtrlID();
    return !IsPopup() && (id == kInfoListId || id == kInfoListId2);
}

void CSettingListBox::OnPaint()
{
    // Rows are left to the list box; an information list without records is filled here in its own
    // colour.
    if (!PaintsInfoBackground() || !m_items.empty()) {
        Default();
        return;
    }
    PAINTSTRUCT ps;
    // BeginPaint validates the update region; without it Windows would go on sending paint
    // messages.
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    FillRect(hdc, client, DisplayColour(kInfoBackColour, RGB(255, 255, 255)));
    ::EndPaint(m_hWnd, &ps);
}

BOOL CSettingListBox::OnEraseBkgnd(CDC* pDC)
{
    if (!PaintsInfoBackground())
        return static_cast<BOOL>(Default());
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    // Colours the area below the last row like the rows themselves; TRUE tells Windows that the
    // background is done.
    FillRect(pDC->GetSafeHdc(), client, DisplayColour(kInfoBackColour, RGB(255, 255, 255)));
    return TRUE;
}

// Puts the colour in wParam into the selected row and, if the row's id names a colour item, into
// the public data too. The kind of the row is not checked here; OnSetColourOfColourRow does that
// first.
LRESULT CSettingListBox::OnSetItemColour(WPARAM wParam, LPARAM)
{
    const int selection = GetCurSel();
    if (SettingItem* record = GetRecord(selection)) {
        record->valueB = static_cast<COLORREF>(wParam);
        RepaintRow(selection);
        if (ColorItem* colour = GetPublicData()->FindColorItem(record->ItemId()))
            colour->color = static_cast<COLORREF>(wParam);
        ReapplyDisplaySettings();
    }
    return 1;
}

LRESULT CSettingListBox::OnSetColourOfColourRow(WPARAM wParam, LPARAM lParam)
{
    const SettingItem* record = GetRecord(GetCurSel());
    if (record == nullptr || record->kind != SettingItem::kColour)
        return 1;
    return OnSetItemColour(wParam, lParam);
}

LRESULT CSettingListBox::OnChooseItemColour(WPARAM, LPARAM)
{
    const int selection = GetCurSel();
    SettingItem* record = GetRecord(selection);
    if (record == nullptr)
        return 0;
    // Rows of another kind are not looked up, so their ids cannot be mistaken for colour ids.
    ColorItem* colour = record->kind == SettingItem::kColour ? GetPublicData()->FindColorItem(record->ItemId()) : nullptr;
    if (colour == nullptr)
        return 1;
    // The dialog works on a copy, so cancelling leaves the item as it was. The result is 0 when no
    // row is selected and 1 otherwise, whether or not a colour was chosen.
    COLORREF chosen = colour->color;
    const auto& choose = Dialogs().chooseColour;
    if (!(choose ? choose(this, chosen) : ChooseColourInDialog(this, chosen)))
        return 1;
    record->valueB = chosen;
    colour->color = chosen;
    RepaintRow(selection);
    ReapplyDisplaySettings();
    return 1;
}

LRESULT CSettingListBox::OnEditItemLineStyle(WPARAM, LPARAM)
{
    const int selection = GetCurSel();
    const SettingItem* record = GetRecord(selection);
    if (record == nullptr || record->kind != SettingItem::kColour)
        return 0;
    ColorItem* colour = GetPublicData()->FindColorItem(record->ItemId());
    const auto& edit = Dialogs().editLineStyle;
    // The hook edits the colour item in place; the record needs no change, because DrawItem reads
    // the line's style and width from the item.
    if (colour != nullptr && edit && edit(this, colour)) {
        RepaintRow(selection);
        ReapplyDisplaySettings();
    }
    return 0;
}

LRESULT CSettingListBox::OnAnswerOne(WPARAM, LPARAM) { return 1; }
