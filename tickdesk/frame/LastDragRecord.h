// The program-wide last drag record: what the last keyboard choice or drag code carried.
// Enter in a page frame clears it (DragStockInfo::Reset keeps its kind).
#pragma once

struct DragStockInfo;

DragStockInfo& GetLastDragRecord();
