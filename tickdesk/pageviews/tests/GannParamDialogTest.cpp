// The base view runs the Gann tools' parameter dialogs: a double click on the square's title
// opens "江恩正方参数设置" through RunParamDialog, and after OK the square takes the values and
// asks its page to redraw it.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "chartlib/objects/DrawGannHexagon.h"
#include "chartlib/objects/DrawGannSquare.h"
#include "tickdesk/pageviews/ZqBaseView.h"
#include "tickdesk/tools/DlgGannHexagon.h"
#include "tickdesk/tools/DlgGannSquareParam.h"
#include "tickdesk/tools/tests/ModalDriver.h"

namespace {

// A page that records what its objects ask it to redraw.
class RecordingPage : public CZqBaseView {
public:
    void RedrawObject(CZqBase* object) override { redrawn.push_back(object); }
    std::vector<CZqBase*> redrawn;
};

}  // namespace

TEST(GannParamDialogs, DoubleClickOnTheSquareTitleRunsTheDialogAndRedrawsAfterOk)
{
    RecordingPage page;
    CDrawGannSquare square;
    square.SetHost(&page);
    square.SetGeometry(RECT{0, 0, 470, 480});
    square.layoutValid = 0;
    square.Layout();
    const POINT title{(square.titleRect.left + square.titleRect.right) / 2, (square.titleRect.top + square.titleRect.bottom) / 2};
    std::string caption;
    bool cancelled = false;
    ModalDriver::During(
        [&](HWND window) {
            char text[64] = {};
            ::GetWindowTextA(window, text, sizeof text);
            caption = text;
            if (!cancelled) {
                cancelled = true;
                ::SetDlgItemTextA(window, kGannSquareGrid, "13");
                ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
                return true;
            }
            return true;
        },
        [&] { square.OnLButtonDblClk(0, title.x, title.y, 0); });
    EXPECT_EQ(caption, "江恩正方参数设置");
    EXPECT_TRUE(page.redrawn.empty()) << "cancel changes nothing";

    ModalDriver::During(
        [&](HWND window) {
            ::SetDlgItemTextA(window, kGannSquareGrid, "13");
            ::SetDlgItemTextA(window, kGannSquareStart, "8.5");
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] { square.OnLButtonDblClk(0, title.x, title.y, 0); });
    EXPECT_EQ(square.cellsAcross, 13);
    EXPECT_FLOAT_EQ(square.startPrice, 8.5f);
    EXPECT_FALSE(page.redrawn.empty()) << "redrawn after OK";

    // The hexagon's kind 113 and an unknown kind.
    GannHexagonParams hexagon{1, 1, 20240105};
    int answer = -1;
    ModalDriver::During(
        [&](HWND window) {
            ::SetDlgItemTextA(window, kGannHexagonStart, "3");
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] { answer = page.RunParamDialog(kGannHexagonDialog, &hexagon); });
    EXPECT_EQ(answer, 1);
    EXPECT_DOUBLE_EQ(hexagon.startPrice, 3);
    EXPECT_EQ(page.RunParamDialog(7, &hexagon), 0);
    EXPECT_EQ(page.RunParamDialog(kGannSquareDialog, nullptr), 0);
}
