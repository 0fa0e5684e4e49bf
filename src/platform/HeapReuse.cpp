#include "platform/HeapReuse.h"

#include <malloc.h>

namespace kardeno {

void keepFreedMemoryForReuse()
{
    static const bool done = [] {
        // Blocks below 32 MiB come from the heap rather than from a mapping of their own, and the top of the heap
        // is given back only when 64 MiB lie free there.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)done;
}

} // namespace kardeno
