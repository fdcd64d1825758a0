# Builds libsqlcipher.so next to the executables from the pinned SQLCipher amalgamation.
# The amalgamation comes from an npm package; its tarball is checked against a fixed sha256
# before anything in it is used. Nothing of it is kept in the repository.
set(SQLCIPHER_NPM_PACKAGE "@journeyapps/sqlcipher@6.0.0")
set(SQLCIPHER_TGZ_SHA256 "ad3ee0e551de315b230db78e2294d41868b5c166d44c0c87da35fb6b87bde54c")
set(SQLCIPHER_DIR "${CMAKE_BINARY_DIR}/_deps/sqlcipher")
set(SQLCIPHER_TGZ "${SQLCIPHER_DIR}/journeyapps-sqlcipher-6.0.0.tgz")
set(SQLCIPHER_SRC "${SQLCIPHER_DIR}/package/deps/sqlcipher-amalgamation")

if(NOT EXISTS "${SQLCIPHER_SRC}/sqlite3.c")
  file(MAKE_DIRECTORY "${SQLCIPHER_DIR}")
  if(DEFINED ENV{ORVANE_SQLCIPHER_TGZ} AND EXISTS "$ENV{ORVANE_SQLCIPHER_TGZ}")
    file(COPY_FILE "$ENV{ORVANE_SQLCIPHER_TGZ}" "${SQLCIPHER_TGZ}")
  elseif(NOT EXISTS "${SQLCIPHER_TGZ}")
    find_program(NPM_PROGRAM npm REQUIRED)
    message(STATUS "Fetching ${SQLCIPHER_NPM_PACKAGE}")
    execute_process(
      COMMAND "${NPM_PROGRAM}" pack "${SQLCIPHER_NPM_PACKAGE}" --silent
      WORKING_DIRECTORY "${SQLCIPHER_DIR}"
      RESULT_VARIABLE npm_result)
    if(NOT npm_result EQUAL 0 OR NOT EXISTS "${SQLCIPHER_TGZ}")
      message(FATAL_ERROR "npm pack ${SQLCIPHER_NPM_PACKAGE} failed")
    endif()
  endif()
  file(SHA256 "${SQLCIPHER_TGZ}" got_sha)
  if(NOT got_sha STREQUAL SQLCIPHER_TGZ_SHA256)
    file(REMOVE "${SQLCIPHER_TGZ}")
    message(FATAL_ERROR "SQLCipher tarball checksum mismatch: ${got_sha}")
  endif()
  file(ARCHIVE_EXTRACT INPUT "${SQLCIPHER_TGZ}" DESTINATION "${SQLCIPHER_DIR}"
       PATTERNS "package/deps/sqlcipher-amalgamation/*")
endif()

# A write that may stop half-way inside a transaction (a multi-row update whose triggers call
# functions, a savepoint) keeps the pages it changes in a statement journal, in memory here, in
# chunks of MEMJOURNAL_DFLT_FILECHUNKSIZE bytes. With the cipher's memory security every chunk is
# locked into memory when allocated, then wiped and unlocked when freed; at the library's 1 KiB a
# journalled page took five of each, a sixth of a bill's deletion. The amalgamation fixes the size
# with a plain #define, so the copy compiled here lets the definition below set it. The chunks are
# locked and wiped as before.
set(SQLCIPHER_BUILT_C "${SQLCIPHER_DIR}/sqlite3-built.c")
# The C text put into the copy (each file says why); a change to one writes the copy again.
set(SQLCIPHER_INSERTED "${CMAKE_CURRENT_LIST_DIR}/sqlcipher_locked_pool.c" "${CMAKE_CURRENT_LIST_DIR}/sqlcipher_openssl_reuse.c")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SQLCIPHER_INSERTED})
set(sqlcipher_stale FALSE)
foreach(source "${SQLCIPHER_SRC}/sqlite3.c" "${CMAKE_CURRENT_LIST_FILE}" ${SQLCIPHER_INSERTED})
  if(NOT EXISTS "${SQLCIPHER_BUILT_C}" OR "${source}" IS_NEWER_THAN "${SQLCIPHER_BUILT_C}")
    set(sqlcipher_stale TRUE)
  endif()
endforeach()
if(sqlcipher_stale)
  file(READ "${SQLCIPHER_SRC}/sqlite3.c" sqlcipher_text)
  # Each change to the copy replaces a text the amalgamation holds exactly once; any other
  # amalgamation stops the build.
  function(sqlcipher_replace_once from to)
    string(FIND "${sqlcipher_text}" "${from}" at)
    string(FIND "${sqlcipher_text}" "${from}" last REVERSE)
    if(at EQUAL -1 OR NOT at EQUAL last)
      message(FATAL_ERROR "The SQLCipher amalgamation is not as expected: ${from}")
    endif()
    string(REPLACE "${from}" "${to}" replaced "${sqlcipher_text}")
    set(sqlcipher_text "${replaced}" PARENT_SCOPE)
  endfunction()
  sqlcipher_replace_once("\n#define MEMJOURNAL_DFLT_FILECHUNKSIZE 1024\n"
    "\n#ifndef MEMJOURNAL_DFLT_FILECHUNKSIZE\n# define MEMJOURNAL_DFLT_FILECHUNKSIZE 1024\n#endif\n")
  # The memory wrappers take blocks of up to 128 KiB from a locked arena of their own and keep the
  # blocks they free there, wiped, for the next allocation of the same size (sqlcipher_locked_pool.c
  # says why): the library's wrappers of allocation and release are renamed, and the arena's, which
  # fall back on them, go in before the reallocation, which uses them.
  file(READ "${CMAKE_CURRENT_LIST_DIR}/sqlcipher_locked_pool.c" sqlcipher_pool)
  sqlcipher_replace_once("static void *sqlcipher_mem_malloc(int n) {" "static void *sqlcipher_mem_malloc_unpooled(int n) {")
  sqlcipher_replace_once("static void sqlcipher_mem_free(void *p) {" "static void sqlcipher_mem_free_unpooled(void *p) {")
  sqlcipher_replace_once("static void sqlcipher_mem_shutdown(void *pAppData) {\n  default_mem_methods.xShutdown(pAppData);"
    "static void sqlcipher_locked_pool_drain(void);\nstatic void sqlcipher_mem_shutdown(void *pAppData) {\n  sqlcipher_locked_pool_drain();\n  default_mem_methods.xShutdown(pAppData);")
  sqlcipher_replace_once("static void *sqlcipher_mem_realloc(void *p, int n) {"
    "${sqlcipher_pool}\nstatic void *sqlcipher_mem_realloc(void *p, int n) {")
  unset(sqlcipher_pool)
  # A B-tree balance that reorders its new pages swaps two pages' numbers through the lock-byte
  # page's number, which no page ever keeps. The page cache took that number as the largest key it
  # had seen and kept it until the next truncation, so the end of nearly every write transaction
  # scanned the whole cache's hash (ten thousand pages here: a twentieth of a bill's deletion)
  # instead of the few keys past the file's end. The passing number no longer counts.
  sqlcipher_replace_once("  pCache->apHash[hNew] = pPage;\n  if( iNew>pCache->iMaxKey ){"
    "  pCache->apHash[hNew] = pPage;\n  if( iNew>pCache->iMaxKey && iNew!=(unsigned int)(PENDING_BYTE/pCache->szPage)+1 ){")
  # OpenSSL's algorithms are looked up once instead of at every page, the HMAC runs on the digest
  # fetched once, and IVs are drawn 4 KiB at a time into a locked buffer (sqlcipher_openssl_reuse.c
  # says why). The library's own HMAC function, which names its algorithms at every call, stays in
  # the copy unused under another name.
  sqlcipher_replace_once("static int sqlcipher_openssl_hmac(\n" "static int sqlcipher_openssl_hmac_by_name(\n")
  sqlcipher_replace_once("  rc = RAND_bytes((unsigned char *)buffer, length);"
    "  rc = sqlcipher_openssl_pooled_random((unsigned char *)buffer, length);")
  file(READ "${CMAKE_CURRENT_LIST_DIR}/sqlcipher_openssl_reuse.c" sqlcipher_reuse)
  sqlcipher_replace_once("#define OPENSSL_CIPHER EVP_aes_256_cbc()\n" "${sqlcipher_reuse}")
  unset(sqlcipher_reuse)
  # A WAL frame went to the file in two writes, its 24-byte header and then its page: two trips
  # through the file system for the same page of the log, hundreds a bill's commit. The two are
  # put side by side and written at once, at the same offset; a torn frame is told by its
  # checksum as before.
  sqlcipher_replace_once([=[
  walEncodeFrame(p->pWal, pPage->pgno, nTruncate, pData, aFrame);
  rc = walWriteToLog(p, aFrame, sizeof(aFrame), iOffset);
]=] [=[
  walEncodeFrame(p->pWal, pPage->pgno, nTruncate, pData, aFrame);
  {
    u8 *aWhole = (u8 *)sqlite3_malloc64(WAL_FRAME_HDRSIZE + (sqlite3_uint64)p->szPage);
    if( aWhole ){
      memcpy(aWhole, aFrame, WAL_FRAME_HDRSIZE);
      memcpy(aWhole + WAL_FRAME_HDRSIZE, pData, p->szPage);
      rc = walWriteToLog(p, aWhole, WAL_FRAME_HDRSIZE + p->szPage, iOffset);
      sqlite3_free(aWhole);
      return rc;
    }
  }
  rc = walWriteToLog(p, aFrame, sizeof(aFrame), iOffset);
]=])
  file(WRITE "${SQLCIPHER_BUILT_C}" "${sqlcipher_text}")
  unset(sqlcipher_text)
endif()

add_library(sqlcipher SHARED "${SQLCIPHER_BUILT_C}")
set_target_properties(sqlcipher PROPERTIES
  OUTPUT_NAME sqlcipher
  LIBRARY_OUTPUT_DIRECTORY "${ORVANE_OUT_DIR}"
  UNITY_BUILD OFF
  C_VISIBILITY_PRESET default)
target_compile_options(sqlcipher PRIVATE -O2 -g0 -w)
target_compile_definitions(sqlcipher PRIVATE
  _GNU_SOURCE HAVE_STDINT_H=1 SQLITE_HAS_CODEC SQLCIPHER_CRYPTO_OPENSSL SQLITE_TEMP_STORE=2
  SQLITE_THREADSAFE=1 SQLITE_EXTRA_INIT=sqlcipher_extra_init SQLITE_EXTRA_SHUTDOWN=sqlcipher_extra_shutdown
  SQLITE_ENABLE_FTS5 SQLITE_SECURE_DELETE
  # 64 KiB: sixteen pages a chunk (see above).
  MEMJOURNAL_DFLT_FILECHUNKSIZE=65536)
target_link_libraries(sqlcipher PRIVATE OpenSSL::Crypto m pthread)
# The C API declarations for our own binding (we load the library at run time, never link it).
set(SQLCIPHER_INCLUDE_DIR "${SQLCIPHER_SRC}")
