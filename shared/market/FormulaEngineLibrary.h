// The binder of the formula-engine library Calcforge.dll: loaded on demand from the program's
// own folder, its eight exports bound by name. Each wrapper answers 0 (or does nothing) while
// its export is unbound.
#pragma once
#include <windows.h>
#include <cstdint>
#include "shared/market/ProgramLibrary.h"

struct OpenExpressRequest;

class FormulaEngineLibrary
{
public:
    FormulaEngineLibrary() = default;
    virtual ~FormulaEngineLibrary() = default;
    FormulaEngineLibrary(const FormulaEngineLibrary&) = delete;
    FormulaEngineLibrary& operator=(const FormulaEngineLibrary&) = delete;

    // 1 when loaded (already, or now, with whatever names the file exports); 0 when the file
    // cannot be loaded.
    int Load();
    bool IsLoaded() const { return library_.IsLoaded(); }
    // Closes the library's tools (VelCloseCompile(0), which saves the trees), unbinds every
    // entry point and unloads it, so the next Load takes the file of the program's folder as
    // it is then.
    void Release();
    // How many of the eight entry points are bound.
    int BoundEntryPoints() const;

    void VelCloseCompile(int value);
    // Loads the library first while this entry point is unbound, so a missing file is
    // tried again on every call.
    LRESULT VelOpenExpress(int parentOrMode, OpenExpressRequest* request);
    int32_t VelcedifExpress();
    LRESULT VelOpenCompile(HWND mainWindow, int** showRequest, int openMode, int unused);
    int VelOnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void SetControlColor(int kind, void* colourBlock);
    void* ZqShowExpression(const char* name);
    void* ZqFindExpression(const char* name);

    // The page frame's way to open the formula manager: loads the library and calls
    // VelOpenCompile (the window, null, 0, 0) only when the probe answers the identity
    // constant. The manager's window, or 0 when the library is missing or foreign.
    LRESULT OpenFormulaManager(HWND frameWindow);

private:
    using CloseCompileFn = int(WINAPI*)(int);
    using OpenExpressFn = LRESULT(WINAPI*)(int, OpenExpressRequest*);
    using IdentityFn = int32_t(WINAPI*)();
    using OpenCompileFn = LRESULT(WINAPI*)(HWND, int**, int, int);
    using OnMessageFn = int(WINAPI*)(UINT, WPARAM, LPARAM);
    using SetControlColorFn = void(WINAPI*)(int, void*);
    using ExpressionFn = void*(WINAPI*)(const char*);

    ProgramLibrary library_;
    CloseCompileFn closeCompile_ = nullptr;
    OpenExpressFn openExpress_ = nullptr;
    IdentityFn identity_ = nullptr;
    OpenCompileFn openCompile_ = nullptr;
    OnMessageFn onMessage_ = nullptr;
    SetControlColorFn setControlColor_ = nullptr;
    ExpressionFn showExpression_ = nullptr;
    ExpressionFn findExpression_ = nullptr;
};

// The program's one binder; it releases the library when the program ends.
FormulaEngineLibrary& GetFormulaEngineLibrary();

extern const char kFormulaEngineFileName[];  // "Calcforge.dll"
