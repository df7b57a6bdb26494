/*
 * Keeps several figures on one rectangle by storing only their ids and looking each one up in the
 * owner pane when needed. Changes of size or membership go through MoveTo, which lays every member
 * found on the group's bounds. An id the pane does not know is skipped.
 */
#include "chartlib/objects/FigureGroup.h"
#include <algorithm>
#include "chartlib/objects/CutBase.h"

CFigureGroup::CFigureGroup(const RECT& rect, CZqView* pHost, CCutBase* pOwner) : CZqBase(rect)
{
    host = pHost;
    owner = pOwner;
    stateBits = static_cast<uint8_t>(stateBits | kZqStateGroup);
}

void CFigureGroup::MoveTo(RECT rect)
{
    if (!::IsRectEmpty(&rect))
        bounds = rect;
    for (size_t i = 0; i < memberIds.size(); ++i)
        if (CZqBase* member = GetMember(static_cast<int>(i)))
            member->MoveTo(bounds);
}

void CFigureGroup::AddMember(int32_t memberId, bool growRect)
{
    // Stays empty for the first member or without growRect, and MoveTo then keeps the current
    // bounds. Otherwise a leading figure at 0,0,100,50 and a new one at 0,50,100,80 give the group
    // 0,0,100,80.
    CRect joined;
    if (growRect && !memberIds.empty()) {
        const CZqBase* leading = FirstMember();
        const CZqBase* added = owner != nullptr ? owner->FindChildById(memberId) : nullptr;
        if (leading != nullptr)
            joined = leading->bounds;
        if (added != nullptr)
            joined.UnionRect(&joined, &added->bounds);
    }
    memberIds.push_back(memberId);
    MoveTo(joined);
}

int CFigureGroup::HasMember(int32_t memberId) const
{
    return std::find(memberIds.begin(), memberIds.end(), memberId) != memberIds.end() ? 1 : 0;
}

int CFigureGroup::RemoveMember(int32_t memberId, bool relayout)
{
    // The remaining ids keep their order, so the leading figure changes only if it is the one
    // removed.
    const auto end = std::remove(memberIds.begin(), memberIds.end(), memberId);
    const bool removed = end != memberIds.end();
    memberIds.erase(end, memberIds.end());
    if (relayout)
        MoveTo(CRect());
    return removed ? 1 : 0;
}

int CFigureGroup::IndexOfMember(int32_t memberId, int16_t* out) const
{
    const auto it = std::find(memberIds.begin(), memberIds.end(), memberId);
    if (it == memberIds.end())
        return 0;
    // On a miss the caller's value is left untouched.
    if (out != nullptr)
        *out = static_cast<int16_t>(it - memberIds.begin());
    return 1;
}

CZqBase* CFigureGroup::GetMember(int index) const
{
    if (owner == nullptr || index < 0 || static_cast<size_t>(index) >= memberIds.size())
        return nullptr;
    return owner->FindChildById(memberIds[static_cast<size_t>(index)]);
}
