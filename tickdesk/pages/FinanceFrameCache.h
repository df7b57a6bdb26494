// FinanceFrameCache: the finance view's last painted frame, kept in a bitmap of the client's
// size. A paint whose inputs hash to the frame's key copies the bitmap; any other draws the
// frame again into the same bitmap first. The key covers everything the paint reads, so a
// missed invalidation cannot show a stale frame.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Rect.h"

// FNV-1a over the bytes of a paint's inputs.
class FrameKey {
public:
    void Add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            m_value = (m_value ^ bytes[i]) * 1099511628211ULL;
    }
    template <class T>
    void Add(const T& value)
    {
        Add(&value, sizeof(value));
    }
    uint64_t Value() const { return m_value; }

private:
    uint64_t m_value = 14695981039346656037ULL;
};

class FinanceFrameCache {
public:
    FinanceFrameCache() = default;
    ~FinanceFrameCache();
    FinanceFrameCache(const FinanceFrameCache&) = delete;
    FinanceFrameCache& operator=(const FinanceFrameCache&) = delete;

    // Copies the target's clip box from the kept frame, drawing the frame first (client
    // coordinates, over black as a new bitmap is) when the key or size changed. False when
    // no bitmap could be had: the caller draws as before.
    bool Paint(CDC* pTarget, const CRect& client, const std::function<uint64_t()>& key,
               const std::function<void(CDC*)>& draw);
    void Reset();
    // How many paints drew the frame (the rest were copies).
    int DrawnCount() const { return m_drawn; }

private:
    bool Prepare(CDC* pTarget, const CRect& client);

    // The drawing code's object wrappers are let go after each frame.
    class CacheDC : public CDC {
    public:
        using CDC::ForgetTemporaries;
    };
    CacheDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap = NULL;
    CSize m_size{0, 0};
    uint64_t m_key = 0;
    bool m_valid = false;
    int m_drawn = 0;
};
