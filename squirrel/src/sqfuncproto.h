// Compiled function: bytecode, constants, nested prototypes and debug data.
#pragma once
#include "sqobject.h"
#include "sqopcodes.h"
#include <vector>

struct SQUpvalDesc
{
	SQObjectPtr Name;
	bool InStack;   // captured from the enclosing function's register Index
	bool ByValue;   // explicit free variable list: copied at closure creation
	uint16_t Index; // register (InStack) or enclosing upvalue index
};

struct SQLocalInfo
{
	SQObjectPtr Name;
	SQInteger Reg;
	SQInteger StartPc, EndPc;
};

struct SQFunctionProto : public SQRefCounted
{
	std::vector<SQInstruction> Code;
	std::vector<SQInteger> Lines;
	std::vector<SQObjectPtr> Consts;
	std::vector<SQObjectPtr> Protos; // OT_FUNCPROTO values
	std::vector<SQUpvalDesc> Upvals;
	std::vector<SQLocalInfo> Locals;
	SQObjectPtr Name;
	SQObjectPtr SourceName;
	SQInteger NumParams = 1; // includes 'this'
	SQInteger NumDefaults = 0;
	SQInteger MaxStack = 2;
	SQInteger LineDefined = 0;
	bool IsVararg = false;
	bool IsGenerator = false;
	bool HasCaptures = false;
	void release() override { delete this; }
	SQInteger lineAt(SQInteger pc) const { return pc >= 0 && pc < (SQInteger)Lines.size() ? Lines[pc] : LineDefined; }
};

#define _funcproto(o) (static_cast<SQFunctionProto*>((o)._unVal.pRefCounted))
