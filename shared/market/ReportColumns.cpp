#include "shared/market/ReportColumns.h"

int QuoteWordOfColumn(int columnId)
{
    if (columnId >= 10104 && columnId <= 10111)
        return columnId - 10104 + 8;   // bid and ask levels 2 to 5
    if (columnId >= 10114 && columnId <= 10121)
        return columnId - 10114 + 18;
    switch (columnId) {
    case 10048: return 0;
    case 10049: return 3;
    case 10051: return 4;
    case 10053: return 1;
    case 10054: return 2;
    case 10055: case 10061: case 10102: return 6;
    case 10056: case 10063: case 10112: return 16;
    case 10062: case 10103: return 7;
    case 10064: case 10113: return 17;
    case 10067: return 5;
    case 10126: case 10127: return 27;
    default: return -1;
    }
}
