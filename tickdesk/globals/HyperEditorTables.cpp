#include "tickdesk/globals/HyperEditorTables.h"
#include <cstring>

namespace {

constexpr uint32_t kText = 0x400;
constexpr HyperMenuItem kSeparator = {"", 0, 0x800};

const HyperMenuItem kTableItems[] = {
    {"插入表格\tCtrl + T", 4098, kText}, {"表格属性", 4099, kText}, kSeparator,
    {"向上添加行", 4100, kText},         {"向下添加行", 4101, kText}, {"向左添加列", 4102, kText},
    {"向右添加列", 4103, kText},         kSeparator,                  {"删除当前行", 4104, kText},
    {"删除当前列", 4105, kText},         kSeparator,                  {"拆分单元格", 4106, kText},
    {"合并单元格", 4107, kText},         kSeparator,                  {"表格背景色", 4108, kText},
};
const HyperMenuItem kRuleItems[] = {{"插入分割线", 4096, kText}, {"分割线属性", 4097, kText}};
const HyperMenuItem kEditItems[] = {
    {"打开", 32, kText}, {"加载", 4110, kText}, {"保存", 33, kText}, {"清空", 4109, kText}, kSeparator,
    {"剪切", 34, kText}, {"复制", 35, kText},   {"粘贴", 36, kText}, kSeparator,          {"恢复", 31, kText},
    {"撤销", 30, kText}, kSeparator,            {"颜色设置", 4111, kText},
};
const HyperMenuItem kBrowseItems[] = {{"向后", 4113, kText}, {"向前", 4114, kText}};
const HyperMenuItem kParagraphItems[] = {{"段落", 4115, kText}};

template <size_t N>
constexpr HyperMenuTable Table(const HyperMenuItem (&items)[N])
{
    return {items, N};
}

}  // namespace

const HyperMenuTable HyperTableMenu = Table(kTableItems);
const HyperMenuTable HyperRuleMenu = Table(kRuleItems);
const HyperMenuTable HyperEditMenu = Table(kEditItems);
const HyperMenuTable HyperBrowseMenu = Table(kBrowseItems);
const HyperMenuTable HyperParagraphMenu = Table(kParagraphItems);

const char* const EditorFontNames[8] = {"Arial", "MS Sans Serif", "Times New Roman", "仿宋_GB2312",
                                        "黑体",  "楷体_GB2312",   "隶书",            "宋体"};

int IsEditorFontName(const char* name)
{
    if (name == nullptr)
        return 0;
    for (const char* face : EditorFontNames)
        if (std::strcmp(face, name) == 0)
            return 1;
    return 0;
}
