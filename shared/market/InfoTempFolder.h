// The information temporary folder of a user and a service: program folder + "Temp\<user>\<n>\".
#pragma once
#include "platform/classlib/String.h"

// Created when missing; empty when the user text is no plain folder name, the number is not
// positive or the folder cannot be made, so nothing is ever made outside Temp\.
CString GetInfoTempFolder(int service, const char* user);
