// A vertical divider bar between a left and a right group of objects; moves sideways.
#pragma once
#include "chartlib/objects/DividerBar.h"

constexpr int kVDividerCursorId = 28549;

class CDrawVDivider : public CDividerBar {
public:
    CDrawVDivider(const RECT& rect, CCutBase* pOwner, CZqView* pHost) : CDividerBar(rect, pOwner, pHost, true) {}

protected:
    HCURSOR BarCursor() const override;
};
