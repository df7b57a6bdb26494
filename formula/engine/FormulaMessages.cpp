/*
 * Turns a fixed table of message names into window message ids, one constant per name. Each id is
 * made from one slot of the array by index while the globals of the library are being initialised.
 * The ids are run-time values, so code can compare against them but cannot use them as case
 * labels.
 */
#include "formula/engine/FormulaMessages.h"

// Constant-initialised, so ready before the registrations below run.
const char* const g_formulaMessageNames[21] = {
    "Compile Data", "Compile Update Data", "Compile Drag Data", "VEL WINDOW DATA EXCHANGE",
    "VEL_ALL_MSG_DATA", "VEL Comm Data", "VEL_GET_VELMAIN", "Open DataTip", "VEL NumEdit EditUpdate",
    "DataTip Explorer", "DataTip Pre", "DataTip Next", "DataTip Close", "DLL MSG NOTIFY",
    "VEL_ALL_MENU_MSG", "VEL ORN HqjyData", "VEL_FIND_DATA_MSG", "VEL_ZiXun_Data_Request",
    "VEL_DOWNLOADDATA_MSG", "VEL_DOWNLOADDATA_Other_MSG", "DOWNLOAD_ZQ_MESSAGE",
};

// Registered at load, in this order, before any export of the library can be called.
const UINT g_msgCompileData = RegisterWindowMessageA(g_formulaMessageNames[0]);
// RegisterWindowMessageA answers the same id, in the range 0xC000 to 0xFFFF, to each caller in the
// session that passes the same string, and 0 when it fails.
const UINT g_msgCompileUpdateData = RegisterWindowMessageA(g_formulaMessageNames[1]);
const UINT g_msgCompileDragData = RegisterWindowMessageA(g_formulaMessageNames[2]);
const UINT g_msgWindowDataExchange = RegisterWindowMessageA(g_formulaMessageNames[3]);
const UINT g_msgAllMsgData = RegisterWindowMessageA(g_formulaMessageNames[4]);
const UINT g_msgCommData = RegisterWindowMessageA(g_formulaMessageNames[5]);
const UINT g_msgGetVelMain = RegisterWindowMessageA(g_formulaMessageNames[6]);
const UINT g_msgOpenDataTip = RegisterWindowMessageA(g_formulaMessageNames[7]);
const UINT g_msgNumEditUpdate = RegisterWindowMessageA(g_formulaMessageNames[8]);
const UINT g_msgDataTipExplorer = RegisterWindowMessageA(g_formulaMessageNames[9]);
const UINT g_msgDataTipPre = RegisterWindowMessageA(g_formulaMessageNames[10]);
const UINT g_msgDataTipNext = RegisterWindowMessageA(g_formulaMessageNames[11]);
const UINT g_msgDataTipClose = RegisterWindowMessageA(g_formulaMessageNames[12]);
const UINT g_msgDllNotify = RegisterWindowMessageA(g_formulaMessageNames[13]);
const UINT g_msgAllMenu = RegisterWindowMessageA(g_formulaMessageNames[14]);
const UINT g_msgOrnHqjyData = RegisterWindowMessageA(g_formulaMessageNames[15]);
const UINT g_msgFindData = RegisterWindowMessageA(g_formulaMessageNames[16]);
const UINT g_msgZiXunDataRequest = RegisterWindowMessageA(g_formulaMessageNames[17]);
const UINT g_msgDownloadData = RegisterWindowMessageA(g_formulaMessageNames[18]);
const UINT g_msgDownloadDataOther = RegisterWindowMessageA(g_formulaMessageNames[19]);
// Index 20 is the last of the 21 slots. A further name needs a larger bound here and in the
// header, and a name inserted in the middle shifts the indexes after it.
const UINT g_msgDownloadZq = RegisterWindowMessageA(g_formulaMessageNames[20]);
