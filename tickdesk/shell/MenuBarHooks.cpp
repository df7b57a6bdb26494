/*
 * Makes a menu bar act as its window's caption: it paints the title, draws a strip of buttons
 * beside the menu items and turns presses into window moves. MakeMenuBarHooks bundles the
 * functions into the callbacks of a CMenuBar. They share one CaptionState, which is filled on
 * first use and emptied by ResetMenuBarHooks. The button strip is loaded by its first paint, so
 * until then a press beside the menu items counts as one on the caption.
 */
#include "tickdesk/shell/MenuBarHooks.h"
#include <memory>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/LocalStaticRecord.h"
#include "shared/market/ProgramFolders.h"
#include "shared/skin/SkinPictures.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/shell/TitleButtonStrip.h"
#include "tickdesk/shell/TitleDrawing.h"

namespace {

constexpr UINT kClientTitleString = 26113;
constexpr int16_t kColourTitleText = 93;     // "主标题条主文本"
constexpr int16_t kColourSubTitleText = 94;  // "主标题条副文本"

// The loaded flags stand apart from the handles: a picture that could not be loaded keeps a null
// handle while its flag is set, so paints do not go back to the disk for it.
struct CaptionState {
    bool picturesLoaded = false;
    CBitmap mid;
    CBitmap leftRight;
    CBitmap caption;
    int subTitleSwitch = -1;  // unread
    bool stripLoaded = false;
    std::unique_ptr<TitleButtonStrip> strip;
};

CaptionState& State()
{
    // The comma expression calls NoteLocalStaticBuilt just before the state is built; as the
    // initialiser of a local static it runs once.
    static CaptionState state = (NoteLocalStaticBuilt("CaptionState"), CaptionState());
    return state;
}

void LoadPictures()
{
    CaptionState& s = State();
    if (s.picturesLoaded)
        return;
    // Set before loading, so a missing file is not tried again at each paint but only after
    // ResetMenuBarHooks.
    s.picturesLoaded = true;
    const CString folder = GetFolderPath(kFolderSetting);
    LoadBitmapFile(&s.mid, folder + "title_Mid.bmp", nullptr);
    LoadBitmapFile(&s.leftRight, folder + "title_LeftRight.bmp", nullptr);
    LoadBitmapFile(&s.caption, folder + "title_Caption.bmp", nullptr);
}

BITMAP InfoOf(const CBitmap& bitmap)
{
    // Stays all zero for a bitmap that is not loaded, so its width and height count as 0.
    BITMAP bm = {};
    if (bitmap.GetSafeHandle() != NULL)
        bitmap.GetBitmap(&bm);
    return bm;
}

HFONT PublicFont(int row)
{
    // NULL when the public data, the row or its font is missing; TextWidth and DrawLine then use
    // the font already selected in the DC.
    CPublicData* data = GetPublicData();
    FontItem* item = data != nullptr ? data->GetFontMemberAt(row) : nullptr;
    return item != nullptr && item->font != nullptr ? (HFONT)item->font->GetSafeHandle() : NULL;
}

COLORREF PublicColour(int16_t id, COLORREF fallback)
{
    CPublicData* data = GetPublicData();
    ColorItem* item = data != nullptr ? data->GetColorMember(id) : nullptr;
    return item != nullptr ? item->color : fallback;
}

int TextWidth(HDC hdc, HFONT font, const CString& text)
{
    HGDIOBJ old = font != NULL ? SelectObject(hdc, font) : NULL;
    SIZE size = {};
    GetTextExtentPoint32A(hdc, text, text.GetLength(), &size);
    if (old != NULL)
        SelectObject(hdc, old);
    return size.cx;
}

void DrawLine(HDC hdc, HFONT font, COLORREF colour, const CString& text, RECT rc)
{
    HGDIOBJ old = font != NULL ? SelectObject(hdc, font) : NULL;
    SetTextColor(hdc, colour);
    // DT_NOPREFIX shows an "&" in a title as it is, which also keeps the drawn width equal to the
    // one TextWidth measured.
    DrawTextA(hdc, text, text.GetLength(), &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (old != NULL)
        SelectObject(hdc, old);
}

CWnd* MainWindowOf(CMenuBar* pBar)
{
    // The application's main window comes first; the bar's top-level parent stands in while there
    // is no main window with a handle.
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->GetSafeHwnd() != NULL)
        return main;
    return pBar != nullptr ? pBar->GetTopLevelParent() : nullptr;
}

BOOL SubTitleOn()
{
    CaptionState& s = State();
    // Read from the profile once and kept, so a changed setting shows only after
    // ResetMenuBarHooks. The value 0, also the default, leaves the sub-title on.
    if (s.subTitleSwitch < 0) {
        CWinApp* app = AfxGetApp();
        s.subTitleSwitch = app != nullptr ? static_cast<int>(app->GetProfileInt("system", "子标题不显示", 0)) : 0;
    }
    // A caption picture also switches the sub-title off. The test needs LoadPictures to have run,
    // which MenuBarPaintHook sees to before it calls here.
    return s.subTitleSwitch == 0 && s.caption.GetSafeHandle() == NULL;
}

} // namespace

CString GetClientTitleText()
{
    CWinApp* app = AfxGetApp();
    CString title = app != nullptr ? app->GetProfileString("CLIENT_TITLE", "POSTFIX_TITLE", "") : CString();
    // An empty profile value counts as none, so the string resource takes over for it too.
    if (title.IsEmpty())
        title.LoadString(kClientTitleString);
    return title;
}

CString MenuBarItemPictureName(const CString& text, bool bActive)
{
    // Character by character: a trail byte of a double-byte character may look like "(".
    const char* start = text.GetString();
    const char* cut = start;
    while (*cut != '\0' && *cut != '(')
        cut = ::CharNextA(cut);
    // "View(V)" gives "View.bmp", or "View2.bmp" when active; a text without "(" is used whole.
    return CString(start, static_cast<int>(cut - start)) + (bActive ? "2.bmp" : ".bmp");
}

BOOL PaintMenuBarItem(HDC hdc, const CRect& rc, const CString& text, int index, UINT state)
{
    if (rc.IsRectEmpty() || text.IsEmpty())
        return FALSE;
    const bool active = (state & (CMenuBar::kItemHot | CMenuBar::kItemPressed)) != 0;
    // The name comes from the menu's text: only a plain file name of the skin folder.
    const CString picture = MenuBarItemPictureName(text, active);
    if (IsPlainFileName(picture)) {
        CDC dc;
        dc.Attach(hdc);
        const BOOL drawn = DrawSkinBitmap(&dc, rc.left, rc.top, rc.Width(), rc.Height(), picture, 2);
        // Detached at once, since the DC belongs to the caller and the wrapper must not keep it
        // when it goes out of scope.
        dc.Detach();
        if (drawn)
            return TRUE;
    }
    ::SetTextColor(hdc, active || index == kMenuBarAccentButton ? kMenuBarHotText : kMenuBarPlainText);
    RECT area = rc;
    ::DrawTextA(hdc, text, text.GetLength(), &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return TRUE;
}

BOOL MenuBarPaintHook(CMenuBar* pBar, HDC hdc, CRect rc, LPCSTR lpszTitle, LPCSTR lpszSubTitle)
{
    // rc is a copy, so the caller's rectangle is untouched; the caption is drawn from the top edge
    // whatever top was passed.
    rc.top = 0;
    {
        CDC dc;
        dc.Attach(hdc);
        DrawSkinBitmap(&dc, 0, 0, rc.right, rc.bottom, "menu_back.bmp", 2);
        dc.Detach();
    }
    LoadPictures();
    CaptionState& s = State();
    // Leaves before any DC setting is changed, so there is nothing to restore on this path.
    if (s.mid.GetSafeHandle() == NULL || s.leftRight.GetSafeHandle() == NULL)
        return FALSE;
    const int oldMode = SetStretchBltMode(hdc, IsPaletteDisplay(hdc) ? COLORONCOLOR : HALFTONE);
    // Windows wants the brush origin set again after HALFTONE is chosen, or brushes may be
    // misaligned.
    SetBrushOrgEx(hdc, 0, 0, nullptr);
    HDC mem = CreateCompatibleDC(hdc);
    const BITMAP mid = InfoOf(s.mid);
    const BITMAP edge = InfoOf(s.leftRight);
    // The middle picture covers the whole width first, then the one edge picture is laid over both
    // ends at its own width.
    StretchBitmapTo(hdc, mem, rc.left, rc.top, rc.Width(), rc.Height(), (HBITMAP)s.mid.GetSafeHandle(), mid);
    StretchBitmapTo(hdc, mem, rc.left, rc.top, edge.bmWidth, rc.Height(), (HBITMAP)s.leftRight.GetSafeHandle(), edge);
    StretchBitmapTo(hdc, mem, rc.right - edge.bmWidth, rc.top, edge.bmWidth, rc.Height(),
                    (HBITMAP)s.leftRight.GetSafeHandle(), edge);

    const BOOL subOn = SubTitleOn();
    CString title = lpszTitle != nullptr ? lpszTitle : "";
    CString sub = lpszSubTitle != nullptr ? lpszSubTitle : "";
    // The active page is asked only when neither text was given. A given sub-title is kept and
    // gets the client title in front of it; a given title is used with whatever sub-title came
    // with it.
    if (title.IsEmpty()) {
        if (sub.IsEmpty() && subOn) {
            if (CZqChildFrame* page = GetActiveChildFrame()) {
                const CString& caption = page->GetCaptionText();
                sub.Format("[%s]", (LPCSTR)(caption.IsEmpty() ? page->m_strPageName : caption));
            }
        }
        title = GetClientTitleText();
    }
    // The switch also drops a sub-title passed by the caller, so subWidth below becomes 0 and the
    // title is centred alone.
    if (!subOn)
        sub.Empty();

    SetBkMode(hdc, TRANSPARENT);
    HFONT titleFont = PublicFont(kFontRowPlainBold);
    HFONT subFont = PublicFont(kFontRowPlainNormal);
    const BITMAP cap = InfoOf(s.caption);
    const BOOL captionPicture = s.caption.GetSafeHandle() != NULL;
    const int titleWidth = captionPicture ? cap.bmWidth : TextWidth(hdc, titleFont, title);
    const int subWidth = sub.IsEmpty() ? 0 : TextWidth(hdc, subFont, sub);
    // Lays the middle picture under the title area again, then draws either the caption picture,
    // centred vertically at its own size, or the title text.
    auto drawTitle = [&](const CRect& at) {
        StretchBitmapTo(hdc, mem, at.left, at.top, at.Width(), at.Height(), (HBITMAP)s.mid.GetSafeHandle(), mid);
        if (captionPicture) {
            StretchBitmapTo(hdc, mem, at.left, at.top + (at.Height() - cap.bmHeight) / 2, cap.bmWidth, cap.bmHeight,
                            (HBITMAP)s.caption.GetSafeHandle(), cap);
        } else {
            DrawLine(hdc, titleFont, PublicColour(kColourTitleText, 0x0000FF), title, at);
        }
    };
    // Title and sub-title are centred as one block. With rc from 0 to 800, a title of 200 and a
    // sub-title of 100, free is 500: the block runs from 250 to 550 and the sub-title starts at
    // 450.
    const int free = rc.Width() - titleWidth - subWidth;
    if (free > 0) {
        CRect at(rc.left + free / 2, rc.top, rc.right - free / 2, rc.bottom);
        drawTitle(at);
        if (!sub.IsEmpty()) {
            CRect subAt(at.left + titleWidth, at.top, at.right, at.bottom);
            DrawLine(hdc, subFont, PublicColour(kColourSubTitleText, 0xFF0000), sub, subAt);
        }
    } else if (rc.Width() - titleWidth > 0) {
        // No room for both: the sub-title is left out and the title centred alone. When even the
        // title does not fit, neither is drawn and the background stays plain.
        const int half = (rc.Width() - titleWidth) / 2;
        drawTitle(CRect(rc.left + half, rc.top, rc.right - half, rc.bottom));
    }
    DeleteDC(mem);
    SetStretchBltMode(hdc, oldMode);
    (void)pBar;
    return TRUE;
}

BOOL MenuBarMouseHook(CMenuBar* pBar, UINT message, CPoint point)
{
    CWnd* main = MainWindowOf(pBar);
    if (main == nullptr)
        return FALSE;
    HWND hwnd = main->GetSafeHwnd();
    if (message == WM_LBUTTONDOWN) {
        // A maximised window is not dragged; the press is reported as not handled.
        if (IsZoomed(hwnd))
            return FALSE;
        // WM_NCLBUTTONDOWN carries screen coordinates, while point is relative to the bar. Posted
        // with HTCAPTION, it makes Windows run its own move loop, as for a press on a real
        // caption.
        CPoint screen = point;
        if (pBar != nullptr)
            ClientToScreen(pBar->GetSafeHwnd(), &screen);
        ::PostMessage(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
        return TRUE;
    }
    if (message == WM_LBUTTONDBLCLK) {
        ::ShowWindow(hwnd, IsZoomed(hwnd) ? SW_RESTORE : SW_SHOWMAXIMIZED);
        if (pBar != nullptr)
            pBar->Invalidate();
        return TRUE;
    }
    return FALSE;
}

// Null before the first MenuBarButtonPaintHook and after a reset. The strip belongs to the shared
// state, so a pointer kept across ResetMenuBarHooks would dangle.
TitleButtonStrip* GetMenuBarStrip() { return State().strip.get(); }

int MenuBarButtonPaintHook(HDC hdc, const CRect& area)
{
    CaptionState& s = State();
    const TitleStripStyle& style = GetTitleStripStyle();
    if (!s.stripLoaded) {
        s.strip = std::make_unique<TitleButtonStrip>();
        s.strip->Load("Top", "TopTitleButton.cfg", &style, 1);
        s.stripLoaded = true;
    }
    // Given anew at each paint, because the room right of the menu items changes with the bar's
    // width.
    s.strip->SetArea(area.left, area.top, area.right, area.bottom, 1);
    return s.strip->PaintRightToLeft(hdc, area.left, area.top, area.right, &style, -1);
}

BOOL MenuBarButtonMouseHook(CMenuBar* pBar, UINT message, CPoint point)
{
    // Before the first paint there is no strip and so nothing to hit.
    CaptionState& s = State();
    if (!s.stripLoaded || s.strip == nullptr)
        return FALSE;
    switch (message) {
    case WM_MOUSEMOVE:
        s.strip->OnMouseHover(point, pBar);
        // Hovering is passed to the strip but not claimed, so the caller can go on with the move.
        return FALSE;
    case WM_LBUTTONDOWN:
        if (TitleButton* b = s.strip->HitTest(point)) {
            b->OnClick(MainWindowOf(pBar), point, nullptr);
            return TRUE;
        }
        return FALSE;
    // A double click on a button is claimed without a second OnClick, which keeps it from
    // maximising or restoring the window as it does elsewhere on the bar.
    case WM_LBUTTONDBLCLK: return s.strip->HitTest(point) != nullptr;
    default: return FALSE;
    }
}

CMenuBar::Hooks MakeMenuBarHooks()
{
    CMenuBar::Hooks hooks;
    hooks.paintBackground = [](CMenuBar* bar, HDC hdc, const CRect& rc) {
        // No texts are passed, so the bar shows the client title and the active page.
        if (MenuBarPaintHook(bar, hdc, rc, nullptr, nullptr))
            return TRUE;
        // menu_back.bmp alone is still the bar's background; without it the bar paints its own.
        return GetFileAttributesA(GetSkinImagePath("menu_back.bmp", 2)) != INVALID_FILE_ATTRIBUTES ? TRUE : FALSE;
    };
    // The order matters: menu items first, then the strip's buttons, and only what is left acts as
    // the caption. With the caption tried earlier, a press on a button would start dragging the
    // window.
    hooks.mouse = [](CMenuBar* bar, UINT message, CPoint point) {
        // Presses on the menu's own items open them.
        if (message == WM_LBUTTONDOWN && bar->HitTest(point) >= 0)
            return FALSE;
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
            CaptionState& s = State();
            if (s.strip != nullptr && s.strip->HitTest(point) != nullptr)
                return MenuBarButtonMouseHook(bar, message, point);
        }
        if (message == WM_MOUSEMOVE) {
            MenuBarButtonMouseHook(bar, message, point);
            return FALSE;
        }
        return MenuBarMouseHook(bar, message, point);
    };
    hooks.paintButtons = [](CMenuBar* bar, HDC hdc, const CRect& menuItems) {
        CRect client;
        bar->GetClientRect(&client);
        // The strip takes the room right of the menu's items; the items draw themselves.
        MenuBarButtonPaintHook(hdc, CRect(menuItems.right, client.top, client.right, client.bottom));
        return FALSE;
    };
    // The strip's mouse messages are already served by hooks.mouse, so this callback claims
    // nothing.
    hooks.buttonsMouse = [](CMenuBar*, UINT, CPoint) { return FALSE; };
    hooks.paintItem = [](CMenuBar* bar, HDC hdc, int index, const CRect& rc, UINT state) {
        return PaintMenuBarItem(hdc, rc, bar->GetButtonText(index), index, state);
    };
    return hooks;
}

void ResetMenuBarHooks()
{
    // Flags and objects are cleared together: a flag left set would stop the next paint from
    // loading what was just deleted.
    CaptionState& s = State();
    s.picturesLoaded = false;
    s.mid.DeleteObject();
    s.leftRight.DeleteObject();
    s.caption.DeleteObject();
    s.subTitleSwitch = -1;
    s.stripLoaded = false;
    s.strip.reset();
}
