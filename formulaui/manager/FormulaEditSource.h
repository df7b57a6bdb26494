// What the source view's check-compile-store reads of and tells the formula edit dialog. The
// edit dialog implements it; the name (1074), description (1075) and password (1003) are read
// from the dialog's own controls.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/String.h"

class CFormulaParamGrid;
class CFormulaTree;

// Open modes of the edit dialog: 2 an existing formula, bit 4 a new one; bit 8 is kept.
inline constexpr int kOpenExisting = 2;
inline constexpr int kOpenNew = 4;

// The dialog's controls the store reads.
enum FormulaEditControl : UINT {
    kEditPassword = 1003,
    kEditName = 1074,
    kEditDescription = 1075,
};

class FormulaEditSource {
public:
    virtual ~FormulaEditSource() = default;
    virtual HWND GetDialogWindow() const = 0;
    // 1 sub-chart, anything else the main chart.
    virtual int GetChartPlace() const = 0;
    // The flag word the dialog holds; its top byte is stored.
    virtual uint32_t GetFlagWord() const = 0;
    virtual int GetOpenMode() const = 0;
    virtual void SetOpenMode(int mode) = 0;
    virtual CString GetOpenedName() const = 0;
    virtual void SetOpenedName(const char* name) = 0;
    virtual int GetFormulaType() const = 0;
    // The usage notes and the parameter-wizard text of the dialog's two note dialogs.
    virtual CString GetUsageNotes() const = 0;
    virtual CString GetWizardText() const = 0;
    virtual CFormulaParamGrid* GetParamGrid() = 0;
    // The tree of the dialog's owner for the type; null when it has none.
    virtual CFormulaTree* GetOwnerTree(int type) = 0;
    // The caption for a formula of the name.
    virtual void SetCaptionName(const char* name) = 0;
    // Shows the compile-result list.
    virtual void ShowResults() = 0;
};

// The periods dialog of the source view (made by its own code; see SetDisabledPeriodsMaker).
class DisabledPeriodsWindow {
public:
    virtual ~DisabledPeriodsWindow() = default;
    // Nothing ticked, the default period 日线, and shown.
    virtual void ResetAndShow() = 0;
    // True once the user changed something since the last reset.
    virtual bool WasUsed() const = 0;
    virtual uint16_t GetDisabledMask() const = 0;
    virtual uint16_t GetDefaultPeriod() const = 0;
    // A new opening: what the dialog held for the last formula is not carried over.
    virtual void Forget() {}
};
using DisabledPeriodsMaker = DisabledPeriodsWindow* (*)(HWND owner);
// Null: the view has no periods dialog (command 1007 does nothing).
void SetDisabledPeriodsMaker(DisabledPeriodsMaker maker);
DisabledPeriodsMaker GetDisabledPeriodsMaker();
