// The measures of the current print job, shared by all grids (one job prints at a time).
#pragma once

struct GridPrintMetrics {
    int charWidth = 0;
    int charHeight = 0;
    int pageWidth = 0;   // logical units
    int pageHeight = 0;
    int paperWidth = 0;  // printer pixels
    int paperHeight = 0;
    int bodyHeight = 0;  // logical units for data rows on one page
};

GridPrintMetrics& GetGridPrintMetrics();
