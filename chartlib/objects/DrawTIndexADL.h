// CDrawTIndexADL: the advance-decline line of an index ADL pane.
#pragma once
#include "chartlib/objects/IndexBandFigure.h"

class CDrawTIndexADL : public IndexBandFigure {
public:
    CDrawTIndexADL(const RECT& rect, CZqView* pHost);
};
