// CNewsTreeCtrl: the information tree control. Information trees (kinds 2 to 4) own their
// items' InfoTreeItem records and open an item on a click on its label or on Enter; command
// trees (kind 1, the function bar's) carry command ids as item data and run them on a double
// click. The tree saves its selected item's name when it goes.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/TreeCtrl.h"
#include "tickdesk/info/InfoTreeItem.h"

struct CommNotify;
class CZqChildFrame;

constexpr uint8_t kNewsTreeCommandKind = 1;
constexpr uint8_t kNewsTreeFocusKind = 2;
constexpr uint8_t kNewsTreeInfoMode = 3;
constexpr uint8_t kNewsTreeOtherKind = 4;
constexpr int kNewsTreeFolderImage = 9;
constexpr int kNewsTreeItemImage = 2;
constexpr int kNewsTreeChildImage = 42;
constexpr int kNewsTreeChildSelectedImage = 65;
constexpr UINT kNewsTreeExpandCommand = 57609;
constexpr UINT kNewsTreeCollapseCommand = 57610;
constexpr uint16_t kSelectStockAnswer = 0x0506;
// The answer text of a stock selection starts here.
constexpr int kSelectStockTextAt = 280;

class CNewsTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CNewsTreeCtrl)
public:
    CNewsTreeCtrl();
    ~CNewsTreeCtrl() override;

    uint8_t m_nMode = 0;                   // the tree kind
    CString m_strTreeFile = "InfoTree.ini";  // in the Setting folder

    // A folder node (no record) or an item owning the record, at the end of the parent.
    HTREEITEM InsertNode(LPCSTR text, HTREEITEM parent);
    HTREEITEM InsertRecordItem(LPCSTR text, HTREEITEM parent, InfoTreeItem* record);
    const InfoTreeItem* GetRecord(HTREEITEM item) const;
    // Depth first from start (the first top-level item when null), through children and then
    // the following siblings: the first item whose text equals text ignoring case.
    HTREEITEM FindItem(LPCSTR text, HTREEITEM start = nullptr) const;
    HTREEITEM FindItemByText(LPCSTR text, HTREEITEM start = nullptr) const { return FindItem(text, start); }
    // Whether an item from start on (depth first) carries the data; false for 0.
    bool FindItemByData(DWORD_PTR data, HTREEITEM start = nullptr) const;
    // The item whose record has the id; null for 0 or none.
    HTREEITEM FindItemById(uint32_t id) const;
    // A stored list under the node (top level when it is not found); nothing when an item of
    // that text is already there. With flag, expanded and selected.
    HTREEITEM AddMyInfoItem(LPCSTR node, LPCSTR text, int32_t kind, LPCSTR path, int32_t flag);
    // The new item under the first item named parent (the root when none), images 42/65;
    // nothing when that parent already has a descendant of the name.
    HTREEITEM AddChildItem(LPCSTR parent, LPCSTR name, int32_t kind, LPCSTR path, BOOL select);
    // The code on the item and all its descendants (every root item for null).
    void ExpandBranch(HTREEITEM item, UINT code);
    // Releases the records of the item's subtree (the whole tree for null); command trees
    // hold none.
    virtual void DeleteItemData(HTREEITEM item);
    // The records of the subtree first, then the item.
    void DeleteItemAndData(HTREEITEM item);

    // Opens the item: requests its column, shows its favourites, opens its link or runs its
    // stock selection. Nothing unless the tree sits in the information tree bar and a page
    // frame is active.
    void OpenItem(HTREEITEM item);
    // "VEL Comm Data": an activation request (wParam the message's number; lParam the item
    // or 0 for the selected one) or an answer; 1 when a selection answer became a block.
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    // The selection answer as the item's block file; the block name, empty when nothing
    // was written.
    CString WriteSelectionBlock(const InfoTreeItem& record, const uint8_t* packet, int length);
    // The item's right-button menu: "折叠" (57610) when it is expanded, else "展开" (57609);
    // none for an item without children. The caller destroys it.
    HMENU BuildItemMenu(HTREEITEM item) const;
    // The owner word of the tree's column requests.
    uint32_t GetRequesterId() const { return m_nRequesterId; }

    // What a double click on a command tree's item does (the function bar's trees).
    virtual void RunCommandItem(HTREEITEM item);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void ReleaseOne(HTREEITEM item);
    bool IsOwnItem(HTREEITEM item) const;
    // The item after this one in depth-first order (null after the last).
    HTREEITEM NextInDepthOrder(HTREEITEM item) const;
    HTREEITEM LabelItemAt(CPoint point) const;
    void ToggleOrOpen(HTREEITEM item);
    bool CheckTreeFileValue(const InfoTreeItem& record, const CString& text, const CString& treePath);
    void OpenColumn(const InfoTreeItem& record, const CString& text, CZqChildFrame* from);
    void OpenStoredList(const InfoTreeItem& record, const CString& text);
    void OpenLink(const CString& name);
    void RunSelection(const InfoTreeItem& record);
    void ShowItemMenu(CPoint screen);
    void SaveSelection();

    uint32_t m_nRequesterId;
};
