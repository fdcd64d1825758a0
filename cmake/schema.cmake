# Generates the table, row and change-set classes from the declarations in src/db/tables/ (and the
# registry of migration steps in src/db/migrations/) into ${CMAKE_BINARY_DIR}/generated/db/tables/.
# The test table set of tests/db/tables/ becomes the library orvane_db_test_tables for the database tests.
set(ORVANE_SCHEMA_GEN "${CMAKE_SOURCE_DIR}/tools/schema_gen/generate.py")

# orvane_generate_tables(<out-var> TABLES_DIR <dir> OUT_DIR <dir> SUBDIR <subdir> DATABASE_CLASS <name> [MIGRATIONS_DIR <dir>])
function(orvane_generate_tables out_var)
  cmake_parse_arguments(G "" "TABLES_DIR;OUT_DIR;SUBDIR;DATABASE_CLASS;MIGRATIONS_DIR" "" ${ARGN})
  file(GLOB decls CONFIGURE_DEPENDS "${G_TABLES_DIR}/*.json")
  set(args --tables-dir "${G_TABLES_DIR}" --out-dir "${G_OUT_DIR}" --subdir "${G_SUBDIR}" --database-class "${G_DATABASE_CLASS}")
  set(step_sources "")
  if(G_MIGRATIONS_DIR)
    list(APPEND args --migrations-dir "${G_MIGRATIONS_DIR}")
    file(GLOB step_sources CONFIGURE_DEPENDS "${G_MIGRATIONS_DIR}/*.cpp")
  endif()
  execute_process(
    COMMAND "${Python3_EXECUTABLE}" "${ORVANE_SCHEMA_GEN}" ${args} --list-outputs
    OUTPUT_VARIABLE outputs OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Table declarations are invalid: ${err}")
  elseif(err)
    message(WARNING "${err}")
  endif()
  # Generate once now so that the headers exist before the first build.
  execute_process(COMMAND "${Python3_EXECUTABLE}" "${ORVANE_SCHEMA_GEN}" ${args} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Table generation failed: ${err}")
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND "${Python3_EXECUTABLE}" "${ORVANE_SCHEMA_GEN}" ${args}
    DEPENDS "${ORVANE_SCHEMA_GEN}" ${decls} ${step_sources}
    COMMENT "Generating table classes (${G_SUBDIR})"
    VERBATIM)
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

orvane_generate_tables(ORVANE_SCHEMA_SOURCES
  TABLES_DIR "${CMAKE_SOURCE_DIR}/src/db/tables"
  OUT_DIR "${CMAKE_BINARY_DIR}/generated"
  SUBDIR "db/tables"
  DATABASE_CLASS "GeneratedDatabase"
  MIGRATIONS_DIR "${CMAKE_SOURCE_DIR}/src/db/migrations")
list(APPEND ORVANE_GENERATED_CORE_SOURCES ${ORVANE_SCHEMA_SOURCES})

if(ORVANE_BUILD_TESTS AND EXISTS "${CMAKE_SOURCE_DIR}/tests/db/tables")
  orvane_generate_tables(ORVANE_TEST_SCHEMA_SOURCES
    TABLES_DIR "${CMAKE_SOURCE_DIR}/tests/db/tables"
    OUT_DIR "${CMAKE_BINARY_DIR}/generated_tests"
    SUBDIR "db_test_tables"
    DATABASE_CLASS "TestTablesDatabase")
  add_library(orvane_db_test_tables ${ORVANE_LIBRARY_TYPE} ${ORVANE_TEST_SCHEMA_SOURCES})
orvane_library_defaults(orvane_db_test_tables)
  target_include_directories(orvane_db_test_tables PUBLIC "${CMAKE_BINARY_DIR}/generated_tests")
  function(_orvane_link_db_test_tables)
    target_link_libraries(orvane_db_test_tables PUBLIC orvane_core)
  endfunction()
  cmake_language(DEFER CALL _orvane_link_db_test_tables)
endif()
