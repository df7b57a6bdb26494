// CHtmlDomEditing: the editing operations of design mode on a document's selection: typing at
// the caret, Enter splitting the paragraph, Backspace and Delete (joining paragraphs at their
// edges), caret moves and Shift extension, the character formats as STRONG, EM, U and STRIKE,
// and undo and redo (one step per command and per typing burst). It answers the document's
// command status for the ids it carries out (the engine's command-group numbers).
#pragma once
#include <string>
#include <vector>
#include "platform/html/HtmlDomDocument.h"

constexpr DWORD kHtmlCmdBold = 52;
constexpr DWORD kHtmlCmdItalic = 56;
constexpr DWORD kHtmlCmdUnderline = 63;
constexpr DWORD kHtmlCmdStrike = 91;
constexpr DWORD kHtmlCmdUndo = 43;
constexpr DWORD kHtmlCmdRedo = 29;
constexpr DWORD kHtmlCmdCut = 16;
constexpr DWORD kHtmlCmdSaveAsFile = 71;
constexpr DWORD kHtmlCmdOpenFile = 2000;
constexpr DWORD kHtmlCmdFontName = 18;
constexpr DWORD kHtmlCmdFontSize = 19;
constexpr DWORD kHtmlCmdBackColor = 51;
constexpr DWORD kHtmlCmdForeColor = 55;
constexpr DWORD kHtmlCmdCenter = 57;
constexpr DWORD kHtmlCmdLeft = 59;
constexpr DWORD kHtmlCmdRight = 60;
constexpr DWORD kHtmlCmdHyperlink = 2124;
constexpr DWORD kHtmlCmdRule = 2150;
constexpr DWORD kHtmlCmdImage = 2168;
constexpr DWORD kHtmlCmdOrderedList = 2184;
constexpr DWORD kHtmlCmdUnorderedList = 2185;
constexpr DWORD kHtmlCmdRemoveFormat = 2230;
constexpr DWORD kHtmlCmdAutoUrlDetect = 2400;
constexpr DWORD kHtmlCmdKeepSelection = 2410;
constexpr DWORD kHtmlCmdfSupported = 1;  // OLECMDF_SUPPORTED
constexpr DWORD kHtmlCmdfEnabled = 2;    // OLECMDF_ENABLED
constexpr DWORD kHtmlCmdfLatched = 4;    // OLECMDF_LATCHED

class CHtmlDomEditing : public IHtmlDomCommandTarget {
public:
    // Becomes the document's command target; the document must outlive it or be detached.
    explicit CHtmlDomEditing(CHtmlDomDocument* document);
    ~CHtmlDomEditing();

    CHtmlDomDocument* Document() const { return m_doc.Get(); }
    DWORD QueryStatus(DWORD commandId) override;
    // FALSE for an id it does not carry out or that could not act.
    BOOL Exec(DWORD commandId);
    // Commands that take a value: the font name, size 1-7, a colour, an address.
    BOOL Exec(DWORD commandId, const std::wstring& argument);
    // The value at the selection (the font name of 18), empty when none.
    std::wstring QueryValue(DWORD commandId) const;

    void TypeText(const std::wstring& text);
    // Replaces the selection (objects included) by the parsed HTML, as one step.
    BOOL PasteHTML(const std::wstring& html);
    void Enter();
    void Backspace();
    void Delete();
    // One character left or right; extend keeps the selection's anchor.
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void Home(bool extend);
    void End(bool extend);
    // The surface's own moves (a click, Up, Down, a page): the selection from anchor to focus,
    // typing after it a step of its own.
    void MoveTo(const HtmlDomPoint& anchor, const HtmlDomPoint& focus)
    {
        m_typing = false;
        SetSelection(anchor, focus);
    }
    // The selection's anchor and its focus, where the caret shows.
    void GetEnds(HtmlDomPoint& anchor, HtmlDomPoint& focus) const { CurrentEnds(anchor, focus); }
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    BOOL Undo();
    BOOL Redo();
    // Forgets the history (a new document was loaded).
    void ResetHistory();

private:
    struct Snapshot {
        CHtmlDomPtr<CHtmlDomNode> tree;  // a copy of the document's top element
        std::vector<size_t> anchor, focus;  // child indices from the document, then the offset
    };
    Snapshot Take() const;
    void Restore(const Snapshot& s);
    void BeginStep(bool typing);
    // Caret in a text node of a paragraph; with create one is made where there is none.
    HtmlDomPoint CaretInText(bool create = true);
    bool DeleteSelection();
    BOOL ToggleFormat(const wchar_t* tag, const wchar_t* alias);
    // Wraps every piece of selected text in a new element with the attribute.
    BOOL WrapSelection(const wchar_t* tag, const wchar_t* attribute, const std::wstring& value);
    // The paragraph-like block of the selection's start (never BODY or a cell).
    CHtmlDomNode* SelectionBlock() const;
    BOOL Align(const wchar_t* value);
    BOOL ToggleList(const wchar_t* tag);
    BOOL RemoveFormat();
    std::vector<std::pair<CHtmlDomPtr<CHtmlDomNode>, std::pair<size_t, size_t>>> SelectedPieces() const;
    CHtmlDomNode* FormatAncestor(const wchar_t* tag, const wchar_t* alias) const;
    void SetSelection(const HtmlDomPoint& anchor, const HtmlDomPoint& focus);
    // The anchor and focus when the document's selection is still the one set here.
    void CurrentEnds(HtmlDomPoint& anchor, HtmlDomPoint& focus) const;
    bool EndStep();  // drops the step when nothing changed
    void MoveFocus(int direction, bool extend, bool line);

    CHtmlDomPtr<CHtmlDomDocument> m_doc;
    std::vector<Snapshot> m_undo;
    std::vector<Snapshot> m_redo;
    bool m_typing = false;  // the last step was typing: more typing joins it
    HtmlDomPoint m_anchor;
    HtmlDomPoint m_focus;
};
