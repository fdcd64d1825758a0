/* Inserted into the compiled copy of the SQLCipher amalgamation, between its memory wrappers'
** free and realloc (see sqlcipher.cmake).
**
** With memory security on, every allocation the library makes is locked into memory when it is
** made and wiped and unlocked when it is freed. Locking a range inside the heap splits the heap's
** mapping in the kernel and unlocking merges it again: about 7 us a block, two hundred blocks a
** bill's deletion. Blocks freed here are wiped as before and then kept, still locked, for the next
** allocation of the same size, which locks its range again (a range already locked costs the
** kernel no split). A kept block holds no data, only the wipe's zeros; what does not fit the pool
** goes back to the heap as it always did. */

#define LOCKED_POOL_LARGEST (128 << 10)
#define LOCKED_POOL_CLASSES 92            /* 16..64 by 16, then eight sizes a power of two */
#define LOCKED_POOL_CLASS_BYTES (256 << 10) /* kept of one size, at most */
#define LOCKED_POOL_BYTES (2 << 20)       /* kept of all sizes, at most */

typedef struct locked_pool_class {
  sqlite3_int64 bytes;
  void *first; /* each kept block starts with the next one's address */
} locked_pool_class;

static locked_pool_class locked_pool[LOCKED_POOL_CLASSES];
static sqlite3_int64 locked_pool_bytes = 0;
static pthread_mutex_t locked_pool_mutex = PTHREAD_MUTEX_INITIALIZER;

/* The size of the class that holds blocks of `n` bytes (1 <= n <= LOCKED_POOL_LARGEST), and its
** index: blocks are made a class's size, so that any kept block of a class serves any request of
** it (at most an eighth more than asked). */
static int locked_pool_size_of(int n, int *index) {
  int b, step, size;
  if(n <= 64) {
    size = (n + 15) & ~15;
    *index = size / 16 - 1;
    return size;
  }
  b = 31 - __builtin_clz((unsigned)(n - 1)); /* 2^b < n <= 2^(b+1) */
  step = 1 << (b - 3);
  size = (n + step - 1) / step * step;
  *index = 4 + (b - 6) * 8 + (size / step - 9);
  return size;
}

static void *sqlcipher_mem_malloc(int n) {
  void *p = 0;
  int size, index;
  if(!sqlcipher_mem_security_on || n <= 0 || n > LOCKED_POOL_LARGEST) return sqlcipher_mem_malloc_unpooled(n);
  size = locked_pool_size_of(n, &index);
  pthread_mutex_lock(&locked_pool_mutex);
  {
    locked_pool_class *c = &locked_pool[index];
    if(c->first) {
      p = c->first;
      memcpy(&c->first, p, sizeof(void *));
      c->bytes -= size;
      locked_pool_bytes -= size;
    }
  }
  pthread_mutex_unlock(&locked_pool_mutex);
  if(!p) return sqlcipher_mem_malloc_unpooled(size);
  /* The block's pages may have been unlocked meanwhile by the release of a neighbour on the same
  ** page; locking a range that is locked already costs the kernel no split. */
  sqlcipher_mlock(p, size);
  return p;
}

static void sqlcipher_mem_free(void *p) {
  int size, index, kept = 0;
  if(!p || !sqlcipher_mem_security_on) {
    sqlcipher_mem_free_unpooled(p);
    return;
  }
  size = sqlcipher_mem_size(p);
  if(size <= 0 || size > LOCKED_POOL_LARGEST || locked_pool_size_of(size, &index) != size) {
    sqlcipher_mem_free_unpooled(p);
    return;
  }
  /* Zeros, in a call the compiler may not drop: the library's own wipe writes random words through
  ** volatile variables, eight bytes at a time, several times slower. */
  explicit_bzero(p, size);
  pthread_mutex_lock(&locked_pool_mutex);
  {
    locked_pool_class *c = &locked_pool[index];
    if(locked_pool_bytes + size <= LOCKED_POOL_BYTES && c->bytes + size <= LOCKED_POOL_CLASS_BYTES) {
      memcpy(p, &c->first, sizeof(void *));
      c->first = p;
      c->bytes += size;
      locked_pool_bytes += size;
      kept = 1;
    }
  }
  pthread_mutex_unlock(&locked_pool_mutex);
  if(!kept) {
    /* Wiped already: unlocked and given back as the unpooled release does. */
    sqlcipher_munlock(p, size);
    default_mem_methods.xFree(p);
  }
}

/* Gives every kept block back (wiped again, unlocked), when the library shuts down. */
static void sqlcipher_locked_pool_drain(void) {
  int i;
  pthread_mutex_lock(&locked_pool_mutex);
  for(i = 0; i < LOCKED_POOL_CLASSES; i++) {
    locked_pool_class *c = &locked_pool[i];
    while(c->first) {
      void *p = c->first;
      memcpy(&c->first, p, sizeof(void *));
      sqlcipher_mem_free_unpooled(p);
    }
    c->bytes = 0;
  }
  locked_pool_bytes = 0;
  pthread_mutex_unlock(&locked_pool_mutex);
}
