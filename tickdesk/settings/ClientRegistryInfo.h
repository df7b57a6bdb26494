// What outside trading clients read of the running program, under the current user's key.
#pragma once
#include <windows.h>

// Writes "Handle" (the main window as "%d") and "Name" (the program file) under
// Software\ZqInfo\NewHqClient (else a new Software\ZqInfo\HqClient), and with a page
// text "Title" (the application title, " - [" text "]" unless they are equal). 1 when the
// title was written.
int WriteClientRegistryInfo(const char* pageText);
