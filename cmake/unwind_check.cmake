# orvane_check_unwind(<target>...): after each link, the executable is refused when its unwind
# tables hold an entry of zero length, which lld keeps in the table the unwinder searches, where it
# can hide a real function's entry and turn a thrown exception into an abort
# (scripts/check_unwind_tables.py says more).
function(orvane_check_unwind)
  foreach(target IN LISTS ARGN)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/scripts/check_unwind_tables.py" "$<TARGET_FILE:${target}>"
      VERBATIM)
  endforeach()
endfunction()
