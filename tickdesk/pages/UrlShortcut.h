// The address of an Internet shortcut file (".url"): [DEFAULT] "BASEURL" when set, else
// [InternetShortcut] "URL". Files and values are read within fixed bounds.
#pragma once
#include <cstddef>
#include <windows.h>
#include "platform/classlib/String.h"

constexpr size_t kUrlShortcutMaxFileBytes = 64 * 1024;
constexpr int kUrlShortcutMaxUrl = 2083;

// Over the bytes of a file; empty when neither key has a value of at most kUrlShortcutMaxUrl.
CString ParseUrlShortcut(const char* data, size_t size);
// Empty when the file cannot be read or is larger than kUrlShortcutMaxFileBytes.
CString ReadUrlShortcut(LPCSTR lpszPath);
