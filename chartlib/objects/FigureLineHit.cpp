/*
 * Asks each line in list order and lets a later hit replace an earlier one, so the walk does not
 * stop at the first hit.
 */
#include "chartlib/objects/FigureLineHit.h"
#include "chartlib/objects/ZqMinuteFigure.h"

CZqDrawObj* HitTestFigureLines(CZqMinuteFigure* figure, POINT pt)
{
    if (figure == nullptr)
        return nullptr;
    CZqDrawObj* hit = nullptr;
    POSITION pos = figure->lines.GetHeadPosition();
    while (pos != NULL) {
        auto* line = static_cast<CZqDrawObj*>(figure->lines.GetNext(pos));
        if (line != nullptr && line->HitTestHandles(pt.x, pt.y, figure->host, 0, 0) != 0)
            hit = line;
    }
    return hit;
}
