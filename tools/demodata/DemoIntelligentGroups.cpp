/*
 * Writes the demo's formula group file below a program folder, and offers the same text to callers
 * that want only the string.
 */
#include "tools/demodata/DemoIntelligentGroups.h"
#include <windows.h>
#include "shared/market/FileWriteAside.h"

std::string DemoIntelligentGroupsText()
{
    return "[技术选股]\r\n均线多头=\r\n阳线=\r\n放量上涨=\r\n";
}

bool WriteDemoIntelligentGroups(const std::string& programFolder)
{
    std::string folder = programFolder;
    // An empty folder gets no separator, so the path stays relative to the current directory.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    const std::string file = folder + "Setting\\IntelligentGroup.ini";
    if (::GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    ::CreateDirectoryA((folder + "Setting").c_str(), nullptr);
    const std::string text = DemoIntelligentGroupsText();
    return WriteFileAside(file.c_str(), text.data(), text.size());
}
