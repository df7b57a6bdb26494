#include "commlib/LinkwireMessages.h"

#include <cstring>

namespace {

struct RegisteredMessage
{
    const char* name;
    UINT value;
};

RegisteredMessage g_messages[] = {
    {"VEL Comm Data", 0},
    {"VEL ORN HqjyData", 0},
    {"DLL MSG NOTIFY", 0},
    {"VEL_ALL_MENU_MSG", 0},
    {"DOWNLOAD_ZQ_MESSAGE", 0},
    {"DataTip Explorer", 0},
    {"DataTip Pre", 0},
    {"DataTip Next", 0},
    {"DataTip Close", 0},
    {"Open DataTip", 0},
    {"Compile Data", 0},
    {"Compile Update Data", 0},
    {"Compile Drag Data", 0},
    {"VEL_FIND_DATA_MSG", 0},
    {"VEL_ZiXun_Data_Request", 0},
    {"VEL_DOWNLOADDATA_MSG", 0},
    {"VEL_DOWNLOADDATA_Other_MSG", 0},
};

UINT Value(int index)
{
    if (!g_messages[index].value)
        g_messages[index].value = RegisterWindowMessageA(g_messages[index].name);
    return g_messages[index].value;
}

// Registered while the library's globals are built, before its application object starts.
struct Registrar
{
    Registrar() { RegisterLinkwireMessages(); }
} g_registrar;

} // namespace

void RegisterLinkwireMessages()
{
    for (int i = 0; i < static_cast<int>(sizeof g_messages / sizeof g_messages[0]); ++i)
        Value(i);
}

UINT FindLinkwireMessage(const char* name)
{
    if (!name)
        return 0;
    for (int i = 0; i < static_cast<int>(sizeof g_messages / sizeof g_messages[0]); ++i)
        if (strcmp(g_messages[i].name, name) == 0)
            return Value(i);
    return 0;
}

UINT GetCommDataMessage() { return Value(0); }
UINT GetTradingLinkMessage() { return Value(1); }
UINT GetCompileDataMessage() { return Value(10); }
