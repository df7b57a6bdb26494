#include "tickdesk/globals/RegisteredMessages.h"
#include <atomic>
#include <cstring>
#include "formula/engine/FormulaMessages.h"
#include "tickdesk/globals/InProcessMessages.h"

namespace {

// The names that only the program registers; the others are the formula engine's list.
const char* const kProgramNames[] = {
    "VEL REQUEST DATA", "VEL CONNNECT TCP", "VEL DISCONNNECT TCP", "VEL Init Data", "ZQ_MENU_SELECT_MSG",
    "WM_USER+6", "VELMSZQ", "CZqStatusBarMsgWnd_Send_Parent", "VEL_PARENT_MSG", "VEL PRINT ONPRINT",
    "VEL_OPEN_DETAIL_REPORT", "BCGM_ONCHANGE_ACTIVE_TAB", "BCGM_ONRBUP_ACTIVE_TAB", "BCGM_ON_HSCROLL",
    "HTML_MSG_CLICKURL", "OnTitleChange", "Info Module Operate Message", "Inter_MSG_DownloadFile",
    "VEL_VERTSCROLL_LBUTTONUP", "VEL_HORZSCROLL_LBUTTONUP",
};

struct Row {
    const char* const* name;
    const char* modules;  // P the program, C Calcforge, L Linkwire
    bool inProcessOnly;
};

constexpr bool kAddress = true;  // lParam (or wParam) is an address of the sending process
constexpr bool kValue = false;

// In the order of RegisteredMessageIndex; constant-initialised, so ready for any initialiser.
const Row kRows[kRegisteredMessageCount] = {
    {&g_formulaMessageNames[5], "PCL", kAddress},    // VEL Comm Data
    {&g_formulaMessageNames[15], "PCL", kAddress},   // VEL ORN HqjyData
    {&kProgramNames[0], "P", kValue},                // VEL REQUEST DATA
    {&kProgramNames[1], "P", kValue},                // VEL CONNNECT TCP
    {&kProgramNames[2], "P", kValue},                // VEL DISCONNNECT TCP
    {&kProgramNames[3], "P", kValue},                // VEL Init Data
    {&g_formulaMessageNames[20], "PCL", kAddress},   // DOWNLOAD_ZQ_MESSAGE
    {&g_formulaMessageNames[17], "PCL", kAddress},   // VEL_ZiXun_Data_Request
    {&g_formulaMessageNames[18], "PCL", kAddress},   // VEL_DOWNLOADDATA_MSG
    {&g_formulaMessageNames[19], "PCL", kValue},     // VEL_DOWNLOADDATA_Other_MSG: nothing reads lParam
    {&g_formulaMessageNames[6], "PC", kAddress},     // VEL_GET_VELMAIN
    {&g_formulaMessageNames[0], "PCL", kAddress},    // Compile Data
    {&g_formulaMessageNames[2], "PCL", kAddress},    // Compile Drag Data
    {&g_formulaMessageNames[1], "PCL", kAddress},    // Compile Update Data
    {&g_formulaMessageNames[16], "PCL", kValue},     // VEL_FIND_DATA_MSG
    {&g_formulaMessageNames[3], "PC", kAddress},     // VEL WINDOW DATA EXCHANGE
    {&g_formulaMessageNames[4], "PC", kValue},       // VEL_ALL_MSG_DATA
    {&g_formulaMessageNames[14], "PCL", kAddress},   // VEL_ALL_MENU_MSG
    {&kProgramNames[4], "P", kValue},                // ZQ_MENU_SELECT_MSG
    {&kProgramNames[5], "P", kValue},                // WM_USER+6: outside programs show a security
    // VELMSZQ: the outside order-entry library in this process sends it plainly and cannot
    // enter the register, so the gate would refuse the container itself.
    {&kProgramNames[6], "P", kValue},
    {&g_formulaMessageNames[13], "PCL", kValue},     // DLL MSG NOTIFY
    {&kProgramNames[7], "P", kValue},                // CZqStatusBarMsgWnd_Send_Parent
    {&kProgramNames[8], "P", kAddress},              // VEL_PARENT_MSG
    {&kProgramNames[9], "P", kAddress},              // VEL PRINT ONPRINT
    {&kProgramNames[10], "P", kValue},               // VEL_OPEN_DETAIL_REPORT: no window message
    {&kProgramNames[11], "P", kAddress},             // BCGM_ONCHANGE_ACTIVE_TAB
    {&kProgramNames[12], "P", kAddress},             // BCGM_ONRBUP_ACTIVE_TAB
    {&kProgramNames[13], "P", kValue},               // BCGM_ON_HSCROLL
    {&kProgramNames[14], "P", kAddress},             // HTML_MSG_CLICKURL
    {&kProgramNames[15], "P", kAddress},             // OnTitleChange
    {&kProgramNames[16], "P", kAddress},             // Info Module Operate Message
    {&kProgramNames[17], "P", kAddress},             // Inter_MSG_DownloadFile
    {&g_formulaMessageNames[7], "PCL", kAddress},    // Open DataTip
    {&g_formulaMessageNames[9], "PCL", kValue},      // DataTip Explorer
    {&g_formulaMessageNames[10], "PCL", kValue},     // DataTip Pre
    {&g_formulaMessageNames[11], "PCL", kValue},     // DataTip Next
    {&g_formulaMessageNames[12], "PCL", kValue},     // DataTip Close
    {&kProgramNames[18], "P", kValue},               // VEL_VERTSCROLL_LBUTTONUP
    {&kProgramNames[19], "P", kValue},               // VEL_HORZSCROLL_LBUTTONUP
    {&g_formulaMessageNames[8], "C", kValue},        // VEL NumEdit EditUpdate
};

// The module-wide id of each name: written while the globals are built, then only read.
std::atomic<UINT> g_ids[kRegisteredMessageCount];

bool Has(const Row& row, char module) { return std::strchr(row.modules, module) != nullptr; }

bool ValidIndex(int index) { return index >= 0 && index < kRegisteredMessageCount; }

struct ProgramRegistration {
    ProgramRegistration() { RegisterProgramMessages(); }
} g_programRegistration;

}  // namespace

void RegisterProgramMessages()
{
    for (int i = 0; i < kRegisteredMessageCount; ++i)
        if (Has(kRows[i], 'P'))
            g_ids[i] = ::RegisterWindowMessageA(*kRows[i].name);
}

RegisteredMessageName GetRegisteredMessageName(int index)
{
    if (!ValidIndex(index))
        return RegisteredMessageName{"", false, false, false, false};
    const Row& row = kRows[index];
    return RegisteredMessageName{*row.name, Has(row, 'P'), Has(row, 'C'), Has(row, 'L'), row.inProcessOnly};
}

UINT GetRegisteredMessageId(int index)
{
    if (!ValidIndex(index))
        return 0;
    UINT id = g_ids[index].load();
    if (id == 0) {
        id = ::RegisterWindowMessageA(*kRows[index].name);
        g_ids[index] = id;
    }
    return id;
}

UINT FindRegisteredMessage(const char* name)
{
    if (name == nullptr)
        return 0;
    for (int i = 0; i < kRegisteredMessageCount; ++i)
        if (std::strcmp(*kRows[i].name, name) == 0)
            return GetRegisteredMessageId(i);
    return 0;
}

bool IsRegisteredMessage(UINT message, UINT id) { return id >= 0xC000 && id <= 0xFFFF && message == id; }

int FindRegisteredMessageIndex(UINT message)
{
    if (message < 0xC000 || message > 0xFFFF)
        return -1;
    for (int i = 0; i < kRegisteredMessageCount; ++i)
        if (IsRegisteredMessage(message, GetRegisteredMessageId(i)))
            return i;
    return -1;
}

bool NeedsThisProcess(UINT message)
{
    const int index = FindRegisteredMessageIndex(message);
    return index >= 0 && kRows[index].inProcessOnly;
}

bool AcceptRegisteredMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!NeedsThisProcess(message))
        return true;
    return CameFromThisProcess(hWnd, message, wParam, lParam);
}
