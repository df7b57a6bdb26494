// The screening tools the manager's tool requests open, entered in its table of openers at
// the library's start.
#pragma once

// Requests 0x700-0x8FF: the formula chooser, modal, with the request.
inline constexpr int kRequestChooseFirst = 0x700;
inline constexpr int kRequestChooseLast = 0x8FF;

void InstallScreeningTools();
