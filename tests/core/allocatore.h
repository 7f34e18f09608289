// A global allocator that can be made to fail on demand, for a test binary that links
// allocatore.cpp: its operator new and delete replace the library's.
#pragma once

// While true, every operator new throws std::bad_alloc.
extern bool rifiuta_allocazioni;
