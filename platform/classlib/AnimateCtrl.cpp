/*
 * Turns each call into a message to the animation control's window, with Seek going through Play,
 * so the window must exist first.
 */
#include "platform/classlib/AnimateCtrl.h"
#include "platform/classlib/ResourceHandle.h"

IMPLEMENT_DYNAMIC(CAnimateCtrl, CWnd)

BOOL CAnimateCtrl::Open(UINT nID, HINSTANCE hInstance) {
    HINSTANCE module = hInstance != NULL ? hInstance : AfxGetResourceHandle();
    return static_cast<BOOL>(::SendMessageA(m_hWnd, ACM_OPENA, reinterpret_cast<WPARAM>(module),
                                            reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(nID))));
}

BOOL CAnimateCtrl::Play(UINT nFrom, UINT nTo, UINT nRep) {
    // MAKELPARAM keeps 16 bits of each frame number, so nTo of -1 arrives as 0xFFFF, the control's
    // last-frame mark.
    return static_cast<BOOL>(::SendMessageA(m_hWnd, ACM_PLAY, static_cast<WPARAM>(nRep), MAKELPARAM(nFrom, nTo)));
}

BOOL CAnimateCtrl::Stop() { return static_cast<BOOL>(::SendMessageA(m_hWnd, ACM_STOP, 0, 0)); }

BOOL CAnimateCtrl::Seek(UINT nTo) { return Play(nTo, nTo, 1); }

BOOL CAnimateCtrl::IsPlaying() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, ACM_ISPLAYING, 0, 0)); }
