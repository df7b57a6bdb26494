#include "formula/engine/UnionCondition.h"
#include "formula/engine/ConditionServices.h"
#include "formula/engine/UnionGroup.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"

UnionCondition::UnionCondition() : m_pGroups(new CPtrArray) {}

UnionCondition::~UnionCondition() {
    RemoveAll();
    delete m_pGroups;
    m_pGroups = nullptr;
}

void UnionCondition::RemoveAll() {
    for (INT_PTR i = 0; i < m_pGroups->GetSize(); ++i) delete static_cast<UnionGroup*>(m_pGroups->GetAt(i));
    m_pGroups->RemoveAll();
}

UnionGroup* UnionCondition::GetGroup(int index) const {
    if (index < 0 || index >= GetGroupCount()) return nullptr;
    return static_cast<UnionGroup*>(m_pGroups->GetAt(index));
}

void UnionCondition::AddGroup(UnionGroup* group) {
    if (group != nullptr) m_pGroups->Add(group);
}

void UnionCondition::CopyFrom(const UnionCondition* source) {
    if (source == nullptr || source == this) return;
    RemoveAll();
    m_name = source->m_name;
    for (int i = 0; i < source->GetGroupCount(); ++i) {
        auto* group = new UnionGroup();
        group->CopyFrom(source->GetGroup(i));
        AddGroup(group);
    }
}

void UnionCondition::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_name << static_cast<int32_t>(GetGroupCount());
        for (int i = 0; i < GetGroupCount(); ++i) GetGroup(i)->Serialize(ar);
        return;
    }
    int32_t count = 0;
    ar >> m_name >> count;
    // Each entry takes bytes of its own: a count beyond what is left is damage, not a loop.
    if (count < 0 || static_cast<ULONGLONG>(count) > ar.GetBytesLeft()) AfxThrowArchiveException(CArchiveException::endOfFile);
    // A count larger than the archive holds ends in the archive's read exception.
    for (int32_t i = 0; i < count; ++i) {
        auto* group = new UnionGroup();
        try {
            group->Serialize(ar);
        } catch (...) {
            delete group;
            throw;
        }
        AddGroup(group);
    }
}

namespace {

void* CreateCondition() { return new UnionCondition(); }
void DestroyCondition(void* condition) { delete static_cast<UnionCondition*>(condition); }
void SerializeCondition(void* condition, CArchive& ar) { static_cast<UnionCondition*>(condition)->Serialize(ar); }
CString ConditionName(const void* condition) { return static_cast<const UnionCondition*>(condition)->m_name; }

}  // namespace

bool InstallUnionConditionServices() {
    static const ConditionServices services = {CreateCondition, DestroyCondition, SerializeCondition, ConditionName};
    InstallConditionServices(&services);
    return true;
}
