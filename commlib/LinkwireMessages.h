// The registered window messages of the library. Each name has one value in the whole
// process, so the host registering the same name gets the same value.
#pragma once
#include <winsock2.h>
#include <windows.h>

// "VEL Comm Data": session notices and received data for the client window.
UINT GetCommDataMessage();
// "VEL ORN HqjyData": sent to the trading-link window by the settings sheet.
UINT GetTradingLinkMessage();
// "Compile Data": the formula calculation code's request for the shared formula objects.
UINT GetCompileDataMessage();

// Registers every message name the library refers to (done once when the library loads).
void RegisterLinkwireMessages();
// The value registered for one of the library's names; 0 for a name it does not use.
UINT FindLinkwireMessage(const char* name);
