// The library's keys inside a host program: the host's message loop pre-translates only the
// windows of its own module, so a thread message hook runs the library's pre-translation
// (its window tree, then its dialogs' navigation) for messages addressed to the library's
// windows. A message taken there becomes WM_NULL. Modal loops of the library keep their own.
#pragma once

// Installs the hook on the calling (user-interface) thread once; true when it is in place.
bool InstallLibraryMessageHook();
// Removes it; the hook's code must not outlive the library.
void RemoveLibraryMessageHook();
bool IsLibraryMessageHookInstalled();
