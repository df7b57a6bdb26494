// A right click on a row of the demo report opens the page's table menu over it, as a user
// clicks a stock of the quote report.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <string>
#include "shared/skin/VelMenuTracking.h"

namespace {

// The texts of a menu's items, one "|" after each.
std::string MenuTexts(HMENU menu)
{
    std::string texts;
    for (int i = 0; menu != NULL && i < ::GetMenuItemCount(menu); ++i) {
        char text[128] = "";
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        texts += std::string(text) + "|";
    }
    return texts;
}

using ReportRowMenuRoad = demo_road::DemoProgramRoad;

}  // namespace

TEST_F(ReportRowMenuRoad, ARightClickOnARowOpensTheTableMenu)
{
    ASSERT_NE(SelectRow("600000"), nullptr);
    int shown = 0;
    std::string texts;
    // The menu the page tracks is read and left without a choice.
    SetVelMenuChooser([&](HMENU menu, UINT) {
        ++shown;
        texts = MenuTexts(menu);
        return 0;
    });
    // The middle of the first body row.
    RECT cell{};
    ASSERT_TRUE(grid->GetCellRect(grid->GetFixedRowCount(), 1, &cell));
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    grid->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
    grid->SendMessage(WM_RBUTTONUP, 0, at);
    demo_road::Pump();
    SetVelMenuChooser(nullptr);
    EXPECT_EQ(shown, 1) << "one menu over the row";
    EXPECT_NE(texts.find("设置显示字段..."), std::string::npos) << "the menu: " << texts;
    EXPECT_NE(texts.find("加入到板块"), std::string::npos) << texts;
}
