// CHtmlDocumentRef: the editor's document in the program's terms: selection, design mode,
// command state, elements by tag, whole-text loading through CHtmlLoadStream and the document
// text. The owner editor is not counted; the four document parts are.
#pragma once
#include <oaidl.h>
#include <vector>
#include "platform/html/HtmlDomDocument.h"
#include "tickdesk/info/HtmlDocumentOwner.h"
#include "tickdesk/info/HtmlElementRef.h"
#include "tickdesk/info/HtmlStyleRef.h"
#include "tickdesk/info/HtmlTableRef.h"

// The editor's own command: the selection's font size in pixels (a 4-byte integer).
constexpr DWORD FontPixelSizeCommand = 5005;

class CHtmlDocumentRef : public CHtmlNodeRef {
public:
    CHtmlDocumentRef() = default;
    CHtmlDocumentRef(const CHtmlDocumentRef& other);
    CHtmlDocumentRef& operator=(const CHtmlDocumentRef& other);
    ~CHtmlDocumentRef();

    BOOL IsValid() const override
    {
        return m_pDoc2 != nullptr && m_pDoc3 != nullptr && m_pPersist != nullptr && m_pCmdTarget != nullptr;
    }

    // Takes the parts of the object (releasing what was held and the reference it was given).
    void Attach(CHtmlDomNode* pObject, IHtmlDocumentOwner* pEditor);
    BOOL IsDesignMode() const;
    DWORD QueryCommandStatus(DWORD nCommandId) const;
    // The number of elements; the collection goes to *ppCollection (the caller's to release).
    int GetElementsByTagName(LPCSTR lpszTag, CHtmlDomCollection** ppCollection) const;
    CHtmlElementRef GetSelectedElement(BOOL bAllowCaret) const;
    BOOL PasteHTML(LPCSTR lpszHtml);
    CString GetURL() const;
    BOOL LoadHTML(LPCSTR lpszHtml);
    CHtmlElementRef GetHtmlElement() const { return FirstElement("HTML"); }
    CHtmlElementRef GetHeadElement() const { return FirstElement("HEAD"); }
    CHtmlElementRef GetBody(BOOL bCreate);
    CString GetDocumentHTML() const;

    // The first sheet without href; without one a STYLE is added to HEAD (twice at most).
    CHtmlStyleSheetRef GetStyleSheet();
    BOOL SetStyleRule(LPCSTR lpszSelector, int nProperty, LPCSTR lpszValue);

    // The TD holding the caret; empty (after the message) when there is none.
    CHtmlTableCellRef GetCurrentCell() const;
    BOOL InsertTable(UINT nRows, UINT nColumns);
    void InsertTableRow(BOOL bBelow);
    void InsertTableColumn(BOOL bRight);
    // Rules, colours, spacing and collapsed borders for the TABLE holding the element.
    BOOL ApplyStandardTableFormat(const CHtmlElementRef& element);

    // Font sizes in pixels: at the selection, of BODY (16 when no rule says), set on the selection.
    int GetFontPixelSize();
    int GetBodyFontPixelSize();
    BOOL SetFontPixelSize(UINT nPixels);
    // Every FONT with a size number below (and at) the element gets the CSS size instead.
    void ApplyFontPixelSize(const CHtmlElementRef& element, LPCSTR lpszSize);
    BOOL ApplyStandardParagraphFormat(const CHtmlElementRef& element);
    // "<H2>" and the heading: a bold FONT paragraph in its place.
    BOOL ConvertHeading(LPCSTR lpszTag, const CHtmlElementRef& element);
    BOOL WrapSelection(LPCSTR lpszOpen, LPCSTR lpszClose);
    // The paragraph of the element; without one its content is wrapped in one (see the .cpp).
    CHtmlElementRef EnsureParagraph(const CHtmlElementRef& element);
    int GetSelectedParagraphs(std::vector<CHtmlElementRef>& elements, int& nCount);
    void MakeImageSourcesAbsolute();

    // The allow-list over the whole document; the owner hears that it ran and the user sees
    // the tags taken out.
    void FilterUnsupportedTags();
    // One element and everything below it; the reported tags are added to list.
    void FilterElement(const CHtmlElementRef& element, CString& list);

    // A command of the engine's group, or FontPixelSizeCommand; the argument is cleared.
    BOOL ExecCommand(DWORD nCommandId, VARIANT& argument, BOOL bPrompt);
    BOOL QueryCommandValue(DWORD nCommandId, VARIANT* pValue);
    // The selection as "HTML Format" and CF_TEXT; FALSE when nothing is selected.
    BOOL CopySelection();

    IHtmlDocumentOwner* GetOwner() const { return m_pEditor; }
    int GetBodyFontPx() const { return m_nBodyFontPx; }
    void SetBodyFontPx(int px) { m_nBodyFontPx = px; }

private:
    CHtmlElementRef FirstElement(LPCSTR lpszTag) const;
    // Steps before the children: FALSE when the element is done with (removed or left).
    BOOL FilterBefore(CHtmlDomNode* element, const CString& word, CString& list);
    void FilterAfter(CHtmlDomNode* element, const CString& word, CString& list);
    void CopyParts(const CHtmlDocumentRef& other);
    void ReleaseParts();

    IHtmlDocumentOwner* m_pEditor = nullptr;
    CHtmlDomDocument* m_pDoc2 = nullptr;       // selection, designMode, URL, createElement
    CHtmlDomDocument* m_pDoc3 = nullptr;       // getElementsByTagName
    CHtmlDomDocument* m_pPersist = nullptr;    // whole-text loading
    CHtmlDomDocument* m_pCmdTarget = nullptr;  // command state
    int m_nBodyFontPx = -1;  // BODY's font size in pixels, -1 until the font commands compute it
};
