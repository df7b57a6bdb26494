cmake_minimum_required(VERSION 3.25)
# The folder checks of the top CMakeLists.txt, on scratch copies of the tree's layout (each code
# folder's CMakeLists.txt and one stand-in source): the intact copy passes; each damaged copy
# fails to configure with a message naming the folder, or the file and its upward include. Every damaged configure stops before
# any compiler is looked for, so this takes well under a second a case.
#   cmake -DZQ_SOURCE=<repository> -DZQ_SCRATCH=<scratch folder> -P SourceFoldersTest.cmake
if(NOT ZQ_SOURCE OR NOT ZQ_SCRATCH)
  message(FATAL_ERROR "ZQ_SOURCE and ZQ_SCRATCH must be given")
endif()
include(${ZQ_SOURCE}/cmake/SourceFolders.cmake)

file(READ "${ZQ_SOURCE}/CMakeLists.txt" top)
if(NOT top MATCHES "set\\(ZQ_FOLDERS([^)]*)\\)")
  message(FATAL_ERROR "no ZQ_FOLDERS list in ${ZQ_SOURCE}/CMakeLists.txt")
endif()
string(REGEX REPLACE "[ \t\r\n]+" ";" folders "${CMAKE_MATCH_1}")
list(FILTER folders EXCLUDE REGEX "^$")

# A copy of the layout: the top files, and each listed folder with its CMakeLists.txt and a
# stand-in source; a header-only folder beside them.
function(make_copy dir)
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  file(COPY "${ZQ_SOURCE}/CMakeLists.txt" "${ZQ_SOURCE}/cmake" DESTINATION "${dir}")
  foreach(f IN LISTS folders)
    file(COPY "${ZQ_SOURCE}/${f}/CMakeLists.txt" DESTINATION "${dir}/${f}")
    file(WRITE "${dir}/${f}/Stand.cpp" "")
  endforeach()
  file(WRITE "${dir}/headeronly/Record.h" "#pragma once\n")
endfunction()

# Configures the copy; it must fail with the expected text in its output.
function(expect_failure what dir text)
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${dir}" -B "${dir}/build"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " all "${out} ${err}")
  if(rc EQUAL 0)
    message(SEND_ERROR "${what}: the configuration succeeded")
  elseif(NOT all MATCHES "${text}")
    message(SEND_ERROR "${what}: the failure does not say \"${text}\":\n${out}${err}")
  endif()
  if(all MATCHES "Check for working|Detecting (C|CXX) compiler")
    message(SEND_ERROR "${what}: compilers were looked for before the folder check")
  endif()
endfunction()

set(copy "${ZQ_SCRATCH}/copy")

# The intact copy passes the check (run here, as configure runs it before project()).
make_copy("${copy}")
zq_check_source_folders("${copy}" ${folders})

list(GET folders 0 first)
list(GET folders -1 last)

make_copy("${copy}")
file(REMOVE "${copy}/${first}/CMakeLists.txt")
expect_failure("sources without a CMakeLists.txt" "${copy}" "${first}/ holds sources but has no CMakeLists.txt")

make_copy("${copy}")
file(REMOVE_RECURSE "${copy}/${last}")
expect_failure("a listed folder that is not there" "${copy}" "${last}/ is in the folder list but does not exist")

make_copy("${copy}")
file(REMOVE "${copy}/${last}/CMakeLists.txt" "${copy}/${last}/Stand.cpp")
expect_failure("a listed folder without a CMakeLists.txt" "${copy}"
               "${last}/ is in the folder list but has no CMakeLists.txt")

make_copy("${copy}")
file(WRITE "${copy}/added/deeper/Added.c" "")
expect_failure("a new folder of C sources" "${copy}" "added/deeper/ holds sources but has no CMakeLists.txt")

make_copy("${copy}")
file(WRITE "${copy}/unlisted/Unlisted.cpp" "")
file(WRITE "${copy}/unlisted/CMakeLists.txt" "zq_module(NAME unlisted)\n")
expect_failure("a folder left out of the list" "${copy}"
               "unlisted/ has a CMakeLists.txt but is not in the folder list")

make_copy("${copy}")
file(WRITE "${copy}/orphan/tests/OrphanTest.cpp" "")
expect_failure("tests without their folder's CMakeLists.txt" "${copy}"
               "orphan/tests/ holds tests but orphan/ has no CMakeLists.txt")

# The include order: the copy's own order (the top CMakeLists.txt's lists, tickdesk/'s from
# its CMakeLists.txt) passes includes that run down it, and each planted upward include
# stops the configuration with the file and the include named.
make_copy("${copy}")
string(REGEX MATCHALL "set\\(ZQ_ORDER[^)]*\\)" orderSets "${top}")
list(JOIN orderSets "\n" orderText)
file(WRITE "${ZQ_SCRATCH}/order.cmake" "${orderText}\n")
include("${ZQ_SCRATCH}/order.cmake")
set(ZQ_READING_ORDER TRUE)
include("${copy}/tickdesk/CMakeLists.txt")
unset(ZQ_READING_ORDER)
file(WRITE "${copy}/tickdesk/shell/Down.cpp"
     "#include \"tickdesk/globals/Lower.h\"\n#include \"platform/classlib/Lower.h\"\n#include \"../frame/Lower.h\"\n"
     "#include \"Beside.h\"\n#include \"resources/Picture.rc\"\n")
file(WRITE "${copy}/tickdesk/shell/tests/DownTest.cpp" "#include \"tickdesk/shell/Own.h\"\n#include \"../../grid/Lower.h\"\n")
file(WRITE "${copy}/formulaui/Down.cpp" "#include \"formulaui/manager/Lower.h\"\n#include \"formula/engine/Lower.h\"\n")
zq_check_include_order("${copy}" ZQ_ORDER ${folders})

function(expect_upward what file line text)
  make_copy("${copy}")
  file(WRITE "${copy}/${file}" "#pragma once\n${line}\n")
  expect_failure("${what}" "${copy}" "${text}")
endfunction()
expect_upward("an upward include inside tickdesk/" tickdesk/globals/Planted.cpp
              "#include \"tickdesk/shell/Upper.h\""
              "tickdesk/globals/Planted.cpp includes \"tickdesk/shell/Upper.h\": tickdesk/shell/ is not below tickdesk/globals/")
expect_upward("an upward include between top folders" platform/classlib/Planted.h
              "  #  include \"tickdesk/frame/Upper.h\""
              "platform/classlib/Planted.h includes \"tickdesk/frame/Upper.h\": tickdesk/ is not below platform/")
expect_upward("an include of a folder on the same level" commlib/Planted.cpp
              "#include \"datastore/Beside.h\""
              "commlib/Planted.cpp includes \"datastore/Beside.h\": datastore/ is not below commlib/")
expect_upward("an upward include written from the file's folder" tickdesk/grid/tests/Planted.cpp
              "#include \"../../pages/Upper.h\""
              "tickdesk/grid/tests/Planted.cpp includes \"../../pages/Upper.h\": tickdesk/pages/ is not below tickdesk/grid/")
expect_upward("an upward include of a folder's own files" formulaui/manager/Planted.cpp
              "#include \"formulaui/Upper.h\""
              "formulaui/manager/Planted.cpp includes \"formulaui/Upper.h\": formulaui/ is not below formulaui/manager/")
expect_upward("a folder without a place in the order" tickdesk/unplaced/Thing.h
              "#include \"tickdesk/globals/Lower.h\""
              "tickdesk/unplaced/Thing.h lies in a folder that has no place in the folder order")

# The settings dialogs sit just below the shell: no folder under them reaches up into them.
foreach(lower pages frame pageviews reports grid tools globals)
  expect_upward("a ${lower} file including a settings header" tickdesk/${lower}/Planted.cpp
                "#include \"tickdesk/settings/Upper.h\""
                "tickdesk/${lower}/Planted.cpp includes \"tickdesk/settings/Upper.h\": tickdesk/settings/ is not below tickdesk/${lower}/")
endforeach()

file(REMOVE_RECURSE "${copy}" "${ZQ_SCRATCH}/order.cmake")
