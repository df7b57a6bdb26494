// The colouring tokens of a piece of formula source: comments, numbers, quoted texts and the
// identifiers found in the two keyword lists. Every token ends inside the text; positions are
// character positions (a two-byte character counts one and is never split).
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

enum class SourceTokenClass : uint8_t { Comment, Number, Quoted, Keyword1, Keyword2, Plain };

struct SourceToken {
    long start;  // characters from the text's start
    long end;
    SourceTokenClass kind;
    bool opensBlock;  // a "{" or "/*" comment
    CString written;  // a keyword's form in its list, when the case differs
};

// A list as the editor keeps it: " word  word " and the same in lower case.
struct KeywordList {
    CString words;
    CString lower;
};

struct SourceSyntax {
    char commentOpen = '{';
    char commentClose = '}';
    CString lineComment = "//";
    CString quotes = "\"";
    const KeywordList* lists[2] = {nullptr, nullptr};
    // Case correction wanted: keywords typed in another case carry their written form.
    bool correctCase = true;
};

std::vector<SourceToken> ScanSourceTokens(const char* text, int length, const SourceSyntax& syntax);
// The character count of the bytes.
long CountSourceChars(const char* text, int length);
