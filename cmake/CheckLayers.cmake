# Run as a test. The folders stand in layers, ALL_FOLDERS from the bottom up
# (comma-separated), and every arrow runs down:
# - a target of a folder (library or program) links only targets of its own
#   folder or of folders below it, so the libraries form no cycle;
# - every #include "folder/..." of a folder's sources names the folder itself
#   or one below it, and one whose library the folder's targets link
#   (directly or through another);
# - the model headers of core/ include no Qt header.
# LAYERS is the file the configure step writes, lines of
#   link FOLDER TARGET LINKED_TARGET LINKED_FOLDER   ("-": not a folder's)
#   reach FOLDER: FOLDERS...
# ROOT the source tree whose folders are read.
cmake_minimum_required(VERSION 3.25)
set(all_folders ${ALL_FOLDERS})
string(REPLACE "," ";" all_folders "${all_folders}")
file(STRINGS "${LAYERS}" lines)
set(faults "")
foreach(line ${lines})
  if(line MATCHES "^link ([a-z_]+) ([^ ]+) ([^ ]+) ([a-z_-]+)$")
    set(folder ${CMAKE_MATCH_1})
    set(target ${CMAKE_MATCH_2})
    set(lib ${CMAKE_MATCH_3})
    set(lib_folder ${CMAKE_MATCH_4})
    list(FIND all_folders ${folder} level)
    list(FIND all_folders ${lib_folder} lib_level)
    if(lib_level GREATER_EQUAL level AND NOT lib_folder STREQUAL folder)
      string(APPEND faults
        "\n  ${folder}: ${target} links ${lib} of ${lib_folder}/, a folder not below ${folder}/")
    endif()
  elseif(line MATCHES "^reach ([a-z_]+):(.*)$")
    separate_arguments(reached_${CMAKE_MATCH_1} UNIX_COMMAND "${CMAKE_MATCH_2}")
  endif()
endforeach()
foreach(folder ${all_folders})
  list(FIND all_folders ${folder} level)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^#include \"[a-z_]+/")
    foreach(inc ${includes})
      string(REGEX MATCH "^#include \"([a-z_]+)/" _ "${inc}")
      set(target_folder ${CMAKE_MATCH_1})
      list(FIND all_folders ${target_folder} target_level)
      if(target_folder STREQUAL folder OR target_level EQUAL -1)
        continue()
      endif()
      file(RELATIVE_PATH rel "${ROOT}" "${source}")
      if(target_level GREATER level)
        string(APPEND faults "\n  ${folder}: ${rel}: ${inc} (${target_folder}/ is not below ${folder}/)")
      elseif(NOT target_folder IN_LIST reached_${folder})
        string(APPEND faults
          "\n  ${folder}: ${rel}: ${inc} (no library of ${folder}/ links one of ${target_folder}/)")
      endif()
    endforeach()
  endforeach()
endforeach()
file(GLOB core_headers "${ROOT}/core/*.h")
foreach(header ${core_headers})
  file(STRINGS "${header}" qt REGEX "^#include <Q")
  if(qt)
    file(RELATIVE_PATH rel "${ROOT}" "${header}")
    string(APPEND faults "\n  core: ${rel}: a model header includes Qt (${qt})")
  endif()
endforeach()
if(faults)
  list(JOIN all_folders " " order)
  message(FATAL_ERROR "Arrows against the layering (folders from the bottom: ${order}):${faults}")
endif()
message(STATUS "Every link and include runs down the folders and follows the declared libraries.")
