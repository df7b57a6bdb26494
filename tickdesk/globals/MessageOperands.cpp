#include "tickdesk/globals/MessageOperands.h"
#include <cstdio>
#include "tickdesk/globals/RegisteredMessages.h"

WPARAM MakeVelMainWParam(int operation)
{
    return static_cast<WPARAM>(GetRegisteredMessageId(kMsgGetVelMain)) + static_cast<WPARAM>(static_cast<INT_PTR>(operation));
}

int GetVelMainOperation(WPARAM wParam)
{
    if (wParam == 0)
        return -1;
    return static_cast<int>(static_cast<INT_PTR>(wParam - GetRegisteredMessageId(kMsgGetVelMain)));
}

CString SecurityCodeFromWParam(WPARAM wParam)
{
    char text[24] = {};
    std::snprintf(text, sizeof text, "%06llX", static_cast<unsigned long long>(wParam));
    return CString(text);
}
