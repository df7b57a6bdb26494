// CDrawTextBox: a line of text the user types in place on a figure. A key pressed while the
// box is selected opens an editor over it; the edit ends on Enter, Esc or a focus change.
#pragma once
#include "chartlib/objects/DrawShapeTools.h"

class CDrawLEdit;
class CWnd;

constexpr int kTextBoxBufferSize = 256;
constexpr int kTextBoxEditorId = 101;
constexpr char kTextBoxPrompt[] = "请输入文本";

class CDrawTextBox : public CDrawBoxTool {
public:
    CDrawTextBox(const RECT& rect, CZqMinuteFigure* figure);
    ~CDrawTextBox() override;

    void Draw(CDC* pDC, const CRect& clip) override;
    void DrawShape(CDC* pDC) override;
    void DrawTracking(CDC* pDC, int penStyle, int handles) override;
    int HitTestHandles(int x, int y, CZqView* pHost, int endEdit, int b) override;
    void AfterHitTest(int, CZqView* pHost) override { HandProperties(pHost, true, text); }
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CZqView* pHost) override;
    LPCSTR TypeName() const override { return "Text"; }
    int ExtensionSize() const override { return 4 + kTextBoxBufferSize; }

    void BeginEdit(UINT key, CZqView* pHost);
    void EndEdit(LPCSTR newText, CWnd* parent);
    // The text as drawn: trimmed, one space in front.
    CString ShownText() const;
    CDrawLEdit* Editor() const { return editor; }

    // The box around the text at the last draw; the anchors keep their own rectangle, which
    // the edit sets to the text's size.
    RECT ShownBox() const;

    CDrawLEdit* editor = nullptr;  // owned
    int32_t reservedWord = 0;
    char text[kTextBoxBufferSize] = {};

protected:
    void SerializeExtension(CArchive& ar) override;

private:
    HFONT TextFont() const;
    RECT shownBox{};
};

// Copies at most size - 1 bytes of source into out, never splitting a double-byte character;
// out stays zero-terminated.
void CopyWholeCharacters(char* out, size_t size, LPCSTR source);
