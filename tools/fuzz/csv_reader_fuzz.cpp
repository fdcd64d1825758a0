// libFuzzer target of the item file reader (built by scripts/fuzz.sh, apart from the program).
// The input is the file's bytes; tools/fuzz/csv_reader_check.h says what every run checks.

#include "csv_reader_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const QString broken = csvimport::checkReaderPromises(input);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "csv_reader_fuzz: %s\n", broken.toUtf8().constData());
        std::abort();
    }
    return 0;
}
