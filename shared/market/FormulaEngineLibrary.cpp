#include "shared/market/FormulaEngineLibrary.h"
#include "shared/market/FormulaEngineIdentity.h"

const char kFormulaEngineFileName[] = "Calcforge.dll";

int FormulaEngineLibrary::Load()
{
    if (library_.IsLoaded())
        return 1;
    if (!library_.Load(kFormulaEngineFileName))
        return 0;
    library_.Bind("VelCloseCompile", closeCompile_);
    library_.Bind("VelOpenExpress", openExpress_);
    library_.Bind("VelcedifExpress", identity_);
    library_.Bind("VelOpenCompile", openCompile_);
    library_.Bind("VelOnMessage", onMessage_);
    library_.Bind("ZqShowExpression", showExpression_);
    library_.Bind("ZqFindExpression", findExpression_);
    library_.Bind("SetControlColor", setControlColor_);
    return 1;
}

void FormulaEngineLibrary::Release()
{
    VelCloseCompile(0);
    closeCompile_ = nullptr;
    openExpress_ = nullptr;
    identity_ = nullptr;
    openCompile_ = nullptr;
    onMessage_ = nullptr;
    setControlColor_ = nullptr;
    showExpression_ = nullptr;
    findExpression_ = nullptr;
    library_.Release();
}

int FormulaEngineLibrary::BoundEntryPoints() const
{
    const void* slots[] = {reinterpret_cast<const void*>(closeCompile_),   reinterpret_cast<const void*>(openExpress_),
                           reinterpret_cast<const void*>(identity_),       reinterpret_cast<const void*>(openCompile_),
                           reinterpret_cast<const void*>(onMessage_),      reinterpret_cast<const void*>(setControlColor_),
                           reinterpret_cast<const void*>(showExpression_), reinterpret_cast<const void*>(findExpression_)};
    int n = 0;
    for (const void* slot : slots)
        n += slot != nullptr;
    return n;
}

void FormulaEngineLibrary::VelCloseCompile(int value)
{
    if (closeCompile_)
        closeCompile_(value);
}

LRESULT FormulaEngineLibrary::VelOpenExpress(int parentOrMode, OpenExpressRequest* request)
{
    if (!openExpress_)
        Load();
    return openExpress_ ? openExpress_(parentOrMode, request) : 0;
}

int32_t FormulaEngineLibrary::VelcedifExpress()
{
    return identity_ ? identity_() : 0;
}

LRESULT FormulaEngineLibrary::VelOpenCompile(HWND mainWindow, int** showRequest, int openMode, int unused)
{
    return openCompile_ ? openCompile_(mainWindow, showRequest, openMode, unused) : 0;
}

int FormulaEngineLibrary::VelOnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return onMessage_ ? onMessage_(message, wParam, lParam) : 0;
}

void FormulaEngineLibrary::SetControlColor(int kind, void* colourBlock)
{
    if (setControlColor_)
        setControlColor_(kind, colourBlock);
}

void* FormulaEngineLibrary::ZqShowExpression(const char* name)
{
    return showExpression_ ? showExpression_(name) : nullptr;
}

void* FormulaEngineLibrary::ZqFindExpression(const char* name)
{
    return findExpression_ ? findExpression_(name) : nullptr;
}

LRESULT FormulaEngineLibrary::OpenFormulaManager(HWND frameWindow)
{
    Load();
    if (VelcedifExpress() != kFormulaEngineIdentity)
        return 0;
    return VelOpenCompile(frameWindow, nullptr, 0, 0);
}

FormulaEngineLibrary& GetFormulaEngineLibrary()
{
    static FormulaEngineLibrary library;
    return library;
}
