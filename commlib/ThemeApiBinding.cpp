#include "commlib/ThemeApiBinding.h"

namespace {

ThemeApiBinding* g_binding = nullptr;

template <typename F>
bool BindEntry(HMODULE module, const char* name, F& entry)
{
    entry = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return entry != nullptr;
}

} // namespace

ThemeApiBinding::ThemeApiBinding()
{
    Bind();
}

ThemeApiBinding::~ThemeApiBinding()
{
    if (module_)
        FreeLibrary(module_);
}

void ThemeApiBinding::Bind()
{
    // From the system folder only: a copy planted beside the program is never loaded.
    char path[MAX_PATH];
    UINT n = GetSystemDirectoryA(path, MAX_PATH);
    if (n == 0 || n + sizeof "\\uxtheme.dll" > sizeof path)
        return;
    lstrcatA(path, "\\uxtheme.dll");
    module_ = LoadLibraryA(path);
    if (!module_)
        return;
    bool all = BindEntry(module_, "IsThemeActive", api_.isThemeActive);
    all = BindEntry(module_, "OpenThemeData", api_.openThemeData) && all;
    all = BindEntry(module_, "CloseThemeData", api_.closeThemeData) && all;
    all = BindEntry(module_, "GetThemeBackgroundContentRect", api_.getThemeBackgroundContentRect) && all;
    all = BindEntry(module_, "DrawThemeBackground", api_.drawThemeBackground) && all;
    available_ = all;
}

bool ThemeApiBinding::Active() const
{
    return available_ && api_.isThemeActive() != FALSE;
}

void ThemeApiBinding::SetApiForTest(const ThemeApi* fake)
{
    if (fake) {
        api_ = *fake;
        available_ = true;
        return;
    }
    if (module_)
        FreeLibrary(module_);
    module_ = nullptr;
    api_ = {};
    available_ = false;
    Bind();
}

ThemeApiBinding* GetThemeBinding()
{
    return g_binding;
}

void CreateThemeBinding()
{
    if (!g_binding)
        g_binding = new ThemeApiBinding;
}

void ReleaseThemeBinding(bool keepLibrary)
{
    if (g_binding && keepLibrary)
        g_binding->KeepLibraryLoaded();
    delete g_binding;
    g_binding = nullptr;
}
