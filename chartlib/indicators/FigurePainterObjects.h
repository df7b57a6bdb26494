// The pens and brushes of one figure-painter call: made once, selected through the printing
// context only when the choice changes, and deleted with the previous pen and brush put back
// however the call ends.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PrintColorDC.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Pen.h"

HPEN CreateColorItemPen(const ColorItem* item);

class PassObjects {
public:
    explicit PassObjects(CPrintColorDC* dc)
        : m_dc(dc), m_oldPen(::GetCurrentObject(dc->GetSafeHdc(), OBJ_PEN)),
          m_oldBrush(::GetCurrentObject(dc->GetSafeHdc(), OBJ_BRUSH))
    {
    }
    ~PassObjects()
    {
        ::SelectObject(m_dc->GetSafeHdc(), m_oldPen);
        ::SelectObject(m_dc->GetSafeHdc(), m_oldBrush);
    }
    PassObjects(const PassObjects&) = delete;
    PassObjects& operator=(const PassObjects&) = delete;

    CPen* MakePen(const ColorItem* item)
    {
        auto pen = std::make_unique<CPen>();
        pen->Attach(CreateColorItemPen(item));
        m_pens.push_back(std::move(pen));
        return m_pens.back().get();
    }
    CBrush* MakeBrush(const ColorItem* item)
    {
        m_brushes.push_back(std::make_unique<CBrush>(item != nullptr ? item->color : RGB(0, 0, 0)));
        return m_brushes.back().get();
    }
    void Select(CPen* pen)
    {
        if (pen != m_pen) {
            m_dc->SelectPen(pen);
            m_pen = pen;
        }
    }
    void Select(CBrush* brush)
    {
        if (brush != m_brush) {
            m_dc->SelectBrush(brush);
            m_brush = brush;
        }
    }

private:
    CPrintColorDC* m_dc;
    HGDIOBJ m_oldPen;
    HGDIOBJ m_oldBrush;
    CPen* m_pen = nullptr;
    CBrush* m_brush = nullptr;
    std::vector<std::unique_ptr<CPen>> m_pens;
    std::vector<std::unique_ptr<CBrush>> m_brushes;
};
