// CDrawTIndexLongShort: the long/short line of an index ADL pane.
#pragma once
#include "chartlib/objects/IndexBandFigure.h"

class CDrawTIndexLongShort : public IndexBandFigure {
public:
    CDrawTIndexLongShort(const RECT& rect, CZqView* pHost);
};
