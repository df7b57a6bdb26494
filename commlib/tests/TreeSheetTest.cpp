// The tree sheet on a real window: page captions as tree paths, an item without a page, the
// caption strip with the item's text and 16 x 16 icon, the layout beside the tree, Ctrl+Tab
// through the items with wrap, and the settings sheet's first page.
#include <winsock2.h>
#include <gtest/gtest.h>

#include <commctrl.h>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commlib/CommOptionsSheet.h"
#include "commlib/LinkwireGlobals.h"
#include "commlib/PageFrameWnd.h"
#include "commlib/TreePropSheet.h"
#include "commlib/tests/LibraryProfile.h"
#include "commlib/tests/ModalScript.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/PropertyPage.h"
#include "platform/classlib/TreeCtrl.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

constexpr UINT kTreeId = CTreePropSheet::kTreeId;

struct Item {
    std::string text;
    int data;
    int depth;
    bool operator==(const Item&) const = default;
};

void Walk(CTreeCtrl& tree, HTREEITEM parent, int depth, std::vector<Item>& out)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
        out.push_back({tree.GetItemText(item).GetString(), static_cast<int>(tree.GetItemData(item)), depth});
        Walk(tree, item, depth + 1, out);
    }
}

std::string Selected(CTreeCtrl& tree)
{
    HTREEITEM item = tree.GetSelectedItem();
    return item ? tree.GetItemText(item).GetString() : "";
}

// A solid 32 x 32 picture per page, so each item's icon can be told apart by its colour.
void AddSolidImage(CImageList& images, COLORREF colour)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 32, 32);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(colour);
    RECT all = {0, 0, 32, 32};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    ::ImageList_AddMasked(images.GetSafeHandle(), bitmap, RGB(255, 0, 255));
    ::DeleteObject(bitmap);
}

// The colour at the centre of an icon drawn on white.
COLORREF IconCentre(HICON icon, int size)
{
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT all = {0, 0, size, size};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    const COLORREF colour = ::GetPixel(dc, size / 2, size / 2);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return colour;
}

class TreeSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* captions[] = {"父::子一", "父::子二", "a\\::b", "独立"};
        images.Create(32, 32, ILC_COLOR32 | ILC_MASK, 0, 1);
        for (int i = 0; i < 4; ++i) {
            pages.push_back(std::make_unique<CPropertyPage>(11002));
            pages.back()->m_strCaption = captions[i];
            sheet.AddPage(pages.back().get());
            AddSolidImage(images, colours[i]);
        }
        sheet.SetTreeMode(TRUE, TRUE, TRUE);
        sheet.SetTreePaneWidth(120);
        sheet.SetPageImages(&images);
        sheet.SetEmptyPageText("请选择 %s 下的页 (100%%)");
    }

    // Runs the sheet modally with the steps inside its loop; the sheet is closed with OK
    // after the last.
    void Run(std::vector<ModalScript::Step> steps)
    {
        steps.push_back({nullptr, [](HWND window) { ::PostMessageA(window, WM_COMMAND, IDOK, 0); }});
        ModalScript script(kTreeId, std::move(steps));
        sheet.DoModal();
    }
    CTreeCtrl& Tree() { return *sheet.GetPageTree(); }
    CPageFrameWnd& Frame() { return *static_cast<CPageFrameWnd*>(sheet.GetPageFrame()); }
    static void HoldKeys(bool control, bool shift)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }

    const COLORREF colours[4] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(200, 200, 0)};
    CTreePropSheet sheet{"通讯设置"};
    CImageList images;
    std::vector<std::unique_ptr<CPropertyPage>> pages;
};

TEST_F(TreeSheetTest, CaptionPathsMakeTheTreeAndTheStripFollowsTheSelection)
{
    Run({{nullptr, [&](HWND) {
              std::vector<Item> items;
              Walk(Tree(), TVI_ROOT, 0, items);
              EXPECT_EQ(items, (std::vector<Item>{{"父", -1, 0}, {"子一", 0, 1}, {"子二", 1, 1}, {"a::b", 2, 0},
                                                  {"独立", 3, 0}}));
              EXPECT_EQ(Selected(Tree()), "子一") << "the first page's item";
              EXPECT_EQ(::GetWindowLongPtrA(Tree().m_hWnd, GWL_STYLE) & (TVS_TRACKSELECT | TVS_SHOWSELALWAYS),
                        TVS_TRACKSELECT | TVS_SHOWSELALWAYS);
              // The tab control is hidden and disabled; the frame took its place, moved right
              // by the pane; the tree lies left of it.
              HWND tab = sheet.GetTabControl();
              EXPECT_FALSE(::IsWindowVisible(tab));
              EXPECT_FALSE(::IsWindowEnabled(tab));
              RECT tabRect = {}, frameRect = {}, treeRect = {};
              ::GetWindowRect(tab, &tabRect);
              ::GetWindowRect(Frame().m_hWnd, &frameRect);
              ::GetWindowRect(Tree().m_hWnd, &treeRect);
              EXPECT_TRUE(::EqualRect(&tabRect, &frameRect));
              EXPECT_EQ(::GetDlgCtrlID(Frame().m_hWnd), 0xFFFF);
              EXPECT_EQ(treeRect.left, frameRect.left - 120);
              EXPECT_EQ(treeRect.right, frameRect.left - 5);
              EXPECT_EQ(treeRect.bottom, frameRect.bottom + 28);
              EXPECT_GT(Frame().GetStripHeight(), 0);
              char text[32] = {};
              ::GetDlgItemTextA(sheet.m_hWnd, IDCANCEL, text, sizeof text);
              EXPECT_STREQ(text, "取消");

              // The strip: the item's text and its own picture as a 16 x 16 icon.
              EXPECT_STREQ(Frame().GetCaptionText(), "子一");
              ASSERT_EQ(Frame().GetCaptionIcons().GetImageCount(), 1);
              int cx = 0, cy = 0;
              ::ImageList_GetIconSize(Frame().GetCaptionIcons().GetSafeHandle(), &cx, &cy);
              EXPECT_EQ(cx, 16);
              EXPECT_EQ(cy, 16);
              HICON icon = ::ImageList_GetIcon(Frame().GetCaptionIcons().GetSafeHandle(), 0, ILD_NORMAL);
              EXPECT_EQ(IconCentre(icon, 16), colours[0]);
              ::DestroyIcon(icon);

              // An item without a page hides the shown page and shows the empty-page text.
              Tree().SelectItem(Tree().GetRootItem());
              EXPECT_FALSE(pages[0]->IsWindowVisible());
              EXPECT_STREQ(Frame().GetMessage(), "请选择 父 下的页 (100%)");
              EXPECT_STREQ(Frame().GetCaptionText(), "父");

              Tree().SelectItem(Tree().GetNextSiblingItem(Tree().GetRootItem()));
              EXPECT_EQ(sheet.GetActiveIndex(), 2);
              EXPECT_TRUE(pages[2]->IsWindowVisible());
              EXPECT_STREQ(Frame().GetCaptionText(), "a::b");
              icon = ::ImageList_GetIcon(Frame().GetCaptionIcons().GetSafeHandle(), 0, ILD_NORMAL);
              EXPECT_EQ(IconCentre(icon, 16), colours[2]);
              ::DestroyIcon(icon);

              // Choosing a page by the sheet's message selects its item.
              ::SendMessageA(sheet.m_hWnd, PSM_SETCURSEL, 1, 0);
              EXPECT_EQ(Selected(Tree()), "子二");
              EXPECT_STREQ(Frame().GetCaptionText(), "子二");
          }}});
}

TEST_F(TreeSheetTest, ControlTabWalksTheItemsDepthFirstWithWrap)
{
    auto selected = [&](const char* text) { return [this, text] { return Selected(Tree()) == text; }; };
    auto key = [&](bool shift) {
        return [this, shift](HWND) {
            HoldKeys(true, shift);
            ::PostMessageA(Tree().m_hWnd, WM_KEYDOWN, VK_TAB, 0);
        };
    };
    Run({{nullptr, [&](HWND) { Tree().SelectItem(Tree().GetChildItem(Tree().GetRootItem())); }},
         {selected("子一"), key(false)},
         {selected("子二"), key(false)},
         {selected("a::b"), key(false)},
         {selected("独立"), key(false)},
         {selected("父"), key(true)},  // after the last item the first; back from the first the last
         {selected("独立"), key(true)},
         {selected("a::b"), key(true)},
         {selected("子二"), key(true)},
         {selected("子一"), key(true)},
         {selected("父"), [&](HWND) {
              HoldKeys(false, false);
              EXPECT_EQ(sheet.GetActiveIndex(), 0) << "the parent item keeps the last page";
              EXPECT_FALSE(pages[0]->IsWindowVisible());
          }}});
    HoldKeys(false, false);
}

TEST(SheetPageImages, APictureThatCannotLoadKeepsItsPlace)
{
    CImageList images;
    ASSERT_TRUE(images.Create(32, 32, ILC_COLORDDB | ILC_MASK, 0, 1));
    AddSheetPageImage(images, "USERINFO_NONE");
    AddSheetPageImage(images, "USERINFO_1_0");
    ASSERT_EQ(images.GetImageCount(), 2);
    auto pixel = [&](int index, int x, int y) {
        HICON icon = ::ImageList_GetIcon(images.GetSafeHandle(), index, ILD_NORMAL);
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 32, 32);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        RECT all = {0, 0, 32, 32};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
        const COLORREF colour = ::GetPixel(dc, x, y);
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        ::ReleaseDC(nullptr, screen);
        ::DestroyIcon(icon);
        return colour;
    };
    EXPECT_EQ(pixel(0, 16, 16), RGB(255, 255, 255)) << "the blank is transparent";
    EXPECT_EQ(pixel(1, 10, 4), RGB(200, 40, 40)) << "the next page keeps its own picture";
}

// The settings sheet's first page, in this program (the library's code linked in).
class FirstPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LibraryCommIni();
        programIni = folder.File("Peltomark.ini");
        savedProgramIni = GetProgramIniPath();
        SetProgramIniPath(programIni.c_str());
    }
    void TearDown() override { SetProgramIniPath(savedProgramIni.c_str()); }

    // The selected item and the shown page's caption of a sheet opened on firstPage.
    std::pair<std::string, std::string> Open(int firstPage, bool trading)
    {
        ::WritePrivateProfileStringA("通讯设置-市场分类开关", "交易", "1", programIni.c_str());
        std::pair<std::string, std::string> seen;
        ModalStep inSheet(kTreeId, [&](HWND sheet) {
            HWND tree = FindControl(sheet, kTreeId);
            HTREEITEM item = TreeView_GetSelection(tree);
            char text[64] = {};
            TVITEMA tv = {};
            tv.mask = TVIF_TEXT;
            tv.hItem = item;
            tv.pszText = text;
            tv.cchTextMax = sizeof text;
            ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
            seen.first = text;
            for (HWND child = ::GetWindow(sheet, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                char name[16] = {}, caption[64] = {};
                ::GetClassNameA(child, name, sizeof name);
                ::GetWindowTextA(child, caption, sizeof caption);
                if (lstrcmpA(name, "#32770") == 0 && ::IsWindowVisible(child))
                    seen.second = caption;
            }
            ::PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
        });
        OpenCommSettingsSheet(nullptr, "", true, true, true, true, true, firstPage, trading, true);
        return seen;
    }

    MarketTempFolder folder;
    std::string programIni, savedProgramIni;
};

TEST_F(FirstPageTest, NamesThePageOrFallsBackToTheFirst)
{
    using Seen = std::pair<std::string, std::string>;
    EXPECT_EQ(Open(6, true), Seen("交易地址", "交易地址"));
    EXPECT_EQ(Open(3, true), Seen("期货地址", "期货地址"));
    EXPECT_EQ(Open(7, true), Seen("高级设置", "高级设置"));
    EXPECT_EQ(Open(6, false), Seen("行情地址", "行情地址")) << "a named page not added";
    EXPECT_EQ(Open(9, true), Seen("行情地址", "行情地址"));
}

}  // namespace
