// The allow-list that server content passes before it becomes a local page: text,
// paragraphs, line breaks, fonts, bold/italic/underline, lists, tables, rules, pictures with
// a relative local source and links to http:, https: or the program's own link words. Every
// other element is dropped (scripts, styles, frames and objects with their content), every
// on... and style attribute too. The bytes of the text between tags are kept as they are.
#pragma once
#include <string>

std::string FilterInfoHtml(const std::string& html);
// Text made safe inside an element: &, <, > and " become entities.
std::string EscapeHtmlText(const std::string& text);
// Whether a link target may stay: http:, https: or one of the program's link words.
bool IsAllowedLinkAddress(const std::string& address);
// Whether a picture source names a file beside the page: no scheme, no root, no "..".
bool IsRelativeLocalSource(const std::string& source);
