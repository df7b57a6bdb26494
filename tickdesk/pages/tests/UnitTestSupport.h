// Stand-in page views, a stand-in page frame and splitter for the tabbed views and units,
// and a popup owner window for them.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "chartlib/objects/tests/ArchiveBytes.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/MemFile.h"
#include "tickdesk/pages/ZqSplitViewBase.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/UnitSplitter.h"

// A page view that remembers what it was asked to open and has a title of its own.
class CStandInPage : public CViewCutPage {
    DECLARE_DYNCREATE(CStandInPage)
public:
    void BeforeOpen(const ChartOpenRequest& request, int, int, int) override
    {
        opened = request;
        ++openCount;
    }
    void GetTitleText(CString* out) const override { *out = "内容标题"; }
    ChartOpenRequest opened;
    int openCount = 0;
};

// A tabbed view that counts the last-tab message.
class CCountingTabView : public CZqTabManagerView {
    DECLARE_DYNCREATE(CCountingTabView)
public:
    afx_msg LRESULT OnLastTabClosed(WPARAM, LPARAM)
    {
        ++lastTabMessages;
        return 0;
    }
    int lastTabMessages = 0;
    DECLARE_MESSAGE_MAP()
};

// A page frame that lists its pages (and keeps listing them after they went away).
class CStandInPageFrame : public CFrameWnd, public PageFrameHost {
public:
    BOOL IsSplitFrame() const override { return TRUE; }
    const std::vector<CViewCutPage*>* GetFramePages() const override { return &pages; }
    std::vector<CViewCutPage*> pages;
};

// The splitter side of a unit's parent: records the lock calls.
class CStandInSplitter : public CWnd, public UnitSplitter {
public:
    struct Lock {
        BOOL locked;
        BOOL width;
    };
    void SetUnitLock(CWnd* pUnit, int* pSlot, BOOL bLocked, BOOL bWidth) override { locks.push_back({bLocked, bWidth}); }
    BOOL IsPaneId(int nId) const override { return nId == -1 ? noPanes : FALSE; }
    std::vector<Lock> locks;
    BOOL noPanes = FALSE;
};

// Creates a view of type T as a visible child of the parent and runs its initial update.
template <class T>
T* MakeView(CWnd* pParent, CRect rect = CRect(0, 0, 400, 300))
{
    auto* view = new T;  // a view deletes itself with its window
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParent, 1, nullptr))
        return nullptr;
    view->OnInitialUpdate();
    return view;
}

inline std::vector<BYTE> StoreRecord(CObject* pObject)
{
    return ArchiveBytes([&](CArchive& ar) { pObject->Serialize(ar); });
}

// Reads the bytes into the object; false when the archive refused them.
inline bool LoadRecord(CObject* pObject, std::vector<BYTE> bytes)
{
    try {
        return LoadArchive(std::move(bytes), [&](CArchive& ar) { pObject->Serialize(ar); }) == 0;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

inline CString TabText(CZqTabManagerView* view, int i)
{
    TabItem* item = view->GetCoolTab() != nullptr ? view->GetCoolTab()->GetItemPtr(i) : nullptr;
    return item != nullptr ? item->text : CString("<none>");
}
