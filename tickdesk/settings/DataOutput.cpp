#include "tickdesk/settings/DataOutput.h"
#include <commctrl.h>
#include "platform/classlib/FileDialog.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"

namespace {

struct OutputKind {
    int flag;
    const char* tab;
    const char* extension;
    const char* filter;
};

const OutputKind kKinds[] = {
    {kOutputText, "文本文件", ".txt", "Text Files(*.txt)|*.txt|All Files(*.*)|*.*||"},
    {kOutputExcel, "Excel文件", ".xls", "Excel Files(*.xls)|*.xls|All Files(*.*)|*.*||"},
    {kOutputPicture, "图形文件", ".bmp", "Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*||"},
};

const OutputKind* KindOfExtension(const CString& extension)
{
    for (const OutputKind& kind : kKinds)
        if (extension == kind.extension)
            return &kind;
    return nullptr;
}

// The dot of the name's own part (a dot in a folder of the path is no extension), read by
// whole GBK characters: a trail byte may look like a backslash.
int LastDotOfName(const CString& name)
{
    int dot = -1;
    for (int i = 0; i < name.GetLength(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x81 && i + 1 < name.GetLength())
            ++i;
        else if (c == '\\' || c == '/')
            dot = -1;
        else if (c == '.')
            dot = i;
    }
    return dot;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDataOutput, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDataOutput, CVelBaseDialog)
    ON_NOTIFY(TCN_SELCHANGE, kDataOutputTabs, OnTabChanged)
    ON_BN_CLICKED(kDataOutputBrowse, OnBrowse)
END_MESSAGE_MAP()

CDataOutput::CDataOutput(CWnd* pParent, int nKinds) : CVelBaseDialog(kDataOutputDialog, pParent)
{
    // The template's tab control needs its class before the dialog is made.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&controls);
    for (const OutputKind& kind : kKinds)
        if ((nKinds & kind.flag) != 0)
            m_extensions.emplace_back(kind.extension);
}

CString CDataOutput::DefaultFileName(int nTab) const
{
    if (!ValidTab(nTab))
        return CString();
    return GetModuleFolder() + "ZQ" + m_extensions[static_cast<size_t>(nTab)];
}

void CDataOutput::LogBadTab(int nLine) const { WriteErrorLog("Tickdesk", "DataOutput", nLine, "文件输出TAB选择出错"); }

BOOL CDataOutput::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    const HWND tabs = ::GetDlgItem(m_hWnd, kDataOutputTabs);
    for (size_t i = 0; i < m_extensions.size(); ++i) {
        const OutputKind* kind = KindOfExtension(m_extensions[i]);
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(kind->tab);
        ::SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    m_nSelected = 0;
    ::SendMessageA(tabs, TCM_SETCURSEL, 0, 0);
    SetDlgItemText(kDataOutputName, DefaultFileName(0));
    return TRUE;
}

void CDataOutput::OnTabChanged(NMHDR*, LRESULT* pResult)
{
    m_nSelected = static_cast<int>(::SendMessageA(::GetDlgItem(m_hWnd, kDataOutputTabs), TCM_GETCURSEL, 0, 0));
    if (ValidTab(m_nSelected))
        SetDlgItemText(kDataOutputName, DefaultFileName(m_nSelected));
    else
        LogBadTab(__LINE__);
    if (pResult != nullptr)
        *pResult = 0;
}

void CDataOutput::OnBrowse()
{
    if (!ValidTab(m_nSelected)) {
        LogBadTab(__LINE__);
        return;
    }
    const CString& extension = m_extensions[static_cast<size_t>(m_nSelected)];
    const OutputKind* kind = KindOfExtension(extension);
    CFileDialog dialog(FALSE, static_cast<LPCSTR>(extension) + 1, "ZQ", OFN_HIDEREADONLY, kind->filter, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_strFileName = dialog.GetPathName();
    SetDlgItemText(kDataOutputName, m_strFileName);
}

CString CDataOutput::CheckedFileName(const CString& typed, CString* pRefusal) const
{
    if (pRefusal != nullptr)
        pRefusal->Empty();
    if (typed.IsEmpty()) {
        if (pRefusal != nullptr)
            *pRefusal = "请输入文件名";
        return CString();
    }
    CString name = typed;
    const int dot = LastDotOfName(name);
    if (dot >= 0) {
        CString extension = "." + name.Mid(dot + 1);
        extension.MakeLower();
        if (KindOfExtension(extension) == nullptr) {
            if (pRefusal != nullptr)
                *pRefusal = "请输入合法文件名";
            return CString();
        }
    } else {
        // A name without extension keeps the user's name and takes the selected tab's kind.
        if (!ValidTab(m_nSelected)) {
            LogBadTab(__LINE__);
            return CString();
        }
        name += m_extensions[static_cast<size_t>(m_nSelected)];
    }
    // A drive, a network path or a rooted path is where the user said; the rest is relative
    // to the program folder.
    const int colon = name.Find(':');
    if (colon <= 0 && name[0] != '\\' && name[0] != '/')
        name = GetModuleFolder() + name;
    return name;
}

void CDataOutput::OnOK()
{
    CString typed;
    GetDlgItemText(kDataOutputName, typed);
    CString refusal;
    const CString name = CheckedFileName(typed, &refusal);
    if (name.IsEmpty()) {
        if (!refusal.IsEmpty())
            MessageBox(refusal, "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_strFileName = name;
    CVelBaseDialog::OnOK();
}

int RunDataOutputForPage(CWnd* pParent, int nKinds, CString& path, int& kind)
{
    CDataOutput dialog(pParent, nKinds);
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    path = dialog.m_strFileName;
    kind = dialog.m_nSelected;
    return IDOK;
}

bool ChooseExportPicture(CWnd* pParent, CString* file)
{
    CDataOutput dialog(pParent, kOutputPicture);
    if (dialog.DoModal() != IDOK || file == nullptr)
        return false;
    *file = dialog.m_strFileName;
    return true;
}
