// The figure's entries that serve its drawn lines.
#include "chartlib/objects/FigureLines.h"
#include "chartlib/objects/ZqMinuteFigure.h"

// As in the entries below, a temporary CFigureLines works on this figure, so nothing held in the
// temporary itself lasts until the next call.
void CZqMinuteFigure::Serialize(CArchive& ar) { CFigureLines(*this).Serialize(ar); }

int CZqMinuteFigure::HitTestHandles(int x, int y, CZqView* pHost, int click, int extra)
{
    return CFigureLines(*this).HitTestHandles(x, y, pHost, click, extra);
}

int CZqMinuteFigure::OnKeyDown(UINT key, UINT b, UINT c, CZqView* pHost)
{
    return CFigureLines(*this).OnKeyDown(key, b, c, pHost);
}

HCURSOR CZqMinuteFigure::GetHandleCursor(int code) const
{
    // The cast lets a const query use the same helper, which is built from a non-const figure.
    return CFigureLines(const_cast<CZqMinuteFigure&>(*this)).GetHandleCursor(code);
}

void CZqMinuteFigure::MoveHandleTo(int code, int x, int y, CZqView* pHost)
{
    CFigureLines(*this).MoveHandleTo(code, x, y, pHost);
}

void CZqMinuteFigure::AfterHitTest(int code, CZqView* pHost) { CFigureLines(*this).AfterHitTest(code, pHost); }

int CZqMinuteFigure::OnPaneCommand(int, int code, int force)
{
    // The first argument is ignored, and the host comes from the figure because the caller passes
    // none.
    return CFigureLines(*this).LineCommand(GetHost(), code, force);
}
