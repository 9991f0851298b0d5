// Arbitrary bytes go to the compiler; whatever compiles runs under an
// instruction budget so loops and deep recursion end quickly.
#include "squirrel.h"
#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace {

void quietPrint(HSQUIRRELVM, const SQChar *, ...) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    HSQUIRRELVM v = sq_open(256);
    sq_setprintfunc(v, quietPrint, quietPrint);
    sq_setinstructionbudget(v, 20000);
    if (SQ_SUCCEEDED(sq_compilebuffer(v, reinterpret_cast<const SQChar *>(data), (SQInteger)size, "fuzz", SQFalse))) {
        sq_pushroottable(v);
        sq_call(v, 1, SQFalse, SQFalse);
        sq_collectgarbage(v);
    }
    sq_close(v);
    return 0;
}
