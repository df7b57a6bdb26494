#include "tickdesk/pages/FinanceFrameCache.h"

FinanceFrameCache::~FinanceFrameCache() { Reset(); }

void FinanceFrameCache::Reset()
{
    if (m_dc.GetSafeHdc() != NULL) {
        if (m_hOldBitmap != NULL)
            ::SelectObject(m_dc.GetSafeHdc(), m_hOldBitmap);
        m_dc.ForgetTemporaries();
        m_dc.DeleteDC();
    }
    m_hOldBitmap = NULL;
    m_bitmap.DeleteObject();
    m_size = CSize(0, 0);
    m_valid = false;
}

bool FinanceFrameCache::Prepare(CDC* pTarget, const CRect& client)
{
    if (m_dc.GetSafeHdc() != NULL && m_size == client.Size())
        return true;
    Reset();
    if (!m_dc.CreateCompatibleDC(pTarget))
        return false;
    if (!m_bitmap.CreateCompatibleBitmap(pTarget, client.Width(), client.Height())) {
        m_dc.DeleteDC();
        return false;
    }
    m_hOldBitmap = ::SelectObject(m_dc.GetSafeHdc(), m_bitmap.GetSafeHandle());
    m_size = client.Size();
    return true;
}

bool FinanceFrameCache::Paint(CDC* pTarget, const CRect& client, const std::function<uint64_t()>& key,
                              const std::function<void(CDC*)>& draw)
{
    if (pTarget == nullptr || pTarget->GetSafeHdc() == NULL || pTarget->IsPrinting() || client.IsRectEmpty())
        return false;
    if (!Prepare(pTarget, client))
        return false;
    if (!m_valid || m_key != key()) {
        // A bitmap drawn again starts as a new one does: black, whatever the last frame left.
        m_dc.PatBlt(0, 0, m_size.cx, m_size.cy, BLACKNESS);
        draw(&m_dc);
        m_dc.ForgetTemporaries();
        // Drawing settles what it derives (a figure's unit): the key of the state it leaves
        // is the one the next unchanged paint finds.
        m_key = key();
        m_valid = true;
        ++m_drawn;
    }
    CRect clip;
    pTarget->GetClipBox(&clip);
    clip.IntersectRect(&clip, CRect(0, 0, m_size.cx, m_size.cy));
    if (!clip.IsRectEmpty())
        pTarget->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &m_dc, clip.left, clip.top, SRCCOPY);
    return true;
}
