# Precompiled headers. Nearly every file includes the Windows headers and the same standard
# headers, and every test file GoogleTest: about half of a file's compile time. One header is
# precompiled for the libraries and one for the tests, each in a holder target of its own, and
# every library and test executable reuses it (they share the project's compile flags). Only
# system headers are in them, so a change of the project's own headers never rebuilds them.
option(ZQ_PCH "Precompile the common system headers" ON)

set(ZQ_PCH_LIB_HEADERS
  <winsock2.h> <windows.h>
  "$<$<COMPILE_LANGUAGE:CXX>:<algorithm$<ANGLE-R>>"
  "$<$<COMPILE_LANGUAGE:CXX>:<atomic$<ANGLE-R>>"
  "$<$<COMPILE_LANGUAGE:CXX>:<cmath$<ANGLE-R>>"
  "$<$<COMPILE_LANGUAGE:CXX>:<cstdint$<ANGLE-R>>"
  "$<$<COMPILE_LANGUAGE:CXX>:<cstdio$<ANGLE-R>>"
  "$<$<COMPILE_LANGUAGE:CXX>:<cstring$<ANGLE-R>>"
  "$<$<COMPILE_LANGUAGE:CXX>:<functional$<ANGLE-R>>"
  "$<$<COMPILE_LANGUAGE:CXX>:<map$<ANGLE-R>>"
  "$<$<COMPILE_LANGUAGE:CXX>:<memory$<ANGLE-R>>"
  "$<$<COMPILE_LANGUAGE:CXX>:<mutex$<ANGLE-R>>"
  "$<$<COMPILE_LANGUAGE:CXX>:<string$<ANGLE-R>>"
  "$<$<COMPILE_LANGUAGE:CXX>:<vector$<ANGLE-R>>")

# zq_pch_holders(): the two holder targets; call once, after GoogleTest is added.
function(zq_pch_holders)
  if(NOT ZQ_PCH)
    return()
  endif()
  set(src ${CMAKE_BINARY_DIR}/zq_pch_holder.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Holds the precompiled headers that the project's targets reuse.\n")
  endif()
  add_library(zq_pch_lib OBJECT ${src})
  target_precompile_headers(zq_pch_lib PRIVATE ${ZQ_PCH_LIB_HEADERS})
  if(TARGET GTest::gtest)
    add_library(zq_pch_tests OBJECT ${src})
    target_link_libraries(zq_pch_tests PRIVATE GTest::gmock GTest::gtest)
    target_precompile_headers(zq_pch_tests PRIVATE ${ZQ_PCH_LIB_HEADERS}
      "$<$<COMPILE_LANGUAGE:CXX>:<random$<ANGLE-R>>"
      "$<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h$<ANGLE-R>>")
  endif()
endfunction()

# zq_use_pch(<target> lib|tests): the target reuses the holder's precompiled header.
function(zq_use_pch target kind)
  if(TARGET zq_pch_${kind})
    target_precompile_headers(${target} REUSE_FROM zq_pch_${kind})
  endif()
endfunction()
