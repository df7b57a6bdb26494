// Where the painter's icons and pictures go: the display settings' 16-pixel image list and
// picture files drawn through GDI+. Tests put a recorder in its place.
#pragma once
#include "platform/classlib/String.h"

class CDC;

class ChartIcons {
public:
    virtual ~ChartIcons() = default;
    // False when there is no image list (nothing is drawn then).
    virtual bool HasImageList() = 0;
    // style: 1 normal, 3 blended.
    virtual void DrawIcon(CDC* dc, int index, int x, int y, int style) = 0;
    // A picture file by its full path; false when it cannot be drawn.
    virtual bool DrawPicture(CDC* dc, const CString& path, int x, int y, int width, int height) = 0;
};

// The process-wide one: the image list of the display settings and GDI+.
ChartIcons* GetDefaultChartIcons();

// The full path of a picture a formula names, inside the program folder (or its
// "ExternDll\Pic\" folder with inPicFolder); empty when the name is not a plain relative name:
// absolute paths, drive letters, "\\" names, device names and ".." parts are refused.
CString ResolveFormulaPicture(const CString& programFolder, const CString& name, bool inPicFolder);
// The program's folder, ending in "\".
CString GetChartProgramFolder();
