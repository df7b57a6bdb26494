// ShowPublicInputDialog: one line of text from the user through CDlgPublicInput. OK is refused
// for a wrong entry (digits only under style 0x2000, an empty text, a name already taken);
// Cancel gives an empty text.
#pragma once
#include <functional>
#include "platform/classlib/String.h"
#include "tickdesk/tools/DlgPublicInput.h"

class CStringArray;
class CWnd;

// What the dialog is made of, replaceable as a whole (tests answer without a window):
// ask shows the field (text in and out) and returns false on Cancel; refuse tells why an
// answer was not taken, and the field is asked again.
struct PublicInputHooks {
    std::function<bool(CWnd* pParent, const char* title, const char* prompt, CString& text)> ask;
    std::function<void(CWnd* pParent, const char* message)> refuse;
};
// Replaces the hooks; a hook left empty keeps the dialog's own. Returns the previous ones.
PublicInputHooks SetPublicInputHooks(PublicInputHooks hooks);

// The entered text, or an empty text after Cancel. style is the edit's style word (0x2000:
// digits only). accept, when given, may refuse a text further: it returns the refusal shown,
// or an empty text to take it.
CString ShowPublicInputDialog(CWnd* pParent, const char* title, const char* prompt, const char* defaultText,
                              const CStringArray* usedNames, DWORD style = 0,
                              const std::function<CString(const CString&)>& accept = {});
