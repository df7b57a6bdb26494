// The back-test's lines in the run log, in the error form of the library's catch handlers.
#pragma once

class CException;

// The format's "%s" gets the exception's message.
void LogExchException(const char* format, const CException* e);
void LogExchError(const char* format, const char* description);
