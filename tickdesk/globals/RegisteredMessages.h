// The registered window messages of the system: one table of every name that the program,
// Calcforge and Linkwire register, which of them registers it, and whether its handlers
// read lParam as an address (then a message counts only when it comes from this process).
// The program registers its names while its globals are built, before the application
// object starts; the formula engine's names are its own list (g_formulaMessageNames).
#pragma once
#include <windows.h>

// The names by their place in the table.
enum RegisteredMessageIndex : int {
    kMsgCommData,               // "VEL Comm Data"
    kMsgOrnHqjyData,            // "VEL ORN HqjyData"
    kMsgRequestData,            // "VEL REQUEST DATA" (reserved)
    kMsgConnectTcp,             // "VEL CONNNECT TCP" (reserved)
    kMsgDisconnectTcp,          // "VEL DISCONNNECT TCP" (reserved)
    kMsgInitData,               // "VEL Init Data"
    kMsgDownloadZq,             // "DOWNLOAD_ZQ_MESSAGE"
    kMsgZiXunDataRequest,       // "VEL_ZiXun_Data_Request"
    kMsgDownloadData,           // "VEL_DOWNLOADDATA_MSG"
    kMsgDownloadDataOther,      // "VEL_DOWNLOADDATA_Other_MSG"
    kMsgGetVelMain,             // "VEL_GET_VELMAIN"
    kMsgCompileData,            // "Compile Data"
    kMsgCompileDragData,        // "Compile Drag Data"
    kMsgCompileUpdateData,      // "Compile Update Data"
    kMsgFindData,               // "VEL_FIND_DATA_MSG" (reserved)
    kMsgWindowDataExchange,     // "VEL WINDOW DATA EXCHANGE"
    kMsgAllMsgData,             // "VEL_ALL_MSG_DATA"
    kMsgAllMenu,                // "VEL_ALL_MENU_MSG"
    kMsgMenuSelect,             // "ZQ_MENU_SELECT_MSG"
    kMsgWmUser6,                // "WM_USER+6" (a name, not the number)
    kMsgOrderContainer,         // "VELMSZQ"
    kMsgDllNotify,              // "DLL MSG NOTIFY" (reserved)
    kMsgStatusBarSendParent,    // "CZqStatusBarMsgWnd_Send_Parent"
    kMsgParent,                 // "VEL_PARENT_MSG"
    kMsgPrintOnPrint,           // "VEL PRINT ONPRINT"
    kMsgOpenDetailReport,       // "VEL_OPEN_DETAIL_REPORT"
    kMsgTabChangeActive,        // "BCGM_ONCHANGE_ACTIVE_TAB"
    kMsgTabRightButtonUp,       // "BCGM_ONRBUP_ACTIVE_TAB"
    kMsgTabHScroll,             // "BCGM_ON_HSCROLL" (reserved)
    kMsgHtmlClickUrl,           // "HTML_MSG_CLICKURL"
    kMsgTitleChange,            // "OnTitleChange"
    kMsgInfoModuleOperate,      // "Info Module Operate Message"
    kMsgDownloadFile,           // "Inter_MSG_DownloadFile"
    kMsgOpenDataTip,            // "Open DataTip"
    kMsgDataTipExplorer,        // "DataTip Explorer" (reserved)
    kMsgDataTipPre,             // "DataTip Pre" (reserved)
    kMsgDataTipNext,            // "DataTip Next" (reserved)
    kMsgDataTipClose,           // "DataTip Close" (reserved)
    kMsgVertScrollButtonUp,     // "VEL_VERTSCROLL_LBUTTONUP" (reserved)
    kMsgHorzScrollButtonUp,     // "VEL_HORZSCROLL_LBUTTONUP" (reserved)
    kMsgNumEditUpdate,          // "VEL NumEdit EditUpdate"
    kRegisteredMessageCount
};

struct RegisteredMessageName {
    const char* name;
    bool inPeltomark;
    bool inCalcforge;
    bool inLinkwire;
    // Its handlers read lParam (or wParam) as an address of this process.
    bool inProcessOnly;
};

// The row of a name; index in [0, kRegisteredMessageCount).
RegisteredMessageName GetRegisteredMessageName(int index);
// The id of a row: the one the program registered while its globals were built (registered
// now for a name the program itself does not register); 0 when registration failed.
UINT GetRegisteredMessageId(int index);
// The id of a name of the table, looked up by its exact spelling; 0 for any other name.
UINT FindRegisteredMessage(const char* name);
// A message number matches an id only when the id is a registered one (0xC000 and up).
bool IsRegisteredMessage(UINT message, UINT id);
// The row that a message number is the id of, or -1.
int FindRegisteredMessageIndex(UINT message);
// True for a message of a row marked in-process-only.
bool NeedsThisProcess(UINT message);
// The handlers' gate, asked once per message before lParam is read: false for a marked
// message that no sender of this process entered in the register (answer 0 then, lParam
// unread); true for every other message.
bool AcceptRegisteredMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the program's names now (done while the globals are built; again is harmless).
void RegisterProgramMessages();
