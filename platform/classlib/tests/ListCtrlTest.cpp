// The list-view wrapper on a real control and image lists cut from a bitmap.
#include <gtest/gtest.h>
#include <string>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"

namespace {

TEST(ListCtrlTest, RowsKeepTextImageAndData)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "list parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 150), &parent, 100));
    // Only its address matters, as a pointer-sized value that must come back unchanged.
    int marker = 0;
    EXPECT_EQ(list.InsertItem(0, "自选板块", 9), 0);
    EXPECT_EQ(list.InsertItem(1, "second"), 1);
    EXPECT_EQ(list.InsertItem(0, "first", 3), 0);  // inserted before the others
    // The insertion at 0 has pushed the earlier rows down, so "second" is now row 2.
    EXPECT_TRUE(list.SetItemData(2, reinterpret_cast<DWORD_PTR>(&marker)));
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_STREQ(list.GetItemText(0, 0), "first");
    EXPECT_STREQ(list.GetItemText(1, 0), "自选板块");
    EXPECT_EQ(list.GetItemImage(1), 9);
    EXPECT_EQ(list.GetItemData(2), reinterpret_cast<DWORD_PTR>(&marker));
    // A row that does not exist answers -1, the same as a row without an image.
    EXPECT_EQ(list.GetItemImage(7), -1);

    // A text longer than the first buffer comes back whole.
    std::string longText(700, 'x');
    longText += "end";
    list.InsertItem(3, longText.c_str());
    EXPECT_EQ(std::string(list.GetItemText(3, 0)), longText);

    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    parent.DestroyWindow();
}

TEST(ListCtrlTest, MarkOnlyRowLeavesTheImageOnThatRowAlone)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "list parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 150), &parent, 100));
    for (int row = 0; row < 3; ++row)
        list.InsertItem(row, "site", 0);  // every row marked before
    // Gives row 1 the image 2 and takes the image 0 away from its neighbours, which then report
    // -1.
    list.MarkOnlyRow(1, 2);
    EXPECT_EQ(list.GetItemImage(0), -1);
    EXPECT_EQ(list.GetItemImage(1), 2);
    EXPECT_EQ(list.GetItemImage(2), -1);
    list.MarkOnlyRow(5, 0);  // no such row: none stays marked
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list.GetItemImage(row), -1) << row;
    parent.DestroyWindow();
}

TEST(ListCtrlTest, ImageListFromABitmapStrip)
{
    CImageList images;
    EXPECT_EQ(images.GetImageCount(), 0);
    EXPECT_EQ(images.Add(nullptr, 0), -1);  // no list yet
    // The mask is what lets Add turn one colour of a bitmap into transparent pixels.
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 0));
    CBitmap strip;
    void* bits = nullptr;
    // Three images side by side: 48 / 16 = 3.
    ASSERT_TRUE(strip.CreateDIBSection(48, 16, 32, &bits));
    // Add returns the index of the first new image, not how many were added: 0 for the first strip
    // and 3 for the second.
    EXPECT_EQ(images.Add(&strip, RGB(0, 128, 128)), 0);
    EXPECT_EQ(images.GetImageCount(), 3);
    EXPECT_EQ(images.Add(&strip, RGB(0, 128, 128)), 3);

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "list parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT, CRect(0, 0, 200, 150), &parent, 100));
    // SetImageList returns the list that was set before, so null here.
    EXPECT_EQ(list.SetImageList(&images, LVSIL_SMALL), nullptr);
    // Takes the list back before the window goes. Without the LVS_SHAREIMAGELISTS style a list
    // view destroys its image lists along with itself, and the DeleteImageList below would then
    // fail.
    EXPECT_EQ(list.SetImageList(nullptr, LVSIL_SMALL), images.GetSafeHandle());
    parent.DestroyWindow();

    EXPECT_TRUE(images.DeleteImageList());
    EXPECT_FALSE(images.DeleteImageList());
    EXPECT_EQ(images.GetImageCount(), 0);
    EXPECT_FALSE(images.Create(999, 16, 0, RGB(0, 128, 128)));  // no such bitmap resource
}

}  // namespace
