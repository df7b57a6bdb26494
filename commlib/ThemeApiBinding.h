// ThemeApiBinding: the visual-styles library, bound at run time so that the settings sheet's
// page frame can paint like a themed tab pane where styles are on and classically elsewhere.
// One binding lives from its first use to the library's unload: it is made when a page frame
// first paints, not while the library loads (a library loaded inside another's load
// notification can deadlock the loader).
#pragma once
#include <windows.h>

struct ThemeApi
{
    BOOL(WINAPI* isThemeActive)();
    HANDLE(WINAPI* openThemeData)(HWND, LPCWSTR);
    HRESULT(WINAPI* closeThemeData)(HANDLE);
    HRESULT(WINAPI* getThemeBackgroundContentRect)(HANDLE, HDC, int, int, const RECT*, RECT*);
    HRESULT(WINAPI* drawThemeBackground)(HANDLE, HDC, int, int, const RECT*, const RECT*);
};

class ThemeApiBinding
{
public:
    ThemeApiBinding();
    ~ThemeApiBinding();
    ThemeApiBinding(const ThemeApiBinding&) = delete;
    ThemeApiBinding& operator=(const ThemeApiBinding&) = delete;

    // The library and all five entry points were found.
    bool Available() const { return available_; }
    // Available and visual styles are on: the themed paths may be taken.
    bool Active() const;
    const ThemeApi& Api() const { return api_; }

    // Tests: a table of fakes in place of the bound one (null puts the bound one back).
    void SetApiForTest(const ThemeApi* fake);
    // The library stays loaded when the binding goes (used at the library's own unload).
    void KeepLibraryLoaded() { module_ = nullptr; }

private:
    void Bind();

    ThemeApi api_ = {};
    HMODULE module_ = nullptr;
    bool available_ = false;
};

// The library's binding; null before CreateThemeBinding and after ReleaseThemeBinding.
ThemeApiBinding* GetThemeBinding();
void CreateThemeBinding();
// keepLibrary: the visual-styles library is not freed (the library's own unload may not free
// another library).
void ReleaseThemeBinding(bool keepLibrary = false);
