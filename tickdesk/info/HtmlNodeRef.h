// CHtmlNodeRef and the wrappers built on it hold counted references to nodes of the document
// model and speak the program's multibyte text. Copying adds a reference to every pointer
// copied, assigning releases what it overwrites, the destructor releases them last member
// first. IsValid tells whether the object the class is about is there; every other operation
// needs a valid wrapper. Wrappers are returned by value.
#pragma once
#include "platform/html/HtmlDomNode.h"

class CHtmlNodeRef {
public:
    CHtmlNodeRef() = default;
    // Keeps its own reference to the node.
    explicit CHtmlNodeRef(CHtmlDomNode* pNode);
    CHtmlNodeRef(const CHtmlNodeRef& other);
    CHtmlNodeRef& operator=(const CHtmlNodeRef& other);
    ~CHtmlNodeRef();

    virtual BOOL IsValid() const { return m_pNode != nullptr; }
    CHtmlDomNode* GetNode() const { return m_pNode; }

protected:
    // Replaces a held pointer: the new one gains a reference before the old one loses its own.
    template <class T>
    static void Assign(T*& member, T* value)
    {
        if (value != nullptr)
            value->AddRef();
        T* old = member;
        member = value;
        if (old != nullptr)
            old->Release();
    }

    CHtmlDomNode* m_pNode = nullptr;
};
