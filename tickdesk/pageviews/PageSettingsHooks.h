// The page settings' messages and keyboard-wizard calls, which tests replace by recorders.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

struct OpenExpressRequest;

// The text shown for a page name holding one of \ / : * " < > |.
CString ForbiddenPageNameText();
bool ContainsForbiddenPageNameCharacter(LPCSTR name);

// The message boxes of the page settings and the page dialog (null: the real one, owned by
// the main window); a null title is the application's. The button pressed.
using PageMessageSink = int (*)(LPCSTR text, LPCSTR title, UINT type);
void SetPageMessageSink(PageMessageSink sink);
int ShowPageSettingsMessage(LPCSTR text, UINT type, LPCSTR title = nullptr);

// Where UpdateKeyboardWizardEntry's request goes (null: the formula library).
using KeyboardWizardSink = void (*)(int first, OpenExpressRequest* pRequest);
void SetKeyboardWizardSink(KeyboardWizardSink sink);
