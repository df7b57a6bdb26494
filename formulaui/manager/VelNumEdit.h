// CVelNumEdit: an edit that holds number text only and shows values with a fixed number of decimals.
#pragma once
#include "platform/classlib/Edit.h"
#include "platform/classlib/String.h"

class CVelNumEdit : public CEdit {
    DECLARE_DYNAMIC(CVelNumEdit)
public:
    CVelNumEdit() = default;

    // The text's number, or the nearer bound when it lies outside them.
    virtual double GetValue();
    virtual void SetValue(double value);
    virtual void FilterChar(UINT character);
    // -1 below the lower bound, 1 above the upper one, 0 inside or unbounded.
    virtual int CheckRange(double value);
    virtual double GetLowerBound();
    virtual double GetUpperBound();

    void SetDecimals(int decimals) { m_decimals = decimals; }
    int GetDecimals() const { return m_decimals; }

    // Number text: empty, or a digit, sign or "." first, then digits with at most one "." more.
    static bool IsNumberText(const CString& text);
    // The longest leading decimal number of the text, 0 when there is none.
    static double ParseLeadingNumber(const CString& text);

    int m_decimals = 3;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Runs a change of the text and puts the old text back when the new one is not number text.
    LRESULT GuardedChange(UINT message, WPARAM wParam, LPARAM lParam);
    void OnLoseFocus();

    bool m_restoring = false;
};
