// CFigureGroup: figures of one pane that share one rectangle, kept as an ordered list of
// their ids; the first is the group's leading figure. It draws nothing itself.
#pragma once
#include <cstdint>
#include <vector>
#include "chartlib/objects/ZqBase.h"

class CFigureGroup : public CZqBase {
public:
    CFigureGroup(const RECT& rect, CZqView* pHost, CCutBase* pOwner);

    // Its class is CZqBase's: a group is never stored as an object of its own.
    CRuntimeClass* GetRuntimeClass() const override { return RUNTIME_CLASS(CZqBase); }
    void Serialize(CArchive&) override {}
    // A non-empty rectangle becomes the group's; then every member lies on the group's.
    void MoveTo(RECT rect) override;

    void AddMember(int32_t memberId, bool growRect);
    int HasMember(int32_t memberId) const;
    // Removes every occurrence; with relayout the members are laid on the group again.
    int RemoveMember(int32_t memberId, bool relayout);
    int IndexOfMember(int32_t memberId, int16_t* out) const;
    // The owner pane's child of the id at index; null out of range or without owner.
    CZqBase* GetMember(int index) const;
    CZqBase* FirstMember() const { return GetMember(0); }
    CZqBase* LastMember() const { return GetMember(static_cast<int>(memberIds.size()) - 1); }

    std::vector<int32_t> memberIds;
};
