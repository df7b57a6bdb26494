// The class library's umbrella header.
#pragma once
#include <windows.h>
#include "platform/classlib/Object.h"
#include "platform/classlib/String.h"
#include "platform/classlib/ResourceHandle.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/MemoryException.h"
#include "platform/classlib/NotSupportedException.h"
#include "platform/classlib/FileException.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/File.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/StdioFile.h"
#include "platform/classlib/Archive.h"
