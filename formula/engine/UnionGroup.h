// One group of a combination condition: a look-back window in days and the items that must
// all hold in it, or of which one suffices.
#pragma once
#include <cstdint>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"

class CArchive;
class UnionItem;

class UnionGroup {
public:
    UnionGroup();
    ~UnionGroup();
    UnionGroup(const UnionGroup&) = delete;
    UnionGroup& operator=(const UnionGroup&) = delete;

    // Deletes every item; the array stays.
    void RemoveAll();
    // Title, days and the any flag, and copies of the items; the two stored fields are not
    // copied. Nothing for a null source.
    void CopyFrom(const UnionGroup* source);
    // Loading appends the items read to the array.
    void Serialize(CArchive& ar);

    int GetItemCount() const { return static_cast<int>(m_pItems->GetSize()); }
    UnionItem* GetItem(int index) const;
    // Takes the item.
    void AddItem(UnionItem* item);

    CString m_title;     // "向前%i-%i天之间,下列条件同时成立" and the like, made by the tools
    int32_t m_firstDay;  // start of the look-back window
    int32_t m_lastDay;   // end of the window, not below the first day
    int32_t m_stored1;   // stored with the group, read by nobody
    int32_t m_stored2;
    uint8_t m_allFlag;   // 1: all items must hold (条件相与); 0: one suffices (条件相或)
    CPtrArray* m_pItems;  // UnionItem*, owned
};
