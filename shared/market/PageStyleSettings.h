// The page styles of windowstyle.ini (Setting folder): the current style's name and each
// style's templates, default page, index bar setting and default security.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/StockKey.h"

struct PageStyleInfo {
    CString name;
    CString colorTemplate;   // 配色模板 of 页面风格
    CString hotKeyTemplate;  // 快键模板
    CString defaultPage;     // 默认页面
    StockKey defaultStock{}; // 默认股票
    int16_t indexBar = 0;    // 指数条
};

// The one reader of windowstyle.ini, made on first use.
CommSiteSettings& GetPageStyleSettings();
// "当前风格" of section "页面风格", empty by default.
CString ReadCurrentStyleName();
// 1 when the style is named and its default page is not empty; the default security is taken
// only from a block of exactly 8 bytes (else it stays as it was).
int ReadPageStyle(const char* name, PageStyleInfo& style);
int ReadCurrentPageStyle(PageStyleInfo& style);
