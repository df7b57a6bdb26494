// The common part of the divider bars: the thin strip between stacked (or side-by-side)
// figures of a pane that the user drags to give one side more room. It keeps the ids of the
// objects on either side and resizes them after a drag.
#pragma once
#include <vector>
#include "chartlib/objects/ZqDrawObj.h"

// Room a drag leaves to the far edge of the objects on either side.
constexpr int kDividerEdgeRoom = 10;

class CDividerBar : public CZqDrawObj {
public:
    // vertical: a bar between left and right objects that moves sideways.
    CDividerBar(const RECT& rect, CCutBase* pOwner, CZqView* pHost, bool vertical);

    void Serialize(CArchive&) override {}
    void ReleaseData() override;
    void ResetLinks() override;
    int GetDragLimits(RECT* out, int x, int y) override;
    void AfterMove() override;
    void DrawBackground(CDC* pDC) override;
    int OnLButtonDown(UINT flags, int x, int y, int extra) override;
    int HoverTest(UINT flags, int x, int y) override;

    // Append the object's id above (left of) or below (right of) the bar.
    int AddLinkedA(CZqBase* object) override;
    int AddLinkedB(CZqBase* object) override;
    void LinkA(int32_t objectId) { objectsA.push_back(objectId); }
    void LinkB(int32_t objectId) { objectsB.push_back(objectId); }
    virtual bool HasLinks() const { return !objectsA.empty() || !objectsB.empty(); }
    // In objectsA when which is non-zero, else in objectsB.
    virtual bool HasLinkedId(int32_t objectId, int which) const;
    // The first id of objectsB (which 0) or objectsA; -1 when that list is empty.
    int GetFirstLinkedId(int which) const;

    std::vector<int32_t> objectsA;  // above, or left of, the bar
    std::vector<int32_t> objectsB;  // below, or right of, the bar

protected:
    virtual HCURSOR BarCursor() const = 0;

private:
    CZqBase* Linked(int32_t objectId) const;
    // The logical limits of the bar's leading edge; false when there is no room.
    bool LogicalLimits(RECT* out) const;
    int RunDrag(int x, int y);
    bool m_vertical;
};

// A cursor resource of the program, or the system cursor when the resource is missing.
HCURSOR LoadDividerCursor(int resourceId, LPCSTR systemCursor);
