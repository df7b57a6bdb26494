#include "tickdesk/frame/LastDragRecord.h"
#include "formula/engine/DragStockInfo.h"

DragStockInfo& GetLastDragRecord()
{
    static DragStockInfo record;
    return record;
}
