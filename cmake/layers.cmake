# The layer table of ARCHITECTURE.md ("Layers"), read where the build needs it: which library each
# folder of src/ is compiled into. scripts/check_layers.py reads the same rows for the include
# rule, so the build, the check and the document cannot disagree.
#
# A row: | layer | name | library | folders under src/ | never includes |, between the lines
# "<!-- layers" and "<!-- end of layers -->". Folders are written `folder/` (`.` is src/ itself).
#
# Script mode, for the layer check's self-test:
#   cmake -DORVANE_LAYERS_TABLE=ARCHITECTURE.md [-DORVANE_LAYERS_FILES="a/b.cpp;..."] -P cmake/layers.cmake
# prints one "-- layer|folder|library" line per folder and one "-- file|<path>|<library>" line per
# path relative to src/ (as the build places it).

# orvane_read_layers(<table file> <folders var> <libraries var> <layers var>): parallel lists, one
# entry per folder of the table ("." for src/ itself).
function(orvane_read_layers table folders_var libraries_var layers_var)
  # Only the marker lines and the rows are read: prose may hold ';' or brackets, which a CMake list
  # would split or join.
  file(STRINGS "${table}" lines REGEX "^(<!-- (layers|end of layers)|\\| *[0-9]+ *\\|)")
  set(inside FALSE)
  set(folders "")
  set(libraries "")
  set(layers "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^<!-- end of layers")
      set(inside FALSE)
    elseif(line MATCHES "^<!-- layers")
      set(inside TRUE)
    elseif(inside)
      if(NOT line MATCHES "^\\|([^|]*)\\|([^|]*)\\|([^|]*)\\|([^|]*)\\|")
        message(FATAL_ERROR "${table}: a row of the layer table has five cells: ${line}")
      endif()
      set(layer "${CMAKE_MATCH_1}")
      set(library "${CMAKE_MATCH_3}")
      set(listed "${CMAKE_MATCH_4}")
      string(STRIP "${layer}" layer)
      string(STRIP "${library}" library)
      string(REPLACE "`" "" listed "${listed}")
      string(STRIP "${listed}" listed)
      string(REGEX REPLACE "[ \t]+" ";" listed "${listed}")
      foreach(folder IN LISTS listed)
        string(REGEX REPLACE "/$" "" folder "${folder}")
        list(APPEND folders "${folder}")
        list(APPEND libraries "${library}")
        list(APPEND layers "${layer}")
      endforeach()
    endif()
  endforeach()
  if(NOT folders)
    message(FATAL_ERROR "${table}: no layer table (rows between <!-- layers and <!-- end of layers -->)")
  endif()
  set(${folders_var} "${folders}" PARENT_SCOPE)
  set(${libraries_var} "${libraries}" PARENT_SCOPE)
  set(${layers_var} "${layers}" PARENT_SCOPE)
endfunction()

# orvane_library_of(<path relative to src/> <folders> <libraries> <out var>): the library of the
# deepest listed folder that holds the file (the folder itself or one above it); empty when none does.
function(orvane_library_of rel folders libraries out_var)
  get_filename_component(folder "${rel}" DIRECTORY)
  set(best "")
  set(best_length -1)
  list(LENGTH folders count)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      list(GET folders ${i} listed)
      set(holds FALSE)
      if(listed STREQUAL ".")
        if(folder STREQUAL "")
          set(holds TRUE)
          set(length 0)
        endif()
      elseif(folder STREQUAL listed OR folder MATCHES "^${listed}/")
        set(holds TRUE)
        string(LENGTH "${listed}" length)
      endif()
      if(holds AND length GREATER best_length)
        list(GET libraries ${i} best)
        set(best_length ${length})
      endif()
    endforeach()
  endif()
  set(${out_var} "${best}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED ORVANE_LAYERS_TABLE)
  orvane_read_layers("${ORVANE_LAYERS_TABLE}" folders libraries layers)
  list(LENGTH folders count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET folders ${i} folder)
    list(GET libraries ${i} library)
    list(GET layers ${i} layer)
    message(STATUS "${layer}|${folder}|${library}")
  endforeach()
  foreach(rel IN LISTS ORVANE_LAYERS_FILES)
    orvane_library_of("${rel}" "${folders}" "${libraries}" library)
    message(STATUS "file|${rel}|${library}")
  endforeach()
endif()
