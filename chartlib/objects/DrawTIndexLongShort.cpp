/*
 * Supplies other settings to IndexBandFigure, with false as the last one.
 */
#include "chartlib/objects/DrawTIndexLongShort.h"

CDrawTIndexLongShort::CDrawTIndexLongShort(const RECT& rect, CZqView* pHost)
    : IndexBandFigure(rect, pHost, {"[大盘-多空指标]", 29, 37, "多空指标   ", " 多空：", false})
{
}
