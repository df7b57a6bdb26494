// The dial-up library's entry points as typed calls. Production binds them from the system's
// own RasAPI32.DLL (CommSiteSettings::BindDialUp); tests fill the table with fakes.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <ras.h>

struct DialUpApi
{
    DWORD(WINAPI* enumEntries)(LPCSTR, LPCSTR, LPRASENTRYNAMEA, LPDWORD, LPDWORD);
    DWORD(WINAPI* getEntryDialParams)(LPCSTR, LPRASDIALPARAMSA, LPBOOL);
    DWORD(WINAPI* setEntryDialParams)(LPCSTR, LPRASDIALPARAMSA, BOOL);
    DWORD(WINAPI* dial)(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMSA, DWORD, LPVOID, LPHRASCONN);
    DWORD(WINAPI* hangUp)(HRASCONN);
    DWORD(WINAPI* getErrorString)(UINT, LPSTR, DWORD);
    DWORD(WINAPI* enumConnections)(LPRASCONNA, LPDWORD, LPDWORD);
    DWORD(WINAPI* getConnectStatus)(HRASCONN, LPRASCONNSTATUSA);

    // True when every entry point is there (they are bound together or not at all).
    bool Complete() const;
};

// The entry points bound in this process (all null when the library could not be loaded).
DialUpApi BoundDialUpApi();
