// The back-test engine's request for one trading-system formula over one stock's history
// ("Compile Data" 66, answered synchronously), and the three output lines it receives. Both stay
// in this process: they hold real pointers, and each output line says how many elements it has
// room for.
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"
#include "shared/market/BarRecord.h"
#include "shared/market/StockKey.h"

class CExpression;

struct OutputLine {
    int32_t* count = nullptr;       // receives the number of elements copied
    CalcValue* elements = nullptr;  // room for capacity elements
    int32_t capacity = 0;
};

struct OutputLineSet {
    OutputLine lines[3];
};

struct ExchCalcRequest {
    StockKey* stock = nullptr;
    CExpression* formula = nullptr;       // its name and formula type are used
    const char* texts[3] = {};            // the operands' line names
    int32_t endDate = 0;                  // yyyymmdd
    int32_t beginDate = 0;
    int32_t searchWord = 0;               // handed to the bar searches
    int32_t reserved = 0;
    int32_t volumeUnit = 0;               // 0 keeps the data source's
    int32_t period = 0;                   // period type
    const BarRecord* firstBar = nullptr;  // out: the bar at the begin index
    OutputLineSet* outputs = nullptr;
    int32_t readOption = 0;               // last argument of the local bar reader
};

// Return codes of the exchange calculation.
enum ExchCalcResult : int {
    kExchCalcDone = 0,
    kExchCalcCopyFailed = 1,
    kExchCalcNoBars = 100,
    kExchCalcBadRequest = 101,
    kExchCalcNoFirstLine = 103,
};
