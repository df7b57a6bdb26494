// What the HTML editor tool bar asks of its editor. CHtmlEditorPort answers for a CHtmlEditor;
// tests put a recording stand-in in its place.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

class CHtmlDocumentRef;
class CHtmlEditor;

class IHyperEditor {
public:
    virtual ~IHyperEditor() = default;
    // A command of the editing engine with a text argument (or none), its own dialogs allowed.
    virtual BOOL ExecCommand(DWORD nCommand, LPCSTR lpszArgument) = 0;
    // 5005: the selection's font size (the editor takes it in pixels).
    virtual BOOL SetFontPoints(int nSize) = 0;
    virtual DWORD QueryCommandStatus(DWORD nCommand) = 0;  // bit 2: latched
    virtual CString QueryCommandValue(DWORD nCommand) = 0;  // 18 the face, 5005 the size
    virtual int GetEditMode() = 0;                          // 2126 browse, 2127 edit, 2139 source
    virtual void SetViewMode(BOOL bSource, BOOL bEdit) = 0;
    virtual void NewDocument() = 0;
    virtual BOOL CopySelection() = 0;
    virtual BOOL SaveDocument() = 0;
    virtual void RemoveUnsupportedTags() = 0;
    virtual BOOL SetStyleOfTags(LPCSTR lpszTag, int nStyle, LPCSTR lpszValue) = 0;
    virtual CHtmlDocumentRef& Document() = 0;
    virtual CString GetDocumentTitle() = 0;
    virtual void Navigate(BOOL bForward) = 0;
};

class CHtmlEditorPort : public IHyperEditor {
public:
    explicit CHtmlEditorPort(CHtmlEditor* pEditor) : m_pEditor(pEditor) {}
    BOOL ExecCommand(DWORD nCommand, LPCSTR lpszArgument) override;
    BOOL SetFontPoints(int nSize) override;
    DWORD QueryCommandStatus(DWORD nCommand) override;
    CString QueryCommandValue(DWORD nCommand) override;
    int GetEditMode() override;
    void SetViewMode(BOOL bSource, BOOL bEdit) override;
    void NewDocument() override;
    BOOL CopySelection() override;
    BOOL SaveDocument() override;
    void RemoveUnsupportedTags() override;
    BOOL SetStyleOfTags(LPCSTR lpszTag, int nStyle, LPCSTR lpszValue) override;
    CHtmlDocumentRef& Document() override;
    CString GetDocumentTitle() override;
    void Navigate(BOOL bForward) override;

private:
    CHtmlEditor* m_pEditor;
};
