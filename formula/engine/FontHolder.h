// A font the holder owns, with the id and face it was made for.
#pragma once
#include <cstdint>
#include <memory>
#include "platform/classlib/Font.h"
#include "platform/classlib/String.h"

struct FontHolder {
    uint16_t id = 0xFFFF;  // not set
    std::unique_ptr<CFont> font;
    CString face;

    CFont* Get() const { return font.get(); }
    void Reset(CFont* replacement) { font.reset(replacement); }
};
