#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"

UnionGroup::UnionGroup()
    : m_firstDay(0), m_lastDay(0), m_stored1(0), m_stored2(0), m_allFlag(0), m_pItems(new CPtrArray) {}

UnionGroup::~UnionGroup() {
    RemoveAll();
    delete m_pItems;
    m_pItems = nullptr;
}

void UnionGroup::RemoveAll() {
    for (INT_PTR i = 0; i < m_pItems->GetSize(); ++i) delete static_cast<UnionItem*>(m_pItems->GetAt(i));
    m_pItems->RemoveAll();
}

UnionItem* UnionGroup::GetItem(int index) const {
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return static_cast<UnionItem*>(m_pItems->GetAt(index));
}

void UnionGroup::AddItem(UnionItem* item) {
    if (item != nullptr) m_pItems->Add(item);
}

void UnionGroup::CopyFrom(const UnionGroup* source) {
    if (source == nullptr || source == this) return;
    RemoveAll();
    m_title = source->m_title;
    m_firstDay = source->m_firstDay;
    m_lastDay = source->m_lastDay;
    m_allFlag = source->m_allFlag;
    for (int i = 0; i < source->GetItemCount(); ++i) {
        auto* item = new UnionItem();
        item->CopyFrom(source->GetItem(i));
        AddItem(item);
    }
}

void UnionGroup::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_title << m_firstDay << m_lastDay << m_stored1 << m_stored2 << static_cast<BYTE>(m_allFlag);
        ar << static_cast<int32_t>(GetItemCount());
        for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->Serialize(ar);
        return;
    }
    BYTE any = 0;
    int32_t count = 0;
    ar >> m_title >> m_firstDay >> m_lastDay >> m_stored1 >> m_stored2 >> any >> count;
    m_allFlag = any;
    // Each entry takes bytes of its own: a count beyond what is left is damage, not a loop.
    if (count < 0 || static_cast<ULONGLONG>(count) > ar.GetBytesLeft()) AfxThrowArchiveException(CArchiveException::endOfFile);
    // A count larger than the archive holds ends in the archive's read exception.
    for (int32_t i = 0; i < count; ++i) {
        auto* item = new UnionItem();
        try {
            item->Serialize(ar);
        } catch (...) {
            delete item;
            throw;
        }
        AddItem(item);
    }
}
