// The keyboard text of the page frame (what the user typed into the keyboard wizard), which
// the chart panes read on Enter. The frame sets the port; without one the text is empty.
#pragma once
#include "platform/classlib/String.h"

using KeyboardTextReader = CString (*)();
using KeyboardTextClearer = void (*)();
void SetKeyboardTextPort(KeyboardTextReader reader, KeyboardTextClearer clearer);
CString ReadKeyboardText();
void ClearKeyboardText();
