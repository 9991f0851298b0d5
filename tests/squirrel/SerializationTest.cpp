// Bytecode written by sq_writeclosure loads back with sq_readclosure; corrupt
// or hand-made streams are rejected instead of crashing the VM.
#include "CSqTestHost.h"
#include "sqopcodes.h"
#include <gtest/gtest.h>
#include <vector>
#include <cstring>

namespace {

struct SBuffer {
    std::vector<unsigned char> Data;
    size_t Pos = 0;
};

SQInteger writeFn(SQUserPointer up, SQUserPointer p, SQInteger n) {
    auto *b = static_cast<SBuffer *>(up);
    const unsigned char *bytes = static_cast<const unsigned char *>(p);
    for (SQInteger i = 0; i < n; i++) b->Data.push_back(bytes[i]);
    return n;
}

SQInteger readFn(SQUserPointer up, SQUserPointer p, SQInteger n) {
    auto *b = static_cast<SBuffer *>(up);
    if (b->Pos + (size_t)n > b->Data.size()) return -1;
    memcpy(p, b->Data.data() + b->Pos, (size_t)n);
    b->Pos += (size_t)n;
    return n;
}

SBuffer compileToBytes(CSqTestHost &host, const char *src) {
    HSQUIRRELVM v = host.vm();
    SBuffer b;
    EXPECT_TRUE(SQ_SUCCEEDED(sq_compilebuffer(v, src, (SQInteger)strlen(src), "ser", SQTrue)));
    EXPECT_TRUE(SQ_SUCCEEDED(sq_writeclosure(v, writeFn, &b)));
    sq_pop(v, 1);
    return b;
}

TEST(Serialization, RoundTripRunsTheSameProgram) {
    CSqTestHost host;
    SBuffer b = compileToBytes(host, "class A { v = 2; function m(x = 3) { return v * x; } }"
                                     "local f = function(n) { local s = 0; foreach (i in [1, 2, 3]) s += i * n; return s; };"
                                     "print(A().m() + \" \" + f(10) + \" \" + 1.5);");
    HSQUIRRELVM v = host.vm();
    ASSERT_TRUE(SQ_SUCCEEDED(sq_readclosure(v, readFn, &b)));
    sq_pushroottable(v);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 1, SQFalse, SQTrue)));
    sq_pop(v, 1);
    EXPECT_EQ("6 60 1.5", host.Output);
}

TEST(Serialization, RejectsTruncatedAndCorruptStreams) {
    CSqTestHost host;
    SBuffer good = compileToBytes(host, "local a = [1, 2]; print(a[1]);");
    HSQUIRRELVM v = host.vm();
    for (size_t cut = 0; cut < good.Data.size(); cut += 7) {
        SBuffer b;
        b.Data.assign(good.Data.begin(), good.Data.begin() + cut);
        EXPECT_TRUE(SQ_FAILED(sq_readclosure(v, readFn, &b))) << cut;
        EXPECT_EQ(0, sq_gettop(v));
    }
    // flip bytes one at a time: each stream either fails to load or runs without crashing
    for (size_t i = 0; i < good.Data.size(); i++) {
        SBuffer b = good;
        b.Data[i] ^= 0x5A;
        b.Pos = 0;
        if (SQ_SUCCEEDED(sq_readclosure(v, readFn, &b))) {
            sq_pushroottable(v);
            sq_call(v, 1, SQFalse, SQFalse);
        }
        sq_settop(v, 0);
    }
}

// Builds a one-function stream by hand: a single instruction with opcode 'op'.
SBuffer handStream(uint8_t op) {
    SBuffer b;
    auto u16 = [&](uint16_t x) { writeFn(&b, &x, 2); };
    auto u32 = [&](uint32_t x) { writeFn(&b, &x, 4); };
    u16(SQ_BYTECODE_STREAM_TAG);
    u32(0x52495153); // 'SQIR'
    u32(1); u32(4); u32(4);             // char, integer and float sizes
    u32(0xFFFFFFFFu); u32(0xFFFFFFFFu); // no name, no source
    u32(1); u32(0); u32(4); u32(1); u32(0); // params, defaults, max stack, line, flags
    u32(0);                             // constants
    u32(1);                             // instruction count
    unsigned char instr[8] = {op, 0, 0, 0, 0, 0, 0, 0};
    writeFn(&b, instr, 8);
    u32(1);                             // its line
    u32(0); u32(0); u32(0);             // upvalues, locals, prototypes
    u32(0x4C494154);                    // 'TAIL'
    return b;
}

TEST(Serialization, HandAssembledStreams) {
    CSqTestHost host;
    HSQUIRRELVM v = host.vm();
    SBuffer bad = handStream(0xEE);
    EXPECT_TRUE(SQ_FAILED(sq_readclosure(v, readFn, &bad)));
    EXPECT_EQ(0, sq_gettop(v));
    SBuffer jumpOut = handStream(OP_JMP); // jump target outside the code
    EXPECT_TRUE(SQ_FAILED(sq_readclosure(v, readFn, &jumpOut)));
    SBuffer good = handStream(OP_RETURN);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_readclosure(v, readFn, &good)));
    sq_pushroottable(v);
    EXPECT_TRUE(SQ_SUCCEEDED(sq_call(v, 1, SQTrue, SQTrue)));
    EXPECT_EQ(OT_NULL, sq_gettype(v, -1));
    sq_settop(v, 0);
}

} // namespace
