# Generates the server record structs and their JSON tables from the declarations in
# src/models/records/ into ${CMAKE_BINARY_DIR}/generated/models/records/ (a header and a
# <name>_json.inc per declaration, the .inc included by src/models/<name>.cpp).
set(ORVANE_MODEL_GEN "${CMAKE_SOURCE_DIR}/tools/model_gen/generate.py")
set(ORVANE_JSON_FIELDS "${CMAKE_SOURCE_DIR}/src/models/json_fields.h")
file(GLOB ORVANE_RECORD_DECLS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/models/records/*.json")
set(_orvane_model_gen_args
  --records-dir "${CMAKE_SOURCE_DIR}/src/models/records"
  --json-fields "${ORVANE_JSON_FIELDS}"
  --out-dir "${CMAKE_BINARY_DIR}/generated")
execute_process(
  COMMAND "${Python3_EXECUTABLE}" "${ORVANE_MODEL_GEN}" ${_orvane_model_gen_args} --list-outputs
  OUTPUT_VARIABLE _orvane_record_outputs OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE _rc ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "Record declarations are invalid: ${_err}")
endif()
# Generate once now so that the headers exist before the first build.
execute_process(
  COMMAND "${Python3_EXECUTABLE}" "${ORVANE_MODEL_GEN}" ${_orvane_model_gen_args}
  RESULT_VARIABLE _rc ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "Record generation failed: ${_err}")
endif()
add_custom_command(
  OUTPUT ${_orvane_record_outputs}
  COMMAND "${Python3_EXECUTABLE}" "${ORVANE_MODEL_GEN}" ${_orvane_model_gen_args}
  DEPENDS "${ORVANE_MODEL_GEN}" "${ORVANE_JSON_FIELDS}" ${ORVANE_RECORD_DECLS}
  COMMENT "Generating server record models"
  VERBATIM)
# Headers and .inc files only: listed among the core sources they are made before the core compiles.
list(APPEND ORVANE_GENERATED_CORE_SOURCES ${_orvane_record_outputs})
