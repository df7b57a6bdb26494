/*
 * Only supplies settings to IndexBandFigure, adding no behaviour of its own.
 */
#include "chartlib/objects/DrawTIndexADL.h"

CDrawTIndexADL::CDrawTIndexADL(const RECT& rect, CZqView* pHost)
    : IndexBandFigure(rect, pHost, {"[大盘-ADL指标]", 28, 36, "ＡＤＬ指标   ", " ＡＤＬ：", true})
{
}
