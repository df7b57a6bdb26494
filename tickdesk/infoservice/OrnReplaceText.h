// COrnReplaceText: the information side's download of an HTTP address into a file or a text.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

class COrnReplaceText {
public:
    // The 40-character header every download sends.
    static const char kRequestHeader[];

    // GET of the address (a leading "URL:" and the blank after it dropped), no redirect
    // followed. The body goes to the file when one is named (written aside, then moved in
    // place). Result: the body's text up to its Content-Length when bKeepText, else "1";
    // empty when the address is bad, the answer refused or without length, or the file could
    // not be made. The messages show only with bShowMessages.
    static CString GetFromWeb(LPCSTR lpszUrl, LPCSTR lpszFile, BOOL bShowMessages, HWND hProgress, BOOL bKeepText);
};
