// How operands travel in some registered messages: "VEL_GET_VELMAIN" carries its operation
// as the difference from the message's own id, and "WM_USER+6" carries a security code as
// the hexadecimal digits of wParam.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

// The wParam that asks "VEL_GET_VELMAIN" for an operation: the id plus the operation.
WPARAM MakeVelMainWParam(int operation);
// The operation of a "VEL_GET_VELMAIN" wParam; wParam 0 asks for the main data object,
// as operation -1 does.
int GetVelMainOperation(WPARAM wParam);
// The security code of a "WM_USER+6" wParam: its hexadecimal digits, padded on the left
// with "0" to six characters; a longer text is kept whole.
CString SecurityCodeFromWParam(WPARAM wParam);
