/*
 * Holds the one opener pointer, null until set, that the setter replaces and the getter returns.
 */
#include "chartlib/objects/ChartInfoBrowser.h"
#include "shared/market/SeamRegistry.h"

namespace {
ChartInfoOpener g_opener = nullptr;
}

ZQ_SEAM(ChartInfoOpener);
void SetChartInfoOpener(ChartInfoOpener opener)
{
    ZQ_SEAM_SET(ChartInfoOpener, opener);
    g_opener = opener;
}

ChartInfoOpener GetChartInfoOpener()
{
    return g_opener;
}
