// CHtmlEditCtrl: the inner window of the editing surface ("Internet Explorer_Server"). It
// shows the document model with the HTML view's layout and, in design mode, edits it: a caret
// and selections by mouse and keys, typing (IME and GBK characters included), Enter,
// Backspace and Delete, and the paste command (low word 26). In browse mode it is the HTML
// view: links are followed through its navigation notices.
#pragma once
#include <string>
#include <vector>
#include "platform/html/HtmlCtrl.h"
#include "platform/html/HtmlDomEditing.h"

constexpr UINT kHtmlCmdPaste = 26;
// The parent hears of every change of the document or its selection (the host's UI update).
constexpr UINT HTMLN_EDITUPDATE = 0x0F10;

class CHtmlEditCtrl : public CHtmlCtrl {
public:
    CHtmlEditCtrl() = default;
    // The document shown and its editing (both outlive the window's use of them).
    void SetModel(CHtmlDomDocument* document, CHtmlDomEditing* editing);
    bool IsDesignMode() const;
    // A new document was loaded: it is shown from its top.
    void DocumentLoaded();
    // Lays the model out again when it changed since the last time.
    void Sync();
    // Pastes the clipboard over the selection (design mode).
    BOOL Paste();
    // The document point under a client point (the nearest text), for tests and the mouse.
    HtmlDomPoint PointAt(CPoint client);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The selection: its text inverted, a selected picture, rule or table framed.
    void PaintOver(HDC dc) override;

private:
    bool OnDesignKey(UINT key);
    void OnDesignClick(CPoint point, bool extend, bool word);
    void Changed();
    void PlaceComposition();
    // reveal: the view scrolls to the caret when it is out of sight.
    void PlaceEditCaret(bool reveal = false);
    // Index of a point among the characters of the BODY's text nodes, and back.
    size_t TextIndexOf(const HtmlDomPoint& point) const;
    // At a boundary of two text nodes later picks the second.
    HtmlDomPoint PointOfTextIndex(size_t index, bool later = false) const;
    // The shown index of each text index (the layout collapses white space), and back.
    std::vector<size_t> ShownIndices(std::vector<size_t>* nodeEnds) const;
    size_t ShownIndexOf(size_t textIndex) const;
    // lineStart: the shown index starts a run, the point goes right before its character.
    size_t TextIndexOfShown(size_t shownIndex, bool lineStart) const;
    // The caret's box on the page (not scrolled); run: the text piece it stands in.
    CRect CaretBox(size_t* run = nullptr);
    // A line of text on the page: its pieces in m_placed and its paragraph's box.
    struct Line {
        size_t first, last;
        int top, bottom, boxLeft, boxRight;
    };
    std::vector<Line> Lines() const;
    // Up and Down: the caret goes a line up or down at the x it had when the first of these
    // keys was pressed, into other paragraphs and table cells; Shift extends.
    void MoveLine(int direction, bool extend);
    HtmlDomPoint PointOnLine(const Line& line, int x);
    // Home and End: the shown line's start or end; with Ctrl the text's.
    void MoveToLineEdge(int direction, bool extend, bool wholeText);
    // The selection's ends as the editing keeps them (the caret shows at the focus), and a
    // move of the surface's own through it.
    HtmlDomPoint Anchor() const;
    HtmlDomPoint Focus() const;
    void Select(const HtmlDomPoint& anchor, const HtmlDomPoint& focus);
    // Whether the caret is still where the last Up or Down put it.
    bool LineMoveHolds() const;
    // PgUp and PgDn: the caret goes a page up or down, the view with it.
    void MovePage(int direction, bool extend);

    CHtmlDomDocument* m_model = nullptr;  // not counted: the view holds it
    CHtmlDomEditing* m_editing = nullptr;
    std::wstring m_rendered;
    bool m_hasCaret = false;
    bool m_newDocument = false;
    int m_goalX = -1;
    bool m_lineEnd = false;
    HtmlDomPoint m_lineMoveEnd;  // where the last Up or Down put the caret  // the caret shows at the end of its line, not at the next one's start  // Up and Down keep the caret's x on the page; -1: none yet
    char m_leadByte = 0;  // the first byte of a GBK character typed into an ANSI window
};
