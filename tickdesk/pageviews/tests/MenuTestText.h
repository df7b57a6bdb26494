// What the menu tests write and read: a settings file's bytes, and a menu as text.
#pragma once
#include <windows.h>
#include <cstdio>
#include <string>

inline void WriteTestFile(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// "text:id" per item ("-" a separator, "*" checked, ">{...}" a pop-up with its items, and with
// breaks shown "|" before an item that starts a column).
inline std::string DescribeMenu(HMENU menu, bool breaks = false)
{
    std::string out;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (!out.empty())
            out += " ";
        MENUITEMINFOA info{sizeof info, MIIM_FTYPE};
        ::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        if (breaks && (info.fType & (MFT_MENUBREAK | MFT_MENUBARBREAK)) != 0)
            out += "|";
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            out += "-";
            continue;
        }
        char text[64] = {};
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        out += text;
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            out += ">{" + DescribeMenu(sub, breaks) + "}";
            continue;
        }
        out += ":" + std::to_string(::GetMenuItemID(menu, i));
        if (state & MF_CHECKED)
            out += "*";
    }
    return out;
}
