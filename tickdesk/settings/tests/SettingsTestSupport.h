// Helpers of the settings tests: acting on a modal window of this thread once it shows.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include "chartlib/settings/PublicData.h"

// While alive, a thread timer looks for a visible window of this thread with the caption and
// hands it to the action, once.
class ModalCloser {
public:
    ModalCloser(const char* caption, std::function<void(HWND)> action) : m_caption(caption), m_action(std::move(action))
    {
        Current() = this;
        m_timer = ::SetTimer(NULL, 0, 20, &ModalCloser::Tick);
    }
    ~ModalCloser()
    {
        ::KillTimer(NULL, m_timer);
        Current() = nullptr;
    }
    bool Acted() const { return m_acted; }

private:
    static ModalCloser*& Current()
    {
        static ModalCloser* current = nullptr;
        return current;
    }
    static BOOL CALLBACK Match(HWND hWnd, LPARAM lParam)
    {
        auto* self = reinterpret_cast<ModalCloser*>(lParam);
        char text[256] = "";
        ::GetWindowTextA(hWnd, text, sizeof text);
        if (::IsWindowVisible(hWnd) && self->m_caption == text) {
            self->m_found = hWnd;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        ModalCloser* self = Current();
        if (self == nullptr || self->m_acted)
            return;
        self->m_found = NULL;
        ::EnumThreadWindows(::GetCurrentThreadId(), &ModalCloser::Match, reinterpret_cast<LPARAM>(self));
        if (self->m_found == NULL)
            return;
        self->m_acted = true;
        self->m_action(self->m_found);
    }

    std::string m_caption;
    std::function<void(HWND)> m_action;
    UINT_PTR m_timer = 0;
    HWND m_found = NULL;
    bool m_acted = false;
};

// The display settings at their defaults. The defaults are loaded once: loading them again
// would list every item a second time.
inline void ResetDisplaySettings()
{
    static const bool loaded = GetPublicData()->LoadDefaults() != 0;
    (void)loaded;
    CPublicData* data = GetPublicData();
    data->RestoreDefaultColors();
    data->RestoreDefaultFonts();
    data->RestoreDefaultOptions();
}
