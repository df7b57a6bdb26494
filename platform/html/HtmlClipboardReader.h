// What a paste takes from another program's clipboard: the fragment of "HTML Format" when its
// header's numbers are decimal and lie within the data (StartFragment <= EndFragment <=
// length), else CF_TEXT as escaped text with its line breaks as BR.
#pragma once
#include <string>

// The HTML to paste; false when the clipboard holds neither format.
bool ReadClipboardHtml(std::wstring& html);
// The fragment of "HTML Format" data; false when its header does not hold.
bool HtmlFragmentOfClipboardData(const std::string& data, std::wstring& html);
