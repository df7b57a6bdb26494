#include "chartlib/settings/GdiPlusFlat.h"

namespace {

struct StartupInput {
    UINT32 version;
    void* debugCallback;
    BOOL suppressBackgroundThread;
    BOOL suppressExternalCodecs;
};

template <typename F>
bool Bind(HMODULE module, F& target, const char* name)
{
    target = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    return target != nullptr;
}

bool g_disabled = false;

}  // namespace

const GdiPlusFlat* GetGdiPlusFlat()
{
    // Loaded and started once; the process end releases it.
    static const GdiPlusFlat* api = []() -> const GdiPlusFlat* {
        static GdiPlusFlat g;
        HMODULE module = ::LoadLibraryA("gdiplus.dll");
        if (module == NULL)
            return nullptr;
        GdiPlusFlat::Status(WINAPI * startup)(ULONG_PTR*, const StartupInput*, void*) = nullptr;
        const bool bound = Bind(module, startup, "GdiplusStartup") &&
                           Bind(module, g.createFromHdc, "GdipCreateFromHDC") &&
                           Bind(module, g.deleteGraphics, "GdipDeleteGraphics") &&
                           Bind(module, g.createBitmapFromStream, "GdipCreateBitmapFromStream") &&
                           Bind(module, g.cloneBitmapArea, "GdipCloneBitmapAreaI") &&
                           Bind(module, g.getImageWidth, "GdipGetImageWidth") &&
                           Bind(module, g.getImageHeight, "GdipGetImageHeight") &&
                           Bind(module, g.lockBits, "GdipBitmapLockBits") &&
                           Bind(module, g.unlockBits, "GdipBitmapUnlockBits") &&
                           Bind(module, g.drawImageI, "GdipDrawImageI") &&
                           Bind(module, g.drawImageRectI, "GdipDrawImageRectI") &&
                           Bind(module, g.disposeImage, "GdipDisposeImage") &&
                           Bind(module, g.loadImageFromFile, "GdipLoadImageFromFile") &&
                           Bind(module, g.createFamily, "GdipCreateFontFamilyFromName") &&
                           Bind(module, g.deleteFamily, "GdipDeleteFontFamily") &&
                           Bind(module, g.createFont, "GdipCreateFont") && Bind(module, g.deleteFont, "GdipDeleteFont") &&
                           Bind(module, g.createSolidFill, "GdipCreateSolidFill") &&
                           Bind(module, g.createLineBrush, "GdipCreateLineBrush") &&
                           Bind(module, g.deleteBrush, "GdipDeleteBrush") &&
                           Bind(module, g.createFormat, "GdipCreateStringFormat") &&
                           Bind(module, g.setAlign, "GdipSetStringFormatAlign") &&
                           Bind(module, g.deleteFormat, "GdipDeleteStringFormat") &&
                           Bind(module, g.drawString, "GdipDrawString") &&
                           Bind(module, g.fillPie, "GdipFillPie");
        if (!bound)
            return nullptr;
        ULONG_PTR token = 0;
        const StartupInput input = {1, nullptr, FALSE, FALSE};
        return startup(&token, &input, nullptr) == 0 ? &g : nullptr;
    }();
    return g_disabled ? nullptr : api;
}

void SetGdiPlusFlatDisabled(bool disabled) { g_disabled = disabled; }
