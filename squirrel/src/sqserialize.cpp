// Bytecode serialization (sq_writeclosure / sq_readclosure). Loaded bytecode
// is verified so that a corrupt stream is an error, never a crash.
#include "sqvm.h"
#include <string>

namespace
{

// TAG_HEAD follows the stream tag and the three size words; TAG_TAIL follows the last prototype,
// so a stream that is cut short, or does not end where the writer ended, fails to load.
constexpr uint32_t TAG_HEAD = 0x52495153; // 'SQIR'
constexpr uint32_t TAG_TAIL = 0x4C494154; // 'TAIL'
// Cap of 16777216 on string lengths and on constant, instruction and local counts read back, so a
// corrupt count fails before it can drive a huge allocation.
constexpr uint32_t MAX_COUNT = 1u << 24;

// Writes a prototype tree through the host callback W in native byte order. After the first short
// write Ok stays false and later writes are skipped, so the caller checks Ok once at the end.
struct SWriter
{
	HSQUIRRELVM V;
	SQWRITEFUNC W;
	SQUserPointer Up;
	bool Ok = true;
	// A write succeeds only when the callback reports exactly n bytes; n <= 0 writes nothing.
	void bytes(const void* p, SQInteger n)
	{
		if (Ok && n > 0 && W(Up, const_cast<void*>(p), n) != n)
			Ok = false;
	}
	void u32(uint32_t x) { bytes(&x, 4); }
	// A string is written as a 32-bit length followed by its raw bytes, with no terminator. Any
	// non-string, such as a null Name, is written as length 0xFFFFFFFF, which SReader::str turns
	// back into null.
	void str(const SQObject& s)
	{
		if (s._type != OT_STRING)
		{
			u32(0xFFFFFFFFu);
			return;
		}
		u32((uint32_t)_string(s)->Len);
		bytes(_stringval(s), _string(s)->Len);
	}
	// Each constant is written as its type word and then its payload. Only string, integer, float,
	// bool and null are handled; any other type sets Ok false, so the whole write fails.
	void value(const SQObject& o)
	{
		u32((uint32_t)o._type);
		switch (o._type)
		{
		case OT_STRING:
			str(o);
			break;
		case OT_INTEGER:
			u32((uint32_t)o._unVal.nInteger);
			break;
		case OT_FLOAT:
			bytes(&o._unVal.fFloat, 4);
			break;
		case OT_BOOL:
			u32(o._unVal.nBool);
			break;
		case OT_NULL:
			break;
		default:
			Ok = false;
			break;
		}
	}
	// Field order here must match SReader::proto exactly. The flags word packs vararg into bit 1,
	// generator into bit 2 and captures into bit 4. Nested prototypes are written depth-first
	// after all of the parent's own data.
	void proto(SQFunctionProto* p)
	{
		str(p->Name);
		str(p->SourceName);
		u32((uint32_t)p->NumParams);
		u32((uint32_t)p->NumDefaults);
		u32((uint32_t)p->MaxStack);
		u32((uint32_t)p->LineDefined);
		u32((p->IsVararg ? 1u : 0u) | (p->IsGenerator ? 2u : 0u) | (p->HasCaptures ? 4u : 0u));
		u32((uint32_t)p->Consts.size());
		for (auto& c : p->Consts)
			value(c);
		// Instructions are copied as raw 8-byte structs, followed by one word per entry of Lines;
		// the reader reads back exactly as many line words as instructions.
		u32((uint32_t)p->Code.size());
		bytes(p->Code.data(), (SQInteger)(p->Code.size() * sizeof(SQInstruction)));
		for (SQInteger l : p->Lines)
			u32((uint32_t)l);
		u32((uint32_t)p->Upvals.size());
		for (auto& u : p->Upvals)
		{
			str(u.Name);
			u32((u.InStack ? 1u : 0u) | (u.ByValue ? 2u : 0u));
			u32(u.Index);
		}
		u32((uint32_t)p->Locals.size());
		for (auto& l : p->Locals)
		{
			str(l.Name);
			u32((uint32_t)l.Reg);
			u32((uint32_t)l.StartPc);
			u32((uint32_t)l.EndPc);
		}
		u32((uint32_t)p->Protos.size());
		for (auto& c : p->Protos)
			proto(_funcproto(c));
	}
};

// Reads back what SWriter wrote and latches failure in Ok like the writer. After a failure every
// read returns zero or null, so parsing runs to the end without checking each read, and Ok decides
// the outcome. Depth bounds recursion through nested prototypes.
struct SReader
{
	HSQUIRRELVM V;
	SQREADFUNC R;
	SQUserPointer Up;
	bool Ok = true;
	int Depth = 0;
	void bytes(void* p, SQInteger n)
	{
		if (Ok && n > 0 && R(Up, p, n) != n)
			Ok = false;
	}
	uint32_t u32()
	{
		uint32_t x = 0;
		bytes(&x, 4);
		return Ok ? x : 0;
	}
	// A length of 0xFFFFFFFF decodes to null, and a length above MAX_COUNT fails before any buffer
	// is allocated. Strings are interned through the shared state, so equal names in the stream
	// share one SQString.
	SQObjectPtr str()
	{
		uint32_t n = u32();
		if (!Ok || n == 0xFFFFFFFFu)
			return SQObjectPtr();
		if (n > MAX_COUNT)
		{
			Ok = false;
			return SQObjectPtr();
		}
		std::string s(n, '\0');
		bytes(s.data(), n);
		if (!Ok)
			return SQObjectPtr();
		return SQObjectPtr(OT_STRING, V->ss()->str(s.data(), (SQInteger)n));
	}
	SQObjectPtr value()
	{
		uint32_t t = u32();
		switch ((SQObjectType)t)
		{
		case OT_STRING:
			return str();
		case OT_INTEGER:
			return SQObjectPtr((SQInteger)u32());
		case OT_FLOAT:
		{
			SQFloat f = 0;
			bytes(&f, 4);
			return SQObjectPtr(f);
		}
		case OT_BOOL:
			return SQObjectPtr(u32() != 0);
		case OT_NULL:
			return SQObjectPtr();
		default:
			Ok = false;
			return SQObjectPtr();
		}
	}
	// Static checks run once a prototype and all its children have loaded. Register operands are
	// checked against MaxStack, constant operands against the constant count and jump targets
	// against the code length. The code must also end with OP_RETURN.
	bool verify(SQFunctionProto* p)
	{
		SQInteger n = (SQInteger)p->Code.size();
		SQInteger ms = p->MaxStack, nk = (SQInteger)p->Consts.size(), np = (SQInteger)p->Protos.size();
		if (n == 0 || p->Code.back().Op != OP_RETURN)
			return false;
		// NumParams must be at least 1 and below MaxStack: with NumParams 2, MaxStack must be at
		// least 3. Defaults cannot outnumber the parameters.
		if (p->NumParams < 1 || p->NumParams + 1 > ms || p->NumDefaults > p->NumParams)
			return false;
		auto reg = [&](SQInteger r) { return r >= 0 && r < ms; };
		auto rkB = [&](const SQInstruction& i) { return (i.K & SQK_B) ? i.B < nk : reg(i.B); };
		auto rkC = [&](const SQInstruction& i) { return (i.K & SQK_C) ? i.C < nk : reg(i.C); };
		// Targets are relative to the instruction after pc: at pc 5, offset -6 reaches 0, the
		// lowest allowed target, while -7 reaches -1 and fails.
		auto jmp = [&](SQInteger pc, SQInteger off)
		{
			SQInteger t = pc + 1 + off;
			return t >= 0 && t < n;
		};
		for (SQInteger pc = 0; pc < n; pc++)
		{
			const SQInstruction& i = p->Code[pc];
			bool ok;
			switch (i.Op)
			{
			case OP_LOADK:
				ok = reg(i.A) && i.sbx() >= 0 && i.sbx() < nk;
				break;
			case OP_LOADINT:
			case OP_LOADFLOAT:
			case OP_LOADBOOL:
			case OP_GETROOT:
			case OP_THROW:
			case OP_CLOSE:
			case OP_PREPFOREACH:
				// OP_PREPFOREACH also writes R[A+1], so that register must exist as well.
				ok = reg(i.A) && (i.Op != OP_PREPFOREACH || reg(i.A + 1));
				break;
			case OP_LOADNULL:
				// B registers are cleared starting at A, so A+B may equal MaxStack: with MaxStack
				// 10, A 7 and B 3 clear R[7]..R[9].
				ok = reg(i.A) && i.A + i.B <= ms;
				break;
			case OP_MOVE:
			case OP_UNM:
			case OP_NOT:
			case OP_BNOT:
			case OP_TYPEOF:
			case OP_CLONE:
			case OP_RESUME:
				ok = reg(i.A) && reg(i.B);
				break;
			case OP_GETUPVAL:
			case OP_SETUPVAL:
				ok = reg(i.A) && i.B < p->Upvals.size();
				break;
			case OP_PREPCALLG:
				// reg(A+1) also implies reg(A), since A is unsigned, so both registers written are
				// covered; the name must be a string constant.
				ok = reg(i.A + 1) && i.B < nk && p->Consts[i.B]._type == OT_STRING;
				break;
			case OP_GETG:
			case OP_SETG:
			case OP_GETBASE:
				ok = reg(i.A) && i.B < nk && p->Consts[i.B]._type == OT_STRING;
				break;
			case OP_GET:
			case OP_DELETE:
				ok = reg(i.A) && reg(i.B) && rkC(i);
				break;
			case OP_SET:
			case OP_NEWSLOT:
				ok = reg(i.A) && rkB(i) && reg(i.C);
				break;
			case OP_NEWMEMBER:
				ok = reg(i.A) && reg(i.B + 2);
				break;
			case OP_PREPCALL:
				ok = reg(i.A + 1) && reg(i.B) && rkC(i);
				break;
			case OP_CALL:
			case OP_TAILCALL:
				// B counts 'this' plus the arguments, so R[A]..R[A+B] must all fit: with MaxStack
				// 8 and A 4, B 3 uses R[4]..R[7] and passes, while B 4 fails.
				ok = reg(i.A) && i.B >= 1 && i.A + i.B < ms + 1 && reg(i.A + i.B);
				break;
			case OP_RETURN:
			case OP_YIELD:
				ok = !i.B || reg(i.A);
				break;
			case OP_ADD:
			case OP_SUB:
			case OP_MUL:
			case OP_DIV:
			case OP_MOD:
			case OP_BAND:
			case OP_BOR:
			case OP_BXOR:
			case OP_SHL:
			case OP_SHR:
			case OP_USHR:
			case OP_EQ:
			case OP_NE:
			case OP_LT:
			case OP_LE:
			case OP_GT:
			case OP_GE:
			case OP_CMP3:
				ok = reg(i.A) && rkB(i) && rkC(i);
				break;
			case OP_JEQ:
			case OP_JNE:
			case OP_JLT:
			case OP_JLE:
			case OP_JGT:
			case OP_JGE:
				// A conditional jump only decides whether the next instruction runs, so that
				// instruction must be an OP_JMP, whose own target is checked on its own pass.
				ok = rkB(i) && rkC(i) && pc + 1 < n && p->Code[pc + 1].Op == OP_JMP;
				break;
			case OP_JMP:
				ok = jmp(pc, i.sbx());
				break;
			case OP_JMPF:
			case OP_JMPT:
			case OP_PUSHTRAP:
				ok = reg(i.A) && jmp(pc, i.sbx());
				break;
			case OP_FOREACH:
				// OP_FOREACH uses R[A]..R[A+3]; checking the highest register covers all four.
				ok = reg(i.A + 3) && jmp(pc, i.sbx());
				break;
			case OP_NEWTABLE:
			case OP_NEWARRAY:
			case OP_POPTRAP:
				ok = i.Op == OP_POPTRAP || reg(i.A);
				break;
			case OP_APPEND:
				ok = reg(i.A) && rkB(i);
				break;
			case OP_CLOSURE:
			{
				// The child prototype has already been read and verified. Its defaults, taken from
				// R[A+1] on, must fit in this frame. Each of its upvalues must name one of this
				// frame's registers (InStack or ByValue) or one of this prototype's upvalues.
				ok = reg(i.A) && i.sbx() >= 0 && i.sbx() < np;
				if (ok)
				{
					SQFunctionProto* c = _funcproto(p->Protos[i.sbx()]);
					ok = i.A + c->NumDefaults < ms;
					for (auto& u : c->Upvals)
						if ((u.InStack || u.ByValue) ? !reg(u.Index) : u.Index >= p->Upvals.size())
							ok = false;
				}
				break;
			}
			case OP_CLASS:
				// 0xFFFF in B or C stands for no base or no attributes and skips the register
				// check.
				ok = reg(i.A) && (i.B == 0xFFFF || reg(i.B)) && (i.C == 0xFFFF || reg(i.C));
				break;
			case OP_INSTANCEOF:
			case OP_IN:
			case OP_DELEGATE:
				ok = reg(i.A) && reg(i.B) && reg(i.C);
				break;
			case OP_INCR:
				ok = reg(i.A) && reg(i.B);
				break;
			// Any opcode number not listed, OP_COUNT and above included, rejects the prototype.
			default:
				ok = false;
				break;
			}
			if (!ok)
				return false;
		}
		return true;
	}
	SQObjectPtr proto()
	{
		// Nesting deeper than 200 prototypes fails the stream, which bounds recursion on the
		// native stack.
		if (++Depth > 200)
		{
			Ok = false;
			return SQObjectPtr();
		}
		// po owns the prototype from the start, so returning a null value on failure drops the
		// only reference to it and to everything already attached.
		SQFunctionProto* p = new SQFunctionProto();
		SQObjectPtr po(OT_FUNCPROTO, p);
		p->Name = str();
		p->SourceName = str();
		p->NumParams = (SQInteger)u32();
		p->NumDefaults = (SQInteger)u32();
		p->MaxStack = (SQInteger)u32();
		p->LineDefined = (SQInteger)u32();
		uint32_t flags = u32();
		p->IsVararg = flags & 1;
		p->IsGenerator = (flags & 2) != 0;
		p->HasCaptures = (flags & 4) != 0;
		// A header field above 65536 fails the stream; the reads below still run, but each loop
		// stops as soon as Ok is false.
		if (p->MaxStack > 65536 || p->NumParams > 65536 || p->NumDefaults > 65536)
			Ok = false;
		uint32_t nk = u32();
		if (nk > MAX_COUNT)
			Ok = false;
		for (uint32_t k = 0; Ok && k < nk; k++)
			p->Consts.push_back(value());
		uint32_t nc = u32();
		if (nc > MAX_COUNT)
			Ok = false;
		if (Ok)
		{
			// Code is sized from the count and filled by one raw read, mirroring the writer's
			// single block write; the line numbers follow, one per instruction.
			p->Code.resize(nc);
			bytes(p->Code.data(), (SQInteger)(nc * sizeof(SQInstruction)));
			p->Lines.resize(nc);
			for (uint32_t k = 0; Ok && k < nc; k++)
				p->Lines[k] = (SQInteger)u32();
		}
		uint32_t nu = u32();
		if (nu > 65535)
			Ok = false;
		for (uint32_t k = 0; Ok && k < nu; k++)
		{
			SQUpvalDesc d;
			d.Name = str();
			uint32_t f = u32();
			d.InStack = f & 1;
			d.ByValue = (f & 2) != 0;
			d.Index = (uint16_t)u32();
			// An entry that fails this check is still pushed; the whole prototype is discarded
			// anyway because Ok is false.
			if (d.Name._type != OT_STRING)
				Ok = false;
			p->Upvals.push_back(d);
		}
		uint32_t nl = u32();
		if (nl > MAX_COUNT)
			Ok = false;
		for (uint32_t k = 0; Ok && k < nl; k++)
		{
			SQLocalInfo l;
			l.Name = str();
			l.Reg = (SQInteger)u32();
			l.StartPc = (SQInteger)u32();
			l.EndPc = (SQInteger)u32();
			if (l.Name._type != OT_STRING || l.Reg < 0 || l.Reg >= p->MaxStack)
				Ok = false;
			p->Locals.push_back(l);
		}
		uint32_t np = u32();
		if (np > 65535)
			Ok = false;
		for (uint32_t k = 0; Ok && k < np; k++)
			p->Protos.push_back(proto());
		// verify runs only after every field and child has been read successfully, so its
		// OP_CLOSURE checks can rely on the children being complete.
		if (Ok && !verify(p))
			Ok = false;
		// Depth is restored on the way out, so each sibling prototype gets the full nesting limit.
		Depth--;
		return Ok ? po : SQObjectPtr();
	}
};

} // namespace

// Serializes the closure on top of the stack; the closure is read in place and stays on the stack.
SQRESULT sq_writeclosure(HSQUIRRELVM v, SQWRITEFUNC writef, SQUserPointer up)
{
	if (sq_gettop(v) < 1 || v->Stack[v->Top - 1]._type != OT_CLOSURE)
		return sq_throwerror(v, "closure expected");
	SQClosure* c = _closure(v->Stack[v->Top - 1]);
	// Only the prototype tree is written, so a closure with bound outer values is refused.
	if (!c->Outers.empty())
		return sq_throwerror(v, "a closure with free variables bound cannot be serialized");
	SWriter w{v, writef, up};
	// The SQChar, SQInteger and SQFloat sizes are written so that a reader built with different
	// sizes rejects the stream at its header.
	uint16_t tag = SQ_BYTECODE_STREAM_TAG;
	w.bytes(&tag, 2);
	w.u32(TAG_HEAD);
	w.u32(sizeof(SQChar));
	w.u32(sizeof(SQInteger));
	w.u32(sizeof(SQFloat));
	w.proto(c->proto());
	w.u32(TAG_TAIL);
	if (!w.Ok)
		return sq_throwerror(v, "io error");
	return SQ_OK;
}

// On success pushes a new closure wrapping the loaded prototype. On failure nothing is pushed and
// the result of sq_throwerror is returned.
SQRESULT sq_readclosure(HSQUIRRELVM v, SQREADFUNC readf, SQUserPointer up)
{
	SReader r{v, readf, up};
	uint16_t tag = 0;
	r.bytes(&tag, 2);
	if (!r.Ok || tag != SQ_BYTECODE_STREAM_TAG)
		return sq_throwerror(v, "invalid stream");
	if (r.u32() != TAG_HEAD || r.u32() != sizeof(SQChar) || r.u32() != sizeof(SQInteger) || r.u32() != sizeof(SQFloat))
		return sq_throwerror(v, "invalid stream header");
	SQObjectPtr p;
	// Allocation failures inside the reader, from the string table or from the vectors, surface as
	// std::bad_alloc and become a script error here.
	try
	{
		p = r.proto();
	}
	catch (std::bad_alloc&)
	{
		return sq_throwerror(v, "out of memory");
	}
	// The tail tag is read only after a complete prototype, which confirms the stream ends where
	// the writer ended.
	if (!r.Ok || p._type != OT_FUNCPROTO || r.u32() != TAG_TAIL)
		return sq_throwerror(v, "invalid bytecode");
	SQClosure* c = new SQClosure(v->ss());
	SQObjectPtr co(OT_CLOSURE, c);
	c->Proto = p;
	v->push(co);
	return SQ_OK;
}
