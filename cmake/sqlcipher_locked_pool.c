/* Inserted into the compiled copy of the SQLCipher amalgamation, between its memory wrappers'
** free and realloc (see sqlcipher.cmake).
**
** With memory security on, every allocation the library makes is locked into memory when it is
** made and wiped and unlocked when it is freed. Locking a range inside the heap splits the heap's
** mapping in the kernel and unlocking merges it again: about 7 us a block, hundreds of blocks a
** bill's deletion, and even locking a range that is locked already walks its page tables.
**
** Blocks up to LOCKED_ARENA_LARGEST come instead from an arena of our own: a range of address
** space reserved once, made usable and locked a megabyte at a time as it fills, and never
** unlocked while the library runs (nothing else lives on its pages, so no neighbour's release can
** unlock them). A freed block is wiped and kept on its size class's list for the next allocation
** of that class. Every block handed out is locked and holds nothing of an earlier use. When the
** arena cannot grow (its reserve is used up, or the process may lock no more memory), blocks come
** from the heap, locked and unlocked one by one as the library always did. */

#include <sys/mman.h>

#define LOCKED_ARENA_LARGEST (128 << 10)
#define LOCKED_ARENA_CLASSES 92                              /* 16..64 by 16, then eight a power of two */
#define LOCKED_ARENA_RESERVE ((sqlite3_int64)512 << 20)      /* address space only, until used */
#define LOCKED_ARENA_GROWTH ((sqlite3_int64)1 << 20)
#define LOCKED_ARENA_HEADER 16                               /* the size, where the heap's blocks keep it */

static void *locked_arena_free[LOCKED_ARENA_CLASSES]; /* each kept block starts with the next one's address */
static char *locked_arena_base = 0;                  /* set once, under the mutex */
static sqlite3_int64 locked_arena_ready = 0;         /* usable and locked, from the base */
static sqlite3_int64 locked_arena_used = 0;          /* carved into blocks, from the base */
static sqlite3_int64 locked_arena_out = 0;           /* blocks handed out and not yet freed */
static int locked_arena_full = 0;                    /* it may not grow any more */
static pthread_mutex_t locked_arena_mutex = PTHREAD_MUTEX_INITIALIZER;

/* The size of the class that holds blocks of `n` bytes (1 <= n <= LOCKED_ARENA_LARGEST), and its
** index: blocks are made a class's size, so that any kept block of a class serves any request of
** it (at most an eighth more than asked). */
static int locked_arena_size_of(int n, int *index) {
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

static int locked_arena_holds(const void *p) {
  const char *base = __atomic_load_n(&locked_arena_base, __ATOMIC_ACQUIRE);
  return base && (const char *)p >= base && (const char *)p < base + LOCKED_ARENA_RESERVE;
}

/* Makes room for `total` more bytes at the end of the carved part, under the mutex: the next
** megabytes of the reserve are made usable and locked. Returns 0 when the arena cannot grow. */
static int locked_arena_grow(sqlite3_int64 total) {
  sqlite3_int64 need;
  if(locked_arena_full) return 0;
  if(!locked_arena_base) {
    void *reserve = mmap(0, (size_t)LOCKED_ARENA_RESERVE, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if(reserve == MAP_FAILED) {
      locked_arena_full = 1;
      return 0;
    }
    __atomic_store_n(&locked_arena_base, (char *)reserve, __ATOMIC_RELEASE);
  }
  if(locked_arena_used + total <= locked_arena_ready) return 1;
  need = (locked_arena_used + total - locked_arena_ready + LOCKED_ARENA_GROWTH - 1) / LOCKED_ARENA_GROWTH * LOCKED_ARENA_GROWTH;
  if(locked_arena_ready + need > LOCKED_ARENA_RESERVE) {
    locked_arena_full = 1;
    return 0;
  }
  if(mprotect(locked_arena_base + locked_arena_ready, (size_t)need, PROT_READ | PROT_WRITE) != 0) {
    locked_arena_full = 1;
    return 0;
  }
  if(mlock(locked_arena_base + locked_arena_ready, (size_t)need) != 0) {
    /* The process may lock no more: what the arena could not lock is given up again, and the
    ** library's own way takes over (whose locks fail as this one did). */
    sqlcipher_log(SQLCIPHER_LOG_WARN, SQLCIPHER_LOG_MEMORY, "locked arena: mlock of %lld bytes failed, errno=%d", need, errno);
    mprotect(locked_arena_base + locked_arena_ready, (size_t)need, PROT_NONE);
    locked_arena_full = 1;
    return 0;
  }
  locked_arena_ready += need;
  return 1;
}

static void *sqlcipher_mem_malloc(int n) {
  void *p = 0;
  int size, index;
  if(!sqlcipher_mem_security_on || n <= 0 || n > LOCKED_ARENA_LARGEST) return sqlcipher_mem_malloc_unpooled(n);
  if(!sqlcipher_mem_executed) sqlcipher_mem_executed = 1;
  size = locked_arena_size_of(n, &index);
  pthread_mutex_lock(&locked_arena_mutex);
  if(locked_arena_free[index]) {
    p = locked_arena_free[index];
    memcpy(&locked_arena_free[index], p, sizeof(void *));
    memset(p, 0, sizeof(void *));
  } else if(locked_arena_grow(size + LOCKED_ARENA_HEADER)) {
    char *block = locked_arena_base + locked_arena_used + LOCKED_ARENA_HEADER;
    sqlite3_int64 recorded = size;
    /* The size sits just before the block, where the heap's own blocks keep theirs, so the
    ** library's size and reallocation read it the same way. */
    memcpy(block - sizeof(sqlite3_int64), &recorded, sizeof recorded);
    locked_arena_used += size + LOCKED_ARENA_HEADER;
    p = block;
  }
  if(p) locked_arena_out++;
  pthread_mutex_unlock(&locked_arena_mutex);
  if(!p) return sqlcipher_mem_malloc_unpooled(n);
  return p;
}

static void sqlcipher_mem_free(void *p) {
  int size, index;
  if(!p || !locked_arena_holds(p)) {
    sqlcipher_mem_free_unpooled(p);
    return;
  }
  if(!sqlcipher_mem_executed) sqlcipher_mem_executed = 1;
  size = sqlcipher_mem_size(p);
  locked_arena_size_of(size, &index);
  /* Zeros, in a call the compiler may not drop: the library's own wipe writes random words through
  ** volatile variables, eight bytes at a time, several times slower. */
  explicit_bzero(p, (size_t)size);
  pthread_mutex_lock(&locked_arena_mutex);
  memcpy(p, &locked_arena_free[index], sizeof(void *));
  locked_arena_free[index] = p;
  locked_arena_out--;
  pthread_mutex_unlock(&locked_arena_mutex);
}

/* When the library shuts down with every arena block given back (each wiped already), the arena
** is unlocked and returned to the system; a block still out keeps it as it is. */
static void sqlcipher_locked_pool_drain(void) {
  int i;
  pthread_mutex_lock(&locked_arena_mutex);
  if(locked_arena_base && locked_arena_out == 0) {
    if(locked_arena_ready > 0) munlock(locked_arena_base, (size_t)locked_arena_ready);
    munmap(locked_arena_base, (size_t)LOCKED_ARENA_RESERVE);
    __atomic_store_n(&locked_arena_base, (char *)0, __ATOMIC_RELEASE);
    for(i = 0; i < LOCKED_ARENA_CLASSES; i++) locked_arena_free[i] = 0;
    locked_arena_ready = locked_arena_used = 0;
    locked_arena_full = 0;
  }
  pthread_mutex_unlock(&locked_arena_mutex);
}
