#include "shared/skin/AnimatedPicture.h"
#include <cstring>
#include "platform/classlib/PaintDC.h"
#include "shared/skin/GifBlocks.h"

BEGIN_MESSAGE_MAP(CAnimatedPicture, CVelStatic)
    ON_WM_DESTROY()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

DWORD SystemWait(HANDLE hEvent, DWORD dwMilliseconds) { return ::WaitForSingleObject(hEvent, dwMilliseconds); }
CAnimatedPicture::FrameWaiter g_wait = SystemWait;

// The system's picture loader over a copy of the bytes; the stream frees its block.
IPicture* LoadPicture(const BYTE* data, size_t size)
{
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (hBlock == NULL)
        return nullptr;
    void* p = ::GlobalLock(hBlock);
    std::memcpy(p, data, size);
    ::GlobalUnlock(hBlock);
    IStream* pStream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(hBlock, TRUE, &pStream))) {
        ::GlobalFree(hBlock);
        return nullptr;
    }
    IPicture* pPicture = nullptr;
    const HRESULT hr = ::OleLoadPicture(pStream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                        reinterpret_cast<void**>(&pPicture));
    pStream->Release();
    return SUCCEEDED(hr) ? pPicture : nullptr;
}

CSize PictureSizeInPixels(IPicture* pPicture)
{
    OLE_XSIZE_HIMETRIC cx = 0;
    OLE_YSIZE_HIMETRIC cy = 0;
    pPicture->get_Width(&cx);
    pPicture->get_Height(&cy);
    HDC hScreen = ::GetDC(NULL);
    const CSize size(::MulDiv(cx, ::GetDeviceCaps(hScreen, LOGPIXELSX), 2540),
                     ::MulDiv(cy, ::GetDeviceCaps(hScreen, LOGPIXELSY), 2540));
    ::ReleaseDC(NULL, hScreen);
    return size;
}

bool Render(IPicture* pPicture, HDC hDC, int x, int y, int cx, int cy)
{
    OLE_XSIZE_HIMETRIC hmWidth = 0;
    OLE_YSIZE_HIMETRIC hmHeight = 0;
    pPicture->get_Width(&hmWidth);
    pPicture->get_Height(&hmHeight);
    return SUCCEEDED(pPicture->Render(hDC, x, y, cx, cy, 0, hmHeight, hmWidth, -hmHeight, nullptr));
}

void FillColor(HDC hDC, int x, int y, int cx, int cy, COLORREF color)
{
    const RECT rect = {x, y, x + cx, y + cy};
    const COLORREF old = ::SetBkColor(hDC, color);
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(hDC, old);
}

}  // namespace

CAnimatedPicture::FrameWaiter CAnimatedPicture::SetFrameWaiter(FrameWaiter pfnWait)
{
    const FrameWaiter old = g_wait;
    g_wait = pfnWait != nullptr ? pfnWait : SystemWait;
    return old;
}

CAnimatedPicture::CAnimatedPicture() : m_hExitEvent(::CreateEventA(NULL, TRUE, FALSE, NULL)) {}

CAnimatedPicture::~CAnimatedPicture()
{
    UnLoad();
    if (m_hExitEvent != NULL)
        ::CloseHandle(m_hExitEvent);
}

BOOL CAnimatedPicture::Load(LPCSTR lpszPath)
{
    HANDLE hFile = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    LARGE_INTEGER size{};
    BOOL ok = ::GetFileSizeEx(hFile, &size) && size.QuadPart > 0 && size.QuadPart < 0x7FFFFFFF;
    HGLOBAL hBlock = ok ? ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size.QuadPart)) : NULL;
    ok = hBlock != NULL;
    if (ok) {
        DWORD read = 0;
        void* p = ::GlobalLock(hBlock);
        ok = ::ReadFile(hFile, p, static_cast<DWORD>(size.QuadPart), &read, NULL) && read == size.QuadPart;
        ::GlobalUnlock(hBlock);
    }
    ::CloseHandle(hFile);
    if (ok)
        ok = Load(hBlock, static_cast<DWORD>(size.QuadPart));
    if (hBlock != NULL)
        ::GlobalFree(hBlock);
    return ok;
}

BOOL CAnimatedPicture::Load(HGLOBAL hGlobal, DWORD dwSize)
{
    UnLoad();
    if (hGlobal == NULL)
        return FALSE;
    const SIZE_T blockSize = ::GlobalSize(hGlobal);
    const DWORD size = blockSize < dwSize ? static_cast<DWORD>(blockSize) : dwSize;
    const BYTE* data = static_cast<const BYTE*>(::GlobalLock(hGlobal));
    if (data == nullptr)
        return FALSE;
    const BOOL ok = LoadFromMemory(data, size);
    ::GlobalUnlock(hGlobal);
    if (!ok) {
        UnLoad();
        return FALSE;
    }
    return PrepareDC();
}

BOOL CAnimatedPicture::LoadFromMemory(const BYTE* data, DWORD size)
{
    m_bIsGif = size >= 3 && std::memcmp(data, "GIF", 3) == 0;
    if (!m_bIsGif) {
        m_pPicture = LoadPicture(data, size);
        if (m_pPicture == nullptr)
            return FALSE;
        m_size = PictureSizeInPixels(m_pPicture);
        return m_size.cx > 0 && m_size.cy > 0 && m_size.cx <= kGifMaxSide && m_size.cy <= kGifMaxSide;
    }
    GifLayout layout;
    if (!ReadGifLayout(data, size, layout) || layout.frames.empty())
        return FALSE;
    if (layout.width <= 0 || layout.height <= 0 || layout.width > kGifMaxSide || layout.height > kGifMaxSide)
        return FALSE;
    m_size = CSize(layout.width, layout.height);
    if (layout.hasBackground)
        m_crBack = layout.background;
    if (layout.frames.size() == 1) {
        m_pPicture = LoadPicture(data, size);
        return m_pPicture != nullptr;
    }
    for (const GifFrameSpan& span : layout.frames) {
        const std::vector<BYTE> gif = BuildSingleFrameGif(data, layout, span);
        IPicture* pPicture = LoadPicture(gif.data(), gif.size());
        if (pPicture == nullptr)
            continue;
        m_frames.push_back({pPicture, span.width, span.height, span.left, span.top, span.delay, span.disposal});
    }
    return !m_frames.empty();
}

BOOL CAnimatedPicture::PrepareDC()
{
    if (m_hWnd != NULL)
        SetWindowPos(nullptr, 0, 0, m_size.cx, m_size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    HDC hScreen = ::GetDC(NULL);
    m_hMemDC = ::CreateCompatibleDC(hScreen);
    m_hMemBitmap = m_hMemDC != NULL ? ::CreateCompatibleBitmap(hScreen, m_size.cx, m_size.cy) : NULL;
    ::ReleaseDC(NULL, hScreen);
    if (m_hMemBitmap == NULL) {
        UnLoad();
        return FALSE;
    }
    m_hOldMemBitmap = static_cast<HBITMAP>(::SelectObject(m_hMemDC, m_hMemBitmap));
    m_crBack = ::GetSysColor(COLOR_BTNFACE);
    FillColor(m_hMemDC, 0, 0, m_size.cx, m_size.cy, ::GetSysColor(COLOR_MENU));
    m_bReady = TRUE;
    return TRUE;
}

BOOL CAnimatedPicture::Draw()
{
    if (!m_bReady)
        return FALSE;
    if (m_bIsGif && m_frames.size() > 1) {
        // A thread that outlived its stop still owns the DCs; no second one starts.
        if (m_hThread != NULL)
            return FALSE;
        m_bExit = false;
        ::ResetEvent(m_hExitEvent);
        m_hThread = ::CreateThread(NULL, 0, ThreadProc, this, CREATE_SUSPENDED, NULL);
        if (m_hThread != NULL) {
            m_bRunning = true;
            ::ResumeThread(m_hThread);
        }
        return FALSE;
    }
    if (m_pPicture == nullptr)
        return FALSE;
    bool rendered;
    {
        std::lock_guard<std::mutex> guard(m_drawLock);
        rendered = Render(m_pPicture, m_hMemDC, 0, 0, m_size.cx, m_size.cy);
    }
    if (rendered && m_hWnd != NULL)
        Invalidate(FALSE);
    return rendered ? TRUE : FALSE;
}

DWORD WINAPI CAnimatedPicture::ThreadProc(LPVOID pParam)
{
    auto* self = static_cast<CAnimatedPicture*>(pParam);
    self->Play();
    self->m_bRunning = false;
    return 0;
}

void CAnimatedPicture::RenderFrame(const Frame& frame)
{
    if (frame.disposal == 3) {
        m_hSaveDC = ::CreateCompatibleDC(m_hMemDC);
        m_hSaveBitmap = m_hSaveDC != NULL ? ::CreateCompatibleBitmap(m_hMemDC, frame.width, frame.height) : NULL;
        if (m_hSaveBitmap != NULL) {
            m_hOldSaveBitmap = static_cast<HBITMAP>(::SelectObject(m_hSaveDC, m_hSaveBitmap));
            ::BitBlt(m_hSaveDC, 0, 0, frame.width, frame.height, m_hMemDC, frame.left, frame.top, SRCCOPY);
        } else if (m_hSaveDC != NULL) {
            ::DeleteDC(m_hSaveDC);
            m_hSaveDC = NULL;
        }
    }
    if (Render(frame.pPicture, m_hMemDC, frame.left, frame.top, frame.width, frame.height) && m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CAnimatedPicture::DisposeFrame(const Frame& frame)
{
    if (frame.disposal == 2) {
        FillColor(m_hMemDC, frame.left, frame.top, frame.width, frame.height, m_crBack);
    } else if (frame.disposal == 3 && m_hSaveDC != NULL) {
        ::BitBlt(m_hMemDC, frame.left, frame.top, frame.width, frame.height, m_hSaveDC, 0, 0, SRCCOPY);
        ::SelectObject(m_hSaveDC, m_hOldSaveBitmap);
        ::DeleteObject(m_hSaveBitmap);
        ::DeleteDC(m_hSaveDC);
        m_hSaveDC = NULL;
        m_hSaveBitmap = m_hOldSaveBitmap = NULL;
    }
}

void CAnimatedPicture::Play()
{
    while (!m_bExit) {
        const Frame& frame = m_frames[m_nCurrent];
        {
            // The exit flag is looked at again under the lock: a stop that gave up waiting
            // must not find the thread drawing into freed DCs.
            std::lock_guard<std::mutex> guard(m_drawLock);
            if (m_bExit)
                break;
            RenderFrame(frame);
        }
        g_wait(m_hExitEvent, GifFrameWaitMs(frame.delay));
        std::lock_guard<std::mutex> guard(m_drawLock);
        if (m_bExit)
            break;
        DisposeFrame(frame);
        if (++m_nCurrent >= m_frames.size()) {
            m_nCurrent = 0;
            FillColor(m_hMemDC, 0, 0, m_size.cx, m_size.cy, m_crBack);
        }
    }
}

void CAnimatedPicture::Stop()
{
    if (m_hThread == NULL)
        return;
    m_bExit = true;
    ::SetEvent(m_hExitEvent);
    if (::WaitForSingleObject(m_hThread, 5000) != WAIT_OBJECT_0)
        return;  // still drawing: the handle and the exit flag stay for UnLoad
    ::CloseHandle(m_hThread);
    m_hThread = NULL;
    m_bRunning = false;
    ::ResetEvent(m_hExitEvent);
    m_bExit = false;
}

void CAnimatedPicture::ReleasePictures()
{
    if (m_pPicture != nullptr) {
        m_pPicture->Release();
        m_pPicture = nullptr;
    }
    for (Frame& frame : m_frames)
        if (frame.pPicture != nullptr)
            frame.pPicture->Release();
    m_frames.clear();
}

void CAnimatedPicture::UnLoad()
{
    Stop();
    if (m_hThread != NULL) {
        // The thread has seen the exit flag or will at its next frame; nothing is freed under it.
        ::WaitForSingleObject(m_hThread, INFINITE);
        ::CloseHandle(m_hThread);
        m_hThread = NULL;
        m_bRunning = false;
        ::ResetEvent(m_hExitEvent);
        m_bExit = false;
    }
    ReleasePictures();
    if (m_hSaveDC != NULL) {
        ::SelectObject(m_hSaveDC, m_hOldSaveBitmap);
        ::DeleteObject(m_hSaveBitmap);
        ::DeleteDC(m_hSaveDC);
    }
    if (m_hMemDC != NULL) {
        ::SelectObject(m_hMemDC, m_hOldMemBitmap);
        ::DeleteObject(m_hMemBitmap);
        ::DeleteDC(m_hMemDC);
    }
    m_hSaveDC = m_hMemDC = NULL;
    m_hSaveBitmap = m_hOldSaveBitmap = m_hMemBitmap = m_hOldMemBitmap = NULL;
    m_paintRect.SetRectEmpty();
    m_size = CSize(0, 0);
    m_nCurrent = 0;
    m_bIsGif = m_bReady = FALSE;
    m_crBack = RGB(255, 255, 255);
}

COLORREF CAnimatedPicture::GetShownPixel(int x, int y)
{
    std::lock_guard<std::mutex> guard(m_drawLock);
    return m_hMemDC != NULL ? ::GetPixel(m_hMemDC, x, y) : CLR_INVALID;
}

void CAnimatedPicture::OnDestroy()
{
    Stop();
    Default();
}

void CAnimatedPicture::OnPaint()
{
    CPaintDC dc(this);
    std::lock_guard<std::mutex> guard(m_drawLock);
    if (m_hMemDC == NULL)
        return;
    if (m_paintRect.IsRectEmpty())
        ::BitBlt(dc, 0, 0, m_size.cx, m_size.cy, m_hMemDC, 0, 0, SRCCOPY);
    else
        ::BitBlt(dc, 0, 0, m_paintRect.Width(), m_paintRect.Height(), m_hMemDC, m_paintRect.left, m_paintRect.top,
                 SRCCOPY);
}
