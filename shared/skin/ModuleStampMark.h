// The version stamp a module carries in its data: marker, NUL, description, NUL, version, NUL.
// Kept by the linker ("used"); the one definition per module sits in its main source.
#pragma once

#define ZQ_MODULE_STAMP_MARKER_HEAD "GOKHowAreYou!35_T3BYKAd5w55C|ZYFW0"
#define ZQ_MODULE_STAMP_MARKER_TAIL "\"B79oA!BpZYHowAreYouOKXQ"

#define ZQ_MODULE_STAMP(description, version)                                                  \
    extern "C" __attribute__((used)) const char zqModuleStamp[] =                              \
        ZQ_MODULE_STAMP_MARKER_HEAD ZQ_MODULE_STAMP_MARKER_TAIL "\0" description "\0" version
