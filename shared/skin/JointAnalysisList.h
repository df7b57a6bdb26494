// CJointAnalysisList: the small report list of the joint-analysis dialog: full-row selection,
// the views' list background, and a header subclassed on the dialog's request.
#pragma once
#include <cstdint>
#include <memory>
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"
#include "shared/skin/JointHeaderCtrl.h"

class CJointAnalysisList : public CListCtrl {
public:
    CJointAnalysisList() = default;
    ~CJointAnalysisList() override;

    // Subclasses the list's header with a header object that keeps nValue.
    BOOL SubclassHeader(int32_t nValue);
    CJointHeaderCtrl* GetJointHeader() const { return m_pHeader.get(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void DropHeader();

    CImageList m_imageList;
    std::unique_ptr<CJointHeaderCtrl> m_pHeader;
};
