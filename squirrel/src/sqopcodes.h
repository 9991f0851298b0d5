// Register bytecode. Each instruction is 8 bytes: opcode, constant flags and
// three 16-bit operands (B and C together form a signed 32-bit offset).
//
// Notation: R[x] is register x of the running frame (R[0] is 'this', the
// parameters follow), K[x] is constant x of the function, U[x] is its upvalue
// x, and RK(B) / RK(C) is K[B] / K[C] when the instruction's K field has
// SQK_B / SQK_C set and R[B] / R[C] otherwise. sbx is the signed offset made of
// B and C; pc counts from the instruction after the one running. "Free name"
// is an identifier that is no local, upvalue or constant: it is looked up in
// 'this' first and then in the root table.
//
// The order is the bytecode format: an opcode keeps its number for good, and
// new ones go at the end.
#pragma once
#include <cstdint>

enum SQOpcode : uint8_t
{
	OP_LOADK,       // A sbx    R[A] = K[sbx]
	OP_LOADINT,     // A sbx    R[A] = sbx as an integer
	OP_LOADFLOAT,   // A sbx    R[A] = the float whose 32 bits are sbx
	OP_LOADNULL,    // A B      R[A] .. R[A+B-1] = null
	OP_LOADBOOL,    // A B      R[A] = (B != 0)
	OP_MOVE,        // A B      R[A] = R[B]
	OP_GETUPVAL,    // A B      R[A] = U[B]
	OP_SETUPVAL,    // A B      U[B] = R[A]
	OP_GETG,        // A B      R[A] = free name K[B]; an error when neither 'this' nor the root has it
	OP_SETG,        // A B      free name K[B] = R[A]: an existing root slot first, then 'this'
	OP_GETROOT,     // A        R[A] = the root table (the closure's own root when one is bound)
	OP_GETBASE,     // A B      R[A] = the base class of the method's class; outside methods as OP_GETG A B
	OP_GET,         // A B C    R[A] = R[B][RK(C)]
	OP_SET,         // A B C    R[A][RK(B)] = R[C]
	OP_NEWSLOT,     // A B C    R[A][RK(B)] <- R[C]
	OP_NEWMEMBER,   // A B      class R[A] gains member R[B+1] = R[B+2], attributes R[B] (see SQK_STATIC, SQK_ATTRS)
	OP_DELETE,      // A B C    R[A] = delete R[B][RK(C)] (the removed value)
	OP_PREPCALL,    // A B C    R[A] = R[B][RK(C)], R[A+1] = R[B]: a method and its 'this'
	OP_CALL,        // A B      R[A] = R[A](R[A+1] .. R[A+B]); B counts 'this' and the arguments
	OP_RETURN,      // A B      return R[A] when B is 1, null when B is 0
	OP_ADD,         // A B C    R[A] = RK(B) + RK(C)  (and string concatenation)
	OP_SUB,         // A B C    R[A] = RK(B) - RK(C)
	OP_MUL,         // A B C    R[A] = RK(B) * RK(C)
	OP_DIV,         // A B C    R[A] = RK(B) / RK(C)
	OP_MOD,         // A B C    R[A] = RK(B) % RK(C)
	OP_BAND,        // A B C    R[A] = RK(B) & RK(C)
	OP_BOR,         // A B C    R[A] = RK(B) | RK(C)
	OP_BXOR,        // A B C    R[A] = RK(B) ^ RK(C)
	OP_SHL,         // A B C    R[A] = RK(B) << RK(C)
	OP_SHR,         // A B C    R[A] = RK(B) >> RK(C)  (arithmetic)
	OP_USHR,        // A B C    R[A] = RK(B) >>> RK(C) (logical)
	OP_UNM,         // A B      R[A] = -R[B]
	OP_NOT,         // A B      R[A] = !R[B]
	OP_BNOT,        // A B      R[A] = ~R[B]
	OP_EQ,          // A B C    R[A] = RK(B) == RK(C)
	OP_NE,          // A B C    R[A] = RK(B) != RK(C)
	OP_LT,          // A B C    R[A] = RK(B) < RK(C)
	OP_LE,          // A B C    R[A] = RK(B) <= RK(C)
	OP_GT,          // A B C    R[A] = RK(B) > RK(C)
	OP_GE,          // A B C    R[A] = RK(B) >= RK(C)
	OP_CMP3,        // A B C    R[A] = RK(B) <=> RK(C)  (-1, 0 or 1)
	OP_JEQ,         // B C      RK(B) == RK(C): skip the next instruction (a JMP) when true, take it when false
	OP_JNE,         // B C      as OP_JEQ with !=
	OP_JLT,         // B C      as OP_JEQ with <
	OP_JLE,         // B C      as OP_JEQ with <=
	OP_JGT,         // B C      as OP_JEQ with >
	OP_JGE,         // B C      as OP_JEQ with >=
	OP_JMP,         // sbx      pc += sbx; a backward jump counts against the instruction budget
	OP_JMPF,        // A sbx    when R[A] is false: pc += sbx
	OP_JMPT,        // A sbx    when R[A] is true: pc += sbx
	OP_NEWTABLE,    // A B      R[A] = {} with room for B slots
	OP_NEWARRAY,    // A B      R[A] = [] with room for B elements
	OP_APPEND,      // A B      R[A].append(RK(B))
	OP_CLOSURE,     // A sbx    R[A] = closure of nested function sbx, default parameter values from R[A+1] on
	OP_CLASS,       // A B C    R[A] = class extending R[B] with attributes R[C] (0xFFFF in B or C: none)
	OP_PREPFOREACH, // A        R[A+1] = null: the iterator of a foreach over R[A]
	OP_FOREACH,     // A sbx    step over R[A] with iterator R[A+1]: key to R[A+2], value to R[A+3]; done: pc += sbx
	OP_PUSHTRAP,    // A sbx    enter a try: an error lands in R[A] and control at pc + sbx
	OP_POPTRAP,     // A        leave A tries
	OP_THROW,       // A        throw R[A]
	OP_YIELD,       // A B      suspend the generator, handing out R[A] when B is 1 (null when 0)
	OP_RESUME,      // A B      R[A] = resume R[B]
	OP_TYPEOF,      // A B      R[A] = typeof R[B]
	OP_CLONE,       // A B      R[A] = clone R[B]
	OP_INSTANCEOF,  // A B C    R[A] = R[B] instanceof R[C]
	OP_IN,          // A B C    R[A] = R[B] in R[C]  (a slot of R[C] or of its delegates)
	OP_CLOSE,       // A        close the upvalues of registers A and above (their loop pass ends)
	OP_DELEGATE,    // A B C    R[C].setdelegate(R[B]); R[A] = R[C]
	OP_INCR,        // A B C    R[A] = R[B]; R[B] += C read as a signed 16-bit step (postfix ++/--)
	OP_TAILCALL,    // A B      return R[A](R[A+1] .. R[A+B]) in this frame; a native callee: CALL then the RETURN after
	OP_PREPCALLG,   // A B      R[A+1] = 'this', R[A] = free name K[B] (as OP_GETG): a call of a free name
	OP_COUNT
};

// Flags of SQInstruction::K.
enum : uint8_t
{
	SQK_B = 1,      // operand B names a constant
	SQK_C = 2,      // operand C names a constant
	SQK_STATIC = 4, // OP_NEWMEMBER: a static member
	SQK_ATTRS = 8   // OP_NEWMEMBER: R[B] holds the member's attributes
};

struct SQInstruction
{
	uint8_t Op;
	uint8_t K;
	uint16_t A;
	uint16_t B;
	uint16_t C;
	int32_t sbx() const { return (int32_t)((uint32_t)B | ((uint32_t)C << 16)); }
	void setSbx(int32_t v)
	{
		B = (uint16_t)((uint32_t)v & 0xFFFF);
		C = (uint16_t)((uint32_t)v >> 16);
	}
};
static_assert(sizeof(SQInstruction) == 8, "instruction size");
