// The drawn line of a figure under a point. The figure reaches its lines only through the
// hit test every chart object carries (CZqDrawObj::HitTestHandles), which the drawn-line
// classes answer for their own geometry.
#pragma once
#include <windows.h>

class CZqDrawObj;
class CZqMinuteFigure;

// The last drawn line of the figure's list that the point hits (lines drawn later lie on top);
// null when none.
CZqDrawObj* HitTestFigureLines(CZqMinuteFigure* figure, POINT pt);
