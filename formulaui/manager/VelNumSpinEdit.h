// CVelNumSpinEdit: a bounded numeric edit with its up-down button, as one field.
#pragma once
#include "formulaui/manager/VelNumRangeEdit.h"
#include "formulaui/manager/VelSpin.h"

class CFont;

class CVelNumSpinEdit : public CWnd {
    DECLARE_DYNAMIC(CVelNumSpinEdit)
public:
    // Child window ids; WM_COMMAND uses kEditId together with the window handle to recognise the
    // edit's updates.
    enum { kEditId = 1, kSpinId = 2 };

    CVelNumSpinEdit() = default;
    ~CVelNumSpinEdit() override;
    // The destructor deletes both parts, so a copy would delete them a second time.
    CVelNumSpinEdit(const CVelNumSpinEdit&) = delete;
    CVelNumSpinEdit& operator=(const CVelNumSpinEdit&) = delete;

    void SetParams(double lower, double upper, double value, BOOL wrap);
    void SetStep(double step);
    void SetDecimals();
    // Only stores the colour. It takes effect the next time the edit asks for its colours, not at
    // once.
    void SetTextColor(int red, int green, int blue) { m_textColor = RGB(red, green, blue); }
    double GetValue();
    // Null until WM_CREATE has been handled. The field keeps ownership, so callers must not delete
    // the result.
    CVelNumRangeEdit* GetEdit() const { return m_pEdit; }
    CVelSpin* GetSpin() const { return m_pSpin; }
    void SetEditFont(CFont* font, BOOL redraw);
    void MoveTo(int x, int y, int width, int height, BOOL repaint);
    void ShowAt(int x, int y);

    // Called on every change of the edit's text.
    virtual LRESULT OnEditUpdate(WPARAM wParam, LPARAM lParam);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    COLORREF m_textColor = RGB(0, 0, 0);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int OnCreateParts();
    void LayOut(int width, int height, int threshold, BOOL repaint);

    // Both parts are owned here, made in OnCreateParts and freed in the destructor.
    CVelSpin* m_pSpin = nullptr;
    CVelNumRangeEdit* m_pEdit = nullptr;
};
