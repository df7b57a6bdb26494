// The flat-style colour arithmetic against a plain HLS conversion of the test's own, and the
// flat menus on a test window: item data, measuring, menu characters and drawn pixels.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>
#include "tickdesk/shell/ColorHLS.h"
#include "tickdesk/shell/MenuXP.h"

namespace {

// The textbook conversion written another way: chroma and the hue's sector.
struct TestHsl {
    // The hue is in degrees from 0 up to 360; saturation and lightness run from 0 to 1.
    double h, s, l;
};

TestHsl ToHsl(COLORREF c)
{
    const double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), chroma = hi - lo;
    TestHsl out{0, 0, (hi + lo) / 2};
    // Greys leave here with hue and saturation 0. Black and white are among them, and for those
    // the divisor below would be zero.
    if (chroma == 0)
        return out;
    out.s = chroma / (1 - std::fabs(2 * out.l - 1));
    // Adding 6 before the remainder keeps hues just below red positive: for RGB(255, 0, 128) the
    // sector is about 5.5, which gives 330 degrees and not -30.
    double h = hi == r ? std::fmod((g - b) / chroma + 6, 6.0) : hi == g ? (b - r) / chroma + 2 : (r - g) / chroma + 4;
    out.h = h * 60;
    return out;
}

COLORREF FromHsl(const TestHsl& c)
{
    const double chroma = (1 - std::fabs(2 * c.l - 1)) * c.s;
    const double hp = c.h / 60;
    // The middle component: it rises and falls within each pair of sectors, while the largest
    // component stays at the full chroma.
    const double x = chroma * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1) r = chroma, g = x;
    else if (hp < 2) r = x, g = chroma;
    else if (hp < 3) g = chroma, b = x;
    else if (hp < 4) g = x, b = chroma;
    else if (hp < 5) r = x, b = chroma;
    else r = chroma, b = x;
    const double m = c.l - chroma / 2;
    // The value is truncated and not rounded. The tiny addition keeps a product that falls just
    // short of a whole number from losing a full step.
    auto byte = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0) * 255 + 1e-7); };
    return RGB(byte(r + m), byte(g + m), byte(b + m));
}

double Move(double unit, int p)
{
    // An unchanged component skips the conversion to a byte, which would otherwise cost precision.
    if (p == 0)
        return unit;
    int v = static_cast<int>(unit * 255 + 1e-7);
    // A positive percentage covers that share of the way to 255, a negative one the way to 0. From
    // 128, 35 gives 128 + 127 * 35 / 100 = 172, and -57 gives 128 * 43 / 100 = 55.
    v = p > 0 ? v + (255 - v) * p / 100 : v * (100 + p) / 100;
    return v / 255.0;
}

COLORREF ReferenceAdjust(COLORREF c, int l, int s)
{
    TestHsl x = ToHsl(c);
    x.l = Move(x.l, l);
    x.s = Move(x.s, s);
    return FromHsl(x);
}

int Distance(COLORREF a, COLORREF b)
{
    // The largest difference of a single channel. The bytes are promoted to int before the
    // subtraction, so a negative difference does not wrap.
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

TEST(ColorHLS, PackedConversionOfKnownColours)
{
    // The packed form has the hue in the low byte, then lightness, then saturation. Blue's 240
    // degrees become 240 / 360 * 255 = 170, and its lightness of 127.5 is cut to 127.
    struct Case {
        COLORREF rgb;
        DWORD hls;
    } cases[] = {
        {RGB(0, 0, 0), 0},
        {RGB(255, 255, 255), 255u << 8},
        {RGB(128, 128, 128), 128u << 8},          // a grey: nothing divided, no hue or saturation
        {RGB(255, 0, 0), (127u << 8) | (255u << 16)},
        {RGB(0, 0, 255), 170u | (127u << 8) | (255u << 16)},  // 240 degrees
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RgbToHls(c.rgb), c.hls) << std::hex << c.rgb;
        // One step per channel is allowed, because the cut lightness cannot always lead back to
        // the exact colour.
        EXPECT_LE(Distance(HlsToRgb(c.hls), c.rgb), 1) << std::hex << c.rgb;
    }
}

TEST(ColorHLS, AdjustmentsAgainstTheReference)
{
    // The fixed seed repeats the same thousand colours in every run, so a failure can be
    // reproduced.
    std::mt19937 rng(102);
    for (int i = 0; i < 1000; ++i) {
        const COLORREF c = rng() & 0xFFFFFF;
        ASSERT_LE(Distance(AdjustColorHLS(c, 0, 0), c), 1) << std::hex << c;
        ASSERT_EQ(AdjustColorHLS(c, 100, 0), RGB(255, 255, 255)) << std::hex << c;
    }
    for (int v : {0, 1, 77, 128, 200, 255}) {
        const COLORREF grey = AdjustColorHLS(RGB(v, v, v), 35, 40);
        // A grey has no hue, so the request for 40 percent more saturation must be ignored.
        // Applied blindly it would raise 0 to 102 and tint the menu.
        EXPECT_EQ((RgbToHls(grey) >> 16) & 0xFF, 0u) << v;
        EXPECT_TRUE(GetRValue(grey) == GetGValue(grey) && GetGValue(grey) == GetBValue(grey)) << v;
    }
    // The pairs the flat look uses, on this prefix's system colours.
    const int pairs[][2] = {{70, -57}, {73, 0}, {20, 0}, {75, 0}, {-18, 0}, {50, -50},
                            {50, -66}, {-27, 0}, {80, -66}, {70, -66}, {-15, 0}, {-20, 0}};
    // System colours depend on the machine, so the results are compared with the reference
    // conversion and not with fixed values.
    for (int index : {COLOR_BTNFACE, COLOR_HIGHLIGHT, COLOR_MENUTEXT, COLOR_BTNSHADOW}) {
        const COLORREF c = ::GetSysColor(index);
        for (const auto& p : pairs)
            EXPECT_LE(Distance(AdjustColorHLS(c, p[0], p[1]), ReferenceAdjust(c, p[0], p[1])), 1)
                << index << " " << p[0] << "," << p[1];
    }
}

// A plain top-level window marked for flat menus, and a tool bar whose button 100 shows a
// red image, as the main tool bar lends its images to the menus.
class MenuXPFixture : public testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&icc);
        wnd = ::CreateWindowExA(0, "STATIC", "menu xp", WS_POPUP, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
        ASSERT_NE(wnd, nullptr);
        SetMenuXPWindow(wnd, TRUE);
        // The bar is a child of wnd and goes with it in TearDown. It must be told the button
        // structure's size before any button is added.
        toolbar = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD, 0, 0, 100, 30, wnd, NULL, NULL, NULL);
        ::SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0);
        HDC screen = ::GetDC(NULL);
        // Made from the screen DC, because a bitmap compatible with a fresh memory DC would be
        // monochrome and lose the red.
        HBITMAP red = ::CreateCompatibleBitmap(screen, 16, 16);
        HDC mem = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(mem, red);
        HBRUSH brush = ::CreateSolidBrush(RGB(255, 0, 0));
        RECT all = {0, 0, 16, 16};
        ::FillRect(mem, &all, brush);
        ::DeleteObject(brush);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
        ::ReleaseDC(NULL, screen);
        // Magenta is the transparent colour and does not occur in the bitmap, so the image is
        // fully opaque. The list keeps its own copy, so the bitmap can be deleted right after.
        ImageList_AddMasked(images, red, RGB(255, 0, 255));
        ::DeleteObject(red);
        ::SendMessageA(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
        TBBUTTON b = {};
        b.iBitmap = 0;
        b.idCommand = 100;
        b.fsState = TBSTATE_ENABLED;
        b.iString = -1;
        ::SendMessageA(toolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
        SetMenuXPImageSource(toolbar);
    }
    void TearDown() override
    {
        // The image source is withdrawn while the tool bar still exists, so the menu code is not
        // left with a dead window handle.
        SetMenuXPImageSource(NULL);
        for (HMENU m : menus)
            ::DestroyMenu(m);
        ::DestroyWindow(wnd);
        // A tool bar does not destroy the image list it was given, so the fixture does it once the
        // window is gone.
        ImageList_Destroy(images);
    }
    HMENU Menu(const std::vector<std::pair<UINT, std::string>>& items)
    {
        HMENU m = ::CreatePopupMenu();
        // An empty text makes a separator. The menus are remembered so that TearDown can destroy
        // them.
        for (const auto& [id, text] : items)
            ::AppendMenuA(m, text.empty() ? MF_SEPARATOR : MF_STRING, id, text.c_str());
        menus.push_back(m);
        return m;
    }
    ULONG_PTR Data(HMENU m, UINT pos)
    {
        MENUITEMINFOA mii = {sizeof mii};
        mii.fMask = MIIM_DATA;
        ::GetMenuItemInfoA(m, pos, TRUE, &mii);
        return mii.dwItemData;
    }
    int TextHeight()
    {
        HDC dc = ::GetDC(wnd);
        // The expected sizes are taken with the default GUI font, so they match only while the
        // menus measure with that same font.
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(dc, &tm);
        ::SelectObject(dc, old);
        ::ReleaseDC(wnd, dc);
        return tm.tmHeight;
    }
    int Width(const char* s)
    {
        HDC dc = ::GetDC(wnd);
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, s, static_cast<int>(strlen(s)), &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(wnd, dc);
        return size.cx;
    }
    MEASUREITEMSTRUCT Measure(HMENU m, UINT pos)
    {
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_MENU;
        // Only the type and the item data are filled in, so the measuring has to work from the
        // numbers packed when the pop-up was initialised.
        mis.itemData = Data(m, pos);
        MenuXPMeasureItem(&mis);
        return mis;
    }
    HWND wnd = NULL;
    HWND toolbar = NULL;
    HIMAGELIST images = NULL;
    std::vector<HMENU> menus;
};

TEST_F(MenuXPFixture, TakingOverPacksTheMeasurements)
{
    EXPECT_TRUE(IsMenuXPWindow(wnd));
    HMENU seps = Menu({{0, ""}, {0, ""}, {0, ""}});
    // A separator stores nothing but its height in the item data: with a text height of 12 that is
    // 12 / 2 + 2 = 8.
    MenuXPInitPopup(wnd, seps, IsMenuXPWindow(wnd), FALSE);
    EXPECT_TRUE(IsOwnerDrawMenu(seps));
    for (UINT i = 0; i < 3; ++i)
        EXPECT_EQ(Data(seps, i), static_cast<ULONG_PTR>(TextHeight() / 2 + 2)) << i;

    HMENU plain = Menu({{1, "&Open\tCtrl+O"}, {2, "Save everything"}});
    MenuXPInitPopup(wnd, plain, FALSE, FALSE);  // not enabled: left alone
    EXPECT_FALSE(IsOwnerDrawMenu(plain));
    MenuXPInitPopup(wnd, plain, TRUE, FALSE);
    // The widths are those of whole columns: the widest label and the widest accelerator. So both
    // items report the same width, though the second has no accelerator.
    const int label = std::max(Width("Open"), Width("Save everything"));
    // The row never gets lower than 20 pixels, whatever the font's height.
    const int height = std::max(TextHeight() + 6, 20);
    for (UINT i = 0; i < 2; ++i) {
        const MEASUREITEMSTRUCT mis = Measure(plain, i);
        EXPECT_EQ(mis.itemHeight, static_cast<UINT>(height));
        EXPECT_EQ(mis.itemWidth, static_cast<UINT>(label + Width("Ctrl+O") + 42));
    }
    // A one-character label with an accelerator measures like any other.
    HMENU one = Menu({{3, "A\tF5"}});
    MenuXPInitPopup(wnd, one, TRUE, FALSE);
    EXPECT_EQ(Measure(one, 0).itemWidth, static_cast<UINT>(Width("A") + Width("F5") + 42));
    // Re-opening re-measures without taking the items over twice.
    MenuXPInitPopup(wnd, one, TRUE, FALSE);
    EXPECT_EQ(Measure(one, 0).itemWidth, static_cast<UINT>(Width("A") + Width("F5") + 42));
}

TEST(MenuXPItemData, WidthsAndHeightsAreHeldAtAByte)
{
    EXPECT_EQ(MenuXPItemData(80, 30, 22), (80u << 16) | (30u << 8) | 22u);
    // The lower two fields have a byte each and stop at 255, since 300 would spill into the
    // neighbouring field. The label width lies above them and keeps its 300.
    EXPECT_EQ(MenuXPItemData(300, 300, 300), (300u << 16) | (255u << 8) | 255u);
}

TEST_F(MenuXPFixture, MenuCharacters)
{
    // A doubled ampersand is a literal character and marks no letter, so the first item has no
    // menu character at all.
    HMENU m = Menu({{1, "&&Save"}, {2, "&Add"}, {3, "&Apply"}, {4, "Print &S"}});
    MenuXPInitPopup(wnd, m, TRUE, FALSE);
    // The low word of a hit is the item's position and the high word tells the system to execute
    // it. A result of 0 means unhandled, which is also the answer for the system menu.
    struct Case {
        UINT ch, flags;
        LRESULT result;
    } cases[] = {
        {'a', MF_POPUP, MAKELRESULT(1, MNC_EXECUTE)},  // the first of two matches
        {'A', 0, MAKELRESULT(1, MNC_EXECUTE)},
        {'s', MF_POPUP, MAKELRESULT(3, MNC_EXECUTE)},  // "&&S" does not answer
        {'a', MF_POPUP | MF_SYSMENU, 0},
        {'a', MF_SYSMENU, 0},
        {'z', MF_POPUP, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuXPOnMenuChar(m, c.ch, c.flags), c.result) << static_cast<char>(c.ch) << " " << c.flags;
}

// One item drawn into a 32-bit memory bitmap.
struct DrawnItem {
    std::vector<COLORREF> pixels;
    int cx = 200, cy = 24;
    // The pixels are stored row by row, so y is multiplied by the width of 200.
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * cx + x)]; }
};

DrawnItem Draw(HMENU m, UINT id, UINT state)
{
    DrawnItem out;
    BITMAPINFO bi = {};
    // The negative height makes a top-down bitmap, with row 0 at the top.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), out.cx, -out.cy, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(NULL);
    HBITMAP bmp = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_MENU;
    dis.itemID = id;
    dis.itemState = state;
    // For a menu item the window field carries the menu handle, which lets the drawing look up the
    // item by its id.
    dis.hwndItem = reinterpret_cast<HWND>(m);
    dis.hDC = dc;
    dis.rcItem = {0, 0, out.cx, out.cy};
    EXPECT_TRUE(MenuXPDrawItem(&dis, NULL));
    for (int y = 0; y < out.cy; ++y)
        for (int x = 0; x < out.cx; ++x)
            out.pixels.push_back(::GetPixel(dc, x, y));
    ::SelectObject(dc, old);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
    return out;
}

TEST_F(MenuXPFixture, ImagesChecksAndRadioCircles)
{
    HMENU m = Menu({{100, "Cut"}, {101, "Radio"}, {0, ""}});
    MenuXPInitPopup(wnd, m, TRUE, FALSE);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF red = RGB(255, 0, 0);

    DrawnItem normal = Draw(m, 100, 0);
    // The image starts 3 pixels in and is 16 wide, so this point lies at its centre.
    EXPECT_EQ(normal.At(3 + 8, 3 + 8), red);
    EXPECT_EQ(normal.At(25, 2), AdjustColorHLS(face, 75, 0));
    // The columns 21 and 25 lie on either side of the border between the darker image strip and
    // the lighter text area.
    EXPECT_EQ(normal.At(21, 2), AdjustColorHLS(face, 20, 0));

    ::EnableMenuItem(m, 100, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    DrawnItem disabled = Draw(m, 100, ODS_GRAYED);
    EXPECT_EQ(disabled.At(3 + 8, 3 + 8), AdjustColorHLS(face, -27, 0));
    // A disabled image is drawn in one flat shade, so no pixel of the original red may remain.
    EXPECT_EQ(std::count(disabled.pixels.begin(), disabled.pixels.end(), red), 0);

    MENUITEMINFOA mii = {sizeof mii};
    mii.fMask = MIIM_FTYPE | MIIM_STATE;
    // Setting the type replaces all of its bits, so the owner-draw bit is repeated here. Without
    // it the item would lose the flat drawing.
    mii.fType = MFT_OWNERDRAW | MFT_RADIOCHECK;
    mii.fState = MFS_CHECKED;
    ::SetMenuItemInfoA(m, 101, FALSE, &mii);
    // The state passed is 0, so the check and its round shape have to come from the menu item
    // itself.
    DrawnItem radio = Draw(m, 101, 0);
    // The centre of the check box, at (12, 12). The circle covers it in the text colour, and a
    // pixel at (13, 14) already shows the box's own fill.
    const int x0 = (5 + 20) / 2, y0 = 24 / 2;
    EXPECT_EQ(radio.At(x0, y0), ::GetSysColor(COLOR_MENUTEXT));
    EXPECT_EQ(radio.At(x0 + 1, y0 + 2), AdjustColorHLS(::GetSysColor(COLOR_HIGHLIGHT), 70, -57));
    EXPECT_EQ(radio.At(1, 1), ::GetSysColor(COLOR_HIGHLIGHT));  // the check box frame

    // The separator is drawn by the id it has in the menu. Its line runs across the middle row, 24
    // / 2 = 12, and row 5 shows plain background.
    const UINT sepId = ::GetMenuItemID(m, 2);
    DrawnItem separator = Draw(m, sepId, 0);
    EXPECT_EQ(separator.At(40, 12), AdjustColorHLS(face, -18, 0));
    EXPECT_EQ(separator.At(40, 5), AdjustColorHLS(face, 75, 0));
}

}  // namespace
