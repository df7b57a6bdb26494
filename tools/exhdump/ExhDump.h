// The text exhdump prints for a result file: the settings, the whole-market figures under the
// report's names and the trade count of every book.
#pragma once
#include <string>

class ExchRunResult;
struct ExchSettings;

std::string FormatExhDump(const ExchSettings& settings, const ExchRunResult& result);
// Reads the file through the system's own loaders; false with a message in text when it cannot.
bool DumpExhFile(const char* path, std::string& text);
