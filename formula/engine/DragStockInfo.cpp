#include "formula/engine/DragStockInfo.h"
#include <cstring>

void DragStockInfo::Reset() {
    std::memset(text, 0, sizeof(text));
    std::memset(&key, 0, sizeof(key));
    std::memset(extra, 0, sizeof(extra));
}

void DragStockInfo::Init() {
    Reset();
    firstWord = -1;
}

void DragStockInfo::SetText(const char* characters) {
    Reset();
    if (characters == nullptr) return;
    size_t n = strnlen(characters, sizeof(text) - 1);
    std::memcpy(text, characters, n);
}

void DragStockInfo::SetCode(const StockKey* source) {
    Reset();
    if (source != nullptr) std::memcpy(&key, source, sizeof(key));
}

void DragStockInfo::SetExtra(const void* block72) {
    Reset();
    if (block72 != nullptr) std::memcpy(extra, block72, sizeof(extra));
}

bool DragStockInfo::IsEmpty() const {
    return text[0] == '\0' && key.type == 0 && key.code[0] == '\0';
}

CString DragStockInfo::GetDisplayText() const {
    if (HasText()) return CString(text, static_cast<int>(strnlen(text, sizeof(text))));
    return key.GetCode();
}

void DragStockInfo::CopyFrom(const DragStockInfo* other) {
    if (other == nullptr) {
        Reset();
        return;
    }
    if (other == this) return;
    std::memcpy(text, other->text, sizeof(text));
    text[sizeof(text) - 1] = '\0';
    key = other->key;
    std::memcpy(extra, other->extra, sizeof(extra));
}
