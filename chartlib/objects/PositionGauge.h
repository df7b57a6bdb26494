// CPositionGauge: the position gauge ("仓位马力表") as a chart object of a pane or dialog.
// Every answer or update that reaches it makes it read its settings file again and repaint.
#pragma once
#include "chartlib/objects/ZqDrawObj.h"
#include "chartlib/settings/PositionGaugeDrawing.h"

class CPositionGauge : public CZqDrawObj, public CPositionGaugeDrawing {
    DECLARE_DYNAMIC(CPositionGauge)
public:
    // The bounds and the creator's style; the settings file is read at once.
    CPositionGauge(const CRect& bounds, int drawType);
    ~CPositionGauge() override = default;

    void Draw(CDC* pDC, const CRect& rcDraw) override;
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    // The data are not looked at: the file is read again and the bounds repainted.
    int OnUpdate(void* pNewData, CZqView* pView) override;
};
