// CHtmlDomDocument: the document node of the editable model, in place of the browser engine's
// document (these machines have none): its address, designMode, the tree under one HTML
// element, a selection (a caret, a text range or selected IMG, TABLE and HR elements) and a
// command target. A document is loaded from a stream of 7-bit text read to its end, so no
// character set is ever guessed; nothing in a document is run or fetched.
#pragma once
#include <objidl.h>
#include <string>
#include <vector>
#include "platform/html/HtmlDomNode.h"

class CHtmlDomRange;

// A place in the tree: a text node and a character offset, or a node and a child index.
struct HtmlDomPoint {
    CHtmlDomPtr<CHtmlDomNode> node;
    size_t offset = 0;
};

// The editing commands' state, set by the editing surface.
class IHtmlDomCommandTarget {
public:
    virtual DWORD QueryStatus(DWORD commandId) = 0;
    // Carries the command out; prompt lets it ask the user (a save dialog). FALSE when refused.
    virtual BOOL Exec(DWORD, const std::wstring&, bool) { return FALSE; }
    // The command's value at the selection; false when it has none.
    virtual bool QueryValue(DWORD, std::wstring&) { return false; }

protected:
    ~IHtmlDomCommandTarget() = default;
};

enum class HtmlSelectionKind { None, Text, Control };

class CHtmlDomDocument : public CHtmlDomNode {
public:
    // A new document ("about:blank": HTML, HEAD and an empty BODY), one reference for the caller.
    static CHtmlDomDocument* Create();

    const std::wstring& GetURL() const { return m_url; }
    void SetURL(std::wstring url) { m_url = std::move(url); }
    // "On" or "Off"; another value is refused.
    const std::wstring& GetDesignMode() const { return m_designMode; }
    bool SetDesignMode(const std::wstring& mode);

    CHtmlDomNode* DocumentElement() const;  // the HTML element
    CHtmlDomNode* Body() const;
    // A new detached element, counted for the caller.
    CHtmlDomNode* CreateElement(const std::wstring& tag) const { return CHtmlDomNode::CreateElement(tag); }

    // Reads the stream to its end (at most kHtmlMaxChars bytes) and puts its text in place of
    // the tree; a failed read leaves the document as it was and answers the stream's error.
    HRESULT Load(IStream* stream);
    void LoadText(const std::wstring& html);

    HtmlSelectionKind GetSelectionKind() const { return m_kind; }
    void ClearSelection();
    void SetCaret(CHtmlDomNode* node, size_t offset) { SetTextSelection(node, offset, node, offset); }
    void SetTextSelection(CHtmlDomNode* startNode, size_t startOffset, CHtmlDomNode* endNode, size_t endOffset);
    // IMG, TABLE and HR elements only; an empty list clears the selection.
    void SetControlSelection(const std::vector<CHtmlDomNode*>& elements);
    const HtmlDomPoint& SelectionStart() const { return m_start; }
    const HtmlDomPoint& SelectionEnd() const { return m_end; }
    const std::vector<CHtmlDomPtr<CHtmlDomNode>>& SelectedControls() const { return m_controls; }
    // The range of the selection, counted for the caller; nullptr when nothing is selected.
    CHtmlDomRange* CreateRange();

    // Told after every whole load (the surface that shows the document redraws).
    void SetLoadHook(void (*hook)(void*), void* context) { m_loadHook = hook; m_loadContext = context; }

    DWORD QueryCommandStatus(DWORD commandId) const;
    BOOL ExecCommand(DWORD commandId, const std::wstring& argument, bool prompt);
    bool QueryCommandValue(DWORD commandId, std::wstring& value) const;
    void SetCommandTarget(IHtmlDomCommandTarget* target) { m_commands = target; }

private:
    CHtmlDomDocument();
    std::wstring m_url = L"about:blank";
    std::wstring m_designMode = L"Off";
    HtmlSelectionKind m_kind = HtmlSelectionKind::None;
    HtmlDomPoint m_start;
    HtmlDomPoint m_end;
    std::vector<CHtmlDomPtr<CHtmlDomNode>> m_controls;
    IHtmlDomCommandTarget* m_commands = nullptr;
    void (*m_loadHook)(void*) = nullptr;
    void* m_loadContext = nullptr;
};
