// Compiled with a lower layer's include path only: each header named below belongs to a layer
// above it, so the compiler must not find it.
#include STRATO_SUPERIORE
