// The class library's umbrella header.
#pragma once
#include <windows.h>
