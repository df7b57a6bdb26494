// A memory picture to paint into and a stand-in owner figure.
#pragma once
#include <windows.h>
#include <set>
#include <utility>
#include <vector>
#include "chartlib/indicators/ChartIcons.h"
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/indicators/FigurePainter.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"

// A 32-bit DIB section selected into a memory DC: GDI draws into the same memory that the tests
// read through m_bits. The constructor and destructor hold the whole life of the DC and the
// bitmap.
class MemoryPicture {
public:
    MemoryPicture(int w, int h) : m_w(w), m_h(h)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        // The negative height makes the bitmap top-down, so pixel (x, y) is m_bits[y * m_w + x].
        // That index also relies on 32 bits per pixel, where rows have no padding.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        HDC screen = ::GetDC(nullptr);
        m_dc.Attach(::CreateCompatibleDC(screen));
        ::ReleaseDC(nullptr, screen);
        m_bitmap = ::CreateDIBSection(m_dc.GetSafeHdc(), &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        // The DC's first bitmap is kept because GDI does not delete a bitmap that is still
        // selected; the destructor puts it back before deleting m_bitmap.
        m_old = ::SelectObject(m_dc.GetSafeHdc(), m_bitmap);
        Clear();
    }
    ~MemoryPicture()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc.Detach());
    }
    void Clear() { std::fill(m_bits, m_bits + m_w * m_h, 0u); }
    bool Set(int x, int y) const
    {
        ::GdiFlush();
        // The mask drops the top byte, which is not colour, so a black pixel counts as unset.
        // Points outside the picture give false, so tests may probe past the edges.
        return x >= 0 && y >= 0 && x < m_w && y < m_h && (m_bits[y * m_w + x] & 0xFFFFFF) != 0;
    }
    std::set<std::pair<int, int>> Pixels() const
    {
        ::GdiFlush();
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                if (m_bits[y * m_w + x] & 0xFFFFFF)
                    out.emplace(x, y);
        return out;
    }
    // Columns and rows with any set pixel.
    RECT Bounds() const
    {
        // Right and bottom are inclusive, unlike the usual RECT. An empty picture keeps the start
        // values, so a 400 x 300 one gives (400, 300)-(-1, -1) with left greater than right.
        RECT r{m_w, m_h, -1, -1};
        for (auto [x, y] : Pixels()) {
            r.left = std::min<LONG>(r.left, x);
            r.top = std::min<LONG>(r.top, y);
            r.right = std::max<LONG>(r.right, x);
            r.bottom = std::max<LONG>(r.bottom, y);
        }
        return r;
    }
    CDC* dc() { return &m_dc; }
    // The pixels, top row first, once the drawing so far has reached them.
    const uint32_t* Bits() const
    {
        ::GdiFlush();
        return m_bits;
    }
    int m_w, m_h;

private:
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

// The display settings' default colours, loaded once for the tests that read them.
inline void EnsureDisplayDefaults()
{
    // The static initialiser runs once per process, so later calls keep what a test has changed in
    // the settings since.
    static const bool loaded = (GetPublicData()->LoadDefaults(), true);
    (void)loaded;
}

// Answers the painter's questions from public fields that a test sets beforehand. OrTitleMarkState
// goes the other way and gathers the bits it is given in markState.
class StubOwner : public ChartPainterOwner {
public:
    CChartPainter* painter = nullptr;
    uint32_t style = 0;
    bool modeBit1 = false;
    int markKind = 0, markIndex = 0;
    uint32_t markState = 0;
    int pictureNumber = -1;
    std::vector<ChartSignalSeries> series;
    const CZqBase* ownerObject = nullptr;
    CChartPainter* GetPainter() override { return painter; }
    const CZqBase* GetOwnerObject() const override { return ownerObject; }
    // Returns the masked bits rather than 0 or 1: style 6 with flag 4 gives 4.
    int TestFigureFlag(int flag) override { return static_cast<int>(style) & flag; }
    bool IsModeBit1Set() override { return modeBit1; }
    uint32_t GetFigureStyle() override { return style; }
    bool GetTimeText(double position, int format, CString& out) override
    {
        // Shows both arguments in the text, so a label proves what was asked: format 3 at position
        // 101 gives "3:101".
        out.Format("%d:%g", format, position);
        return true;
    }
    int GetPictureNumber() override { return pictureNumber; }
    int GetTitleMarkKind() override { return markKind; }
    int GetTitleMarkIndex() override { return markIndex; }
    void OrTitleMarkState(uint32_t bits) override { markState |= bits; }
    int GetExtremeBar(bool lowest) override { return lowest ? 3 : 7; }
    int GetSignalSeriesCount() override { return static_cast<int>(series.size()); }
    // The pointer goes into the vector, so it lasts until series is resized; i must be below the
    // count.
    const ChartSignalSeries* GetSignalSeries(int i) override { return &series[i]; }
};

// Records what is drawn instead of drawing it.
class RecordingIcons : public ChartIcons {
public:
    bool hasList = true;
    std::vector<int> icons;
    std::vector<CString> pictures;
    bool HasImageList() override { return hasList; }
    // Keeps the index alone, in call order, which lets a test compare the sequence of icons.
    void DrawIcon(CDC*, int index, int, int, int) override { icons.push_back(index); }
    bool DrawPicture(CDC*, const CString& path, int, int, int, int) override
    {
        pictures.push_back(path);
        return true;
    }
};
