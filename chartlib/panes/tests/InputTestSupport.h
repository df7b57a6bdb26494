// What the chart input tests share: Ctrl held in the thread's key state, a keyboard text the
// panes read on Enter, and a message-only window whose procedure the test gives.
#pragma once
#include <windows.h>
#include <cstring>
#include "chartlib/panes/KeyboardText.h"

// Holds Ctrl down in this thread's key state for its lifetime.
class CtrlHeld {
public:
    CtrlHeld()
    {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        std::memcpy(state, m_saved, sizeof(state));
        state[VK_CONTROL] = 0x80;
        ::SetKeyboardState(state);
    }
    ~CtrlHeld() { ::SetKeyboardState(m_saved); }
    CtrlHeld(const CtrlHeld&) = delete;
    CtrlHeld& operator=(const CtrlHeld&) = delete;

private:
    BYTE m_saved[256] = {};
};

// The typed text while it lives; the panes clear it when Enter used it.
class TypedText {
public:
    explicit TypedText(const char* text)
    {
        Text() = text;
        SetKeyboardTextPort([] { return Text(); }, [] { Text().Empty(); });
    }
    ~TypedText() { SetKeyboardTextPort(nullptr, nullptr); }
    TypedText(const TypedText&) = delete;
    TypedText& operator=(const TypedText&) = delete;
    static CString& Text()
    {
        static CString text;
        return text;
    }
};

// A message-only window of its own class with the given procedure.
class MessageTarget {
public:
    MessageTarget(const char* className, WNDPROC procedure)
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = procedure;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = className;
        ::RegisterClassA(&wc);
        window = ::CreateWindowExA(0, className, "", 0, 0, 0, 10, 10, HWND_MESSAGE, NULL, wc.hInstance, nullptr);
    }
    ~MessageTarget() { ::DestroyWindow(window); }
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;
    HWND window = NULL;
};
