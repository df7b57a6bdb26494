/*
 * Draws pop-up menus by owner draw for windows marked with a property. InstallMenuXPHooks
 * registers three callbacks, which mark a window, prepare a pop-up and answer its menu messages.
 * Preparing a pop-up makes its items owner-drawn, saves their texts and toolbar images in global
 * maps and packs their sizes into the item data. Measuring then works from that data alone, while
 * drawing and keyboard choice look the texts up through ReadItem, so the preparation has to come
 * before both.
 */
#include "tickdesk/shell/MenuXP.h"
#include <commctrl.h>
#include <algorithm>
#include <map>
#include <string>
#include "tickdesk/globals/MenuStyleHooks.h"
#include "tickdesk/shell/ColorHLS.h"
#include "tickdesk/shell/XPDrawing.h"

namespace {

constexpr char kMenuXPProperty[] = "XPWndProp_MenuXP";
constexpr int kImageBandRight = 22;
constexpr int kLabelLeft = 30;
constexpr int kAcceleratorRightGap = 12;
constexpr UINT kDisabledState = MFS_GRAYED | MFS_DISABLED;
constexpr WORD kCheckBitmap = 32760;  // OBM_CHECK

// The texts of taken-over items as they were then, by command id and by sub-menu.
struct MenuItemTexts {
    // Keyed by the command alone, so menus that share a command also share one text, the one saved
    // last.
    std::map<UINT, std::string> byId;
    std::map<HMENU, std::string> bySubMenu;
};

// An index of -1 means no image. The list belongs to the toolbar it was read from and is not
// destroyed here.
struct MenuImage {
    HIMAGELIST hImages = NULL;
    int index = -1;
};

struct MenuItemImages {
    std::map<UINT, MenuImage> byId;
    std::map<HMENU, MenuImage> bySubMenu;
};

// Written by MenuXPInitPopup and read by ReadItem. Entries by sub-menu go when their menu is gone;
// entries by command stay.
MenuItemTexts g_texts;
MenuItemImages g_images;
HWND g_hImageToolBar = NULL;

struct MenuItemRecord {
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    HMENU hSubMenu = NULL;
    std::string text;
    MenuImage image;
    bool IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
    // Both bits must be set. In the Windows headers MFS_GRAYED and MFS_DISABLED are the same
    // value, 3, so an item with only one of the two bits does not count as disabled.
    bool IsDisabled() const { return (state & kDisabledState) == kDisabledState; }
};

std::string MenuText(HMENU hMenu, UINT pos)
{
    char text[256] = "";
    MENUITEMINFOA mii = {sizeof mii};
    mii.fMask = MIIM_STRING;
    mii.dwTypeData = text;
    mii.cch = sizeof text - 1;
    // An item that cannot be read gives an empty text, which later means no label and no width.
    if (!::GetMenuItemInfoA(hMenu, pos, TRUE, &mii))
        return std::string();
    text[sizeof text - 1] = 0;
    return text;
}

// Type, state and id come from the menu, but text and image come from the maps, so an item not yet
// taken over has neither. A failed read gives a record with zeros and no text.
MenuItemRecord ReadItem(HMENU hMenu, UINT pos)
{
    MenuItemRecord r;
    MENUITEMINFOA mii = {sizeof mii};
    mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
    if (!::GetMenuItemInfoA(hMenu, pos, TRUE, &mii))
        return r;
    r.type = mii.fType;
    r.state = mii.fState;
    r.id = mii.wID;
    r.hSubMenu = mii.hSubMenu;
    if (r.IsSeparator())
        return r;
    // A pop-up item is looked up by its sub-menu handle, the same key MenuXPInitPopup stores it
    // under.
    if (r.hSubMenu != NULL) {
        auto t = g_texts.bySubMenu.find(r.hSubMenu);
        if (t != g_texts.bySubMenu.end())
            r.text = t->second;
        auto i = g_images.bySubMenu.find(r.hSubMenu);
        if (i != g_images.bySubMenu.end())
            r.image = i->second;
    } else {
        auto t = g_texts.byId.find(r.id);
        if (t != g_texts.byId.end())
            r.text = t->second;
        auto i = g_images.byId.find(r.id);
        if (i != g_images.byId.end())
            r.image = i->second;
    }
    return r;
}

// The item the system names in a DRAWITEMSTRUCT: by command, or by sub-menu for a pop-up item.
int FindItemPosition(HMENU hMenu, UINT itemID)
{
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA mii = {sizeof mii};
        mii.fMask = MIIM_ID | MIIM_SUBMENU;
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &mii))
            continue;
        // For a pop-up item the system puts the sub-menu handle into itemID, which has 32 bits;
        // the cast cuts the handle the same way on 64-bit Windows. With duplicate commands the
        // first position wins.
        if (mii.hSubMenu != NULL ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(mii.hSubMenu)) == itemID
                                 : mii.wID == itemID)
            return i;
    }
    return -1;
}

std::string LabelOf(const std::string& text)
{
    // "&Open\tCtrl+O" gives the label "&Open" here and "Ctrl+O" in AcceleratorOf; without a tab
    // the whole text is the label.
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? text : text.substr(0, tab);
}

std::string AcceleratorOf(const std::string& text)
{
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

int TextWidth(HDC hDC, const std::string& s)
{
    SIZE size = {};
    if (s.empty() || !::GetTextExtentPoint32A(hDC, s.data(), static_cast<int>(s.size()), &size))
        return 0;
    return size.cx;
}

void MeasureWidths(HDC hDC, const MenuItemRecord& r, int* pLabel, int* pAccelerator)
{
    *pLabel = 0;
    *pAccelerator = 0;
    if (r.IsSeparator())
        return;
    // The default item is drawn bold and so must be measured bold, or its label could outgrow its
    // room.
    CXPBoldFont bold(hDC, (r.state & MFS_DEFAULT) != 0);
    std::string label = LabelOf(r.text);
    // The mnemonic's "&" is drawn as an underline and takes no width, so "&Open" is measured as
    // "Open".
    const size_t amp = label.find('&');
    if (amp != std::string::npos)
        label.erase(amp, 1);
    *pLabel = TextWidth(hDC, label);
    *pAccelerator = TextWidth(hDC, AcceleratorOf(r.text));
}

MenuImage FindToolBarImage(UINT id)
{
    MenuImage image;
    // The toolbar may have been destroyed since it was set; its buttons then give no images.
    if (g_hImageToolBar == NULL || !::IsWindow(g_hImageToolBar))
        return image;
    TBBUTTONINFOA info = {sizeof info};
    info.dwMask = TBIF_IMAGE | TBIF_COMMAND;
    // The toolbar answers -1 when it has no button for the command. A negative iImage stands for
    // no image or one asked for by callback, and neither can be drawn from a list.
    if (::SendMessageA(g_hImageToolBar, TB_GETBUTTONINFOA, id, reinterpret_cast<LPARAM>(&info)) < 0 ||
        info.iImage < 0)
        return image;
    image.hImages = reinterpret_cast<HIMAGELIST>(::SendMessageA(g_hImageToolBar, TB_GETIMAGELIST, 0, 0));
    image.index = image.hImages != NULL ? info.iImage : -1;
    return image;
}

template <class Map>
void PruneSubMenus(Map& map)
{
    // erase returns the next iterator, which keeps the loop valid. Without the pruning, entries of
    // destroyed menus would pile up.
    for (auto it = map.begin(); it != map.end();)
        it = ::IsMenu(it->first) ? std::next(it) : map.erase(it);
}

}  // namespace

void SetMenuXPWindow(HWND hWnd, BOOL bSet)
{
    // Any non-null value would do as the mark, since IsMenuXPWindow only compares with NULL.
    if (bSet)
        ::SetPropA(hWnd, kMenuXPProperty, reinterpret_cast<HANDLE>(1));
    else
        ::RemovePropA(hWnd, kMenuXPProperty);
}

BOOL IsMenuXPWindow(HWND hWnd) { return ::GetPropA(hWnd, kMenuXPProperty) != NULL; }

// The toolbar has to live in this process, because FindToolBarImage sends it the address of a
// local structure.
void SetMenuXPImageSource(HWND hToolBar) { g_hImageToolBar = hToolBar; }

// Packs the label width into bits 16 to 31, the accelerator width into bits 8 to 15 and the height
// into bits 0 to 7. Widths 100 and 40 with height 20 give 0x642814, which MenuXPMeasureItem takes
// apart again.
ULONG_PTR MenuXPItemData(int labelWidth, int acceleratorWidth, int itemHeight)
{
    // A byte each: held at 255 rather than wrapped, so that large fonts do not overlap items.
    const ULONG_PTR accel = static_cast<ULONG_PTR>(std::clamp(acceleratorWidth, 0, 255));
    const ULONG_PTR height = static_cast<ULONG_PTR>(std::clamp(itemHeight, 0, 255));
    const ULONG_PTR label = static_cast<ULONG_PTR>(std::clamp(labelWidth, 0, 0xFFFF));
    return (label << 16) | (accel << 8) | height;
}

void MenuXPInitPopup(HWND hWnd, HMENU hMenu, BOOL bEnabled, BOOL)
{
    if (!bEnabled || !::IsMenu(hMenu))
        return;
    PruneSubMenus(g_texts.bySubMenu);
    PruneSubMenus(g_images.bySubMenu);

    HWND hMain = ::GetAncestor(hWnd, GA_ROOTOWNER);
    if (hMain == NULL)
        hMain = hWnd;
    // The DC serves for measuring only. It gets DEFAULT_GUI_FONT because MenuXPDrawItem draws with
    // that font.
    HDC hDC = ::GetDC(hMain);
    HGDIOBJ hOldFont = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    // Three pixels above and below the text, but at least 20: a font height of 13 gives 19 and so
    // 20, one of 16 gives 22. The separator height for 13 is 6 + 2 = 8.
    const int itemHeight = std::max<int>(tm.tmHeight + 6, 20);
    const int separatorHeight = tm.tmHeight / 2 + 2;

    const int count = ::GetMenuItemCount(hMenu);
    int widestLabel = 0;
    int widestAccelerator = 0;
    for (int i = 0; i < count; ++i) {
        const UINT pos = static_cast<UINT>(i);
        MenuItemRecord item = ReadItem(hMenu, pos);
        // Only items not yet owner-drawn are taken over, so a menu opened again keeps its saved
        // texts and is merely measured anew.
        if ((item.type & MFT_OWNERDRAW) == 0) {
            // Taken while the item still has its own type, before it is switched to owner draw
            // below.
            const std::string text = item.IsSeparator() ? std::string() : MenuText(hMenu, pos);
            MENUITEMINFOA mii = {sizeof mii};
            mii.fMask = MIIM_FTYPE;
            mii.fType = item.type | MFT_OWNERDRAW;
            ::SetMenuItemInfoA(hMenu, pos, TRUE, &mii);
            if (!item.IsSeparator()) {
                const MenuImage image = FindToolBarImage(item.id);
                if (item.hSubMenu != NULL) {
                    g_texts.bySubMenu[item.hSubMenu] = text;
                    if (image.index >= 0)
                        g_images.bySubMenu[item.hSubMenu] = image;
                } else {
                    g_texts.byId[item.id] = text;
                    if (image.index >= 0)
                        g_images.byId[item.id] = image;
                }
            }
            // Read again so that the record carries the text and image just saved; the first
            // reading had been made before they were in the maps.
            item = ReadItem(hMenu, pos);
        }
        int label = 0;
        int accelerator = 0;
        MeasureWidths(hDC, item, &label, &accelerator);
        // The two maxima are kept apart, so they may come from different items. Labels of 100 and
        // 60 with accelerators of 0 and 40 give 100 + 40, and the widest label cannot run into the
        // widest accelerator.
        widestLabel = std::max(widestLabel, label);
        widestAccelerator = std::max(widestAccelerator, accelerator);
    }
    // Needs a second pass, since the common widths are known only after every item has been
    // measured. A separator stores just its height, which leaves its width fields at 0.
    for (int i = 0; i < count; ++i) {
        const MenuItemRecord item = ReadItem(hMenu, static_cast<UINT>(i));
        MENUITEMINFOA mii = {sizeof mii};
        mii.fMask = MIIM_DATA;
        mii.dwItemData = item.IsSeparator() ? static_cast<ULONG_PTR>(separatorHeight)
                                            : MenuXPItemData(widestLabel, widestAccelerator, itemHeight);
        ::SetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &mii);
    }
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(hMain, hDC);
}

void MenuXPMeasureItem(MEASUREITEMSTRUCT* pMeasure)
{
    if (pMeasure == nullptr || pMeasure->CtlType != ODT_MENU)
        return;
    const ULONG_PTR data = pMeasure->itemData;
    const UINT height = static_cast<UINT>(data & 0xFF);
    const UINT label = static_cast<UINT>((data >> 16) & 0xFFFF);
    const UINT accelerator = static_cast<UINT>((data >> 8) & 0xFF);
    pMeasure->itemHeight = height;
    // The 42 equals kLabelLeft (30) plus kAcceleratorRightGap (12), the room MenuXPDrawItem leaves
    // on the two sides. The data 0x642814 gives 100 + 40 + 42 = 182 wide and 20 high.
    pMeasure->itemWidth = height == 0 ? label + 4 : label + accelerator + 42;
}

BOOL IsOwnerDrawMenu(HMENU hMenu)
{
    MENUITEMINFOA mii = {sizeof mii};
    mii.fMask = MIIM_FTYPE;
    // The first item speaks for the whole menu, because MenuXPInitPopup switches all items
    // together. An empty menu has no first item and gives FALSE.
    return ::GetMenuItemInfoA(hMenu, 0, TRUE, &mii) && (mii.fType & MFT_OWNERDRAW) != 0;
}

namespace {

void DrawCheckMark(HDC hDC, const RECT& rc, COLORREF foreground, COLORREF background)
{
    HBITMAP hCheck = ::LoadBitmapA(NULL, MAKEINTRESOURCEA(kCheckBitmap));
    BITMAP bm = {};
    if (hCheck == NULL || ::GetObjectA(hCheck, sizeof bm, &bm) == 0)
        return;
    HDC hSrc = ::CreateCompatibleDC(hDC);
    HGDIOBJ hOld = ::SelectObject(hSrc, hCheck);
    // When a monochrome bitmap is copied to a colour DC, its 0 bits take the text colour and its 1
    // bits the background colour. Both are put back afterwards, as the caller goes on using the
    // DC.
    const COLORREF oldText = ::SetTextColor(hDC, foreground);
    const COLORREF oldBk = ::SetBkColor(hDC, background);
    ::BitBlt(hDC, rc.left + 5, rc.top + 3, bm.bmWidth, bm.bmHeight, hSrc, 0, 0, SRCCOPY);
    ::SetTextColor(hDC, oldText);
    ::SetBkColor(hDC, oldBk);
    ::SelectObject(hSrc, hOld);
    ::DeleteDC(hSrc);
    ::DeleteObject(hCheck);
}

void FillRectangle(HDC hDC, int l, int t, int r, int b, COLORREF pen, COLORREF brush)
{
    CXPPen p(hDC, pen);
    CXPBrush br(hDC, brush);
    ::Rectangle(hDC, l, t, r, b);
}

}  // namespace

BOOL MenuXPDrawItem(const DRAWITEMSTRUCT* pDraw, HWND)
{
    if (pDraw == nullptr || pDraw->CtlType != ODT_MENU)
        return FALSE;
    // For menus, Windows passes the menu handle in hwndItem, not a window.
    HMENU hMenu = reinterpret_cast<HMENU>(pDraw->hwndItem);
    if (!::IsMenu(hMenu))
        return FALSE;
    const int pos = FindItemPosition(hMenu, pDraw->itemID);
    if (pos < 0)
        return FALSE;
    const MenuItemRecord item = ReadItem(hMenu, static_cast<UINT>(pos));
    const RECT rc = pDraw->rcItem;
    // Declared before the font, pens and brushes that use its DC, so it is destroyed after them.
    // Coordinates stay those of rcItem; they do not start from zero.
    CXPMemDC mem(pDraw->hDC, rc);
    HDC hDC = mem.GetDC();
    CXPStockFont font(hDC, DEFAULT_GUI_FONT);

    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const UINT ods = pDraw->itemState;
    // A hot item counts as selected only while its window is active.
    const bool selected = (ods & ODS_SELECTED) != 0 || ((ods & ODS_HOTLIGHT) != 0 && (ods & ODS_INACTIVE) == 0);
    const bool disabled = item.IsDisabled();
    const bool checked = (item.state & MFS_CHECKED) != 0;

    // A selected item is one framed rectangle, paler when disabled; otherwise the image band, 22
    // wide, and the rest are filled in two shades of the button face.
    if (selected) {
        FillRectangle(hDC, rc.left, rc.top, rc.right, rc.bottom, highlight,
                      disabled ? AdjustColorHLS(face, 73, 0) : AdjustColorHLS(highlight, 70, -57));
    } else {
        RECT band = {rc.left, rc.top, rc.left + kImageBandRight, rc.bottom};
        RECT rest = {rc.left + kImageBandRight, rc.top, rc.right, rc.bottom};
        HBRUSH hBand = ::CreateSolidBrush(AdjustColorHLS(face, 20, 0));
        HBRUSH hRest = ::CreateSolidBrush(AdjustColorHLS(face, 75, 0));
        ::FillRect(hDC, &band, hBand);
        ::FillRect(hDC, &rest, hRest);
        ::DeleteObject(hBand);
        ::DeleteObject(hRest);
    }
    if (item.IsSeparator()) {
        CXPPen pen(hDC, AdjustColorHLS(face, -18, 0));
        const int y = (rc.top + rc.bottom) / 2;
        ::MoveToEx(hDC, rc.left + kLabelLeft, y, NULL);
        ::LineTo(hDC, rc.right - 1, y);
        // A separator ends here: it has no text, check mark or image.
        return TRUE;
    }

    const std::string label = LabelOf(item.text);
    if (!label.empty()) {
        COLORREF colour = ::GetSysColor(COLOR_MENUTEXT);
        // The inactive state wins over the disabled one when both are set.
        if (ods & ODS_INACTIVE)
            colour = ::GetSysColor(COLOR_BTNSHADOW);
        else if (disabled)
            colour = AdjustColorHLS(face, -18, 0);
        const COLORREF oldColour = ::SetTextColor(hDC, colour);
        const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
        UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
        // Starts as TRUE, so a failed query keeps the underlines. They are hidden only when the
        // item asks for it and the system does not always show them.
        BOOL cues = TRUE;
        ::SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &cues, 0);
        if ((ods & ODS_NOACCEL) && !cues)
            format |= DT_HIDEPREFIX;
        // In force until the end of this block, so the accelerator of a default item is bold as
        // well, just as MeasureWidths counted it.
        CXPBoldFont bold(hDC, (item.state & MFS_DEFAULT) != 0);
        RECT rcText = {rc.left + kLabelLeft, rc.top, rc.right, rc.bottom};
        ::DrawTextA(hDC, label.c_str(), static_cast<int>(label.size()), &rcText, format);
        const std::string accelerator = AcceleratorOf(item.text);
        if (!accelerator.empty()) {
            // Right-aligned in the same row as the label; the common item width from
            // MenuXPInitPopup keeps the two apart.
            RECT rcAccel = {rc.left + kLabelLeft, rc.top, rc.right - kAcceleratorRightGap, rc.bottom};
            ::DrawTextA(hDC, accelerator.c_str(), static_cast<int>(accelerator.size()), &rcAccel,
                        DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
        ::SetBkMode(hDC, oldMode);
        ::SetTextColor(hDC, oldColour);
    }

    COLORREF checkBackground = AdjustColorHLS(highlight, 70, -57);
    if (checked) {
        // The box behind the image or check mark is pale when disabled, stronger when selected and
        // plain otherwise. Its colour is also used below as the background of the check mark.
        checkBackground = disabled   ? AdjustColorHLS(face, 73, 0)
                          : selected ? AdjustColorHLS(highlight, 50, -50)
                                     : AdjustColorHLS(highlight, 70, -57);
        FillRectangle(hDC, rc.left + 1, rc.top + 1, rc.left + 20, rc.bottom - 1, highlight, checkBackground);
    }
    if (item.image.index >= 0) {
        const bool raised = selected && !disabled;
        // A selected, unchecked image looks lifted: its silhouette lies at offset 4 and the image
        // itself at 2. A disabled item shows only a silhouette at 3, and any other item only the
        // image at 3.
        if (disabled || (selected && !checked)) {
            const int d = raised ? 4 : 3;
            DrawImageSilhouette(hDC, item.image.hImages, item.image.index, rc.left + d, rc.top + d,
                                raised ? AdjustColorHLS(highlight, 50, -66) : AdjustColorHLS(face, -27, 0));
        }
        if (!disabled) {
            const int e = selected && !checked ? 2 : 3;
            ::ImageList_Draw(item.image.hImages, item.image.index, hDC, rc.left + e, rc.top + e, ILD_TRANSPARENT);
        }
    } else if (checked) {
        // Reached only without an image, since a checked item with one shows the box alone. With
        // rc.left 0 the centre is (5 + 20) / 2 = 12.
        const int x0 = (rc.left + 5 + rc.left + 20) / 2;
        const int y0 = (rc.top + rc.bottom) / 2;
        if (item.type & MFT_RADIOCHECK) {
            const COLORREF dot = disabled ? AdjustColorHLS(face, -27, 0) : ::GetSysColor(COLOR_MENUTEXT);
            DrawEllipse(hDC, RECT{x0 - 4, y0 - 3, x0 + 3, y0 + 4}, dot);
            ::SetPixel(hDC, x0 + 1, y0 + 2, checkBackground);
        } else {
            DrawCheckMark(hDC, rc, ::GetSysColor(COLOR_MENUTEXT), checkBackground);
        }
    }
    return TRUE;
}

LRESULT MenuXPOnMenuChar(HMENU hMenu, UINT nChar, UINT nFlags)
{
    // Answers only for ordinary pop-ups, not for the system menu; 0 is the value that tells
    // Windows the key was not matched.
    if (!(nFlags == 0 || ((nFlags & MF_POPUP) && !(nFlags & MF_SYSMENU))))
        return 0;
    char wanted[2] = {static_cast<char>(nChar & 0xFF), 0};
    ::CharUpperA(wanted);
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        MenuItemRecord item = ReadItem(hMenu, static_cast<UINT>(i));
        if (item.IsSeparator())
            continue;
        // An item without a saved text is asked for its text directly, so it can still be found by
        // its key.
        std::string label = LabelOf(item.text.empty() ? MenuText(hMenu, static_cast<UINT>(i)) : item.text);
        if (!label.empty())
            ::CharUpperBuffA(label.data(), static_cast<DWORD>(label.size()));
        // Writing k + 1 < size() keeps an empty label out of the loop, where size() - 1 would wrap
        // round. "&&" is a literal ampersand: in "R&&D &TOOLS" the D is skipped because its "&"
        // follows another, while T matches.
        for (size_t k = 0; k + 1 < label.size(); ++k) {
            // The first match wins and is executed at once by its position, even when a later item
            // has the same letter.
            if (label[k] == '&' && label[k + 1] == wanted[0] && (k == 0 || label[k - 1] != '&'))
                return MAKELRESULT(i, MNC_EXECUTE);
        }
    }
    return 0;
}

namespace {

// Only the window's own thread (the system's menu loop) hands over these structures: a send
// from another thread or process carries no address of ours.
BOOL HandleMenuMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // FALSE means not handled, and *pResult is then left as it was.
    if (!IsMenuXPWindow(hWnd) || ::InSendMessage())
        return FALSE;
    switch (message) {
    case WM_MEASUREITEM: {
        auto* pMeasure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Owner-drawn controls send the same message, so anything but a menu is left to others.
        if (pMeasure == nullptr || pMeasure->CtlType != ODT_MENU)
            return FALSE;
        MenuXPMeasureItem(pMeasure);
        *pResult = TRUE;
        return TRUE;
    }
    case WM_DRAWITEM:
        // Also unhandled when the item can no longer be found in its menu.
        if (lParam == 0 || !MenuXPDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), hWnd))
            return FALSE;
        *pResult = TRUE;
        return TRUE;
    case WM_MENUCHAR: {
        HMENU hMenu = reinterpret_cast<HMENU>(lParam);
        // Menus that were not taken over keep the system's own keyboard handling.
        if (!::IsMenu(hMenu) || !IsOwnerDrawMenu(hMenu))
            return FALSE;
        *pResult = MenuXPOnMenuChar(hMenu, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void MarkWindow(HWND hWnd) { SetMenuXPWindow(hWnd, TRUE); }

// The window's mark decides: pop-ups of an unmarked window stay as they are.
void InitPopup(HWND hWnd, HMENU hMenu) { MenuXPInitPopup(hWnd, hMenu, IsMenuXPWindow(hWnd), FALSE); }

}  // namespace

void InstallMenuXPHooks()
{
    // Static because only its address is handed over, and it must stay valid after this function
    // returns.
    static const MenuStyleHooks hooks = {&MarkWindow, &InitPopup, &HandleMenuMessage};
    SetMenuStyleHooks(&hooks);
}

MenuXPTextCounts GetMenuXPTextCounts()
{
    MenuXPTextCounts counts;
    counts.byId = static_cast<int>(g_texts.byId.size());
    // May still include destroyed menus, as pruning happens only when the next pop-up is prepared.
    counts.bySubMenu = static_cast<int>(g_texts.bySubMenu.size());
    return counts;
}

namespace {

BOOL CALLBACK CountMarkedChild(HWND hWnd, LPARAM lParam)
{
    // lParam carries the address of the caller's counter through the enumeration.
    if (IsMenuXPWindow(hWnd))
        ++*reinterpret_cast<int*>(lParam);
    // TRUE keeps the enumeration going; FALSE would end it early and give too small a count.
    return TRUE;
}

BOOL CALLBACK CountMarkedTopLevel(HWND hWnd, LPARAM lParam)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(hWnd, &process);
    // EnumWindows lists the top-level windows of other processes too; those are passed over.
    if (process != ::GetCurrentProcessId())
        return TRUE;
    // Counts the top-level window itself first. EnumChildWindows then walks through all its
    // descendants, so nested windows need no recursion here.
    CountMarkedChild(hWnd, lParam);
    ::EnumChildWindows(hWnd, CountMarkedChild, lParam);
    return TRUE;
}

}  // namespace

int CountMenuXPWindows()
{
    int count = 0;
    ::EnumWindows(CountMarkedTopLevel, reinterpret_cast<LPARAM>(&count));
    return count;
}
