// CWizardSheetBase: a modal wizard that shows one page at a time in a placeholder's rectangle and
// drives <上一步, 下一步> and 执行. The sheet owns its pages.
#pragma once
#include <vector>
#include "formulaui/manager/WizardPageBase.h"

class CWizardSheetBase : public CVelBaseDialog {
public:
    enum { kBackId = 12323, kNextId = 12324, kExecuteId = 12325 };

    CWizardSheetBase(UINT templateId, CWnd* parent);
    ~CWizardSheetBase() override;
    CWizardSheetBase(const CWizardSheetBase&) = delete;
    CWizardSheetBase& operator=(const CWizardSheetBase&) = delete;

    BOOL OnInitDialog() override;
    void OnCancel() override;

    virtual void OnExecute();
    virtual void OnBack();
    virtual void OnNext();

    void SetPlaceholderId(int id) { m_placeholderId = id; }
    void AddPage(CWizardPageBase* page, int templateId);
    // Takes the page out of the list (not deleted, its window kept); false when not listed.
    bool DetachPage(CWizardPageBase* page);
    void EnableExecute(BOOL enable) { EnableButton(kExecuteId, enable); }
    void EnableBack(BOOL enable) { EnableButton(kBackId, enable); }
    void EnableNext(BOOL enable) { EnableButton(kNextId, enable); }
    void SetExecuteText(LPCSTR text);

    CWizardPageBase* GetActivePage() const;
    int GetActiveIndex() const;
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CWizardPageBase* GetPage(int index) const;
    CWizardPageBase* FindPageById(int templateId) const;

    BOOL ShowPage(CWizardPageBase* page, int direction);
    void ShowFirstPage();
    void ShowLastPage();
    void ShowPageById(int templateId);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void EnableButton(int id, BOOL enable);
    BOOL LeaveActive(int direction);
    // The page a back or next id names from the active one, or null.
    CWizardPageBase* Target(int id, int offset) const;
    void DestroyPages();

    std::vector<CWizardPageBase*> m_pages;
    int m_placeholderId = 0;
};
