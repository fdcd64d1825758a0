# orvane_generator_step(<out-var> SCRIPT <generate.py> KIND <Table|Record> COMMENT <text>
#                       ARGS <arguments...> DEPENDS <inputs...>)
# Runs a code generator at configure time: once with --list-outputs (a bad declaration stops the
# configure step with the generator's message), once to write the files so that they exist before
# the first build; then adds the build step that writes them again whenever the generator (or the
# generators' shared tools/generator_files.py) or one of its inputs changes. <out-var> receives the
# generated files.
function(orvane_generator_step out_var)
  cmake_parse_arguments(G "" "SCRIPT;KIND;COMMENT" "ARGS;DEPENDS" ${ARGN})
  execute_process(
    COMMAND "${Python3_EXECUTABLE}" "${G_SCRIPT}" ${G_ARGS} --list-outputs
    OUTPUT_VARIABLE outputs OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${G_KIND} declarations are invalid: ${err}")
  elseif(err)
    message(WARNING "${err}")
  endif()
  execute_process(COMMAND "${Python3_EXECUTABLE}" "${G_SCRIPT}" ${G_ARGS} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${G_KIND} generation failed: ${err}")
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND "${Python3_EXECUTABLE}" "${G_SCRIPT}" ${G_ARGS}
    DEPENDS "${G_SCRIPT}" "${CMAKE_SOURCE_DIR}/tools/generator_files.py" ${G_DEPENDS}
    COMMENT "${G_COMMENT}"
    VERBATIM)
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()
