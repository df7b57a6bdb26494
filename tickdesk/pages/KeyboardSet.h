// CKeyboardSet: the "自定义键盘" page of the system settings sheet. It lists the hot-key
// templates of the Keyboard folder (the current one selected), shows the hot-key items of the
// loaded tables, edits one item, and saves, saves under a new name or deletes a template.
// Template names become file names in the Keyboard folder: only plain names are taken.
#pragma once
#include <functional>
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/StringArray.h"
#include "tickdesk/pages/ZqPropertyPageBase.h"

class CHotKeyItem;

// Edits one hot-key item in the key dialog owned by the page; true on OK (the item changed).
using HotKeyItemEditor = std::function<bool(CWnd* pOwner, CHotKeyItem* item)>;

class CKeyboardSet : public CZqPropertyPageBase {
    DECLARE_DYNCREATE(CKeyboardSet)
public:
    enum { IDD = 30851 };
    static constexpr int kTemplateCombo = 10219;
    static constexpr int kKeyList = 10158;
    static constexpr int kItemIcon = 10157;

    CKeyboardSet();
    explicit CKeyboardSet(CZqChildFrame* pFrame);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // The sheet's OK saves the current template once the page was shown: the sheet makes
    // every page at its start, and an OK that never showed this one has nothing of it to save
    // (nor a template name to ask for).
    void OnOK() override;

    afx_msg void OnTemplateSelected();
    afx_msg void OnSave();
    afx_msg void OnSaveAs();
    afx_msg void OnDeleteTemplate();
    afx_msg void OnEditItem();

    // The key dialog of an item (the settings put theirs in place; without one an edit
    // changes nothing); returns the previous editor.
    static HotKeyItemEditor SetItemEditor(HotKeyItemEditor editor);

    CComboBox m_templates;
    CListCtrl m_keys;
    CImageList m_images;

protected:
    // A name asked for with the names listed refused; empty after Cancel.
    CString AskTemplateName();
    // Why a typed name cannot name a template file; empty when it can.
    CString RefusalOfName(const CString& name) const;
    // Adds a name to the combo box and selects it; false when it could not be added.
    bool AddAndSelect(const CString& name);
    void SaveUnder(const CString& name);
    void ListTemplates();
    // The selected template's row with its name and file; -1 for none or no plain name.
    int SelectedTemplate(CString& name, CString& path) const;
    void RefillKeys();
    void ListedNames(CStringArray& names) const;

    bool m_shown = false;

    afx_msg void OnKeyListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnKeyListIgnored(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};

// Loads the hot-key template the current page style names (at start-up and when the page
// frame asks); false when it names none that can be read.
bool ApplyHotKeyTemplate();
