# The folders of the program, their ranks and the libraries they go into.
#
# A file may include headers of its own folder and of folders of a lower
# rank, never of a higher one: so the folders form no cycle. Runtime files
# (and the window) never include the tools. Engine-wide state is declared
# `thread_local` in core/ and nowhere else.
#
# Included from the top CMakeLists.txt it gives the tables and
# lexova_folder_sources(); run as a script it checks the rule over the
# source tree:
#
#   cmake -DLEXOVA_SOURCE_DIR=<source dir> -P cmake/folders.cmake
#
# A new folder is one new row. Rows: folder, rank, library. The libraries:
#   runtime  lexova_runtime (standard library only)
#   tools    lexova_tools (used only by the command line and the build)
#   cli      the command-line program (may use the tools)
#   window   the desktop window (runtime only)
#   python   the Python module (runtime only)
# A file belongs to the longest folder of the table that holds it
# (app/cli/x.cpp to app/cli, app/corpus.cpp to app).
set(LEXOVA_FOLDER_TABLE
  # folder          rank  library
  text              10    runtime
  core              20    runtime
  dictionary        30    runtime
  alternation       40    runtime
  synthesis         50    runtime
  analysis          60    runtime
  grammar_text      70    runtime
  word              80    runtime
  disambiguation    90    runtime
  formats           100   runtime
  app               200   runtime
  lexicon           300   tools
  importer          310   tools
  training          320   tools
  app/cli           400   cli
  app/gui           400   window
  python            400   python
)

# Folders beside the program: each test, benchmark or program in them uses
# whatever it needs. Files in a `tests` folder anywhere count as tests.
set(LEXOVA_BESIDE_FOLDERS tests bench fuzz tools cmake scripts docs data samples)

# The folder where engine-wide state is declared.
set(LEXOVA_STATE_FOLDER core)

set(LEXOVA_RUNTIME_FOLDERS "")
set(LEXOVA_TOOLS_FOLDERS "")
set(LEXOVA_ALL_FOLDERS "")
list(LENGTH LEXOVA_FOLDER_TABLE _lexova_length)
math(EXPR _lexova_last "${_lexova_length} - 1")
foreach(_lexova_i RANGE 0 ${_lexova_last} 3)
  math(EXPR _lexova_r "${_lexova_i} + 1")
  math(EXPR _lexova_l "${_lexova_i} + 2")
  list(GET LEXOVA_FOLDER_TABLE ${_lexova_i} _lexova_folder)
  list(GET LEXOVA_FOLDER_TABLE ${_lexova_r} _lexova_rank)
  list(GET LEXOVA_FOLDER_TABLE ${_lexova_l} _lexova_library)
  list(APPEND LEXOVA_ALL_FOLDERS ${_lexova_folder})
  set(LEXOVA_RANK_${_lexova_folder} ${_lexova_rank})
  set(LEXOVA_LIBRARY_${_lexova_folder} ${_lexova_library})
  if(_lexova_library STREQUAL "runtime")
    list(APPEND LEXOVA_RUNTIME_FOLDERS ${_lexova_folder})
  elseif(_lexova_library STREQUAL "tools")
    list(APPEND LEXOVA_TOOLS_FOLDERS ${_lexova_folder})
  endif()
endforeach()

# The .cpp files directly inside the given folders (not in their subfolders).
function(lexova_folder_sources variable)
  set(sources "")
  foreach(folder ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# The folder of the table that holds `path` (relative to the source
# directory), or "" when none does.
function(lexova_folder_of path variable)
  set(best "")
  foreach(folder ${LEXOVA_ALL_FOLDERS})
    string(LENGTH "${folder}" folderLength)
    string(LENGTH "${best}" bestLength)
    if(path MATCHES "^${folder}/" AND folderLength GREATER bestLength)
      set(best ${folder})
    endif()
  endforeach()
  set(${variable} "${best}" PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

# ---- The check (script mode) ----
cmake_minimum_required(VERSION 3.25)
if(NOT LEXOVA_SOURCE_DIR)
  message(FATAL_ERROR "folders.cmake: pass -DLEXOVA_SOURCE_DIR=<source dir>")
endif()

set(problems "")

# Every top-level folder with C++ files is in one of the two tables.
file(GLOB tops RELATIVE ${LEXOVA_SOURCE_DIR} ${LEXOVA_SOURCE_DIR}/*/*.cpp ${LEXOVA_SOURCE_DIR}/*/*.h)
foreach(file ${tops})
  string(REGEX REPLACE "/.*" "" top "${file}")
  if(top MATCHES "^build" OR top IN_LIST LEXOVA_BESIDE_FOLDERS)
    continue()
  endif()
  lexova_folder_of("${file}" folder)
  if(folder STREQUAL "")
    list(APPEND problems "${file}: its folder is in no row of LEXOVA_FOLDER_TABLE in cmake/folders.cmake; add one")
  endif()
endforeach()

set(patterns "")
foreach(folder ${LEXOVA_ALL_FOLDERS} ${LEXOVA_BESIDE_FOLDERS})
  list(APPEND patterns ${LEXOVA_SOURCE_DIR}/${folder}/*.cpp ${LEXOVA_SOURCE_DIR}/${folder}/*.h)
endforeach()
file(GLOB_RECURSE files RELATIVE ${LEXOVA_SOURCE_DIR} ${patterns})
list(REMOVE_DUPLICATES files)
list(SORT files)

foreach(file ${files})
  file(STRINGS ${LEXOVA_SOURCE_DIR}/${file} lines)
  string(REGEX REPLACE "/.*" "" top "${file}")

  # Engine-wide state lives in one place.
  if(NOT top STREQUAL LEXOVA_STATE_FOLDER)
    foreach(line IN LISTS lines)
      if(line MATCHES "thread_local")
        list(APPEND problems "${file}: thread_local outside ${LEXOVA_STATE_FOLDER}/ (declare engine-wide state in ${LEXOVA_STATE_FOLDER}/engine_state.h)")
        break()
      endif()
    endforeach()
  endif()

  # The includes of a program file respect the ranks.
  if(top IN_LIST LEXOVA_BESIDE_FOLDERS OR file MATCHES "/tests/")
    continue()
  endif()
  lexova_folder_of("${file}" folder)
  if(folder STREQUAL "")
    continue()
  endif()
  set(rank ${LEXOVA_RANK_${folder}})
  set(library ${LEXOVA_LIBRARY_${folder}})
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(included ${CMAKE_MATCH_1})
    lexova_folder_of("${included}" target)
    if(target STREQUAL "" OR target STREQUAL folder)
      continue()
    endif()
    set(targetRank ${LEXOVA_RANK_${target}})
    set(targetLibrary ${LEXOVA_LIBRARY_${target}})
    if(NOT targetRank LESS rank)
      list(APPEND problems "${file}: includes ${included}, but ${target}/ (rank ${targetRank}) is not below ${folder}/ (rank ${rank})")
    elseif(targetLibrary STREQUAL "tools" AND NOT library MATCHES "^(tools|cli)$")
      list(APPEND problems "${file}: includes ${included}, but ${folder}/ is ${library} code and ${target}/ belongs to the tools")
    endif()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "folder rule broken ${count} time(s):\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "folder rule holds over ${count} files")
