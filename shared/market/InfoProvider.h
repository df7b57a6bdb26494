// The information provider of the process: the section of infopath.ini that information
// paths are resolved in, chosen per quote server in the application profile.
#pragma once
#include "platform/classlib/String.h"

// The current provider: once resolved it is kept; first from the profile section "资讯商配置"
// under the current quote server's name, checked against the sections of infopath.ini
// (without case), else the first section of infopath.ini (stored). Empty when neither names one.
CString GetInfoProvider();
// Makes name current; with save also stores it under the current quote server's name.
void SetInfoProvider(const char* name, bool save);
// True once a provider is current (resolved or set); nothing is read.
bool IsInfoProviderResolved();
