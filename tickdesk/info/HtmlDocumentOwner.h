// IHtmlDocumentOwner: what a document wrapper asks of the editor that owns its document once a
// whole text has been loaded: a load is pending and the ready timer runs, so that the editor's
// filter runs and its owner hears when the page has settled.
#pragma once

class CWnd;

class IHtmlDocumentOwner {
public:
    virtual void SetLoadPending() = 0;
    virtual void StartReadyTimer() = 0;
    // The window that owns the document commands' message boxes (may be null).
    virtual CWnd* GetMessageParent() const = 0;
    // The tag filter ran over the document (the editor tells its owner).
    virtual void OnTagsFiltered() {}
    // A command may have left empty FONT elements: the editor clears them at the next key release.
    virtual void SetFontCleanupPending() {}

protected:
    ~IHtmlDocumentOwner() = default;
};
