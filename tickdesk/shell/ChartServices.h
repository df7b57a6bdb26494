// The chart library's makers and services that the program hands it at start-up: the figures'
// painters and series, the K-line pane of the pane hosts with its chart thumbnail and the report
// grid's stock-list request the pane sends with its bars.
#pragma once

void InstallChartServices();
