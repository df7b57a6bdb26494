# zq_module(NAME <lib> [LIBS <libs...>] [TEST_LIBS <libs...>])
#   One static library from the *.cpp files of the calling folder (not its sub-folders),
#   and, when the folder has tests/*.cpp, one test executable <lib>_tests run by CTest.
#   Include paths are relative to the repository root: #include "platform/classlib/String.h".
function(zq_module)
  cmake_parse_arguments(M "" "NAME" "LIBS;TEST_LIBS;SYSTEM_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${M_NAME} STATIC ${srcs} ${hdrs})
  target_include_directories(${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${M_NAME} PUBLIC ${M_LIBS} ${M_SYSTEM_LIBS})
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
  # Tests find their fixtures through this folder (a Windows path under Wine: Z:\...).
  target_compile_definitions(${exe} PRIVATE ZQ_TEST_DATA_DIR="Z:${CMAKE_CURRENT_SOURCE_DIR}/tests/data/")
  add_test(NAME ${exe} COMMAND ${exe} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(${exe} PROPERTIES TIMEOUT 900)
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
function(zq_link_whole target)
  set(whole)
  foreach(lib ${ARGN})
    list(APPEND whole "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${whole} -Wl,--no-whole-archive ${ARGN})
endfunction()
