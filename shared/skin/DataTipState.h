// What the data tip keeps for the whole process: the tip objects, the hooks, the brushes,
// the colours in use and the layout values the hooks and the main frame share with it.
#pragma once
#include <windows.h>

class CZqDataTip;

struct DataTipState {
    CZqDataTip* tip = nullptr;    // the one tip of GetDataTip
    CZqDataTip* shown = nullptr;  // the tip on the screen, null when none
    WORD live = 0;                // tip objects alive
    HHOOK keyboardHook = NULL;
    HHOOK mouseHook = NULL;
    HBRUSH classBrush = NULL;     // the window class's background: lives as long as the class
    bool classRegistered = false;
    HBRUSH textBrush = NULL;
    COLORREF textBrushColor = 0;
    // Null until SetDataTipStyle gives one; then the caller's colour, read at each paint.
    const COLORREF* textBackColor = nullptr;
    const COLORREF* textColor = nullptr;
    const COLORREF* titleBackColor = nullptr;
    const COLORREF* titleColor = nullptr;
    int lineHeight = 16;
    short flipX = 0;  // 10 when the tip was turned back from the area's right edge
    short flipY = 0;  // and from its bottom edge
    WORD maxLines = 8;
    WORD showDelay = 800;
};

// Used from the GUI thread only.
DataTipState& GetDataTipState();
// The releases at exit: the tip object deleted with its window left to the system, and the
// tip's brushes deleted; each sets what it freed to null, so a second call does nothing. The
// class brush goes only with the window class, which cannot be unregistered while a window
// of it is left: the class and its brush then serve the program's next start in the process.
void ReleaseDataTipObject();
void ReleaseDataTipBrushes();
// Unregisters the tip's window class and deletes its brush; false (both kept) while a window
// of the class exists.
bool UnregisterDataTipClass();
// The colours the tip shows while no style gives one, read from the system at start.
COLORREF DefaultDataTipColor(bool text);
// The hooks of the current thread, set when the live count rises from none, removed when it
// falls to none.
void InstallDataTipHooks();
void RemoveDataTipHooks();
