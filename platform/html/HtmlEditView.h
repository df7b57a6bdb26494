// CHtmlEditView: the editing surface, in place of the class library's HTML editing view over
// the Windows engine (absent here). It holds a document of the model, which its inner window
// (GetServerWindow, of the class "Internet Explorer_Server") shows and, in design mode, edits;
// the editing commands run through ExecCommand and their state through QueryStatus.
#pragma once
#include <memory>
#include "platform/html/HtmlDomEditing.h"
#include "platform/html/HtmlEditCtrl.h"
#include "platform/html/HtmlView.h"

class CHtmlEditView : public CHtmlView {
    DECLARE_DYNAMIC(CHtmlEditView)
public:
    CHtmlEditView();
    ~CHtmlEditView() override;

    // The document (get_Document): a reference for the caller.
    CHtmlDomDocument* GetHtmlDocument() const;
    CHtmlEditCtrl* GetServerWindow() const;
    CHtmlDomEditing* GetEditing() const { return m_editing.get(); }
    BOOL ExecCommand(DWORD commandId);
    BOOL ExecCommand(DWORD commandId, const std::wstring& argument);
    // The value of a command at the selection (the font name).
    std::wstring QueryValue(DWORD commandId) const { return m_editing->QueryValue(commandId); }
    DWORD QueryStatus(DWORD commandId) const;

    // The host's user-interface update: the selection or a state changed.
    virtual void OnUpdateUI() {}
    // A command that came through the document's command target; a host adds its own
    // (clipboard, dialogs) and passes the rest to ExecCommand.
    virtual BOOL OnExecCommand(DWORD commandId, const std::wstring& argument, bool prompt);

protected:
    CHtmlCtrl* CreateControl() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static void OnDocumentLoaded(void* self);
    // The document's command target: the view, so that commands reach its host.
    class CommandTarget : public IHtmlDomCommandTarget {
    public:
        explicit CommandTarget(CHtmlEditView& view) : m_view(view) {}
        DWORD QueryStatus(DWORD commandId) override { return m_view.QueryStatus(commandId); }
        BOOL Exec(DWORD commandId, const std::wstring& argument, bool prompt) override
        {
            return m_view.OnExecCommand(commandId, argument, prompt);
        }
        bool QueryValue(DWORD commandId, std::wstring& value) override
        {
            value = m_view.QueryValue(commandId);
            return !value.empty();
        }

    private:
        CHtmlEditView& m_view;
    };
    CHtmlDomDocument* m_pDocument;  // counted
    std::unique_ptr<CHtmlDomEditing> m_editing;
    CommandTarget m_target{*this};
};
