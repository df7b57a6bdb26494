#include "shared/market/FixedText.h"
#include <cstring>

CString FixedFieldText(const char* field, size_t width)
{
    const void* zero = std::memchr(field, 0, width);
    const size_t length = zero ? static_cast<const char*>(zero) - field : width;
    return CString(field, static_cast<int>(length));
}

void SetFixedField(char* field, size_t width, const char* text, size_t textLength)
{
    const size_t n = textLength < width ? textLength : width;
    if (n > 0)
        std::memcpy(field, text, n);
    std::memset(field + n, 0, width - n);
}

void SetFixedField(char* field, size_t width, const CString& text)
{
    SetFixedField(field, width, text.GetString(), static_cast<size_t>(text.GetLength()));
}
