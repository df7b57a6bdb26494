/*
 * Hands left clicks to OpenMultiStockPage with the title as target.
 */
#include "chartlib/panes/CutIndexRDetailEx.h"
#include "chartlib/objects/DrawTitle.h"
#include "chartlib/panes/CutIndexRTrend.h"

int CCutIndexRDetailEx::OnLButtonDown(UINT, int x, int y, int) { return OpenMultiStockPage(title, x, y, host); }
