#include "platform/classlib/DataExchange.h"
#include <cerrno>
#include <climits>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include "platform/classlib/NotSupportedException.h"
#include "platform/classlib/UserException.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_idLastControl(NULL), m_bEditLastControl(FALSE)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWnd = m_pDlgWnd != nullptr ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : NULL;
    if (hWnd == NULL)
        AfxThrowNotSupportedException();
    m_idLastControl = hWnd;
    m_bEditLastControl = FALSE;
    return hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWnd = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWnd;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_idLastControl != NULL) {
        ::SetFocus(m_idLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_idLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {

CString ItemText(HWND hWnd)
{
    CString text;
    CWnd(hWnd).GetWindowText(text);
    return text;
}

void SetItemText(HWND hWnd, const char* text)
{
    // Only a change is written, so an edit control keeps its caret and undo state.
    if (ItemText(hWnd) != text)
        ::SetWindowTextA(hWnd, text);
}

[[noreturn]] void FailNumber(CDataExchange* pDX, const char* prompt)
{
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    pDX->Fail();
}

const char kEnterInteger[] = "请输入一个整数。";
const char kEnterNumber[] = "请输入一个数。";

// The whole text (spaces around it allowed) as a number in [lo, hi].
bool ParseSigned(const CString& text, long long lo, long long hi, long long* out)
{
    const char* p = text;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0' || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

bool ParseUnsigned(const CString& text, unsigned long long hi, unsigned long long* out)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '-')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(p, &end, 10);
    if (end == p || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0' || v > hi)
        return false;
    *out = v;
    return true;
}

template <typename T>
void TextSigned(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseSigned(ItemText(hWnd), lo, hi, &v))
            FailNumber(pDX, kEnterInteger);
        value = static_cast<T>(v);
    } else {
        char buf[32];
        std::snprintf(buf, sizeof(buf), "%lld", static_cast<long long>(value));
        SetItemText(hWnd, buf);
    }
}

template <typename T>
void TextUnsigned(CDataExchange* pDX, int nIDC, T& value, unsigned long long hi)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long v = 0;
        if (!ParseUnsigned(ItemText(hWnd), hi, &v))
            FailNumber(pDX, kEnterInteger);
        value = static_cast<T>(v);
    } else {
        char buf[32];
        std::snprintf(buf, sizeof(buf), "%llu", static_cast<unsigned long long>(value));
        SetItemText(hWnd, buf);
    }
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ItemText(hWnd);
    else
        SetItemText(hWnd, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextSigned(pDX, nIDC, value, INT_MIN, INT_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextSigned(pDX, nIDC, value, LONG_MIN, LONG_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextUnsigned(pDX, nIDC, value, UINT_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) { TextUnsigned(pDX, nIDC, value, 0xFFFFFFFFull); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        const CString text = ItemText(hWnd);
        const char* p = text;
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        while (end != p && (*end == ' ' || *end == '\t'))
            ++end;
        if (end == p || *end != '\0')
            FailNumber(pDX, kEnterNumber);
        value = v;
    } else {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "%.15g", value);
        SetItemText(hWnd, buf);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    double wide = value;
    if (pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, nIDC, wide);
        if (!(wide >= -FLT_MAX && wide <= FLT_MAX))
            FailNumber(pDX, kEnterNumber);
        value = static_cast<float>(wide);
    } else {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "%.6g", static_cast<double>(value));
        SetItemText(pDX->PrepareEditCtrl(nIDC), buf);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(hWnd, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(hWnd, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND h = hWnd; h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
        const LONG_PTR style = ::GetWindowLongPtrA(h, GWL_STYLE);
        if (h != hWnd && (style & WS_GROUP))
            break;
        const UINT type = static_cast<UINT>(style & BS_TYPEMASK);
        if (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON)
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            ::SendMessageA(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWnd, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWnd, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd != NULL)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWnd))
        AfxThrowNotSupportedException();
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        char prompt[96];
        std::snprintf(prompt, sizeof(prompt), "输入的内容不能超过 %d 个字符。", nChars);
        AfxMessageBox(prompt, MB_ICONEXCLAMATION);
        pDX->Fail();
    } else if (!pDX->m_bSaveAndValidate && pDX->m_idLastControl != NULL && pDX->m_bEditLastControl) {
        ::SendMessageA(pDX->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
}
