// The page of a ".mht" web archive: its first text/html part, decoded from quoted-printable
// or base64. Only the bytes of the file are read; the archive's other parts are not used.
#pragma once
#include <string>

// The HTML part's bytes and its charset (empty when the part names none); false when the
// archive holds no text/html part.
bool ExtractMhtHtml(const std::string& archive, std::string& html, std::string& charset);

std::string DecodeQuotedPrintable(const std::string& text);
std::string DecodeBase64(const std::string& text);
