#include "tickdesk/info/HyperEditorPort.h"
#include "platform/html/HtmlDomEditing.h"
#include "tickdesk/info/HtmlEditor.h"

BOOL CHtmlEditorPort::ExecCommand(DWORD nCommand, LPCSTR lpszArgument)
{
    return m_pEditor->ExecCommand(nCommand, lpszArgument);
}

BOOL CHtmlEditorPort::SetFontPoints(int nSize)
{
    // The editor's own command: the size goes as it was chosen, in pixels.
    VARIANT size;
    ::VariantInit(&size);
    size.vt = VT_I4;
    size.lVal = nSize;
    return m_pEditor->ExecCommand(FontPixelSizeCommand, &size, TRUE);
}

DWORD CHtmlEditorPort::QueryCommandStatus(DWORD nCommand) { return m_pEditor->GetModeCommandStatus(nCommand); }

CString CHtmlEditorPort::QueryCommandValue(DWORD nCommand)
{
    CString value;
    m_pEditor->QueryCommandText(nCommand, value);
    return value;
}

int CHtmlEditorPort::GetEditMode() { return m_pEditor->GetViewMode(); }

void CHtmlEditorPort::SetViewMode(BOOL bSource, BOOL bEdit) { m_pEditor->SetViewMode(bSource, bEdit); }

void CHtmlEditorPort::NewDocument() { m_pEditor->NewDocument(); }

BOOL CHtmlEditorPort::CopySelection() { return m_pEditor->Copy(); }

BOOL CHtmlEditorPort::SaveDocument()
{
    m_pEditor->Save();  // tells the user itself when it fails
    return TRUE;
}

void CHtmlEditorPort::RemoveUnsupportedTags() { m_pEditor->FilterUnsupportedTags(); }

BOOL CHtmlEditorPort::SetStyleOfTags(LPCSTR lpszTag, int nStyle, LPCSTR lpszValue)
{
    return m_pEditor->GetDocument().SetStyleRule(lpszTag, nStyle, lpszValue);
}

CHtmlDocumentRef& CHtmlEditorPort::Document() { return m_pEditor->GetDocument(); }

CString CHtmlEditorPort::GetDocumentTitle()
{
    CHtmlDomCollection* titles = nullptr;
    CString title;
    if (Document().GetElementsByTagName("TITLE", &titles) > 0)
        title = GetCollectionElement(titles, 0).GetInnerText();
    if (titles != nullptr)
        titles->Release();
    return title;
}

// The editor keeps no history of its own pages: nothing to go back or forward to.
void CHtmlEditorPort::Navigate(BOOL) {}
