#include "chartlib/objects/ChartInfoBrowser.h"

namespace {
ChartInfoOpener g_opener = nullptr;
}

void SetChartInfoOpener(ChartInfoOpener opener)
{
    g_opener = opener;
}

ChartInfoOpener GetChartInfoOpener()
{
    return g_opener;
}
