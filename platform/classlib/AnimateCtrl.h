// CAnimateCtrl: the common animation control, which plays an AVI clip of the resources.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "platform/classlib/Wnd.h"

class CAnimateCtrl : public CWnd {
    DECLARE_DYNAMIC(CAnimateCtrl)
public:
    CAnimateCtrl() = default;

    // The clip of the resource id in the module (null: the resource handle of the library).
    BOOL Open(UINT nID, HINSTANCE hInstance = NULL);
    // Frames from..to (-1: the last), repeated (-1: for ever).
    BOOL Play(UINT nFrom, UINT nTo, UINT nRep);
    BOOL Stop();
    BOOL Seek(UINT nTo);
    // True while a clip plays (comctl32 6 only; false elsewhere).
    BOOL IsPlaying() const;
};
