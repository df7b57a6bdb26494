// The checks of the contact fields the information-column dialog sends.
#pragma once

// Non-empty, at least minimumLength characters when that is positive, beginning with a mobile
// prefix (13, 14, 15, 17, 18, 19) unless anyPrefix, and nothing but digits, blanks and "-".
int IsValidPhoneNumber(const char* text, int minimumLength, bool anyPrefix);
// Non-empty, shorter than lengthLimit when that is positive, an "@" with two characters or
// more on either side, no second "@" after it and a "." somewhere after it.
int IsValidEmail(const char* text, int lengthLimit);
