// CCutIndexRDetailEx: the index detail pane whose title opens the multi-stock page.
#pragma once
#include "chartlib/panes/CutIndexRDetail.h"

class CCutIndexRDetailEx : public CCutIndexRDetail {
public:
    using CCutIndexRDetail::CCutIndexRDetail;
    int OnLButtonDown(UINT flags, int x, int y, int extra) override;
};
