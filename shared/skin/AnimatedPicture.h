// CAnimatedPicture: a static control that shows a picture file; an animated GIF plays its
// frames from a worker thread, every other format the system's picture loader reads is shown
// still. Each frame is cut out as a GIF of its own and decoded by the system.
#pragma once
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>
#include <atomic>
#include <mutex>
#include <vector>
#include "platform/classlib/Rect.h"
#include "shared/skin/VelStatic.h"

class CAnimatedPicture : public CVelStatic {
public:
    struct Frame {
        IPicture* pPicture = nullptr;
        int width = 0, height = 0;
        int left = 0, top = 0;
        int delay = -1;    // hundredths of a second; -1 without a graphic control extension
        int disposal = 0;
    };

    CAnimatedPicture();
    ~CAnimatedPicture() override;

    BOOL Load(LPCSTR lpszPath);
    BOOL Load(HGLOBAL hGlobal, DWORD dwSize);
    // Starts the animation (0), or renders the still picture (1 when it rendered).
    BOOL Draw();
    void Stop();
    void UnLoad();

    BOOL IsGif() const { return m_bIsGif; }
    BOOL IsPlaying() const { return m_bRunning; }
    BOOL HasThread() const { return m_hThread != NULL; }
    size_t GetFrameCount() const { return m_frames.size(); }
    const Frame& GetFrame(size_t i) const { return m_frames[i]; }
    CSize GetPictureSize() const { return m_size; }
    void SetPaintRect(const RECT& rect) { m_paintRect = rect; }
    // The colour under the picture at a point (for a look at what is shown).
    COLORREF GetShownPixel(int x, int y);

    // How the thread waits on its exit event for a frame (the system wait by default).
    using FrameWaiter = DWORD (*)(HANDLE hEvent, DWORD dwMilliseconds);
    static FrameWaiter SetFrameWaiter(FrameWaiter pfnWait);

protected:
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    BOOL LoadFromMemory(const BYTE* data, DWORD size);
    BOOL PrepareDC();
    void Play();
    void RenderFrame(const Frame& frame);
    void DisposeFrame(const Frame& frame);
    void ReleasePictures();
    static DWORD WINAPI ThreadProc(LPVOID pParam);

    IPicture* m_pPicture = nullptr;
    std::vector<Frame> m_frames;
    HDC m_hMemDC = NULL;
    HBITMAP m_hMemBitmap = NULL, m_hOldMemBitmap = NULL;
    HDC m_hSaveDC = NULL;
    HBITMAP m_hSaveBitmap = NULL, m_hOldSaveBitmap = NULL;
    CSize m_size{0, 0};
    CRect m_paintRect{0, 0, 0, 0};
    COLORREF m_crBack = RGB(255, 255, 255);
    size_t m_nCurrent = 0;
    BOOL m_bIsGif = FALSE;
    BOOL m_bReady = FALSE;
    std::atomic<bool> m_bExit{false};
    std::atomic<bool> m_bRunning{false};
    HANDLE m_hThread = NULL;
    HANDLE m_hExitEvent;
    std::mutex m_drawLock;  // the memory DC, between the thread and painting
};
