/*
 * Publishes the running program's window handle, file path and page title as text values under the
 * current user's registry key, opening the key, writing the values and closing it in one call.
 */
#include "tickdesk/settings/ClientRegistryInfo.h"
#include <cstdio>
#include "platform/classlib/String.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"

namespace {

// The caller closes the returned key. NULL means that neither key could be opened or created.
HKEY OpenClientKey()
{
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZqInfo\\NewHqClient\\", 0, KEY_WRITE, &hKey) == ERROR_SUCCESS)
        return hKey;
    HKEY hParent = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZqInfo\\", 0, KEY_WRITE | KEY_CREATE_SUB_KEY, &hParent) !=
        ERROR_SUCCESS)
        return NULL;
    char program[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, program, MAX_PATH);
    DWORD disposition = 0;
    hKey = NULL;
    // The program's path goes in as the class string of the key, not as a value.
    if (::RegCreateKeyExA(hParent, "HqClient", 0, program, REG_OPTION_NON_VOLATILE, KEY_WRITE, NULL, &hKey,
                          &disposition) != ERROR_SUCCESS)
        hKey = NULL;
    ::RegCloseKey(hParent);
    return hKey;
}

void SetText(HKEY hKey, const char* name, const char* text)
{
    ::RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(lstrlenA(text)));
}

}  // namespace

int WriteClientRegistryInfo(const char* pageText)
{
    HKEY hKey = OpenClientKey();
    if (hKey == NULL)
        return 0;
    CWnd* pMain = AfxGetMainWnd();
    char handle[32];
    // Without a main window the text is "0".
    std::snprintf(handle, sizeof(handle), "%d",
                  static_cast<int>(reinterpret_cast<INT_PTR>(pMain != nullptr ? pMain->m_hWnd : NULL)));
    SetText(hKey, "Handle", handle);
    char program[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, program, MAX_PATH);
    SetText(hKey, "Name", program);
    // Stays 0 when there is no page text: Handle and Name are written by then, but an earlier
    // Title is left as it was.
    int result = 0;
    if (pageText != nullptr && pageText[0] != '\0') {
        CString title;
        title.LoadString(0xE000);
        // With the title "App", the page "Quotes" gives "App - [Quotes]" and the page "App" gives
        // just "App".
        if (title != pageText) {
            title += " - [";
            title += pageText;
            title += "]";
        }
        SetText(hKey, "Title", title);
        result = 1;
    }
    ::RegCloseKey(hKey);
    return result;
}
