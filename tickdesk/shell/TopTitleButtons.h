// The button strip of the top title bar: the command tool bar whose commands go to the frame
// that holds the bar.
#pragma once
#include "shared/skin/StandardToolBarCtrl.h"

constexpr UINT kTopTitleButtonsId = 30884;
constexpr UINT kTopTitleButtonsBitmap = 26151;

class CTopTitleButtons : public CStandardToolBarCtrl {
public:
    // The strip over the title bar with the main tool bar's commands and images.
    BOOL CreateStrip(CWnd* pTitleBar);
    LRESULT SendCommand(WPARAM wParam, LPARAM lParam) override;
};
