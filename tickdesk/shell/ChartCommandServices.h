// What the chart pages' commands hand to the panes and dialogs above them, put in place at
// start-up: the minute pane's day count, the K-line bar's data tip in the pane's value box (and
// the value boxes themselves) and the pages' export dialog.
#pragma once

void InstallChartCommandServices();
