// The calculation mix-in every report table carries: tables that compute columns of their
// own (block reports, technical sorts) override its two operations.
#pragma once

class CGridCalcHelper {
public:
    explicit CGridCalcHelper(int mode) : m_mode(mode) {}
    virtual ~CGridCalcHelper() = default;
    CGridCalcHelper(const CGridCalcHelper&) = delete;
    CGridCalcHelper& operator=(const CGridCalcHelper&) = delete;

    // Starts the table's calculation; 0 when it has none.
    virtual int StartCalculation(int kind) { return 0; }
    // The calculation's result arrived for a row; 0 when not taken.
    virtual int OnCalculationResult(int row, void* result) { return 0; }

protected:
    int m_mode;
};
