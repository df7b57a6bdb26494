// CHtmlDomCollection: elements as they were when it was made (getElementsByTagName, children),
// each held by a counted reference. Counted itself; the receiver releases it.
#pragma once
#include <vector>
#include "platform/html/HtmlDomNode.h"

class CHtmlDomCollection {
public:
    // One reference for the caller.
    static CHtmlDomCollection* Create(const std::vector<CHtmlDomNode*>& elements);
    ULONG AddRef() { return ++m_refs; }
    ULONG Release();
    long GetLength() const { return static_cast<long>(m_items.size()); }
    // nullptr outside the collection.
    CHtmlDomNode* Item(long index) const;

private:
    CHtmlDomCollection() = default;
    ~CHtmlDomCollection() = default;
    ULONG m_refs = 1;
    std::vector<CHtmlDomPtr<CHtmlDomNode>> m_items;
};
