// CMemoInfoDataBrowseDlg: the memo browser "备忘录浏览器", the single modeless window in which
// the user keeps dated notes on a stock. The memos of the stock are listed by subject and
// date; each is a record of the stock's index file and a text file of its own (MemoFiles.h).
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/DateTimeCtrl.h"
#include "shared/market/MemoRecord.h"
#include "shared/market/StockKey.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelListCtrlBase.h"

class CRichEditViewExt;

constexpr UINT kMemoBrowseDialog = 10093;
constexpr int kMemoSubjectEdit = 2001;
constexpr int kMemoDatePicker = 10259;
constexpr int kMemoTextPlace = 10260;
constexpr int kMemoSave = 10241;
constexpr int kMemoMore = 10261;
constexpr int kMemoNewButton = 10191;
constexpr int kMemoDeleteButton = 10190;
constexpr int kMemoList = 10158;
constexpr int kMemoCodeCombo = 10264;
constexpr int kMemoTextEditor = 256;
constexpr int kMemoSubjectEditor = 512;

class CMemoInfoDataBrowseDlg : public CVelBaseDialog {
public:
    // Makes the modeless window centred on the parent; *ppOwner holds it until it is gone.
    CMemoInfoDataBrowseDlg(CWnd* pParent, CMemoInfoDataBrowseDlg** ppOwner, const StockKey* key);
    ~CMemoInfoDataBrowseDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;  // 关闭(&C): saves, then goes
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void SetMemoStock(const StockKey* key, int noLoad);
    // The road of ShowMemoInfoDialog: the shown stock's memos saved, then SetMemoStock.
    void OpenForStock(const StockKey* key, int noLoad);
    void AddMemoFromText(const char* subject, const char* text);
    void SaveCurrentMemo(bool keepDate);
    int SaveMemoIndex();
    void NewMemo();
    void DeleteMemo();

    const StockKey& GetStockKey() const { return m_key; }
    CVelListCtrlBase& GetList() { return m_list; }
    CDateTimeCtrl& GetDatePicker() { return m_picker; }
    CRichEditViewExt* GetTextEditor() const { return m_pText; }
    CRichEditViewExt* GetSubjectEditor() const { return m_pSubject; }
    int GetListFlag() const { return m_nListFlag; }
    // The record of a list row, null when the row holds none of ours.
    MemoRecord* RecordOfRow(int row) const;

    // Tests answer the delete question (IDYES or IDNO) instead of the user.
    using MemoQuestion = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
    static MemoQuestion SetQuestionHook(MemoQuestion hook);

private:
    MemoRecord* NewRecord(int32_t created);
    bool IsOwned(const MemoRecord* record) const;
    void ReloadMemos(int noLoad);
    void LoadMemoIndex();
    int InsertOrUpdateMemoRow(MemoRecord* record, int row);
    LRESULT OnMemoListNotify(LPARAM lParam);
    void OnMemoEditChange();
    void UpdateMemoButtons(const MemoRecord* record);
    bool SaveMemoContent(const CString& text, MemoRecord* record);
    CString LoadMemoContent(const MemoRecord* record) const;
    bool EnsureStockFolder();
    void CloseBrowser();
    void OnCodeChosen();
    void SwitchToStock(const StockKey& key);
    void FillCodeCombo();
    int AddCodeToCombo(const CString& code);
    void LayoutBrowser();
    void ToggleList();
    void ShowRecord(const MemoRecord* record);
    int SelectedRow() const;
    void SelectRow(int row);
    int32_t PickerDate() const;
    void SetPickerDate(int32_t date);
    CString EditorText(const CRichEditViewExt* editor) const;
    void SetEditorText(CRichEditViewExt* editor, const CString& text);
    int RowOf(const MemoRecord* record) const;
    MemoRecord* EditedRecord() const;
    bool EditedNeedsSave() const;
    int ColumnCount() const;
    HFONT DisplayFont() const;

    CVelListCtrlBase m_list;
    CDateTimeCtrl m_picker;
    CComboBox m_codes;
    CRichEditViewExt* m_pText = nullptr;     // 256, over 10260
    CRichEditViewExt* m_pSubject = nullptr;  // 512, over 2001
    StockKey m_key{};
    std::vector<MemoRecord*> m_records;      // owned; the rows point into it
    int16_t m_nListFlag = 0;                 // set: the list is cut off
    int m_nNoLoad = 0;
    bool m_bIndexLoaded = false;             // the stock's index was read (or is none) in this run
    bool m_bRowsRemoved = false;             // the user deleted rows since
    MemoRecord* m_pShown = nullptr;          // the memo in the editors
    bool m_bFilling = false;                 // editors being filled: no change notices
    CString m_currentText;
};

// Installs the browser as the memo window of ShowMemoInfoDialog.
void InstallMemoBrowser();
