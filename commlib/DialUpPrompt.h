// What the connection set-up asks the user about a dial-up link, and the dialling itself.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <ras.h>

class DialUpPrompt
{
public:
    virtual ~DialUpPrompt() = default;
    // Shows the entry's account; true when the user chose to connect. The parameters then hold
    // what the user typed; savePassword in and out is the "save password" choice.
    virtual bool AskDialParams(RASDIALPARAMSA& params, BOOL& savePassword) = 0;
    // Dials the entry; the new link's handle, or null when none resulted.
    virtual HRASCONN Dial(RASDIALPARAMSA& params) = 0;
    // True when the user wants the library's link hung up.
    virtual bool AskHangUp() = 0;
};

// The prompt the library uses; tests put their own in place (null restores the standard one).
DialUpPrompt& GetDialUpPrompt();
void SetDialUpPrompt(DialUpPrompt* prompt);
