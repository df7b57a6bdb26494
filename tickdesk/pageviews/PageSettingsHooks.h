// The page settings' messages and keyboard-wizard calls, which tests replace by recorders.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

struct OpenExpressRequest;

// The text shown for a page name holding one of \ / : * " < > |.
CString ForbiddenPageNameText();
bool ContainsForbiddenPageNameCharacter(LPCSTR name);

// The application's message box (null: the real one); the button pressed.
using PageMessageSink = int (*)(LPCSTR text, UINT type);
void SetPageMessageSink(PageMessageSink sink);
int ShowPageSettingsMessage(LPCSTR text, UINT type);

// Where UpdateKeyboardWizardEntry's request goes (null: the formula library).
using KeyboardWizardSink = void (*)(int first, OpenExpressRequest* pRequest);
void SetKeyboardWizardSink(KeyboardWizardSink sink);
