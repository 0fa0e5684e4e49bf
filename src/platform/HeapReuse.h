#pragma once

namespace kardeno {

// Keeps freed heap memory in the process for the next allocation instead of handing it back to the system at
// once. Long print jobs allocate and free the same few hundred kilobytes for every page (the PDF writer's
// compressor and page buffers); returned to the system each time, every page pays for fresh, zeroed pages.
// Called once before a job; later calls do nothing.
void keepFreedMemoryForReuse();

} // namespace kardeno
