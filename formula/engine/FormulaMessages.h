// The registered window messages through which the formula library talks to the main program.
// The main program registers the same names, so each is one message id in the whole system.
#pragma once
#include <windows.h>

extern const UINT g_msgCompileData;          // "Compile Data": every service of the main window
extern const UINT g_msgCompileUpdateData;    // "Compile Update Data"
extern const UINT g_msgCompileDragData;      // "Compile Drag Data": open a security, a dragged item
extern const UINT g_msgWindowDataExchange;   // "VEL WINDOW DATA EXCHANGE"
extern const UINT g_msgAllMsgData;           // "VEL_ALL_MSG_DATA"
extern const UINT g_msgCommData;             // "VEL Comm Data"
extern const UINT g_msgGetVelMain;           // "VEL_GET_VELMAIN"
extern const UINT g_msgOpenDataTip;          // "Open DataTip"
extern const UINT g_msgNumEditUpdate;        // "VEL NumEdit EditUpdate"
extern const UINT g_msgDataTipExplorer;      // "DataTip Explorer"
extern const UINT g_msgDataTipPre;           // "DataTip Pre"
extern const UINT g_msgDataTipNext;          // "DataTip Next"
extern const UINT g_msgDataTipClose;         // "DataTip Close"
extern const UINT g_msgDllNotify;            // "DLL MSG NOTIFY"
extern const UINT g_msgAllMenu;              // "VEL_ALL_MENU_MSG"
extern const UINT g_msgOrnHqjyData;          // "VEL ORN HqjyData"
extern const UINT g_msgFindData;             // "VEL_FIND_DATA_MSG"
extern const UINT g_msgZiXunDataRequest;     // "VEL_ZiXun_Data_Request"
extern const UINT g_msgDownloadData;         // "VEL_DOWNLOADDATA_MSG"
extern const UINT g_msgDownloadDataOther;    // "VEL_DOWNLOADDATA_Other_MSG"
extern const UINT g_msgDownloadZq;           // "DOWNLOAD_ZQ_MESSAGE"

// The names in the order above, for checks and for the main program's own registration.
extern const char* const g_formulaMessageNames[21];
