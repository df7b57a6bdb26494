// The module that string and other resources are loaded from.
#pragma once
#include <windows.h>

// The module holding this code by default: the program and each DLL link their own copy
// of the class library, so a DLL finds its own resources unless told otherwise.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
