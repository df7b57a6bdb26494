// CNewsTreeCtrl: the information tree control (in its least form): a tree whose items own
// their InfoTreeItem records; a mode byte says what it serves (3: the information tree bar).
#pragma once
#include <cstdint>
#include "platform/classlib/TreeCtrl.h"
#include "tickdesk/info/InfoTreeItem.h"

constexpr uint8_t kNewsTreeInfoMode = 3;
constexpr int kNewsTreeFolderImage = 9;
constexpr int kNewsTreeItemImage = 2;

class CNewsTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CNewsTreeCtrl)
public:
    CNewsTreeCtrl() = default;
    ~CNewsTreeCtrl() override;

    uint8_t m_nMode = 0;

    // A folder node (no record) or an item owning the record, at the end of the parent.
    HTREEITEM InsertNode(LPCSTR text, HTREEITEM parent);
    HTREEITEM InsertRecordItem(LPCSTR text, HTREEITEM parent, InfoTreeItem* record);
    const InfoTreeItem* GetRecord(HTREEITEM item) const;
    // Depth first from start (the first top-level item when null), through children and then
    // the following siblings: the first item whose text equals text ignoring case.
    HTREEITEM FindItem(LPCSTR text, HTREEITEM start = nullptr) const;
    // A stored list under the node (top level when it is not found); nothing when an item of
    // that text is already there. With flag, expanded and selected.
    HTREEITEM AddMyInfoItem(LPCSTR node, LPCSTR text, int32_t kind, LPCSTR path, int32_t flag);
    // Releases the records of the item's subtree (the whole tree for null).
    virtual void DeleteItemData(HTREEITEM item);
    // The records of the subtree first, then the item.
    void DeleteItemAndData(HTREEITEM item);

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ReleaseOne(HTREEITEM item);
};
