# Generates the server record structs and their JSON tables from the declarations in
# src/models/records/ into ${CMAKE_BINARY_DIR}/generated/models/records/ (a header and a
# <name>_json.inc per declaration, the .inc included by the records' hand-written source).
include("${CMAKE_CURRENT_LIST_DIR}/generator_step.cmake")
set(ORVANE_JSON_FIELDS "${CMAKE_SOURCE_DIR}/src/models/json_fields.h")
file(GLOB ORVANE_RECORD_DECLS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/models/records/*.json")
orvane_generator_step(ORVANE_RECORD_SOURCES
  SCRIPT "${CMAKE_SOURCE_DIR}/tools/model_gen/generate.py"
  KIND "Record"
  COMMENT "Generating server record models"
  ARGS --records-dir "${CMAKE_SOURCE_DIR}/src/models/records" --json-fields "${ORVANE_JSON_FIELDS}"
       --out-dir "${CMAKE_BINARY_DIR}/generated"
  DEPENDS "${ORVANE_JSON_FIELDS}" ${ORVANE_RECORD_DECLS})
# Headers and .inc files only: listed among the core sources they are made before the core compiles.
list(APPEND ORVANE_GENERATED_CORE_SOURCES ${ORVANE_RECORD_SOURCES})
