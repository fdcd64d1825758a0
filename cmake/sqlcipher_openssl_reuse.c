/* Inserted into the compiled copy of the SQLCipher amalgamation in place of its OPENSSL_CIPHER
** definition (see sqlcipher.cmake).
**
** Every page the library reads or writes runs the cipher and the HMAC, and every page it writes
** draws a fresh IV. OpenSSL 3 looks an algorithm up in its provider store whenever it is named
** (EVP_aes_256_cbc() at each cipher init, EVP_MAC_fetch at each HMAC), and a 16-byte RAND_bytes
** costs the generator's whole round per call. The two algorithms are looked up once here and
** shared (they hold no key: contexts, keys and their wiping stay per call as before), and IVs are
** drawn from the same generator 4 KiB at a time into a locked buffer, each byte wiped from it as
** it is handed out. A child process made by fork() forgets the buffer: it must not write the IVs
** its parent will. */

#define OPENSSL_CIPHER sqlcipher_openssl_fetched_aes()

#define SQLCIPHER_RANDOM_POOL 4096
#define SQLCIPHER_RANDOM_POOLED 256 /* the largest request served from the buffer: a page's reserve */

static EVP_CIPHER *sqlcipher_reuse_aes = 0;
static EVP_MAC *sqlcipher_reuse_hmac = 0;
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
  sqlcipher_reuse_hmac = EVP_MAC_fetch(NULL, "HMAC", NULL);
  pthread_atfork(0, 0, sqlcipher_random_forget);
}

static const EVP_CIPHER *sqlcipher_openssl_fetched_aes(void) {
  pthread_once(&sqlcipher_reuse_once, sqlcipher_reuse_init);
  return sqlcipher_reuse_aes ? sqlcipher_reuse_aes : EVP_aes_256_cbc();
}

/* A reference the caller frees with EVP_MAC_free, as it would a fetched one. */
static EVP_MAC *sqlcipher_openssl_fetched_hmac(void) {
  pthread_once(&sqlcipher_reuse_once, sqlcipher_reuse_init);
  if(sqlcipher_reuse_hmac && EVP_MAC_up_ref(sqlcipher_reuse_hmac)) return sqlcipher_reuse_hmac;
  return EVP_MAC_fetch(NULL, "HMAC", NULL);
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
