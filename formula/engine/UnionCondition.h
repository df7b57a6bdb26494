// A combination condition: a named list of condition groups, built and stored by the screening,
// alert and back-testing tools and kept by the formula manager in its trees.
#pragma once
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

class CArchive;
class UnionGroup;

class UnionCondition {
public:
    UnionCondition();
    ~UnionCondition();
    UnionCondition(const UnionCondition&) = delete;
    UnionCondition& operator=(const UnionCondition&) = delete;

    // Deletes every group; the array stays.
    void RemoveAll();
    // The name and copies of the groups; nothing for a null source.
    void CopyFrom(const UnionCondition* source);
    // Loading appends the groups read to the array.
    void Serialize(CArchive& ar);

    int GetGroupCount() const { return static_cast<int>(m_pGroups->GetSize()); }
    UnionGroup* GetGroup(int index) const;
    // Takes the group.
    void AddGroup(UnionGroup* group);

    CString m_name;
    CPtrArray* m_pGroups;  // UnionGroup*, owned
};

// Lets value nodes create, store, load and delete the conditions they hold.
bool InstallUnionConditionServices();
