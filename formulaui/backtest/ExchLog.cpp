/*
 * Formats a failure description into a text for the error log, with exceptions first reduced to
 * their message.
 */
#include "formulaui/backtest/ExchLog.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/String.h"
#include "shared/market/RunLog.h"

void LogExchError(const char* format, const char* description) {
    CString text;
    // The format must take exactly one string; a null description is printed as empty.
    text.Format(format, description != nullptr ? description : "");
    WriteErrorLog("FormulaManDll", ".\\ExchCalcMain", __LINE__, text);
}

void LogExchException(const char* format, const CException* e) {
    char message[512] = {};
    if (e == nullptr || !e->GetErrorMessage(message, sizeof message)) message[0] = '\0';
    LogExchError(format, message);
}
