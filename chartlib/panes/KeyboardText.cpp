/*
 * Forwards keyboard text calls to two replaceable function pointers; with a null pointer, reading
 * gives an empty string and clearing does nothing.
 */
#include "chartlib/panes/KeyboardText.h"

namespace {
KeyboardTextReader g_reader = nullptr;
KeyboardTextClearer g_clearer = nullptr;
}  // namespace

void SetKeyboardTextPort(KeyboardTextReader reader, KeyboardTextClearer clearer)
{
    g_reader = reader;
    g_clearer = clearer;
}

CString ReadKeyboardText() { return g_reader != nullptr ? g_reader() : CString(); }

void ClearKeyboardText()
{
    if (g_clearer != nullptr)
        g_clearer();
}
