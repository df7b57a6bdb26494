#include "platform/html/HtmlDomCollection.h"

CHtmlDomCollection* CHtmlDomCollection::Create(const std::vector<CHtmlDomNode*>& elements)
{
    CHtmlDomCollection* c = new CHtmlDomCollection();
    c->m_items.assign(elements.begin(), elements.end());
    return c;
}

ULONG CHtmlDomCollection::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

CHtmlDomNode* CHtmlDomCollection::Item(long index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return nullptr;
    return m_items[static_cast<size_t>(index)].Get();
}
