// A horizontal divider bar between an upper and a lower group of objects; moves up and down.
#pragma once
#include "chartlib/objects/DividerBar.h"

constexpr int kHDividerCursorId = 28551;

class CDrawHDivider : public CDividerBar {
public:
    CDrawHDivider(const RECT& rect, CCutBase* pOwner, CZqView* pHost) : CDividerBar(rect, pOwner, pHost, false) {}
    // A linked bar takes the clicks whatever the mask.
    int TestState(int16_t) const override { return HasLinks() ? 1 : 0; }

protected:
    HCURSOR BarCursor() const override;
};
