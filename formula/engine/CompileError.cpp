/*
 * Gives each error its own copies of its texts, so the caller's buffers may go once the
 * constructor returns.
 */
#include "formula/engine/CompileError.h"
#include <cstring>

namespace {

char* CopyOrNull(LPCSTR text) {
    if (text == nullptr || *text == '\0') return nullptr;
    size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    // The extra byte carries the terminating zero along.
    std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

CompileError::CompileError(int32_t code, int32_t start, int32_t end, LPCSTR detail, LPCSTR extra)
    : m_code(code), m_start(start), m_end(end), m_pDetail(CopyOrNull(detail)), m_pExtra(CopyOrNull(extra)) {}

CompileError::~CompileError() {
    delete[] m_pDetail;
    delete[] m_pExtra;
}
