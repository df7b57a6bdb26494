// The rows of one page of a detail table: data row number n shows record n - headingRows; the
// page's grid rows, spread over the sections, take data rows first to last.
#pragma once
#include <vector>

struct DetailRowSlot {
    int gridRow;
    int dataRow;
};

class DetailPaging {
public:
    // The grid rows a refill of [first, last] fills: from the first data row, at most
    // sections x rowsPerSection of them, while the data row number does not pass last.
    static std::vector<DetailRowSlot> PlanRefill(int first, int last, int headingRows, int sections, int rowsPerSection);
    // The record index of a data row number, or -1 when it lies outside count records.
    static int RecordIndex(int dataRow, int headingRows, int count);
};
