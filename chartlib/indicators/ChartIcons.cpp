/*
 * Draws the icons and pictures that formulas ask for and turns a picture name from a formula into
 * a path below the program folder. Icons come from the shared image list, pictures from the image
 * cache through GDI+. A name that breaks a rule is refused with an empty string instead of being
 * repaired, so callers test for that. The resolver works on the text alone and does not look for
 * the file.
 */
#include "chartlib/indicators/ChartIcons.h"
#include <windows.h>
#include <commctrl.h>
#include <cctype>
#include <cstring>
#include "chartlib/indicators/ImageCache.h"
#include "chartlib/settings/DrawingHelpers.h"
#include "chartlib/settings/GdiPlusFlat.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/ImageList.h"

namespace {

class DefaultChartIcons : public ChartIcons {
public:
    bool HasImageList() override { return GetPublicData()->GetChartIconList() != nullptr; }
    void DrawIcon(CDC* dc, int index, int x, int y, int style) override
    {
        CImageList* list = GetPublicData()->GetChartIconList();
        // An index outside the list draws nothing; style 3 is blended half and half, other styles
        // are plainly transparent.
        if (list == nullptr || index < 0 || index >= list->GetImageCount())
            return;
        DrawImageListIcon(list, dc, index, x, y, style == 3 ? ILD_BLEND50 : ILD_TRANSPARENT, nullptr);
    }
    // Through the picture cache: a formula that draws one icon at many bars reads it once.
    bool DrawPicture(CDC* dc, const CString& path, int x, int y, int width, int height) override
    {
        const GdiPlusFlat* gdip = GetGdiPlusFlat();
        // The image stays with the cache and is not released here; only the graphics object made
        // below is.
        void* image = LoadCachedImage(path, kNoTransparentColour);
        if (gdip == nullptr || image == nullptr)
            return false;
        UINT w = 0, h = 0;
        gdip->getImageWidth(image, &w);
        gdip->getImageHeight(image, &h);
        void* graphics = nullptr;
        bool drawn = false;
        if (gdip->createFromHdc(dc->GetSafeHdc(), &graphics) == 0 && graphics != nullptr) {
            // Each side falls back to the picture's own size separately: width 0 with height 20
            // draws a 32 by 32 picture 32 wide and 20 high.
            drawn = gdip->drawImageRectI(graphics, image, x, y, width > 0 ? width : static_cast<INT>(w),
                                         height > 0 ? height : static_cast<INT>(h)) == 0;
            gdip->deleteGraphics(graphics);
        }
        return drawn;
    }
};

bool IsDeviceName(const CString& part)
{
    // The base name before any extension counts: "CON.png" is the console too.
    CString base = part;
    int dot = base.Find('.');
    if (dot >= 0)
        base = base.Left(dot);
    // Windows ignores trailing spaces and case in these names, so "con .txt" is reduced to "CON"
    // before comparing.
    base.TrimRight(" ");
    base.MakeUpper();
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* d : kDevices)
        if (base == d)
            return true;
    // Exactly one digit counts: "COM1" is a device, "COM10" is an ordinary name.
    if (base.GetLength() == 4 && (base.Left(3) == "COM" || base.Left(3) == "LPT") && base[3] >= '0' && base[3] <= '9')
        return true;
    return false;
}

}  // namespace

ChartIcons* GetDefaultChartIcons()
{
    static DefaultChartIcons icons;
    return &icons;
}

CString ResolveFormulaPicture(const CString& programFolder, const CString& name, bool inPicFolder)
{
    if (name.IsEmpty() || name.GetLength() > 200)
        return CString();
    CString rel = name;
    rel.Replace('/', '\\');
    // Only relative names pass: no leading backslash, and no colon anywhere, which rules out drive
    // letters.
    if (rel[0] == '\\' || rel.Find(':') >= 0)
        return CString();
    for (int i = 0; i < rel.GetLength(); ++i) {
        unsigned char c = static_cast<unsigned char>(rel[i]);
        if (c < 0x20 || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            return CString();
        if (c >= 0x81 && i + 1 < rel.GetLength())
            ++i;  // the trail byte of a double-byte character may look like '\'
    }
    int start = 0;
    // Running up to and including the length lets a trailing backslash show as an empty last part:
    // "a\" has length 2, the second round starts at 2 and the name is refused.
    while (start <= rel.GetLength()) {
        int end = rel.Find('\\', start);
        if (end < 0)
            end = rel.GetLength();
        CString part = rel.Mid(start, end - start);
        if (part.IsEmpty() || part == "." || part == ".." || IsDeviceName(part))
            return CString();
        // Windows drops trailing dots and spaces, so a part made only of them, such as "...",
        // would name nothing.
        CString trimmed = part;
        trimmed.TrimRight(". ");
        if (trimmed.IsEmpty())
            return CString();
        start = end + 1;
    }
    CString folder = programFolder;
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    if (inPicFolder)
        folder += "ExternDll\\Pic\\";
    return folder + rel;
}

CString GetChartProgramFolder()
{
    char path[MAX_PATH] = {};
    // On failure the length is 0 and the folder comes back empty. Otherwise the backslash is kept,
    // "C:\App\x.exe" giving "C:\App\".
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString folder(path, static_cast<int>(n));
    int slash = folder.ReverseFind('\\');
    return slash >= 0 ? folder.Left(slash + 1) : CString();
}
