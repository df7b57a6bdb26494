// The engine's serialization of the document model: upper-case tag names, the style attribute
// first, a value quoted (double quotes, inner ones as "&quot;") only when it holds more than
// letters, digits, '#', '-', '.' and '_', U+00A0 as "&nbsp;", "<", ">" and "&" escaped in text
// (script and style text as it stands), every other character as itself.
#pragma once
#include <string>
#include "platform/html/HtmlDomNode.h"

void HtmlWriteOuter(const CHtmlDomNode& node, std::wstring& out);
void HtmlWriteInner(const CHtmlDomNode& node, std::wstring& out);
void HtmlWriteText(const std::wstring& text, std::wstring& out);
void HtmlWriteStartTag(const CHtmlDomNode& element, std::wstring& out);
void HtmlWriteEndTag(const CHtmlDomNode& element, std::wstring& out);
// The text a reader sees: text nodes in order, "\r\n" for BR and after blocks.
void HtmlWriteInnerText(const CHtmlDomNode& node, std::wstring& out);
