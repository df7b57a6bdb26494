// The painting library's side of the chart figures: each figure's painter is a figure painter
// and each series an indicator series, reached through the figures' ports. Installed once at
// start-up, before the first figure is made.
#pragma once

class FigureServices;

// The services of this library as the figures' makers; the same object on every call.
FigureServices* ChartFigureServices();
void InstallChartFigureServices();
