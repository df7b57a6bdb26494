// The report-style lists of back-test results: their columns and the image list of bitmap 7121
// (0 a green burst, 1 a red one).
#pragma once
#include <windows.h>

class CImageList;
class CListCtrl;

constexpr UINT kExchResultImages = 7121;

// The two 16-pixel images of bitmap 7121, white transparent; FALSE when the resource is missing.
BOOL CreateExchResultImages(CImageList& images);
// An empty list with the trade list's six columns and full-row selection.
void SetupTradeListColumns(CListCtrl& list, CImageList* images);
// An empty list with the statistics list's six columns, full-row selection and flat scroll bars.
void SetupStatisticsListColumns(CListCtrl& list, CImageList* images);
// The sort callback of the lists: item data compared, -1, 0 or 1.
int CALLBACK CompareByItemData(LPARAM first, LPARAM second, LPARAM unused);
