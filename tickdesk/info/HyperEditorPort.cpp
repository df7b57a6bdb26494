#include "tickdesk/info/HyperEditorPort.h"
#include <cstdio>
#include "platform/html/HtmlDomEditing.h"
#include "tickdesk/info/HtmlEditor.h"

namespace {
constexpr DWORD kHtmlCmdCopy = 15;  // IDM_COPY
}

BOOL CHtmlEditorPort::ExecCommand(DWORD nCommand, LPCSTR lpszArgument)
{
    return m_pEditor->ExecCommand(nCommand, lpszArgument);
}

BOOL CHtmlEditorPort::SetFontPoints(int nPoints)
{
    // The engine sizes fonts by the seven HTML steps: the nearest step to the points.
    static const int kStepPoints[] = {8, 10, 12, 14, 18, 24, 36};
    int step = 1;
    for (int i = 0; i < 7; ++i)
        if (nPoints >= kStepPoints[i])
            step = i + 1;
    char text[8] = {};
    std::snprintf(text, sizeof text, "%d", step);
    return m_pEditor->ExecCommand(kHtmlCmdFontSize, text);
}

DWORD CHtmlEditorPort::QueryCommandStatus(DWORD nCommand) { return m_pEditor->GetModeCommandStatus(nCommand); }

CString CHtmlEditorPort::QueryCommandValue(DWORD) { return CString(); }

int CHtmlEditorPort::GetEditMode() { return m_pEditor->GetViewMode(); }

void CHtmlEditorPort::SetViewMode(BOOL bSource, BOOL bEdit) { m_pEditor->SetViewMode(bSource, bEdit); }

void CHtmlEditorPort::NewDocument() { m_pEditor->NewDocument(); }

BOOL CHtmlEditorPort::CopySelection() { return m_pEditor->ExecCommand(kHtmlCmdCopy, nullptr); }

BOOL CHtmlEditorPort::SaveDocument() { return !m_savePath.IsEmpty() && m_pEditor->SaveDocumentAs(m_savePath); }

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
