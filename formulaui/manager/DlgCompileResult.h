// CDlgCompileResult: the band under the formula source that lists a compile's errors, or that it
// passed. It is the engine's compile-error window while it exists.
#pragma once
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"
#include "shared/skin/VelBaseDialog.h"

class CompileError;

inline constexpr UINT kCompileResultTemplate = 141;

class CDlgCompileResult : public CVelBaseDialog {
public:
    enum : UINT { kResultList = 1104, kResultImages = 134 };

    // view: the source view whose text the first error selects (a rich edit).
    CDlgCompileResult(CWnd* parent, CWnd* view);
    ~CDlgCompileResult() override;

    // Adds the line of an error record, or the pass line for null.
    void AddResultLine(const CompileError* record);
    void Clear();
    // The line of a record as the list shows it.
    static CString FormatResultLine(const CompileError* record);
    CListCtrl& GetList() { return m_list; }

    BOOL OnInitDialog() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CListCtrl m_list;
    CImageList m_images;
    CWnd* m_pView;
};
