// CHtmlStyleRef: an element's inline style. Its property operations come with the formatting
// commands; here it is held, copied and told valid like every wrapper.
#pragma once
#include <windows.h>
#include "platform/html/HtmlDomStyle.h"

class CHtmlStyleRef {
public:
    CHtmlStyleRef() = default;
    explicit CHtmlStyleRef(CHtmlDomStyle* pStyle);  // keeps its own reference
    CHtmlStyleRef(const CHtmlStyleRef& other);
    CHtmlStyleRef& operator=(const CHtmlStyleRef& other);
    ~CHtmlStyleRef();

    virtual BOOL IsValid() const { return m_pStyle != nullptr; }
    CHtmlDomStyle* GetStyle() const { return m_pStyle; }

private:
    void Set(CHtmlDomStyle* pStyle);
    CHtmlDomStyle* m_pStyle = nullptr;
};
