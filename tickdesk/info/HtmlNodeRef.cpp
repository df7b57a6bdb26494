/*
 * Routes construction, copying, assignment and destruction through Assign, so each reference taken
 * is matched by one release, self-assignment included.
 */
#include "tickdesk/info/HtmlNodeRef.h"

CHtmlNodeRef::CHtmlNodeRef(CHtmlDomNode* pNode) { Assign(m_pNode, pNode); }

CHtmlNodeRef::CHtmlNodeRef(const CHtmlNodeRef& other) { Assign(m_pNode, other.m_pNode); }

CHtmlNodeRef& CHtmlNodeRef::operator=(const CHtmlNodeRef& other)
{
    Assign(m_pNode, other.m_pNode);
    return *this;
}

CHtmlNodeRef::~CHtmlNodeRef() { Assign(m_pNode, static_cast<CHtmlDomNode*>(nullptr)); }
