#include "platform/classlib/ClassLib.h"
