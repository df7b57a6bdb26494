// The document's command entry (the engine's command group and the editor's pixel font size)
// and copying its selection.
#include <string>
#include "platform/html/HtmlDomRange.h"
#include "tickdesk/info/HtmlDocumentRef.h"
#include "tickdesk/info/HtmlTextHelpers.h"

namespace {

// The argument as the engine's commands read it: a text, a number or nothing.
std::wstring ArgumentText(const VARIANT& argument)
{
    switch (argument.vt) {
    case VT_BSTR:
        // The length comes from the BSTR itself, so embedded nulls survive; a null BSTR stands for
        // an empty text.
        return argument.bstrVal != nullptr ? std::wstring(argument.bstrVal, ::SysStringLen(argument.bstrVal))
                                           : std::wstring();
    case VT_I4: return std::to_wstring(static_cast<long>(argument.lVal));
    case VT_BOOL: return argument.boolVal != VARIANT_FALSE ? L"true" : L"false";
    default: return std::wstring();
    }
}

}  // namespace

// Takes over the argument: it is cleared on every path, so the caller must not read it afterwards.
// The pixel font size is handled by this class, and any other id goes to the command target as
// text. Without a target the answer is FALSE.
BOOL CHtmlDocumentRef::ExecCommand(DWORD nCommandId, VARIANT& argument, BOOL bPrompt)
{
    BOOL done = FALSE;
    if (nCommandId == FontPixelSizeCommand) {
        // The size must be a 4-byte integer, other types are refused; values below 1 count as 1,
        // so -3 becomes 1.
        if (argument.vt == VT_I4)
            done = SetFontPixelSize(argument.lVal < 1 ? 1u : static_cast<UINT>(argument.lVal));
    } else if (m_pCmdTarget != nullptr) {
        done = m_pCmdTarget->ExecCommand(nCommandId, ArgumentText(argument), bPrompt != FALSE);
    }
    ::VariantClear(&argument);
    return done;
}

BOOL CHtmlDocumentRef::QueryCommandValue(DWORD nCommandId, VARIANT* pValue)
{
    // The old content is cleared before the query, so pValue must be an initialised VARIANT. After
    // a failed query it is left empty, or holds E_OUTOFMEMORY when the text could not be
    // allocated.
    if (pValue == nullptr)
        return FALSE;
    ::VariantClear(pValue);
    if (nCommandId == FontPixelSizeCommand) {
        pValue->vt = VT_I4;
        pValue->lVal = GetFontPixelSize();
        return TRUE;
    }
    std::wstring value;
    if (m_pCmdTarget == nullptr || !m_pCmdTarget->QueryCommandValue(nCommandId, value))
        return FALSE;
    // The type is set to VT_BSTR only once the string exists, so a failed allocation is never
    // labelled as a text.
    pValue->bstrVal = ::SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    if (pValue->bstrVal == nullptr) {
        pValue->vt = VT_ERROR;
        pValue->scode = E_OUTOFMEMORY;
        return FALSE;
    }
    pValue->vt = VT_BSTR;
    return TRUE;
}

BOOL CHtmlDocumentRef::CopySelection()
{
    if (m_pDoc2 == nullptr)
        return FALSE;
    CHtmlDomPtr<CHtmlDomRange> range = CHtmlDomPtr<CHtmlDomRange>::Adopt(m_pDoc2->CreateRange());
    if (!range)
        return FALSE;
    std::wstring html;
    std::wstring text;
    if (range->IsControlRange()) {
        // Of several selected objects only the first is copied.
        if (CHtmlDomNode* first = range->Item(0)) {
            html = first->OuterHTML();
            text = first->InnerText();
        }
    } else {
        html = range->HtmlText();
        text = range->Text();
    }
    // With nothing to copy the clipboard keeps its content.
    if (html.empty() && text.empty())
        return FALSE;
    return SUCCEEDED(CopyHtmlToClipboard(HtmlWideToEscaped(html), EscapedTextToText(HtmlWideToEscaped(text))));
}
