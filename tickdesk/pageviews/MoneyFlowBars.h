// The bar panel of the top page: four order classes (small, medium, large, super-large) as
// bars over or under a zero line, with a labelled scale left of the axis.
#pragma once
#include <windows.h>

class CDC;
class CFont;

struct MoneyFlowBarLayout {
    int axisX = 0;
    int plotTop = 0;     // y0: the top grid line
    int plotHeight = 0;  // H
    int step = 0;        // between grid lines
    int zeroY = 0;
    double scaleStep = 0;  // E
    double labels[4] = {};  // of the grid lines from the top, in the values' units
    int classAxisY = 0;
    int slotWidth = 0;
    int barWidth = 0;
    bool negative[4] = {};
    int barHeight[4] = {};
    RECT bars[4] = {};       // the bar pictures' rectangles
    RECT valueTexts[4] = {};
};

// The panel's geometry for the rectangle, the caption font's height and the four values
// (values that are not finite count 0; an all-zero side draws bars of height 0).
MoneyFlowBarLayout LayoutMoneyFlowBars(const RECT& panel, int fontHeight, const float values[4]);

// Paints the panel; the bar pictures are "positive.bmp" and "negative.bmp" of skin 10.
void DrawMoneyFlowBars(CDC* dc, const RECT& panel, const char* caption, CFont* font, const float values[4],
                       const char* unitText);
