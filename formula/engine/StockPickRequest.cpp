#include "formula/engine/StockPickRequest.h"
#include <cstring>

void StockPickRequest::Clear() { std::memset(this, 0, sizeof(*this)); }

void StockPickRequest::SetName(const char* text)
{
    std::memset(name, 0, sizeof name);
    if (text != nullptr)
        std::memcpy(name, text, strnlen(text, sizeof name));
}

CString StockPickRequest::GetName() const { return CString(name, static_cast<int>(strnlen(name, sizeof name))); }
