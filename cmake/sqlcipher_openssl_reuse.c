/* Inserted into the compiled copy of the SQLCipher amalgamation in place of its OPENSSL_CIPHER
** definition (see sqlcipher.cmake).
**
** Every page the library reads or writes runs the cipher and the HMAC, and every page it writes
** draws a fresh IV. OpenSSL 3 looks an algorithm up in its provider store whenever it is named:
** EVP_aes_256_cbc() at each cipher init, and for the HMAC both the MAC and, through its "digest"
** parameter, the digest, at each page. A 16-byte RAND_bytes also costs the generator's whole round
** per call. Here the algorithms are looked up once and shared (they hold no key: contexts, keys
** and their wiping stay per call as before), the HMAC is computed by OpenSSL's HMAC functions with
** the digest already fetched (the same HMAC the MAC interface runs inside, without its parameter
** layer), and IVs are drawn from the same generator 4 KiB at a time into a locked buffer, each
** byte wiped from it as it is handed out. A child process made by fork() forgets the buffer: it
** must not write the IVs its parent will. */

#define OPENSSL_CIPHER sqlcipher_openssl_fetched_aes()

#define SQLCIPHER_RANDOM_POOL 4096
#define SQLCIPHER_RANDOM_POOLED 256 /* the largest request served from the buffer: a page's reserve */

static EVP_CIPHER *sqlcipher_reuse_aes = 0;
static EVP_MD *sqlcipher_reuse_digest[3] = {0, 0, 0}; /* by SQLCIPHER_HMAC_SHA1, _SHA256, _SHA512 */
static pthread_once_t sqlcipher_reuse_once = PTHREAD_ONCE_INIT;

/* Guarded by the provider's random mutex, which sqlcipher_openssl_random holds around its draw. */
static unsigned char sqlcipher_random_pool[SQLCIPHER_RANDOM_POOL] __attribute__((aligned(4096)));
static int sqlcipher_random_left = 0; /* unread bytes, at the buffer's end */
static int sqlcipher_random_lockable = -1; /* -1: not tried yet */

static void sqlcipher_random_forget(void) {
  explicit_bzero(sqlcipher_random_pool, sizeof sqlcipher_random_pool);
  sqlcipher_random_left = 0;
}

static void sqlcipher_reuse_init(void) {
  sqlcipher_reuse_aes = EVP_CIPHER_fetch(NULL, "AES-256-CBC", NULL);
  sqlcipher_reuse_digest[SQLCIPHER_HMAC_SHA1] = EVP_MD_fetch(NULL, "SHA1", NULL);
  sqlcipher_reuse_digest[SQLCIPHER_HMAC_SHA256] = EVP_MD_fetch(NULL, "SHA256", NULL);
  sqlcipher_reuse_digest[SQLCIPHER_HMAC_SHA512] = EVP_MD_fetch(NULL, "SHA512", NULL);
  pthread_atfork(0, 0, sqlcipher_random_forget);
}

static const EVP_CIPHER *sqlcipher_openssl_fetched_aes(void) {
  pthread_once(&sqlcipher_reuse_once, sqlcipher_reuse_init);
  return sqlcipher_reuse_aes ? sqlcipher_reuse_aes : EVP_aes_256_cbc();
}

/* The library's HMAC of `in` and then `in2` (when given) under `hmac_key`, written to `out`. */
static int sqlcipher_openssl_hmac(
  void *ctx, int algorithm,
  const unsigned char *hmac_key, int key_sz,
  const unsigned char *in, int in_sz,
  const unsigned char *in2, int in2_sz,
  unsigned char *out
) {
  int rc = SQLITE_ERROR;
  unsigned int outlen = 0;
  const EVP_MD *md = 0;
  HMAC_CTX *hctx = 0;
  if(in == NULL) return SQLITE_ERROR;
  pthread_once(&sqlcipher_reuse_once, sqlcipher_reuse_init);
  if(algorithm >= SQLCIPHER_HMAC_SHA1 && algorithm <= SQLCIPHER_HMAC_SHA512) md = sqlcipher_reuse_digest[algorithm];
  if(md == NULL) {
    sqlcipher_log(SQLCIPHER_LOG_ERROR, SQLCIPHER_LOG_PROVIDER, "sqlcipher_openssl_hmac: no digest for algorithm %d", algorithm);
    return SQLITE_ERROR;
  }
  hctx = HMAC_CTX_new();
  if(hctx == NULL) {
    sqlcipher_log(SQLCIPHER_LOG_ERROR, SQLCIPHER_LOG_PROVIDER, "sqlcipher_openssl_hmac: HMAC_CTX_new() failed");
    sqlcipher_openssl_log_errors();
    return SQLITE_ERROR;
  }
  if(HMAC_Init_ex(hctx, hmac_key, key_sz, md, NULL) && HMAC_Update(hctx, in, (size_t)in_sz)
     && (in2 == NULL || HMAC_Update(hctx, in2, (size_t)in2_sz)) && HMAC_Final(hctx, out, &outlen)) {
    rc = SQLITE_OK;
  } else {
    sqlcipher_log(SQLCIPHER_LOG_ERROR, SQLCIPHER_LOG_PROVIDER, "sqlcipher_openssl_hmac: HMAC with algorithm %d and key size %d failed", algorithm, key_sz);
    sqlcipher_openssl_log_errors();
  }
  HMAC_CTX_free(hctx);
  return rc;
}

/* RAND_bytes for `length` bytes: 1 when they are written, 0 when the generator failed. */
static int sqlcipher_openssl_pooled_random(unsigned char *out, int length) {
  unsigned char *from;
  pthread_once(&sqlcipher_reuse_once, sqlcipher_reuse_init);
  if(sqlcipher_random_lockable < 0)
    sqlcipher_random_lockable = mlock(sqlcipher_random_pool, sizeof sqlcipher_random_pool) == 0;
  /* A request larger than a page's reserve (where the IV goes, drawn with the HMAC's room), or a
  ** buffer that could not be locked: straight from the generator. */
  if(length <= 0 || length > SQLCIPHER_RANDOM_POOLED || !sqlcipher_random_lockable)
    return RAND_bytes(out, length) == 1;
  if(sqlcipher_random_left < length) {
    if(RAND_bytes(sqlcipher_random_pool, SQLCIPHER_RANDOM_POOL) != 1) {
      sqlcipher_random_forget();
      return 0;
    }
    sqlcipher_random_left = SQLCIPHER_RANDOM_POOL;
  }
  from = sqlcipher_random_pool + SQLCIPHER_RANDOM_POOL - sqlcipher_random_left;
  memcpy(out, from, (size_t)length);
  explicit_bzero(from, (size_t)length);
  sqlcipher_random_left -= length;
  return 1;
}
