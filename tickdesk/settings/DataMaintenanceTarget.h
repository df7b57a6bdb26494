// Where the data management pages send their jobs: "VEL_DOWNLOADDATA_MSG" to the active page
// frame, in this process only; then the sheet closes.
#pragma once
#include <windows.h>

struct DataJobRequest;
class CWnd;

// Sends the request with wParam to the active page frame (nothing without one), then posts
// WM_CLOSE to the page's sheet.
void SendDataJobAndCloseSheet(CWnd* pPage, WPARAM wParam, DataJobRequest* pRequest);
