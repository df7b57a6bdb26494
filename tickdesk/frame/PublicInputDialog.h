// The generic input dialog: a title, a prompt and one text field. OK is refused for an empty
// text and for a text equal to one of the names already used; Cancel gives an empty text.
#pragma once
#include <functional>
#include "platform/classlib/String.h"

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

extern const char kInputEmptyRefusal[];     // "不允许空字符串"
extern const char kInputExistingRefusal[];  // "该命名已经存在，请重新输入"

// The entered text, or an empty text after Cancel. accept, when given, may refuse a text
// further: it returns the refusal shown, or an empty text to take it.
CString ShowPublicInputDialog(CWnd* pParent, const char* title, const char* prompt, const char* defaultText,
                              const CStringArray* usedNames, int mode = 0,
                              const std::function<CString(const CString&)>& accept = {});
