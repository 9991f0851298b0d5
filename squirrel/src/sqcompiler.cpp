/*
 * Compiles script source, read token by token through the lexer callback, into a tree of function
 * prototypes in a single pass with no syntax tree. CSqCompiler is a recursive-descent parser that
 * emits instructions as it parses, into the prototype of the function in Fs. Expressions travel as
 * SExp descriptors until their use is known, so most values land straight in their final register.
 * Nested functions stack SFuncState records through openFunction and closeFunction, and blocks
 * record locals, captures and pending break/continue jumps. Every error throws SCompileError,
 * which compile() catches and turns into a message and position.
 */
#include "sqcompiler.h"
#include "sqlexer.h"
#include "sqvm.h"
#include "sqfuncproto.h"
#include <cstdio>
#include <cstdarg>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

// Upper bound on registers per function; reserveRegs fails past it, so register numbers stay
// inside the 16-bit operand fields.
constexpr SQInteger MAX_REGS = 60000;
// Marks an absent register operand, as OP_CLASS gets when there is no base class or no attribute
// table.
constexpr uint16_t NO_REG = 0xFFFF;

// Carries no data: error() and lex() store the message and position in ErrMsg, ErrLine and ErrCol
// before throwing it.
struct SCompileError
{
};

// Expression descriptor: what the parser knows about an expression it has
// read but not yet placed in a register. Code is emitted only when the use is
// known (discharge() fetches variables, toReg() and its callers give the
// value a register), so 'a = b', 'x.y += 1' or 'f(1)' need no temporaries.
// Constant kinds (E_NULL .. E_K) come first: isConstExp() relies on it.
enum EExpKind
{
	E_VOID,     // no value (an empty expression)
	E_NULL,     // null
	E_TRUE,     // true
	E_FALSE,    // false
	E_INT,      // integer constant in IVal
	E_FLT,      // float constant in FVal
	E_K,        // constant number Info (strings, tables of enums)
	E_LOCAL,    // local variable in register Info (read in place, never freed)
	E_UPVAL,    // upvalue number Info
	E_INDEXED,  // slot: object in register Info, key in register or constant Aux (AuxK)
	E_GLOBAL,   // free name: the constant string Info, looked up in 'this' then the root
	E_NONRELOC, // value sitting in register Info (a temporary freed when used)
	E_RELOC     // value made by instruction Info whose target register A is still open
};

struct SExp
{
	EExpKind Kind = E_VOID;
	SQInteger Info = 0;  // register, constant, upvalue or instruction, by Kind
	SQInteger Aux = 0;   // E_INDEXED: the key's register or constant
	bool AuxK = false;   // E_INDEXED: Aux names a constant
	SQInteger IVal = 0;  // E_INT
	SQFloat FVal = 0;    // E_FLT
	bool IsBase = false; // the 'base' class: calls through it keep the caller's 'this'
};

// InfoIdx points at this local's debug record in F->Locals, so removeLocals can set that record's
// EndPc when the name goes out of scope.
struct SLocal
{
	SQObjectPtr Name;
	SQInteger Reg;
	SQInteger InfoIdx;
};

// One lexical scope, linked to the enclosing one by Prev. NumActive is the local count at entry
// and is restored on leave. TrapDepth is the try depth at entry, which break and continue compare
// against. Breaks and Continues hold jump positions that are patched once their targets are known.
struct SBlock
{
	SBlock* Prev = nullptr;
	SQInteger NumActive = 0;
	SQInteger TrapDepth = 0;
	bool IsLoop = false;
	bool IsBreakable = false;
	// Set by markCaptured when an inner function captures a local declared in this block;
	// leaveBlock then emits OP_CLOSE for the block's registers.
	bool HasCapture = false;
	// Set on each enclosing loop when a closure is created inside it; the loop then emits OP_CLOSE
	// after each iteration and on exit.
	bool ClosureInLoop = false;
	std::vector<SQInteger> Breaks, Continues;
};

// Compile state of one function, chained by Prev to the enclosing function. Locals occupy
// registers 0 to Locals.size()-1, each in the register equal to its index. FreeReg is the first
// register above both locals and live temporaries.
struct SFuncState
{
	SQFunctionProto* F = nullptr;
	// Holds a reference to F for the whole compilation; closeFunction hands it out.
	SQObjectPtr FObj;
	SFuncState* Prev = nullptr;
	std::vector<SLocal> Locals;
	SQInteger FreeReg = 0;
	SBlock* Block = nullptr;
	SQInteger TrapDepth = 0;
	// Maps a non-float constant to its index in F->Consts, so repeated constants share one slot;
	// it is dropped in closeFunction.
	SQObjectPtr ConstMap;                                // value -> index
	std::unordered_map<uint32_t, SQInteger> FloatConsts; // bits -> index
};

class CSqCompiler
{
public:
	CSqCompiler(SQVM* vm, SQLEXREADFUNC read, SQUserPointer up, const char* src)
		: SS(vm->ss()), Lex(read, up), Source(src ? src : "")
	{
	}

	// The main function has 'this' in register 0 and 'vargv' in register 1, and is always vararg.
	// On failure it returns false with the message copied into errBuf, truncated to errSize, and
	// the error's line and column.
	bool compile(SQObjectPtr& out, char* errBuf, size_t errSize, SQInteger& line, SQInteger& col)
	{
		try
		{
			SFuncState fs;
			openFunction(fs, SQObjectPtr(OT_STRING, SS->str("main")));
			fs.F->IsVararg = true;
			addLocal(SQObjectPtr(OT_STRING, SS->str("vargv")));
			SBlock bl;
			// The outermost block has no Prev, so leaving it emits no OP_CLOSE.
			enterBlock(bl, false);
			// Reads the first token; every parse step expects Lex.Token to already hold the next
			// unread token.
			lex();
			while (Lex.Token != TK_EOF)
				statement();
			leaveBlock();
			closeFunction(out);
			return true;
		}
		catch (SCompileError&)
		{
			snprintf(errBuf, errSize, "%s", ErrMsg.c_str());
			line = ErrLine;
			col = ErrCol;
			return false;
		}
	}

private:
	SQSharedState* SS;
	CSqLexer Lex;
	std::string Source;
	SFuncState* Fs = nullptr;
	// The last conditional expression: its function, its value register, the
	// first instruction of its true branch, the jump that ends that branch and
	// the end of the whole expression. 'return c ? a : b' uses it to return
	// from each branch instead of joining them first.
	struct STernary
	{
		SFuncState* Fs = nullptr;
		SQInteger Reg = -1, TrueStart = -1, TrueJump = -1, End = -1;
	} LastTernary;
	SQInteger LastLine = 1;
	// Incremented by each statement, expression and unary operator entered through SDepthGuard.
	SQInteger Depth = 0; // nesting of statements and expressions being parsed

	// Bounds recursion so hostile input cannot exhaust the native stack.
	struct SDepthGuard
	{
		CSqCompiler& C;
		explicit SDepthGuard(CSqCompiler& c) : C(c)
		{
			// The limit counts statements, expressions and unary operators together, so 'a'
			// wrapped in 200 levels of parentheses or '-' signs is rejected.
			if (++C.Depth > 200)
				C.error("script too deeply nested");
		}
		~SDepthGuard() { C.Depth--; }
	};
	std::string ErrMsg;
	SQInteger ErrLine = 0, ErrCol = 0;

	// ---------------------------------------------------------------- errors
	[[noreturn]] void error(const char* fmt, ...)
	{
		// The formatted message is truncated to 511 characters.
		char buf[512];
		va_list ap;
		va_start(ap, fmt);
		vsnprintf(buf, sizeof buf, fmt, ap);
		va_end(ap);
		ErrMsg = buf;
		// The reported position is that of the current token.
		ErrLine = Lex.Line;
		ErrCol = Lex.Column;
		throw SCompileError();
	}

	void lex()
	{
		// Saved before advancing, so instructions emitted afterwards carry the line of the token
		// just consumed.
		LastLine = Lex.Line;
		// Lexer failures report the lexer's own position fields, not the position of the token.
		if (Lex.lex() < 0)
		{
			ErrMsg = Lex.Error;
			ErrLine = Lex.CurLine;
			ErrCol = Lex.CurColumn;
			throw SCompileError();
		}
	}

	std::string tokText(SQInteger tok)
	{
		// Single-character tokens use their own character code, so tok values 1 to 255 print as
		// that character.
		if (tok > 0 && tok < 256)
			return std::string(1, (char)tok);
		if (const char* n = Lex.tokenName(tok))
			return n;
		switch (tok)
		{
		case TK_EQ:
			return "==";
		case TK_NE:
			return "!=";
		case TK_LE:
			return "<=";
		case TK_GE:
			return ">=";
		case TK_AND:
			return "&&";
		case TK_OR:
			return "||";
		case TK_NEWSLOT:
			return "<-";
		case TK_DOUBLE_COLON:
			return "::";
		case TK_VARPARAMS:
			return "...";
		case TK_ATTR_OPEN:
			return "</";
		case TK_ATTR_CLOSE:
			return "/>";
		default:
			return "token";
		}
	}

	void expect(SQInteger tok)
	{
		if (Lex.Token != tok)
		{
			// The 'constructor' keyword is also accepted where a name is expected, matching
			// expectIdent.
			if (tok == TK_IDENTIFIER && Lex.Token == TK_CONSTRUCTOR)
			{ /* accepted as a name */
			}
			else
				error("expected '%s'", tokText(tok).c_str());
		}
		lex();
	}
	bool accept(SQInteger tok)
	{
		if (Lex.Token != tok)
			return false;
		lex();
		return true;
	}
	SQObjectPtr expectIdent()
	{
		if (Lex.Token != TK_IDENTIFIER && Lex.Token != TK_CONSTRUCTOR)
			error("expected 'IDENTIFIER'");
		// The 'constructor' keyword becomes the string "constructor"; otherwise the lexer's text
		// is used with its explicit length.
		SQObjectPtr s(OT_STRING,
			SS->str(Lex.Token == TK_CONSTRUCTOR ? "constructor" : Lex.StrVal.c_str(),
				Lex.Token == TK_CONSTRUCTOR ? -1 : (SQInteger)Lex.StrVal.size()));
		lex();
		return s;
	}
	// A statement ends with a consumed ';', before '}', at end of file or at a newline, or
	// directly after a '}' or ';' token. So 'a = 1 b = 2' on one line is an error.
	void endOfStatement()
	{
		if (Lex.Token == ';')
		{
			lex();
			return;
		}
		if (Lex.Token == '}' || Lex.Token == TK_EOF || Lex.NewlineBefore)
			return;
		if (Lex.PrevToken == '}' || Lex.PrevToken == ';')
			return;
		error("end of statement expected (; or lf)");
	}

	// ---------------------------------------------------------------- code emission
	SQInteger pc() const { return (SQInteger)Fs->F->Code.size(); }
	// A, B and C are cast to 16 bits. Each instruction's source line is pushed onto the parallel
	// Lines vector. Returns the new instruction's index.
	SQInteger emit(uint8_t op, SQInteger a, SQInteger b = 0, SQInteger c = 0, uint8_t k = 0)
	{
		SQInstruction i;
		i.Op = op;
		i.K = k;
		i.A = (uint16_t)a;
		i.B = (uint16_t)b;
		i.C = (uint16_t)c;
		Fs->F->Code.push_back(i);
		Fs->F->Lines.push_back(LastLine);
		return pc() - 1;
	}
	SQInteger emitSbx(uint8_t op, SQInteger a, int32_t sbx)
	{
		SQInteger p = emit(op, a);
		Fs->F->Code[p].setSbx(sbx);
		return p;
	}
	SQInteger emitJump(uint8_t op = OP_JMP, SQInteger a = 0) { return emitSbx(op, a, 0); }
	// Offsets count from the instruction after the jump: a jump at 10 patched to 15 stores 4.
	void patchTo(SQInteger jpc, SQInteger target) { Fs->F->Code[jpc].setSbx((int32_t)(target - (jpc + 1))); }
	void patchHere(SQInteger jpc) { patchTo(jpc, pc()); }
	// Backward jump: emitted at 20 with target 5, it stores 5 - 21 = -16.
	void jumpBack(SQInteger target) { emitSbx(OP_JMP, 0, (int32_t)(target - (pc() + 1))); }

	// Returns the index of v in F->Consts, adding it when new. Floats are looked up only in
	// FloatConsts, and every other value only in ConstMap.
	SQInteger addConst(const SQObject& v)
	{
		// 0.0 and -0.0 are equal table keys but different constants: floats
		// are pooled by their bits
		uint32_t bits = 0;
		if (v._type == OT_FLOAT)
		{
			memcpy(&bits, &v._unVal.fFloat, sizeof bits);
			auto it = Fs->FloatConsts.find(bits);
			if (it != Fs->FloatConsts.end())
				return it->second;
		}
		SQTable* m = _table(Fs->ConstMap);
		SQObjectPtr idx;
		if (v._type != OT_FLOAT && m->get(v, idx))
			return _integer(idx);
		SQInteger n = (SQInteger)Fs->F->Consts.size();
		// Indexes must fit a 16-bit operand, so at most 65535 constants are allowed.
		if (n >= 65535)
			error("too many constants");
		Fs->F->Consts.push_back(SQObjectPtr(v));
		if (v._type == OT_FLOAT)
			Fs->FloatConsts[bits] = n;
		else
			m->newSlot(v, SQObjectPtr(n));
		return n;
	}
	SQInteger strConst(const SQObjectPtr& s) { return addConst(s); }

	// MaxStack is kept two above the highest register reserved so far.
	void reserveRegs(SQInteger n)
	{
		Fs->FreeReg += n;
		if (Fs->FreeReg > MAX_REGS)
			error("too many local variables");
		if (Fs->FreeReg + 2 > Fs->F->MaxStack)
			Fs->F->MaxStack = Fs->FreeReg + 2;
	}
	SQInteger activeRegs() const { return (SQInteger)Fs->Locals.size(); }
	// Releases only the topmost temporary, and never a local's register. Freeing out of order
	// leaves FreeReg unchanged, so callers free in reverse allocation order.
	void freeReg(SQInteger r)
	{
		if (r >= activeRegs() && r == Fs->FreeReg - 1)
			Fs->FreeReg--;
	}
	void freeExp(const SExp& e)
	{
		if (e.Kind == E_NONRELOC)
			freeReg(e.Info);
		else if (e.Kind == E_INDEXED)
		{
			// free in reverse order of allocation
			if (!e.AuxK && e.Aux > e.Info)
			{
				freeReg(e.Aux);
				freeReg(e.Info);
			}
			else
			{
				if (!e.AuxK)
					freeReg(e.Aux);
				freeReg(e.Info);
			}
		}
	}

	// ---------------------------------------------------------------- locals and scopes
	void addLocal(const SQObjectPtr& name)
	{
		SLocal l;
		l.Name = name;
		l.Reg = activeRegs();
		SQLocalInfo info;
		info.Name = name;
		info.Reg = l.Reg;
		info.StartPc = pc();
		info.EndPc = -1;
		l.InfoIdx = (SQInteger)Fs->F->Locals.size();
		Fs->F->Locals.push_back(info);
		Fs->Locals.push_back(l);
		if (Fs->FreeReg < activeRegs())
			reserveRegs(activeRegs() - Fs->FreeReg);
	}
	// Closes each popped local's debug range at the current pc, then drops every temporary by
	// setting FreeReg to the remaining local count.
	void removeLocals(SQInteger toLevel)
	{
		while (activeRegs() > toLevel)
		{
			Fs->F->Locals[Fs->Locals.back().InfoIdx].EndPc = pc();
			Fs->Locals.pop_back();
		}
		Fs->FreeReg = activeRegs();
	}
	void enterBlock(SBlock& bl, bool isLoop, bool breakable = false)
	{
		bl.Prev = Fs->Block;
		bl.NumActive = activeRegs();
		bl.TrapDepth = Fs->TrapDepth;
		bl.IsLoop = isLoop;
		bl.IsBreakable = isLoop || breakable;
		Fs->Block = &bl;
	}
	void leaveBlock()
	{
		SBlock* bl = Fs->Block;
		// The block's registers from NumActive up are closed only when something captured them,
		// and only for inner blocks.
		if (bl->HasCapture && bl->Prev)
			emit(OP_CLOSE, bl->NumActive);
		removeLocals(bl->NumActive);
		Fs->Block = bl->Prev;
	}
	// Searches from the innermost local outward, so the most recent declaration of a name wins;
	// names are compared as string object pointers.
	SQInteger findLocal(SFuncState* fs, SQString* name)
	{
		for (SQInteger i = (SQInteger)fs->Locals.size() - 1; i >= 0; i--)
			if (_string(fs->Locals[i].Name) == name)
				return fs->Locals[i].Reg;
		return -1;
	}
	// Marks the innermost block whose NumActive does not exceed reg, which is the block that
	// declared it. For example, a capture of register 4 marks a block entered with 3 locals.
	// Registers below every block, such as parameters, mark no block; the function still gets
	// HasCaptures.
	void markCaptured(SFuncState* fs, SQInteger reg)
	{
		SBlock* bl = fs->Block;
		while (bl && bl->NumActive > reg)
			bl = bl->Prev;
		if (bl)
			bl->HasCapture = true;
		fs->F->HasCaptures = true;
	}
	SQInteger findUpval(SFuncState* fs, SQString* name)
	{
		auto& u = fs->F->Upvals;
		for (size_t i = 0; i < u.size(); i++)
			if (_string(u[i].Name) == name)
				return (SQInteger)i;
		return -1;
	}
	// Resolves a name through the enclosing functions and adds upvalue descriptors along the way.
	// For C inside B inside A with x local to A: B gets an InStack descriptor for A's register,
	// and C gets a non-InStack descriptor pointing at B's upvalue index. Returns -1 when no
	// enclosing function has the name.
	SQInteger resolveUpval(SFuncState* fs, SQString* name)
	{
		SQInteger idx = findUpval(fs, name);
		if (idx >= 0)
			return idx;
		if (!fs->Prev)
			return -1;
		SQUpvalDesc d;
		SQInteger r = findLocal(fs->Prev, name);
		if (r >= 0)
		{
			markCaptured(fs->Prev, r);
			d.InStack = true;
			d.Index = (uint16_t)r;
		}
		else
		{
			SQInteger u = resolveUpval(fs->Prev, name);
			if (u < 0)
				return -1;
			d.InStack = false;
			d.Index = (uint16_t)u;
		}
		d.ByValue = false;
		d.Name = SQObjectPtr(OT_STRING, name);
		fs->F->Upvals.push_back(d);
		if (fs->F->Upvals.size() > 60000)
			error("too many free variables");
		return (SQInteger)fs->F->Upvals.size() - 1;
	}

	// ---------------------------------------------------------------- expression discharge
	void setConstExp(SExp& e, const SQObject& v)
	{
		switch (v._type)
		{
		case OT_INTEGER:
			e.Kind = E_INT;
			e.IVal = v._unVal.nInteger;
			break;
		case OT_FLOAT:
			e.Kind = E_FLT;
			e.FVal = v._unVal.fFloat;
			break;
		case OT_BOOL:
			e.Kind = v._unVal.nBool ? E_TRUE : E_FALSE;
			break;
		case OT_NULL:
			e.Kind = E_NULL;
			break;
		default:
			e.Kind = E_K;
			e.Info = addConst(v);
			break;
		}
	}
	bool isConstExp(const SExp& e) const { return e.Kind >= E_NULL && e.Kind <= E_K; }

	// Turns a pending read into a load whose target register is 0 for now (E_RELOC), to be set
	// later by toReg. Other kinds are left unchanged.
	void discharge(SExp& e)
	{
		switch (e.Kind)
		{
		case E_UPVAL:
			e.Info = emit(OP_GETUPVAL, 0, e.Info);
			e.Kind = E_RELOC;
			break;
		case E_GLOBAL:
			e.Info = emit(OP_GETG, 0, e.Info);
			e.Kind = E_RELOC;
			break;
		case E_INDEXED:
		{
			// The object and key registers are freed before the load, so the result can reuse
			// them: with object 5 and key 6 both temporaries, toNextReg then places the value in
			// 5.
			freeExp(e);
			e.Info = emit(OP_GET, 0, e.Info, e.Aux, e.AuxK ? SQK_C : 0);
			e.Kind = E_RELOC;
			break;
		}
		default:
			break;
		}
	}
	void toReg(SExp& e, SQInteger reg)
	{
		discharge(e);
		switch (e.Kind)
		{
		case E_NULL:
			emit(OP_LOADNULL, reg, 1);
			break;
		case E_TRUE:
			emit(OP_LOADBOOL, reg, 1);
			break;
		case E_FALSE:
			emit(OP_LOADBOOL, reg, 0);
			break;
		case E_INT:
			emitSbx(OP_LOADINT, reg, e.IVal);
			break;
		case E_FLT:
		{
			int32_t bits;
			// A float is loaded from its bit pattern, carried in the sbx field.
			memcpy(&bits, &e.FVal, 4);
			emitSbx(OP_LOADFLOAT, reg, bits);
			break;
		}
		case E_K:
			emitSbx(OP_LOADK, reg, (int32_t)e.Info);
			break;
		case E_LOCAL:
		case E_NONRELOC:
			if (e.Info != reg)
				emit(OP_MOVE, reg, e.Info);
			break;
		case E_RELOC:
			// A pending instruction simply gets its target register patched, so no MOVE is needed.
			Fs->F->Code[e.Info].A = (uint16_t)reg;
			break;
		case E_VOID:
			// error() never returns, so this case does not fall through into default.
			error("expression expected");
		default:
			break;
		}
		// Afterwards the value sits in reg. Marking it E_NONRELOC lets freeExp release reg if it
		// is a temporary; freeReg ignores local registers.
		e.Kind = E_NONRELOC;
		e.Info = reg;
	}
	// The expression's own temporaries are freed first, so an indexed read from registers 5 and 6
	// ends up in 5.
	SQInteger toNextReg(SExp& e)
	{
		discharge(e);
		freeExp(e);
		SQInteger r = Fs->FreeReg;
		reserveRegs(1);
		toReg(e, r);
		return r;
	}
	// Locals and values already in a register are used in place, with no copy.
	SQInteger toAnyReg(SExp& e)
	{
		discharge(e);
		if (e.Kind == E_NONRELOC || e.Kind == E_LOCAL)
			return e.Info;
		return toNextReg(e);
	}
	// Register or constant operand; returns operand and sets isK.
	SQInteger toRK(SExp& e, bool& isK)
	{
		if (e.Kind == E_K)
		{
			isK = true;
			return e.Info;
		}
		if (e.Kind == E_INT)
		{
			isK = true;
			// Integer and float operands are moved into the constant pool, so an instruction can
			// take them by index.
			return addConst(SQObjectPtr(e.IVal));
		}
		if (e.Kind == E_FLT)
		{
			isK = true;
			return addConst(SQObjectPtr(e.FVal));
		}
		if (e.Kind == E_NULL || e.Kind == E_TRUE || e.Kind == E_FALSE)
		{
			// null cannot be a table key in the constant map; keep it in a register
			if (e.Kind != E_NULL)
			{
				isK = true;
				return addConst(SQObjectPtr(e.Kind == E_TRUE));
			}
		}
		isK = false;
		return toAnyReg(e);
	}

	// ---------------------------------------------------------------- statements
	void statement()
	{
		SDepthGuard guard(*this);
		switch (Lex.Token)
		{
		case ';':
			lex();
			return;
		case TK_IF:
			ifStatement();
			return;
		case TK_WHILE:
			whileStatement();
			return;
		case TK_DO:
			doWhileStatement();
			return;
		case TK_FOR:
			forStatement();
			return;
		case TK_FOREACH:
			foreachStatement();
			return;
		case TK_SWITCH:
			switchStatement();
			return;
		case TK_LOCAL:
			localStatement();
			return;
		case TK_RETURN:
		case TK_YIELD:
			returnStatement();
			return;
		case TK_BREAK:
		case TK_CONTINUE:
			breakStatement();
			return;
		case TK_FUNCTION:
			functionStatement();
			return;
		case TK_CLASS:
			classStatement();
			return;
		case TK_ENUM:
			enumStatement();
			return;
		case TK_CONST:
			constStatement();
			return;
		case TK_TRY:
			tryStatement();
			return;
		case TK_THROW:
		{
			lex();
			SExp e;
			expression(e);
			// The thrown value may sit in a local's register or in a temporary; only a temporary
			// is released afterwards.
			SQInteger r = toAnyReg(e);
			emit(OP_THROW, r);
			freeExp(e);
			endOfStatement();
			return;
		}
		case '{':
		{
			SBlock bl;
			enterBlock(bl, false);
			lex();
			while (Lex.Token != '}')
			{
				if (Lex.Token == TK_EOF)
					error("expected '}'");
				statement();
			}
			lex();
			leaveBlock();
			return;
		}
		default:
		{
			SExp e;
			commaExpression(e);
			freeAll(e);
			endOfStatement();
			return;
		}
		}
	}
	// Evaluates for side effects only; registers from 'level' up are released.
	// A pending instruction (E_RELOC) still targets register 0, which is
	// 'this': it gets a scratch register before it is dropped.
	void freeAll(SExp& e, SQInteger level = -1)
	{
		// Pending reads and instructions are given a register here, so the read or instruction
		// still takes effect and is not left targeting register 0.
		if (e.Kind == E_INDEXED || e.Kind == E_GLOBAL || e.Kind == E_UPVAL || e.Kind == E_RELOC)
			toNextReg(e);
		freeExp(e);
		// With no level given, FreeReg falls back to the local count, dropping every temporary.
		Fs->FreeReg = level < 0 ? activeRegs() : level;
	}
	void commaExpression(SExp& e)
	{
		// Each expression before the last is evaluated and dropped, with FreeReg reset to its
		// starting level; e holds the last one.
		SQInteger level = Fs->FreeReg;
		expression(e);
		while (Lex.Token == ',')
		{
			lex();
			freeAll(e, level);
			expression(e);
		}
	}

	// Conditional jump taken when the expression is false. Comparisons fuse
	// into compare-and-jump pairs.
	SQInteger jumpIfFalse(SExp& e)
	{
		discharge(e);
		if (e.Kind == E_RELOC)
		{
			SQInstruction& i = Fs->F->Code[e.Info];
			// Relies on OP_EQ..OP_GE and OP_JEQ.. lying in the same order: the comparison becomes
			// its compare-and-jump form, and the plain JMP after it is the false exit. The
			// expression then has no value (E_VOID).
			if (i.Op >= OP_EQ && i.Op <= OP_GE)
			{
				i.Op = (uint8_t)(OP_JEQ + (i.Op - OP_EQ));
				e.Kind = E_VOID;
				return emitJump();
			}
		}
		// Every pooled constant (E_K), such as a string literal, counts as true here.
		bool alwaysTrue =
			e.Kind == E_TRUE || e.Kind == E_K || (e.Kind == E_INT && e.IVal != 0) || (e.Kind == E_FLT && e.FVal != 0);
		bool alwaysFalse = e.Kind == E_FALSE || e.Kind == E_NULL || (e.Kind == E_INT && e.IVal == 0) ||
			(e.Kind == E_FLT && e.FVal == 0);
		if (alwaysTrue)
		{
			e.Kind = E_VOID;
			return -1;
		}
		if (alwaysFalse)
		{
			e.Kind = E_VOID;
			// A constant false condition becomes an unconditional jump over the guarded code.
			return emitJump();
		}
		SQInteger r = toAnyReg(e);
		freeExp(e);
		return emitJump(OP_JMPF, r);
	}

	void ifStatement()
	{
		lex();
		expect('(');
		SExp c;
		commaExpression(c);
		expect(')');
		SQInteger jf = jumpIfFalse(c);
		// Temporaries left by the condition are dropped before the branch is compiled.
		Fs->FreeReg = activeRegs();
		scopedStatement();
		if (Lex.Token == TK_ELSE)
		{
			lex();
			// Skips the else branch at the end of the then branch; the false jump is retargeted to
			// land after this jump.
			SQInteger jend = emitJump();
			if (jf >= 0)
				patchHere(jf);
			scopedStatement();
			patchHere(jend);
		}
		else if (jf >= 0)
			patchHere(jf);
	}
	// Each branch or body gets its own block, so locals declared in it end there.
	void scopedStatement()
	{
		SBlock bl;
		enterBlock(bl, false);
		statement();
		leaveBlock();
	}
	// Continues land after the body, before the per-iteration OP_CLOSE and, in for loops, before
	// the increment. iterLevel is the first register closed each iteration.
	void loopBody(SBlock& loop, SQInteger iterLevel)
	{
		scopedStatement();
		for (SQInteger j : loop.Continues)
			patchHere(j);
		if (loop.ClosureInLoop)
			emit(OP_CLOSE, iterLevel);
	}
	// Breaks land after the loop's exit, before the final OP_CLOSE.
	void finishLoop(SBlock& loop)
	{
		for (SQInteger j : loop.Breaks)
			patchHere(j);
		if (loop.ClosureInLoop)
			emit(OP_CLOSE, loop.NumActive);
	}
	// Layout: start: condition; false jump to end; body; jump to start; end.
	void whileStatement()
	{
		lex();
		SBlock loop;
		enterBlock(loop, true);
		SQInteger start = pc();
		expect('(');
		SExp c;
		commaExpression(c);
		expect(')');
		SQInteger jf = jumpIfFalse(c);
		Fs->FreeReg = activeRegs();
		loopBody(loop, activeRegs());
		jumpBack(start);
		if (jf >= 0)
			patchHere(jf);
		finishLoop(loop);
		leaveBlock();
	}
	// Layout: start: body; condition; false jump to end; jump to start; end. Continues land on the
	// condition, and a constant true condition leaves only the back jump.
	void doWhileStatement()
	{
		lex();
		SBlock loop;
		enterBlock(loop, true);
		SQInteger start = pc();
		loopBody(loop, activeRegs());
		expect(TK_WHILE);
		expect('(');
		SExp c;
		commaExpression(c);
		expect(')');
		SQInteger jf = jumpIfFalse(c);
		jumpBack(start);
		if (jf >= 0)
			patchHere(jf);
		Fs->FreeReg = activeRegs();
		finishLoop(loop);
		leaveBlock();
	}
	// The init clause's locals live in an outer block, so they outlast the loop block that holds
	// the condition and body.
	void forStatement()
	{
		lex();
		SBlock outer;
		enterBlock(outer, false);
		expect('(');
		if (Lex.Token == TK_LOCAL)
			localStatementNoEnd();
		else if (Lex.Token != ';')
		{
			SExp e;
			commaExpression(e);
			freeAll(e);
		}
		expect(';');
		SBlock loop;
		enterBlock(loop, true);
		SQInteger start = pc();
		SQInteger jf = -1;
		if (Lex.Token != ';')
		{
			SExp c;
			commaExpression(c);
			jf = jumpIfFalse(c);
			Fs->FreeReg = activeRegs();
		}
		expect(';');
		// The increment is compiled now but emitted after the body.
		SQInteger incStart = pc();
		size_t lineStart = Fs->F->Lines.size();
		if (Lex.Token != ')')
		{
			SExp e;
			commaExpression(e);
			freeAll(e);
		}
		expect(')');
		// The increment code is cut out and re-appended after the body. Its internal jumps, such
		// as those made by '&&' or '?:', are relative and move with it, so their offsets stay
		// valid.
		std::vector<SQInstruction> inc(Fs->F->Code.begin() + incStart, Fs->F->Code.end());
		std::vector<SQInteger> incLines(Fs->F->Lines.begin() + lineStart, Fs->F->Lines.end());
		Fs->F->Code.resize(incStart);
		Fs->F->Lines.resize(lineStart);
		loopBody(loop, activeRegs());
		for (size_t i = 0; i < inc.size(); i++)
		{
			Fs->F->Code.push_back(inc[i]);
			Fs->F->Lines.push_back(incLines[i]);
		}
		jumpBack(start);
		if (jf >= 0)
			patchHere(jf);
		finishLoop(loop);
		leaveBlock();
		leaveBlock();
	}
	// Registers: base holds the container (@container), base+1 the iterator, base+2 the key and
	// base+3 the value. OP_FOREACH at start is a jump patched to the loop exit, just past the back
	// jump.
	void foreachStatement()
	{
		lex();
		expect('(');
		// With one name it is the value; with two names the first is the key and the second the
		// value.
		SQObjectPtr keyName, valName = expectIdent();
		if (accept(','))
		{
			keyName = valName;
			valName = expectIdent();
		}
		expect(TK_IN);
		SBlock outer;
		enterBlock(outer, false);
		SQInteger base = Fs->FreeReg;
		SExp c;
		expression(c);
		expect(')');
		toNextRegAt(c, base);
		addLocal(SQObjectPtr(OT_STRING, SS->str("@container")));
		Fs->FreeReg = activeRegs();
		// Reserving zero registers only refreshes MaxStack.
		reserveRegs(0);
		addLocal(SQObjectPtr(OT_STRING, SS->str("@iterator")));
		emit(OP_PREPFOREACH, base);
		SBlock loop;
		enterBlock(loop, true);
		// Without a key name the slot is still created, as @key, so the value stays in base+3.
		addLocal(keyName._type == OT_NULL ? SQObjectPtr(OT_STRING, SS->str("@key")) : keyName);
		addLocal(valName);
		reserveRegs(0);
		SQInteger start = emitJump(OP_FOREACH, base);
		// Each iteration closes from the key register up, so closures made in the body capture
		// that iteration's key and value.
		loopBody(loop, base + 2);
		jumpBack(start);
		patchHere(start);
		finishLoop(loop);
		leaveBlock();
		leaveBlock();
	}
	// The switch value lives in the hidden local @switch. Each case emits a JEQ test plus a JMP
	// (nextTest), the fused compare pattern of jumpIfFalse, and nextTest leads to the next case's
	// test. A case body's trailing jump (fallthrough) skips the next test and enters the next
	// body.
	void switchStatement()
	{
		lex();
		expect('(');
		SExp c;
		commaExpression(c);
		expect(')');
		expect('{');
		SBlock bl;
		enterBlock(bl, false, true);
		SQInteger sreg = Fs->FreeReg;
		toNextRegAt(c, sreg);
		addLocal(SQObjectPtr(OT_STRING, SS->str("@switch")));
		SQInteger nextTest = -1, fallthrough = -1;
		while (Lex.Token == TK_CASE)
		{
			lex();
			if (fallthrough < 0 && nextTest >= 0)
				fallthrough = emitJump();
			if (nextTest >= 0)
				patchHere(nextTest);
			SExp v;
			expression(v);
			expect(':');
			bool k;
			SQInteger op = toRK(v, k);
			freeExp(v);
			emit(OP_JEQ, 0, sreg, op, k ? SQK_C : 0);
			nextTest = emitJump();
			if (fallthrough >= 0)
			{
				patchHere(fallthrough);
				fallthrough = -1;
			}
			caseBody();
			fallthrough = emitJump();
		}
		// After the last case, a failed test leads to the default body, or past the switch when
		// there is none.
		if (nextTest >= 0)
			patchHere(nextTest);
		if (Lex.Token == TK_DEFAULT)
		{
			lex();
			expect(':');
			if (fallthrough >= 0)
			{
				patchHere(fallthrough);
				fallthrough = -1;
			}
			caseBody();
		}
		if (fallthrough >= 0)
			patchHere(fallthrough);
		expect('}');
		// break in a switch targets the end of the switch; the switch block is breakable but not a
		// loop, so continue goes to the enclosing loop.
		for (SQInteger j : bl.Breaks)
			patchHere(j);
		leaveBlock();
	}
	void caseBody()
	{
		SBlock bl;
		enterBlock(bl, false);
		while (Lex.Token != TK_CASE && Lex.Token != TK_DEFAULT && Lex.Token != '}')
		{
			if (Lex.Token == TK_EOF)
				error("expected '}'");
			statement();
		}
		leaveBlock();
	}
	// break finds the innermost loop or switch, continue only the innermost loop. Neither emits
	// OP_CLOSE.
	void breakStatement()
	{
		bool isBreak = Lex.Token == TK_BREAK;
		lex();
		SBlock* bl = Fs->Block;
		while (bl && !(isBreak ? bl->IsBreakable : bl->IsLoop))
			bl = bl->Prev;
		if (!bl)
			error(isBreak ? "'break' has to be in a loop block" : "'continue' has to be in a loop block");
		// Pops the try blocks opened inside the target: two nested trys inside a loop entered at
		// depth 0 give POPTRAP 2.
		if (Fs->TrapDepth > bl->TrapDepth)
			emit(OP_POPTRAP, Fs->TrapDepth - bl->TrapDepth);
		SQInteger j = emitJump();
		(isBreak ? bl->Breaks : bl->Continues).push_back(j);
		endOfStatement();
	}
	// 'return c ? a : b' whose value is in register r: the true branch's jump
	// to the shared RETURN becomes a RETURN of its own, and a true branch that
	// only copies a register into r returns that register directly (any jump
	// into the branch then returns it too, which is what the copy led to).
	void returnTernaryBranch(SQInteger r)
	{
		const STernary& t = LastTernary;
		// Applies only when the last '?:' of this function ended at the current pc with its value
		// in r, i.e. 'return c ? a : b' with nothing emitted since.
		if (t.Fs != Fs || t.End != pc() || t.Reg != r)
			return;
		std::vector<SQInstruction>& code = Fs->F->Code;
		if (code[t.TrueJump].Op != OP_JMP)
			return;
		// The true branch's jump to the shared RETURN becomes its own RETURN of r; the false
		// branch falls through to the RETURN that returnStatement emits.
		code[t.TrueJump] = SQInstruction{OP_RETURN, 0, (uint16_t)r, 1, 0};
		// Example: a true branch 'MOVE r, 3; JMP end' becomes 'RETURN 3; RETURN r'.
		if (t.TrueJump == t.TrueStart + 1 && code[t.TrueStart].Op == OP_MOVE && code[t.TrueStart].A == r)
			code[t.TrueStart] = SQInstruction{OP_RETURN, 0, code[t.TrueStart].B, 1, 0};
	}

	void returnStatement()
	{
		bool isYield = Lex.Token == TK_YIELD;
		lex();
		if (isYield)
			Fs->F->IsGenerator = true;
		// There is no value when the next token ends the statement, including a newline; one
		// 'yield' anywhere marks the whole function as a generator.
		bool hasValue = !(Lex.Token == ';' || Lex.Token == '}' || Lex.Token == TK_EOF || Lex.NewlineBefore);
		if (hasValue)
		{
			SExp e;
			SQInteger exprStart = pc();
			commaExpression(e);
			SQInteger r = toAnyReg(e);
			if (isYield)
				emit(OP_YIELD, r, 1);
			else
			{
				if (pc() > exprStart)
				{
					SQInstruction& last = Fs->F->Code.back();
					// A tail call needs the call to be the last instruction, its result to be the
					// returned register, and no try block open in this function.
					if (last.Op == OP_CALL && last.A == r && Fs->TrapDepth == 0)
						last.Op = OP_TAILCALL;
				}
				returnTernaryBranch(r);
				emit(OP_RETURN, r, 1);
			}
			freeExp(e);
		}
		else
		{
			if (isYield)
				emit(OP_YIELD, 0, 0);
			else
				emit(OP_RETURN, 0, 0);
		}
		Fs->FreeReg = activeRegs();
		endOfStatement();
	}
	// For 'local function f' the name is declared before the body, so the body can reach f as an
	// upvalue.
	void localStatementNoEnd()
	{
		lex();
		if (Lex.Token == TK_FUNCTION)
		{
			lex();
			SQObjectPtr name = expectIdent();
			addLocal(name);
			SQInteger reg = activeRegs() - 1;
			functionBody(name, reg, false);
			return;
		}
		do
		{
			SQObjectPtr name = expectIdent();
			// Each initializer is evaluated before its name is declared, so 'local x = x' reads
			// the outer x. This relies on FreeReg equalling the local count here, so the value
			// lands in the register addLocal assigns.
			SQInteger reg = Fs->FreeReg;
			if (accept('='))
			{
				SExp e;
				expression(e);
				toNextReg(e);
			}
			else
			{
				reserveRegs(1);
				emit(OP_LOADNULL, reg, 1);
			}
			Fs->FreeReg = reg;
			addLocal(name);
		} while (accept(','));
	}
	void localStatement()
	{
		localStatementNoEnd();
		endOfStatement();
	}
	// The name after 'function' or 'class': a plain name, or a dotted path
	// whose last part names the slot in the object before it. Returns true
	// for a plain name.
	bool declaredName(SExp& target, SQObjectPtr& lastName)
	{
		SQObjectPtr name = expectIdent();
		singleVar(target, _string(name), false);
		lastName = name;
		bool simple = true;
		// Each '.' or '::' puts the object so far in a register and makes the next name a slot of
		// it: 'function a.b.c()' reads a, fetches a.b, and targets slot c. Constants are not
		// substituted for the first name.
		while (Lex.Token == '.' || Lex.Token == TK_DOUBLE_COLON)
		{
			lex();
			SQInteger obj = toAnyReg(target);
			lastName = expectIdent();
			target.Kind = E_INDEXED;
			target.Info = obj;
			target.Aux = strConst(lastName);
			target.AuxK = true;
			simple = false;
		}
		return simple;
	}
	// Declared functions and classes are always created with NEWSLOT, with the key as constant
	// operand B.
	void emitDeclaredSlot(bool simple, const SExp& target, const SQObjectPtr& lastName, SQInteger reg)
	{
		// a plain name creates the slot in the environment
		if (simple)
			emit(OP_NEWSLOT, 0, strConst(lastName), reg, SQK_B);
		else
			emit(OP_NEWSLOT, target.Info, target.Aux, reg, SQK_B);
	}
	void functionStatement()
	{
		lex();
		SExp target;
		SQObjectPtr lastName;
		const bool simple = declaredName(target, lastName);
		SQInteger reg = Fs->FreeReg;
		reserveRegs(1);
		functionBody(lastName, reg, false);
		emitDeclaredSlot(simple, target, lastName, reg);
		Fs->FreeReg = activeRegs();
	}
	void classStatement()
	{
		lex();
		SExp target;
		SQObjectPtr lastName;
		const bool simple = declaredName(target, lastName);
		SQInteger reg = Fs->FreeReg;
		reserveRegs(1);
		classBody(reg);
		emitDeclaredSlot(simple, target, lastName, reg);
		Fs->FreeReg = activeRegs();
	}
	// Reads a literal for const or enum, with an optional leading '-' for numbers only.
	SQObjectPtr constValue()
	{
		SQObjectPtr v;
		bool neg = false;
		if (Lex.Token == '-')
		{
			neg = true;
			lex();
		}
		switch (Lex.Token)
		{
		case TK_INTEGER:
			// Integers are negated through unsigned arithmetic: '-5' gives 0u - 5 converted back,
			// avoiding signed overflow for the most negative value.
			v = SQObjectPtr((SQInteger)(neg ? (SQInteger)(0u - (SQUnsignedInteger)Lex.IntVal) : Lex.IntVal));
			break;
		case TK_FLOAT:
			v = SQObjectPtr(neg ? -Lex.FloatVal : Lex.FloatVal);
			break;
		case TK_STRING_LITERAL:
			if (neg)
				error("scalar expected : integer, float");
			v = SQObjectPtr(OT_STRING, SS->str(Lex.StrVal.data(), (SQInteger)Lex.StrVal.size()));
			break;
		case TK_TRUE:
		case TK_FALSE:
			if (neg)
				error("scalar expected : integer, float");
			v = SQObjectPtr(Lex.Token == TK_TRUE);
			break;
		default:
			error("scalar expected : integer, float or string");
		}
		lex();
		return v;
	}
	void constStatement()
	{
		lex();
		SQObjectPtr name = expectIdent();
		expect('=');
		SQObjectPtr v = constValue();
		// No code is emitted: the value goes into the shared ConstTable, where singleVar finds it
		// for this and later compilations on the same shared state.
		_table(SS->ConstTable)->newSlot(name, v);
		endOfStatement();
	}
	// Example: 'enum E { A, B = 10, C }' gives A = 0, B = 10, C = 1. The enum is stored as a table
	// in ConstTable.
	void enumStatement()
	{
		lex();
		SQObjectPtr name = expectIdent();
		expect('{');
		SQObjectPtr tbl(OT_TABLE, SQTable::create(SS, 0));
		// Members without a value are numbered by their own counter; explicit
		// values in between do not move it (the language's reference behaviour).
		SQInteger next = 0;
		while (Lex.Token != '}')
		{
			SQObjectPtr key = expectIdent();
			SQObjectPtr val;
			if (accept('='))
				val = constValue();
			else
				val = SQObjectPtr(next++);
			_table(tbl)->newSlot(key, val);
			// Commas between members are optional.
			accept(',');
		}
		lex();
		_table(SS->ConstTable)->newSlot(name, tbl);
	}
	// Layout: PUSHTRAP to handler; body; POPTRAP 1; JMP end; handler, with the catch variable as a
	// local; end. PUSHTRAP's A operand is the local count, the register the catch variable gets.
	void tryStatement()
	{
		lex();
		SQInteger trapPc = emitJump(OP_PUSHTRAP, activeRegs());
		// TrapDepth lets break, continue and tail calls know how many try blocks are open.
		Fs->TrapDepth++;
		scopedStatement();
		Fs->TrapDepth--;
		emit(OP_POPTRAP, 1);
		SQInteger jend = emitJump();
		patchHere(trapPc);
		expect(TK_CATCH);
		expect('(');
		SBlock bl;
		enterBlock(bl, false);
		SQObjectPtr name = expectIdent();
		addLocal(name);
		expect(')');
		scopedStatement();
		leaveBlock();
		patchHere(jend);
	}

	// ---------------------------------------------------------------- expressions
	void singleVar(SExp& e, SQString* name, bool allowConst = true)
	{
		e = SExp();
		SQInteger r = findLocal(Fs, name);
		if (r >= 0)
		{
			e.Kind = E_LOCAL;
			e.Info = r;
			return;
		}
		SQInteger u = resolveUpval(Fs, name);
		if (u >= 0)
		{
			e.Kind = E_UPVAL;
			e.Info = u;
			return;
		}
		if (allowConst)
		{
			SQObjectPtr cv;
			SQObjectPtr key(OT_STRING, name);
			if (_table(SS->ConstTable)->get(key, cv))
			{
				// An enum member 'E.A' folds to its value at compile time; an unknown member is a
				// compile error.
				if (cv._type == OT_TABLE && Lex.Token == '.')
				{
					// enum member resolved at compile time
					lex();
					SQObjectPtr mem = expectIdent();
					SQObjectPtr mv;
					if (!_table(cv)->get(mem, mv))
						error("invalid enum member '%s'", _stringval(mem));
					setConstExp(e, mv);
					return;
				}
				setConstExp(e, cv);
				if (cv._type == OT_TABLE)
				{
					e.Kind = E_K;
					e.Info = addConst(cv);
				}
				return;
			}
		}
		e.Kind = E_GLOBAL;
		e.Info = strConst(SQObjectPtr(OT_STRING, name));
	}

	void expression(SExp& e)
	{
		SDepthGuard guard(*this);
		logicalOr(e);
		switch (Lex.Token)
		{
		case '=':
		case TK_NEWSLOT:
		case TK_PLUSEQ:
		case TK_MINUSEQ:
		case TK_MULEQ:
		case TK_DIVEQ:
		case TK_MODEQ:
		{
			SQInteger op = Lex.Token;
			// Only variables, upvalues, slots and free names can be assigned.
			if (e.Kind != E_LOCAL && e.Kind != E_UPVAL && e.Kind != E_INDEXED && e.Kind != E_GLOBAL)
				error("can't assign expression");
			// A slot reached through 'base' cannot be assigned.
			if (e.IsBase)
				error("can't assign expression");
			lex();
			SExp rhs;
			expression(rhs);
			assign(e, op, rhs);
			return;
		}
		case '?':
		{
			lex();
			SQInteger jf = jumpIfFalse(e);
			// One register holds the result of both branches; each branch is compiled straight
			// into it.
			SQInteger reg = Fs->FreeReg;
			reserveRegs(1);
			SQInteger trueStart = pc();
			SExp a;
			expression(a);
			toReg(a, reg);
			Fs->FreeReg = reg + 1;
			SQInteger jend = emitJump();
			if (jf >= 0)
				patchHere(jf);
			expect(':');
			SExp b;
			expression(b);
			toReg(b, reg);
			Fs->FreeReg = reg + 1;
			patchHere(jend);
			// Saved for returnTernaryBranch, which can rewrite this ternary when it is returned
			// immediately.
			LastTernary = {Fs, reg, trueStart, jend, pc()};
			e.Kind = E_NONRELOC;
			e.Info = reg;
			return;
		}
		default:
			return;
		}
	}
	// The default covers TK_MODEQ, the only compound token not listed.
	static uint8_t compoundOp(SQInteger tok)
	{
		switch (tok)
		{
		case TK_PLUSEQ:
			return OP_ADD;
		case TK_MINUSEQ:
			return OP_SUB;
		case TK_MULEQ:
			return OP_MUL;
		case TK_DIVEQ:
			return OP_DIV;
		default:
			return OP_MOD;
		}
	}
	void assign(SExp& lhs, SQInteger op, SExp& rhs)
	{
		if (op == TK_NEWSLOT)
		{
			if (lhs.Kind == E_INDEXED)
			{
				bool k;
				SQInteger v = toRK(rhs, k);
				// NEWSLOT takes its value only from a register, so a constant value is loaded into
				// one first.
				if (k)
				{
					v = toNextReg(rhs);
				}
				emit(OP_NEWSLOT, lhs.Info, lhs.Aux, v, lhs.AuxK ? SQK_B : 0);
				freeExp(rhs);
				freeExp(lhs);
				lhs.Kind = E_VOID;
				finishAssign(lhs, v);
			}
			else if (lhs.Kind == E_GLOBAL)
			{
				SQInteger v = toAnyReg(rhs);
				// A plain name with '<-' creates the slot on register 0, 'this'.
				emit(OP_NEWSLOT, 0, lhs.Info, v, SQK_B);
				finishAssign(lhs, v);
			}
			else
				error("can't 'create' a local slot");
			return;
		}
		if (op == '=')
		{
			switch (lhs.Kind)
			{
			case E_LOCAL:
				// The value is computed straight into the local's register: 'a = b + c' patches
				// the ADD to target a, with no temporary.
				toReg(rhs, lhs.Info);
				lhs.Kind = E_NONRELOC;
				Fs->FreeReg = std::max(Fs->FreeReg, activeRegs());
				return;
			case E_UPVAL:
			{
				SQInteger v = toAnyReg(rhs);
				emit(OP_SETUPVAL, v, lhs.Info);
				finishAssign(lhs, v);
				return;
			}
			case E_GLOBAL:
			{
				SQInteger v = toAnyReg(rhs);
				emit(OP_SETG, v, lhs.Info);
				finishAssign(lhs, v);
				return;
			}
			case E_INDEXED:
			{
				SQInteger v = toAnyReg(rhs);
				emit(OP_SET, lhs.Info, lhs.Aux, v, lhs.AuxK ? SQK_B : 0);
				finishAssignIndexed(lhs, v);
				return;
			}
			default:
				error("can't assign expression");
			}
		}
		uint8_t aop = compoundOp(op);
		switch (lhs.Kind)
		{
		case E_LOCAL:
		{
			bool k;
			SQInteger v = toRK(rhs, k);
			// 'a += 1' on a local is a single instruction reading and writing a's register, with 1
			// as a constant operand.
			emit(aop, lhs.Info, lhs.Info, v, k ? SQK_C : 0);
			freeExp(rhs);
			lhs.Kind = E_NONRELOC;
			return;
		}
		case E_UPVAL:
		case E_GLOBAL:
		{
			// Upvalues and free names are read into a temporary t, combined, and written back; t
			// is left as the expression's value.
			SQInteger t = Fs->FreeReg;
			reserveRegs(1);
			if (lhs.Kind == E_UPVAL)
				emit(OP_GETUPVAL, t, lhs.Info);
			else
				emit(OP_GETG, t, lhs.Info);
			bool k;
			SQInteger v = toRK(rhs, k);
			emit(aop, t, t, v, k ? SQK_C : 0);
			freeExp(rhs);
			if (lhs.Kind == E_UPVAL)
				emit(OP_SETUPVAL, t, lhs.Info);
			else
				emit(OP_SETG, t, lhs.Info);
			Fs->FreeReg = t + 1;
			lhs.Kind = E_NONRELOC;
			lhs.Info = t;
			return;
		}
		case E_INDEXED:
		{
			// Read-modify-write of the slot through t, with object and key registers kept until
			// the final SET.
			SQInteger t = Fs->FreeReg;
			reserveRegs(1);
			emit(OP_GET, t, lhs.Info, lhs.Aux, lhs.AuxK ? SQK_C : 0);
			bool k;
			SQInteger v = toRK(rhs, k);
			emit(aop, t, t, v, k ? SQK_C : 0);
			freeExp(rhs);
			emit(OP_SET, lhs.Info, lhs.Aux, t, lhs.AuxK ? SQK_B : 0);
			finishAssignIndexed(lhs, t);
			return;
		}
		default:
			error("can't assign expression");
		}
	}
	void finishAssign(SExp& lhs, SQInteger v)
	{
		lhs.Kind = E_NONRELOC;
		lhs.Info = v;
	}
	// Leaves the assigned value as the expression's result in the lowest free register.
	void finishAssignIndexed(SExp& lhs, SQInteger v)
	{
		// With object 5, key 6 and value 7 all temporaries, this emits MOVE 5, 7 and sets FreeReg
		// to 6. When the object or key is a local, the value stays in its own register.
		SQInteger low = lhs.Info;
		if (!lhs.AuxK && lhs.Aux < low)
			low = lhs.Aux;
		if (low >= activeRegs())
		{
			if (v != low)
				emit(OP_MOVE, low, v);
			Fs->FreeReg = low + 1;
			lhs.Kind = E_NONRELOC;
			lhs.Info = low;
		}
		else
		{
			lhs.Kind = E_NONRELOC;
			lhs.Info = v;
		}
	}

	// '||' and '&&': the right operand is evaluated only when the left one,
	// kept in a register, does not decide the result (jumpOp skips it).
	template <typename F>
	void shortCircuitLevel(SExp& e, SQInteger token, uint8_t jumpOp, F next)
	{
		next(e);
		while (Lex.Token == token)
		{
			lex();
			SQInteger reg = toNextReg(e);
			SQInteger j = emitJump(jumpOp, reg);
			SExp r;
			next(r);
			toReg(r, reg);
			Fs->FreeReg = reg + 1;
			patchHere(j);
			e.Kind = E_NONRELOC;
			e.Info = reg;
		}
	}
	void logicalOr(SExp& e)
	{
		shortCircuitLevel(e, TK_OR, OP_JMPT, [this](SExp& x) { logicalAnd(x); });
	}
	void logicalAnd(SExp& e)
	{
		shortCircuitLevel(e, TK_AND, OP_JMPF, [this](SExp& x) { bitOr(x); });
	}
	template <typename F>
	void binaryLevel(SExp& e, F next, std::initializer_list<std::pair<SQInteger, uint8_t>> ops)
	{
		next(e);
		for (;;)
		{
			uint8_t op = 0;
			for (auto& p : ops)
				if (Lex.Token == p.first)
					op = p.second;
			if (!op)
				return;
			lex();
			binaryOp(e, op, next);
		}
	}
	// Precedence rises down the chain: '|', '^', '&', equality, comparison, shifts, additive,
	// multiplicative, then unary.
	void bitOr(SExp& e)
	{
		binaryLevel(e, [this](SExp& x) { bitXor(x); }, {{'|', OP_BOR}});
	}
	void bitXor(SExp& e)
	{
		binaryLevel(e, [this](SExp& x) { bitAnd(x); }, {{'^', OP_BXOR}});
	}
	void bitAnd(SExp& e)
	{
		binaryLevel(e, [this](SExp& x) { eqExp(x); }, {{'&', OP_BAND}});
	}
	void eqExp(SExp& e)
	{
		binaryLevel(e, [this](SExp& x) { cmpExp(x); }, {{TK_EQ, OP_EQ}, {TK_NE, OP_NE}, {TK_3WAYSCMP, OP_CMP3}});
	}
	void cmpExp(SExp& e)
	{
		binaryLevel(e, [this](SExp& x) { shiftExp(x); },
			{{'<', OP_LT}, {'>', OP_GT}, {TK_LE, OP_LE}, {TK_GE, OP_GE}, {TK_IN, OP_IN},
				{TK_INSTANCEOF, OP_INSTANCEOF}});
	}
	void shiftExp(SExp& e)
	{
		binaryLevel(
			e, [this](SExp& x) { plusExp(x); }, {{TK_SHIFTL, OP_SHL}, {TK_SHIFTR, OP_SHR}, {TK_USHIFTR, OP_USHR}});
	}
	void plusExp(SExp& e)
	{
		binaryLevel(e, [this](SExp& x) { multExp(x); }, {{'+', OP_ADD}, {'-', OP_SUB}});
	}
	void multExp(SExp& e)
	{
		binaryLevel(e, [this](SExp& x) { unary(x); }, {{'*', OP_MUL}, {'/', OP_DIV}, {'%', OP_MOD}});
	}

	// Only '+', '-' and '*' fold. Two integers wrap modulo 2^32 before conversion back; a mix of
	// integer and float folds as float. Division and modulo are left to run time.
	bool foldArith(uint8_t op, SExp& a, const SExp& b)
	{
		bool ai = a.Kind == E_INT, bi = b.Kind == E_INT;
		if (!((ai || a.Kind == E_FLT) && (bi || b.Kind == E_FLT)))
			return false;
		if (ai && bi)
		{
			uint32_t x = (uint32_t)a.IVal, y = (uint32_t)b.IVal;
			switch (op)
			{
			case OP_ADD:
				a.IVal = (SQInteger)(x + y);
				return true;
			case OP_SUB:
				a.IVal = (SQInteger)(x - y);
				return true;
			case OP_MUL:
				a.IVal = (SQInteger)(x * y);
				return true;
			default:
				return false;
			}
		}
		SQFloat x = ai ? (SQFloat)a.IVal : a.FVal, y = bi ? (SQFloat)b.IVal : b.FVal;
		switch (op)
		{
		case OP_ADD:
			a.FVal = x + y;
			break;
		case OP_SUB:
			a.FVal = x - y;
			break;
		case OP_MUL:
			a.FVal = x * y;
			break;
		default:
			return false;
		}
		a.Kind = E_FLT;
		return true;
	}
	template <typename F>
	void binaryOp(SExp& e, uint8_t op, F next)
	{
		// The left operand is always forced into a register, even when it is a constant.
		if (op == OP_IN || op == OP_INSTANCEOF)
		{
			// operands: B = left, C = right container/class
			bool k1;
			SQInteger l = toRK(e, k1);
			if (k1)
			{
				l = toNextReg(e);
				k1 = false;
			}
			SExp r;
			next(r);
			SQInteger rr = toAnyReg(r);
			freeExp(r);
			freeExp(e);
			e.Kind = E_RELOC;
			e.Info = emit(op, 0, l, rr);
			return;
		}
		// A constant left operand other than null stays unmaterialized until the right one is
		// parsed, so '2 * 3' becomes the constant 6 with no code emitted.
		bool ek = isConstExp(e) && e.Kind != E_NULL;
		SExp keep = e;
		bool k1 = false;
		SQInteger l = 0;
		if (!ek)
			l = toRK(e, k1);
		SExp r;
		next(r);
		if (ek && isConstExp(r) && foldArith(op, keep, r))
		{
			e = keep;
			return;
		}
		if (ek)
		{
			e = keep;
			l = toRK(e, k1);
		}
		bool k2;
		SQInteger rr = toRK(r, k2);
		// free in reverse allocation order
		if (!k2 && r.Kind == E_NONRELOC && !k1 && e.Kind == E_NONRELOC && e.Info > r.Info)
		{
			freeExp(e);
			freeExp(r);
		}
		else
		{
			freeExp(r);
			freeExp(e);
		}
		e = SExp();
		e.Kind = E_RELOC;
		// The result is pending: its target register is chosen later by toReg; SQK_B and SQK_C
		// mark constant operands.
		e.Info = emit(op, 0, l, rr, (uint8_t)((k1 ? SQK_B : 0) | (k2 ? SQK_C : 0)));
	}

	void unary(SExp& e)
	{
		SDepthGuard guard(*this);
		switch (Lex.Token)
		{
		case '-':
		{
			lex();
			unary(e);
			if (e.Kind == E_INT)
			{
				// Negating an integer literal folds with 32-bit wraparound, like foldArith.
				e.IVal = (SQInteger)(0u - (uint32_t)e.IVal);
				return;
			}
			if (e.Kind == E_FLT)
			{
				e.FVal = -e.FVal;
				return;
			}
			unaryOp(e, OP_UNM);
			return;
		}
		case '!':
			lex();
			unary(e);
			unaryOp(e, OP_NOT);
			return;
		case '~':
			lex();
			unary(e);
			if (e.Kind == E_INT)
			{
				e.IVal = ~e.IVal;
				return;
			}
			unaryOp(e, OP_BNOT);
			return;
		case TK_TYPEOF:
			lex();
			unary(e);
			unaryOp(e, OP_TYPEOF);
			return;
		case TK_RESUME:
			lex();
			unary(e);
			unaryOp(e, OP_RESUME);
			return;
		case TK_CLONE:
			lex();
			unary(e);
			unaryOp(e, OP_CLONE);
			return;
		case TK_PLUSPLUS:
		case TK_MINUSMINUS:
		{
			// Prefix '++x' and '--x' compile as 'x += 1' and 'x += -1'.
			SQInteger d = Lex.Token == TK_PLUSPLUS ? 1 : -1;
			lex();
			unary(e);
			SExp one;
			one.Kind = E_INT;
			one.IVal = d;
			assign(e, TK_PLUSEQ, one);
			return;
		}
		case TK_DELETE:
		{
			lex();
			unary(e);
			// 'delete name' removes the slot from register 0, 'this', with the name as a constant
			// key.
			if (e.Kind == E_GLOBAL)
			{
				SQInteger k = e.Info;
				freeExp(e);
				e.Kind = E_RELOC;
				e.Info = emit(OP_DELETE, 0, 0, k, SQK_C);
				return;
			}
			if (e.Kind != E_INDEXED)
				error("can't delete an expression");
			freeExp(e);
			e.Info = emit(OP_DELETE, 0, e.Info, e.Aux, e.AuxK ? SQK_C : 0);
			e.Kind = E_RELOC;
			return;
		}
		default:
			prefixed(e);
		}
	}
	// Operand in a register, result pending (E_RELOC) until a target register is chosen.
	void unaryOp(SExp& e, uint8_t op)
	{
		SQInteger r = toAnyReg(e);
		freeExp(e);
		e = SExp();
		e.Kind = E_RELOC;
		e.Info = emit(op, 0, r);
	}

	void prefixed(SExp& e)
	{
		primary(e);
		for (;;)
		{
			switch (Lex.Token)
			{
			case '.':
			{
				lex();
				SQObjectPtr name = expectIdent();
				// IsBase is kept through '.' and '[', so 'base.f()' still reaches call() as a base
				// access.
				bool isBase = e.IsBase;
				SQInteger obj = toAnyReg(e);
				e = SExp();
				e.Kind = E_INDEXED;
				e.Info = obj;
				e.Aux = strConst(name);
				e.AuxK = true;
				e.IsBase = isBase;
				break;
			}
			case '[':
			{
				// A '[' on a new line starts a new statement, such as an array literal, instead of
				// indexing.
				if (Lex.NewlineBefore)
					return;
				lex();
				bool isBase = e.IsBase;
				SQInteger obj = toAnyReg(e);
				SExp k;
				expression(k);
				expect(']');
				bool kk;
				SQInteger key = toRK(k, kk);
				e = SExp();
				e.Kind = E_INDEXED;
				e.Info = obj;
				e.Aux = key;
				e.AuxK = kk;
				e.IsBase = isBase;
				break;
			}
			case '(':
			{
				call(e);
				break;
			}
			case TK_PLUSPLUS:
			case TK_MINUSMINUS:
			{
				// As with '[', a '++' or '--' on a new line is not a postfix operator.
				if (Lex.NewlineBefore)
					return;
				SQInteger d = Lex.Token == TK_PLUSPLUS ? 1 : -1;
				lex();
				postfixIncr(e, d);
				return;
			}
			default:
				return;
			}
		}
	}
	// Per the note below, OP_INCR leaves the old value in A and the changed value in B, so 'x++'
	// yields the old value.
	void postfixIncr(SExp& e, SQInteger d)
	{
		switch (e.Kind)
		{
		case E_LOCAL:
		{
			SQInteger t = Fs->FreeReg;
			reserveRegs(1);
			// The step is stored as a 16-bit two's complement value: -1 becomes 65535.
			emit(OP_INCR, t, e.Info, (SQInteger)(uint16_t)(int16_t)d);
			e.Kind = E_NONRELOC;
			e.Info = t;
			return;
		}
		case E_UPVAL:
		case E_GLOBAL:
		case E_INDEXED:
		{
			// old value in t, new value written back from t+1
			SExp src = e;
			SQInteger t = Fs->FreeReg;
			reserveRegs(2);
			if (e.Kind == E_UPVAL)
				emit(OP_GETUPVAL, t, e.Info);
			else if (e.Kind == E_GLOBAL)
				emit(OP_GETG, t, e.Info);
			else
				emit(OP_GET, t, e.Info, e.Aux, e.AuxK ? SQK_C : 0);
			emit(OP_INCR, t + 1, t, (SQInteger)(uint16_t)(int16_t)d);
			// t+1 holds the old value, t the new one
			if (e.Kind == E_UPVAL)
				emit(OP_SETUPVAL, t, e.Info);
			else if (e.Kind == E_GLOBAL)
				emit(OP_SETG, t, e.Info);
			else
				emit(OP_SET, e.Info, e.Aux, t, e.AuxK ? SQK_B : 0);
			// The old value is moved down into the lowest temporary (the object or key of an
			// indexed slot when free), so nothing above it stays reserved.
			SQInteger low = t;
			if (src.Kind == E_INDEXED)
			{
				low = src.Info;
				if (!src.AuxK && src.Aux < low)
					low = src.Aux;
				if (low < activeRegs())
					low = t;
			}
			emit(OP_MOVE, low, t + 1);
			Fs->FreeReg = low + 1;
			e = SExp();
			e.Kind = E_NONRELOC;
			e.Info = low;
			return;
		}
		default:
			error("can't '++' or '--' an expression");
		}
	}
	// Call layout: base holds the function, base+1 'this', and the arguments follow; nargs counts
	// 'this'. 'obj.f(1, 2)' emits PREPCALL base, obj, "f"; the arguments go to base+2 and base+3;
	// then CALL base, 3, 1, with the result in base.
	void call(SExp& e)
	{
		SQInteger base;
		if (e.Kind == E_INDEXED && !e.IsBase)
		{
			// Object and key registers are freed first, so base can reuse them.
			freeExp(e);
			base = Fs->FreeReg;
			reserveRegs(2);
			emit(OP_PREPCALL, base, e.Info, e.Aux, e.AuxK ? SQK_C : 0);
		}
		else if (e.Kind == E_GLOBAL)
		{
			// the commonest call, f(...) of a free name: one instruction
			// fetches the function and places 'this'
			base = Fs->FreeReg;
			reserveRegs(2);
			emit(OP_PREPCALLG, base, e.Info);
		}
		else
		{
			base = toNextReg(e);
			reserveRegs(1);
			// Any other callee, including a method reached through 'base', is called with the
			// caller's own 'this' from register 0.
			emit(OP_MOVE, base + 1, 0);
		}
		lex(); // '('
		SQInteger nargs = 1;
		while (Lex.Token != ')')
		{
			SExp a;
			expression(a);
			toNextReg(a);
			nargs++;
			if (Lex.Token == ',')
			{
				lex();
				if (Lex.Token == ')')
					error("expression expected, found ')'");
			}
			else if (Lex.Token != ')')
				error("expected ')'");
		}
		lex();
		// Squirrel allows a table literal right after the call parentheses to be an extra argument? no: keep simple
		emit(OP_CALL, base, nargs, 1);
		// Only the result register stays reserved; the argument registers are released.
		Fs->FreeReg = base + 1;
		e = SExp();
		e.Kind = E_NONRELOC;
		e.Info = base;
	}

	void primary(SExp& e)
	{
		e = SExp();
		switch (Lex.Token)
		{
		case TK_STRING_LITERAL:
			e.Kind = E_K;
			e.Info = addConst(SQObjectPtr(OT_STRING, SS->str(Lex.StrVal.data(), (SQInteger)Lex.StrVal.size())));
			lex();
			return;
		case TK_INTEGER:
			e.Kind = E_INT;
			e.IVal = Lex.IntVal;
			lex();
			return;
		case TK_FLOAT:
			e.Kind = E_FLT;
			e.FVal = Lex.FloatVal;
			lex();
			return;
		case TK_NULL:
			e.Kind = E_NULL;
			lex();
			return;
		case TK_TRUE:
			e.Kind = E_TRUE;
			lex();
			return;
		case TK_FALSE:
			e.Kind = E_FALSE;
			lex();
			return;
		case TK___LINE__:
			e.Kind = E_INT;
			// Folds to the current line number as an integer constant.
			e.IVal = Lex.Line;
			lex();
			return;
		case TK___FILE__:
			e.Kind = E_K;
			// Folds to the source name given to the compiler.
			e.Info = addConst(SQObjectPtr(OT_STRING, SS->str(Source.c_str())));
			lex();
			return;
		case TK_THIS:
			// 'this' is always register 0 of a function.
			e.Kind = E_LOCAL;
			e.Info = 0;
			lex();
			return;
		case TK_IDENTIFIER:
		{
			SQObjectPtr name(OT_STRING, SS->str(Lex.StrVal.data(), (SQInteger)Lex.StrVal.size()));
			lex();
			// In a vararg function with no local named vargc, 'vargc' compiles to a call of
			// vargv.len().
			if (_string(name) == SS->str("vargc") && findLocal(Fs, _string(name)) < 0 && Fs->F->IsVararg)
			{
				SQInteger vr = findLocal(Fs, SS->str("vargv"));
				if (vr >= 0)
				{
					SQInteger base = Fs->FreeReg;
					reserveRegs(2);
					emit(OP_PREPCALL, base, vr, strConst(SQObjectPtr(OT_STRING, SS->str("len"))), SQK_C);
					emit(OP_CALL, base, 1, 1);
					Fs->FreeReg = base + 1;
					e.Kind = E_NONRELOC;
					e.Info = base;
					return;
				}
			}
			singleVar(e, _string(name));
			// 'base' is an ordinary name: a local, parameter or slot may take
			// it; otherwise it is the method's base class (or, outside
			// methods, a global of that name)
			if (e.Kind == E_GLOBAL && _string(name) == SS->str("base"))
			{
				SQInteger k = e.Info;
				e = SExp();
				e.Kind = E_RELOC;
				// The base class is fetched at run time; IsBase makes calls through it keep the
				// caller's 'this'.
				e.Info = emit(OP_GETBASE, 0, k);
				e.IsBase = true;
			}
			return;
		}
		case TK_DOUBLE_COLON:
		{
			lex();
			SQInteger r = Fs->FreeReg;
			reserveRegs(1);
			emit(OP_GETROOT, r);
			SQObjectPtr name = expectIdent();
			e.Kind = E_INDEXED;
			e.Info = r;
			e.Aux = strConst(name);
			e.AuxK = true;
			return;
		}
		case '(':
		{
			lex();
			commaExpression(e);
			expect(')');
			// A parenthesized slot or free name is read at once. So '(a.b)(x)' calls with the
			// caller's 'this', and '(a.b) = 1' is rejected as an assignment.
			if (e.Kind == E_INDEXED || e.Kind == E_GLOBAL || e.Kind == E_UPVAL)
				discharge(e);
			return;
		}
		case '[':
		{
			lex();
			SQInteger r = Fs->FreeReg;
			reserveRegs(1);
			// B receives the element count once the list is parsed, capped at 65535.
			SQInteger p = emit(OP_NEWARRAY, r, 0);
			SQInteger n = 0;
			while (Lex.Token != ']')
			{
				SExp v;
				expression(v);
				bool k;
				SQInteger vr = toRK(v, k);
				emit(OP_APPEND, r, vr, 0, k ? SQK_B : 0);
				freeExp(v);
				n++;
				if (Lex.Token == ',')
					lex();
			}
			lex();
			Fs->F->Code[p].B = (uint16_t)std::min<SQInteger>(n, 65535);
			e.Kind = E_NONRELOC;
			e.Info = r;
			return;
		}
		case '{':
		{
			lex();
			SQInteger r = Fs->FreeReg;
			reserveRegs(1);
			SQInteger p = emit(OP_NEWTABLE, r, 0);
			SQInteger n = tableBody(r, '}', false);
			Fs->F->Code[p].B = (uint16_t)std::min<SQInteger>(n, 65535);
			e.Kind = E_NONRELOC;
			e.Info = r;
			return;
		}
		case TK_FUNCTION:
		{
			lex();
			SQInteger r = Fs->FreeReg;
			reserveRegs(1);
			functionBody(SQObjectPtr(), r, false);
			e.Kind = E_NONRELOC;
			e.Info = r;
			return;
		}
		case '@':
		{
			// lambda: @(params) expression
			lex();
			SQInteger r = Fs->FreeReg;
			reserveRegs(1);
			functionBody(SQObjectPtr(), r, true);
			e.Kind = E_NONRELOC;
			e.Info = r;
			return;
		}
		case TK_CLASS:
		{
			lex();
			SQInteger r = Fs->FreeReg;
			reserveRegs(1);
			classBody(r);
			e.Kind = E_NONRELOC;
			e.Info = r;
			return;
		}
		case TK_DELEGATE:
		{
			// delegate parent : table
			lex();
			SExp d;
			expression(d);
			SQInteger dr = toNextReg(d);
			expect(':');
			SExp t;
			expression(t);
			SQInteger tr = toAnyReg(t);
			freeExp(t);
			freeReg(dr);
			e.Kind = E_RELOC;
			e.Info = emit(OP_DELEGATE, 0, dr, tr);
			return;
		}
		case '-':
		case '!':
		case '~':
		case TK_TYPEOF:
		case TK_CLONE:
		case TK_RESUME:
			unary(e);
			return;
		default:
			if (Lex.Token == TK_EOF)
				error("unexpected end of script");
			error("expression expected");
		}
	}

	// Table literal or class body members. Returns the number of entries.
	SQInteger tableBody(SQInteger target, SQInteger terminator, bool isClass)
	{
		SQInteger n = 0;
		while (Lex.Token != terminator)
		{
			bool isStatic = false;
			bool hasAttrs = false;
			SQInteger areg = Fs->FreeReg;
			reserveRegs(3);
			SQInteger kreg = areg + 1;
			if (isClass && Lex.Token == TK_ATTR_OPEN)
			{
				lex();
				emit(OP_NEWTABLE, areg, 0);
				// The attribute table is built in areg; the key and value registers are restored
				// afterwards.
				Fs->FreeReg = areg + 1;
				tableBody(areg, TK_ATTR_CLOSE, false);
				Fs->FreeReg = areg + 3;
				hasAttrs = true;
			}
			if (isClass && Lex.Token == TK_STATIC)
			{
				isStatic = true;
				lex();
			}
			switch (Lex.Token)
			{
			case TK_FUNCTION:
			case TK_CONSTRUCTOR:
			{
				bool ctor = Lex.Token == TK_CONSTRUCTOR;
				// In a table literal 'constructor' is an ordinary key.
				if (ctor && !isClass)
					goto plainKey;
				lex();
				SQObjectPtr name = ctor ? SQObjectPtr(OT_STRING, SS->str("constructor")) : expectIdent();
				emitSbx(OP_LOADK, kreg, (int32_t)strConst(name));
				Fs->FreeReg = kreg + 2;
				functionBody(name, kreg + 1, false);
				Fs->FreeReg = kreg + 2;
				break;
			}
			case '[':
			{
				lex();
				SExp k;
				expression(k);
				expect(']');
				toReg(k, kreg);
				Fs->FreeReg = kreg + 2;
				expect('=');
				valueInto(kreg + 1);
				break;
			}
			case TK_STRING_LITERAL:
			case TK_INTEGER:
			{
				// Class members cannot have integer keys.
				if (isClass && Lex.Token == TK_INTEGER)
					error("expected 'IDENTIFIER'");
				SExp k;
				primary(k);
				toReg(k, kreg);
				Fs->FreeReg = kreg + 2;
				// A literal key accepts either ':' or '=' before its value.
				if (!accept(':'))
					expect('=');
				valueInto(kreg + 1);
				break;
			}
			default:
			plainKey:
			{
				SQObjectPtr name = expectIdent();
				emitSbx(OP_LOADK, kreg, (int32_t)strConst(name));
				if (!accept('='))
				{
					// A plain name key takes '='; table literals also accept ':'.
					if (!isClass && Lex.Token == ':')
						lex();
					else
						expect('=');
				}
				valueInto(kreg + 1);
				break;
			}
			}
			if (isClass)
				emit(
					OP_NEWMEMBER, target, areg, 0, (uint8_t)((isStatic ? SQK_STATIC : 0) | (hasAttrs ? SQK_ATTRS : 0)));
			else
				emit(OP_NEWSLOT, target, kreg, kreg + 1);
			Fs->FreeReg = areg;
			n++;
			// Entries may be separated by ',' or ';' or by nothing.
			if (Lex.Token == ',' || (isClass && Lex.Token == ';'))
				lex();
			else if (Lex.Token == ';' && !isClass)
				lex();
		}
		lex();
		return n;
	}
	// Value expressions start with FreeReg just above reg, so their temporaries never clobber the
	// key or attribute registers below it.
	void valueInto(SQInteger reg)
	{
		SExp v;
		Fs->FreeReg = reg + 1;
		expression(v);
		toReg(v, reg);
		Fs->FreeReg = reg + 1;
	}

	// The base class and attribute table go into temporaries that OP_CLASS reads. They are
	// released before the members are compiled, and NO_REG marks an absent one.
	void classBody(SQInteger target)
	{
		SQInteger baseReg = NO_REG, attrReg = NO_REG;
		SQInteger save = Fs->FreeReg;
		if (accept(TK_EXTENDS))
		{
			SExp b;
			expression(b);
			baseReg = toNextReg(b);
		}
		if (Lex.Token == TK_ATTR_OPEN)
		{
			lex();
			attrReg = Fs->FreeReg;
			reserveRegs(1);
			emit(OP_NEWTABLE, attrReg, 0);
			tableBody(attrReg, TK_ATTR_CLOSE, false);
		}
		emit(OP_CLASS, target, baseReg, attrReg);
		Fs->FreeReg = save;
		expect('{');
		tableBody(target, '}', true);
	}

	// Starts a new prototype nested under the current function; register 0 of every function is
	// 'this'.
	void openFunction(SFuncState& fs, const SQObjectPtr& name)
	{
		fs.F = new SQFunctionProto();
		fs.FObj = SQObjectPtr(OT_FUNCPROTO, fs.F);
		fs.F->Name = name;
		fs.F->SourceName = SQObjectPtr(OT_STRING, SS->str(Source.c_str()));
		fs.F->LineDefined = Lex.Line;
		fs.Prev = Fs;
		fs.ConstMap = SQObjectPtr(OT_TABLE, SQTable::create(SS, 0));
		Fs = &fs;
		addLocal(SQObjectPtr(OT_STRING, SS->str("this")));
	}
	// A final 'RETURN 0, 0' is always appended, so falling off the end returns. Locals still in
	// scope get their debug range closed at the end.
	void closeFunction(SQObjectPtr& out)
	{
		emit(OP_RETURN, 0, 0);
		for (auto& l : Fs->F->Locals)
			if (l.EndPc < 0)
				l.EndPc = pc();
		out = Fs->FObj;
		Fs->ConstMap.null();
		Fs = Fs->Prev;
	}

	// Parses parameters and body; leaves the closure in register 'dest' of the
	// enclosing function.
	void functionBody(const SQObjectPtr& name, SQInteger dest, bool lambda)
	{
		SFuncState* parent = Fs;
		SFuncState fs;
		openFunction(fs, name);
		expect('(');
		SQInteger ndefaults = 0;
		while (Lex.Token != ')')
		{
			if (Lex.Token == TK_VARPARAMS)
			{
				lex();
				fs.F->IsVararg = true;
				if (Lex.Token != ')')
					error("expected ')'");
				break;
			}
			SQObjectPtr pname = expectIdent();
			addLocal(pname);
			fs.F->NumParams++;
			if (Lex.Token == '=')
			{
				lex();
				Fs = parent;
				// Default values are compiled in the enclosing function, in consecutive registers
				// after the closure: 'function(a, b = 1, c = 2)' puts 1 in dest+1 and 2 in dest+2.
				SQInteger r = dest + 1 + ndefaults;
				if (Fs->FreeReg < r)
					reserveRegs(r - Fs->FreeReg);
				SExp d;
				expression(d);
				toNextRegAt(d, r);
				Fs = &fs;
				ndefaults++;
			}
			else if (ndefaults > 0)
				error("expected '='");
			if (Lex.Token == ',')
				lex();
			else if (Lex.Token != ')')
				error("expected ')'");
		}
		lex();
		fs.F->NumDefaults = ndefaults;
		if (fs.F->IsVararg)
			addLocal(SQObjectPtr(OT_STRING, SS->str("vargv")));
		// explicit free variables, captured by value: function(a) : (x, y)
		if (Lex.Token == ':')
		{
			lex();
			expect('(');
			SQInteger n = 0;
			while (Lex.Token != ')')
			{
				SQObjectPtr vname = expectIdent();
				Fs = parent;
				// Variables captured by value are evaluated in the enclosing function right after
				// the defaults; each descriptor records that enclosing register.
				SQInteger r = dest + 1 + ndefaults + n;
				if (Fs->FreeReg < r)
					reserveRegs(r - Fs->FreeReg);
				SExp v;
				singleVar(v, _string(vname));
				toNextRegAt(v, r);
				Fs = &fs;
				SQUpvalDesc d;
				d.Name = vname;
				d.InStack = true;
				d.ByValue = true;
				d.Index = (uint16_t)r;
				fs.F->Upvals.push_back(d);
				n++;
				if (Lex.Token == ',')
					lex();
				else if (Lex.Token != ')')
					error("expected ')'");
			}
			lex();
		}
		SBlock bl;
		enterBlock(bl, false);
		if (lambda)
		{
			SExp e;
			expression(e);
			SQInteger r = toAnyReg(e);
			emit(OP_RETURN, r, 1);
		}
		else
		{
			// the body is one statement, usually a block
			statement();
		}
		leaveBlock();
		SQObjectPtr proto;
		closeFunction(proto);
		SQInteger idx = (SQInteger)Fs->F->Protos.size();
		Fs->F->Protos.push_back(proto);
		emitSbx(OP_CLOSURE, dest, (int32_t)idx);
		// Every enclosing loop is marked, so each of them closes its registers after each
		// iteration.
		for (SBlock* b = Fs->Block; b; b = b->Prev)
			if (b->IsLoop)
				b->ClosureInLoop = true;
		// Drops the default and capture temporaries above the closure register, unless those
		// registers hold locals.
		if (Fs->FreeReg > dest + 1 && dest + 1 >= activeRegs())
			Fs->FreeReg = std::max(dest + 1, activeRegs());
	}
	// Places e in register r exactly and sets FreeReg to r+1, reserving up to r when needed.
	void toNextRegAt(SExp& e, SQInteger r)
	{
		discharge(e);
		freeExp(e);
		if (Fs->FreeReg < r + 1)
			reserveRegs(r + 1 - Fs->FreeReg);
		toReg(e, r);
		Fs->FreeReg = r + 1;
	}
};

} // namespace

// A fresh compiler is built per call; sourceName feeds __FILE__ and the prototypes' debug info.
bool sqCompile(SQVM* vm, SQLEXREADFUNC read, SQUserPointer up, const char* sourceName, SQObjectPtr& out, char* errBuf,
	size_t errBufSize, SQInteger& errLine, SQInteger& errColumn)
{
	CSqCompiler c(vm, read, up, sourceName);
	return c.compile(out, errBuf, errBufSize, errLine, errColumn);
}
