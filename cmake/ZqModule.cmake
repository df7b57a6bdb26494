# zq_module(NAME <lib> [LIBS <libs...>] [TEST_LIBS <libs...>] [EXCLUDE <files...>])
#   One static library from the *.cpp files of the calling folder (not its sub-folders),
#   and, when the folder has tests/*.cpp, one test executable <lib>_tests run by CTest.
#   EXCLUDE keeps files of the folder out of the library (a DLL's entry, which its DLL
#   target compiles itself, so that linking the library whole does not bring a second one).
#   Include paths are relative to the repository root: #include "platform/classlib/String.h".
function(zq_module)
  cmake_parse_arguments(M "" "NAME" "LIBS;TEST_LIBS;SYSTEM_LIBS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(f ${M_EXCLUDE})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${f})
      message(FATAL_ERROR "zq_module(${M_NAME}): EXCLUDE names ${f}, which is not in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${M_NAME} STATIC ${srcs} ${hdrs})
  target_include_directories(${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${M_NAME} PUBLIC ${M_LIBS} ${M_SYSTEM_LIBS})
  zq_use_pch(${M_NAME} lib)
  zq_tests(NAME ${M_NAME} LIBS ${M_NAME} ${M_TEST_LIBS})
endfunction()

# zq_tests(NAME <lib> LIBS <libs...>): the folder's tests/*.cpp as one executable <lib>_tests.
function(zq_tests)
  cmake_parse_arguments(T "" "NAME" "LIBS" ${ARGN})
  if(NOT ZQ_TESTS)
    return()
  endif()
  file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.rc)
  if(NOT tsrcs)
    return()
  endif()
  set(exe ${T_NAME}_tests)
  add_executable(${exe} ${tsrcs})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${exe} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  zq_use_pch(${exe} tests)
  # Tests find their fixtures through this folder (a Windows path under Wine: Z:\...). Only the
  # files that use it get it, so that the other objects do not depend on where the checkout is
  # and ccache shares them between clones.
  foreach(src ${tsrcs})
    file(STRINGS ${src} uses REGEX "ZQ_TEST_DATA_DIR" LIMIT_COUNT 1)
    if(uses)
      set_property(SOURCE ${src} APPEND PROPERTY COMPILE_DEFINITIONS
                   ZQ_TEST_DATA_DIR="Z:${CMAKE_CURRENT_SOURCE_DIR}/tests/data/")
    endif()
  endforeach()
  add_test(NAME ${exe} COMMAND ${exe} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(${exe} PROPERTIES TIMEOUT 900)
endfunction()

# zq_test_dll(<dll> <tests> <source> <libs...>): a DLL that the test executable <tests> loads
#   by name from the folder it runs in (<dll>.dll), built whenever <tests> is. Its source
#   stays out of tests/*.cpp so that the test executable does not take it in.
function(zq_test_dll dll tests source)
  if(NOT TARGET ${tests})
    return()
  endif()
  add_library(${dll} SHARED ${source})
  set_target_properties(${dll} PROPERTIES PREFIX "")
  target_link_libraries(${dll} PRIVATE ${ARGN})
  add_dependencies(${tests} ${dll})
endfunction()

# zq_version_resource(<target> <file description>): a version resource for a deliverable.
function(zq_version_resource target description filename)
  set(ZQ_DESCRIPTION ${description})
  set(ZQ_FILENAME ${filename})
  configure_file(${CMAKE_SOURCE_DIR}/resources/Version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
endfunction()

# zq_link_whole(<target> <libs...>): links module libraries whole into a deliverable.
#   A class reached only through its run-time class record (created by name from a file)
#   lives in an object file nothing else refers to, and a plain static link drops it. The
#   libraries are also linked as usual, for their include paths and their own dependencies.
#   A deliverable that links a library whole must not compile a file of it again (see
#   EXCLUDE of zq_module).
function(zq_link_whole target)
  set(whole)
  foreach(lib ${ARGN})
    list(APPEND whole "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${whole} -Wl,--no-whole-archive ${ARGN})
endfunction()

# zq_exclude_demos(<folders...>): demos (*_demo) and benchmarks (*_bench, and every target of a
#   bench/ folder) are programs for a person to look at or time, so a plain build leaves them
#   out: scripts/screenshot.sh and the benches' run.sh build them by name, and a test that runs
#   one builds it through add_dependencies(<tests> <demo>).
function(zq_exclude_demos)
  foreach(dir ${ARGN})
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR}/${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      if(dir MATCHES "(^|/)bench$" OR target MATCHES "_(demo|bench)$")
        set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL TRUE)
      endif()
    endforeach()
  endforeach()
endfunction()
