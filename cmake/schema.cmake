# Generates the table, row and change-set classes from the declarations in src/db/tables/ (and the
# registry of migration steps in src/db/migrations/) into ${CMAKE_BINARY_DIR}/generated/db/tables/.
# The test table set of tests/db/tables/ becomes the library orvane_db_test_tables for the database tests.
set(ORVANE_SCHEMA_GEN "${CMAKE_SOURCE_DIR}/tools/schema_gen/generate.py")

include("${CMAKE_CURRENT_LIST_DIR}/generator_step.cmake")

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
  orvane_generator_step(outputs
    SCRIPT "${ORVANE_SCHEMA_GEN}"
    KIND "Table"
    COMMENT "Generating table classes (${G_SUBDIR})"
    ARGS ${args}
    DEPENDS ${decls} ${step_sources})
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
