// Shared pieces of the quote table tests: the display settings loaded once, fonts of a known
// height, line definitions and a memory DC to paint into.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/quotepanels/DrawRTable.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "shared/market/CommNotify.h"
#include "shared/market/StockEntry.h"

inline void LoadSettingsOnce()
{
    static const bool loaded = GetPublicData()->LoadDefaults() != 0;
    (void)loaded;
}

// The completed-receipt notice of an answer of length bytes at data.
inline CommNotify AnswerNotice(const void* data, size_t length)
{
    CommNotify n{};
    n.subKind = kCommComplete;
    n.total = static_cast<int32_t>(length);
    n.data = data;
    return n;
}

// Hands the packet to the object's answer entry; true when it was taken.
template <typename Object>
bool TakeAnswer(Object& object, const std::vector<uint8_t>& packet, CZqView* host)
{
    CommNotify n = AnswerNotice(packet.data(), packet.size());
    return object.OnUpdate(&n, host) != 0;
}

inline COLORREF SettingColor(int16_t id)
{
    LoadSettingsOnce();
    const ColorItem* item = GetPublicData()->FindColorItem(id);
    return item != nullptr ? item->color : CLR_INVALID;
}

inline int TextHeightOf(CFont* font)
{
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, font->GetSafeHandle());
    SIZE size{};
    ::GetTextExtentPoint32A(dc, "A", 1, &size);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return size.cy;
}

// A font item whose text is height pixels high (the nearest the installed faces give).
inline std::unique_ptr<FontItem> MakeFont(int height)
{
    auto item = std::make_unique<FontItem>();
    for (int asked = height; asked > height / 2; --asked) {
        LOGFONTA lf{};
        lf.lfHeight = asked;
        lf.lfCharSet = DEFAULT_CHARSET;
        std::strcpy(lf.lfFaceName, "Arial");
        delete item->font;
        item->font = new CFont;
        item->font->CreateFontIndirect(&lf);
        if (TextHeightOf(item->font) <= height)
            break;
    }
    return item;
}

inline RTableLineDef Line(int size, uint16_t flagsWord, uint16_t format = DT_RIGHT, const char* label = "",
                          const COLORREF* valueColor = nullptr)
{
    RTableLineDef def;
    def.Init(size, label, flagsWord, format, nullptr, valueColor, 0);
    return def;
}

inline std::vector<RTableLineDef> Lines(int count, int size, uint16_t flagsWord, uint16_t format = DT_RIGHT)
{
    return std::vector<RTableLineDef>(static_cast<size_t>(count), Line(size, flagsWord, format));
}

// A 32-bit memory DC of the size, filled black.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height) : w(width), h(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc.Attach(::CreateCompatibleDC(NULL));
        bitmap = ::CreateDIBSection(dc.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, NULL, 0);
        old = ::SelectObject(dc.GetSafeHdc(), bitmap);
        RECT all{0, 0, width, height};
        ::FillRect(dc.GetSafeHdc(), &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    ~MemoryCanvas()
    {
        ::SelectObject(dc.GetSafeHdc(), old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc.Detach());
    }
    // Pixels of the colour inside the rectangle.
    int Count(const RECT& r, COLORREF color)
    {
        int n = 0;
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, h); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, w); ++x)
                if (dc.GetPixel(x, y) == color)
                    ++n;
        return n;
    }
    int CountNot(const RECT& r, COLORREF color)
    {
        const int all = std::max(0, static_cast<int>(std::min<int>(r.bottom, h) - std::max<int>(r.top, 0))) *
                        std::max(0, static_cast<int>(std::min<int>(r.right, w) - std::max<int>(r.left, 0)));
        return all - Count(r, color);
    }

    CDC dc;
    int w;
    int h;
    void* bits = nullptr;
    HBITMAP bitmap = NULL;
    HGDIOBJ old = NULL;
};

// Answers placed against an inaccessible page, so a read past their end faults.
class GuardedBytes {
public:
    GuardedBytes()
    {
        SYSTEM_INFO info;
        ::GetSystemInfo(&info);
        page = info.dwPageSize;
        base = static_cast<uint8_t*>(::VirtualAlloc(nullptr, page * 2, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        ::VirtualProtect(base + page, page, PAGE_NOACCESS, &old);
    }
    ~GuardedBytes() { ::VirtualFree(base, 0, MEM_RELEASE); }
    // The bytes copied so that they end at the guard page.
    const uint8_t* Place(const uint8_t* bytes, size_t length)
    {
        uint8_t* at = base + page - length;
        if (length > 0)
            std::memcpy(at, bytes, length);
        return at;
    }
    size_t page = 0;
    uint8_t* base = nullptr;
};
