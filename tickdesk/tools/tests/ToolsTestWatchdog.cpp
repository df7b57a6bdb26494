// The same bound as the communication tests: a test whose modal loop nothing ends names itself
// and fails the run instead of waiting for CTest's time-out.
#include "commlib/tests/TestWatchdog.cpp"
