/*
 * Prepares a memory context over the target's clip box, or borrows the target's own handles when
 * that is not possible; the destructor copies the picture back or gives the handles up, so the
 * target must outlive this object.
 */
#include "platform/classlib/BufferDC.h"

CBufferDC::CBufferDC(CDC* pTarget) : m_pTarget(pTarget)
{
    if (pTarget == nullptr || pTarget->m_hDC == NULL)
        return;
    pTarget->GetClipBox(&m_rect);
    if (!pTarget->IsPrinting() && !m_rect.IsRectEmpty() && CreateCompatibleDC(pTarget)) {
        if (m_bitmap.CreateCompatibleBitmap(pTarget, m_rect.Width(), m_rect.Height())) {
            m_pOldBitmap = SelectObject(&m_bitmap);
            // With a clip box at (40, 10), drawing at (40, 10) lands on bitmap pixel (0, 0).
            SetWindowOrg(m_rect.left, m_rect.top);
            m_bOffScreen = TRUE;
            return;
        }
        DeleteDC();
    }
    // Drawing goes to the target itself.
    m_hDC = pTarget->m_hDC;
    m_hAttribDC = pTarget->m_hAttribDC;
    m_bPrinting = pTarget->m_bPrinting;
}

CBufferDC::~CBufferDC()
{
    if (!m_bOffScreen) {
        ForgetTemporaries();
        m_hAttribDC = NULL;
        Detach();
        return;
    }
    m_pTarget->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a context.
    SelectObject(m_pOldBitmap);
    ForgetTemporaries();
    m_bitmap.DeleteObject();
    DeleteDC();
}
