// Register bytecode. Each instruction is 8 bytes: opcode, constant flags and
// three 16-bit operands (B and C together form a signed 32-bit offset).
#pragma once
#include <cstdint>

enum SQOpcode : uint8_t {
    OP_LOADK, OP_LOADINT, OP_LOADFLOAT, OP_LOADNULL, OP_LOADBOOL, OP_MOVE,
    OP_GETUPVAL, OP_SETUPVAL, OP_GETG, OP_SETG, OP_GETROOT, OP_GETBASE,
    OP_GET, OP_SET, OP_NEWSLOT, OP_NEWMEMBER, OP_DELETE, OP_PREPCALL,
    OP_CALL, OP_RETURN,
    OP_ADD, OP_SUB, OP_MUL, OP_DIV, OP_MOD, OP_BAND, OP_BOR, OP_BXOR, OP_SHL, OP_SHR, OP_USHR,
    OP_UNM, OP_NOT, OP_BNOT,
    OP_EQ, OP_NE, OP_LT, OP_LE, OP_GT, OP_GE, OP_CMP3,
    OP_JEQ, OP_JNE, OP_JLT, OP_JLE, OP_JGT, OP_JGE, // compare, then take the following jump when false
    OP_JMP, OP_JMPF, OP_JMPT,
    OP_NEWTABLE, OP_NEWARRAY, OP_APPEND, OP_CLOSURE, OP_CLASS,
    OP_PREPFOREACH, OP_FOREACH, OP_PUSHTRAP, OP_POPTRAP, OP_THROW,
    OP_YIELD, OP_RESUME, OP_TYPEOF, OP_CLONE, OP_INSTANCEOF, OP_IN, OP_CLOSE,
    OP_DELEGATE, OP_INCR, OP_TAILCALL, OP_PREPCALLG, OP_COUNT
};

enum : uint8_t { SQK_B = 1, SQK_C = 2, SQK_STATIC = 4, SQK_ATTRS = 8 };

struct SQInstruction {
    uint8_t Op;
    uint8_t K;
    uint16_t A;
    uint16_t B;
    uint16_t C;
    int32_t sbx() const { return (int32_t)((uint32_t)B | ((uint32_t)C << 16)); }
    void setSbx(int32_t v) { B = (uint16_t)((uint32_t)v & 0xFFFF); C = (uint16_t)((uint32_t)v >> 16); }
};
static_assert(sizeof(SQInstruction) == 8, "instruction size");
