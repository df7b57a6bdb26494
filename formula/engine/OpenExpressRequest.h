// The record of VelOpenExpress: which of the library's tools to open, and with what. Both the
// main program and every folder of the library read it.
#pragma once
#include <cstdint>

// A request to open one of the library's tools. Stays inside one process.
struct OpenExpressRequest {
    const char* text;   // a title or formula text, per type
    void* argument;     // a CExpression, a window, a file record, or a cell for the running dialog
    uint16_t type;
    int32_t first;
    int32_t second;     // an option some tools read

    explicit OpenExpressRequest(uint16_t requestType = 0)
        : text(nullptr), argument(nullptr), type(requestType), first(0), second(0) {}
};

