// The browser page's address bar under the display: its field's place, Enter and "转到".
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/info/HtmlAddressBar.h"
#include "tickdesk/info/MoreHtmlView.h"
#include "tickdesk/info/ZqHtmlManView.h"
#include "tickdesk/info/ZqIEView.h"

namespace {

class HtmlAddressBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "bar", WS_POPUP | WS_VISIBLE, 0, 0, 500, 300, NULL, NULL));
        page = new CZqHtmlManView;  // deletes itself with its window
        ASSERT_TRUE(page->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 280), &parent, 1001));
        ASSERT_NE(page->GetAddressBar(), nullptr);
        local = folder.File("p.htm");
        MarketTempFolder::WriteBytes(local, "<title>本地</title><p>x</p>");
    }
    void TearDown() override { parent.DestroyWindow(); }
    CAddressComboBox& Field() { return page->GetAddressBar()->GetAddressField(); }
    // Enter in the field as the message loop hands it on.
    void PressEnter()
    {
        MSG msg{Field().GetEditCtrl(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
        CWnd::WalkPreTranslateTree(NULL, &msg);
    }
    int Documents() const { return page->GetCurrentTab() != nullptr ? page->GetCurrentTab()->GetDocumentsCompleted() : 0; }

    MarketTempFolder folder;
    CWnd parent;
    CZqHtmlManView* page = nullptr;
    std::string local;
};

TEST_F(HtmlAddressBarTest, FieldLiesBetweenTheButtonAndTheFavouritesSpotAtTheRightEdge)
{
    for (int width : {480, 300, 640}) {
        page->MoveWindow(0, 0, width, 200);
        CHtmlAddressBar* bar = page->GetAddressBar();
        CRect client, go, field;
        bar->GetClientRect(&client);
        bar->GetDlgItem(kAddressBarGoButton)->GetWindowRect(&go);
        bar->ScreenToClient(&go);
        Field().GetWindowRect(&field);
        bar->ScreenToClient(&field);
        EXPECT_EQ(field.left, go.right + 10) << width;
        CRect spot;
        bar->GetFavoritesSpot().GetWindowRect(&spot);
        bar->ScreenToClient(&spot);
        EXPECT_EQ(spot.right, client.right - 1) << "the favourites spot ends the bar, " << width;
        EXPECT_EQ(field.right, spot.left - 4) << width;
        EXPECT_TRUE(bar->GetFavoritesSpot().IsWindowVisible());
        EXPECT_EQ(field.top, go.top) << width;
        EXPECT_EQ(client.Width(), width) << "the bar spans the page";
    }
}

TEST_F(HtmlAddressBarTest, EnterNavigatesOnlyWithAnAddressAndKeepsNoList)
{
    PressEnter();
    EXPECT_EQ(page->GetCurrentTab(), nullptr) << "an empty field does not navigate";

    Field().SetEditText(local.c_str());
    PressEnter();
    ASSERT_NE(page->GetCurrentTab(), nullptr);
    EXPECT_EQ(Documents(), 2) << "the new tab's blank page, then the address";
    EXPECT_STREQ(page->GetCurrentTab()->GetLocationName(), "本地");
    Field().SetEditText(local.c_str());
    PressEnter();
    EXPECT_EQ(Documents(), 3) << "the same address navigates again";
    EXPECT_EQ(Field().GetCount(), 0) << "nothing is remembered";

    // "转到" does the same.
    page->GetAddressBar()->SendMessage(WM_COMMAND, MAKEWPARAM(kAddressBarGoButton, BN_CLICKED), 0);
    EXPECT_EQ(Documents(), 4);
}

TEST_F(HtmlAddressBarTest, TemplatesTakeTheStockCodeAsText)
{
    page->NavigateUrl("http://h/%s/%S?x=%d");
    // With "%S" in it only "%S" is replaced; "%d" stays text.
    EXPECT_STREQ(page->GetAddress(), "http://h/%s/600000?x=%d") << "no stock: 600000";
    EXPECT_STREQ(page->GetRelationString(), "http://h/%s/%S?x=%d");
    page->NavigateUrl("http://h/%s/a?x=%d%s");
    EXPECT_STREQ(page->GetAddress(), "http://h/600000/a?x=%d600000");

    page->SetShowAddressBar(0);
    EXPECT_EQ(page->GetAddressBar(), nullptr);
    CRect tab, client;
    page->GetCurrentTab()->GetWindowRect(&tab);
    page->GetClientRect(&client);
    EXPECT_EQ(tab.Height(), client.Height()) << "without a bar the tab takes the page";
}

}  // namespace
