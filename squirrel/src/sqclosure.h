// Script closures, their captured variables (outers), native closures and generators.
#pragma once
#include "sqobject.h"
#include "sqfuncproto.h"
#include <vector>

struct SQVM;
struct SQClass;

// A captured variable: lives in a thread's stack while its scope is open,
// then owns a copy of the value.
struct SQOuter : public SQCollectable
{
	SQVM* Thread = nullptr;  // owning thread while open
	SQInteger StackIdx = -1; // slot while open
	SQOuter* NextOpen = nullptr;
	SQObjectPtr Closed;
	explicit SQOuter(SQSharedState* ss) : SQCollectable(ss) {}
	~SQOuter() override;
	SQObjectPtr& value();
	void mark(SQGcMarker& m) override { m.markValue(Closed); }
	void finalize() override { Closed.null(); }
};

struct SQClosure : public SQCollectable
{
	SQObjectPtr Proto; // OT_FUNCPROTO
	std::vector<SQOuter*> Outers;
	std::vector<SQObjectPtr> Defaults;
	SQObjectPtr Env;         // bound 'this' (bindenv), null when unbound
	SQObjectPtr Root;        // root table override (setroot), null for the VM's
	SQClass* Base = nullptr; // class whose base 'base' refers to
	explicit SQClosure(SQSharedState* ss) : SQCollectable(ss) {}
	~SQClosure() override;
	SQFunctionProto* proto() const { return _funcproto(Proto); }
	void setBase(SQClass* c);
	SQClosure* cloneClosure() const;
	void mark(SQGcMarker& m) override;
	void finalize() override;
};

struct SQNativeClosure : public SQCollectable
{
	SQFUNCTION F = nullptr;
	std::vector<SQObjectPtr> Outers;
	std::vector<SQInteger> TypeCheck;
	SQInteger ParamsCheck = 0;
	SQObjectPtr Name;
	SQObjectPtr Env;
	explicit SQNativeClosure(SQSharedState* ss) : SQCollectable(ss) {}
	SQNativeClosure* cloneClosure() const;
	void mark(SQGcMarker& m) override
	{
		for (auto& o : Outers)
			m.markValue(o);
		m.markValue(Env);
	}
	void finalize() override
	{
		Outers.clear();
		Env.null();
	}
};

enum class SQGeneratorState
{
	Suspended,
	Running,
	Dead
};

// A try block open in a suspended generator, relative to its frame.
struct SQSavedTrap
{
	const SQInstruction* Handler;
	SQInteger TargetOffset;
	SQInteger TopOffset;
};

struct SQGenerator : public SQCollectable
{
	SQObjectPtr Closure;
	std::vector<SQObjectPtr> Frame; // saved registers
	std::vector<SQSavedTrap> Traps;
	SQInteger Pc = 0;
	SQGeneratorState State = SQGeneratorState::Suspended;
	explicit SQGenerator(SQSharedState* ss) : SQCollectable(ss) {}
	void mark(SQGcMarker& m) override
	{
		m.markValue(Closure);
		for (auto& o : Frame)
			m.markValue(o);
	}
	void finalize() override
	{
		Closure.null();
		Frame.clear();
		State = SQGeneratorState::Dead;
	}
};

#define _closure(o) (static_cast<SQClosure*>((o)._unVal.pRefCounted))
#define _nativeclosure(o) (static_cast<SQNativeClosure*>((o)._unVal.pRefCounted))
#define _generator(o) (static_cast<SQGenerator*>((o)._unVal.pRefCounted))
#define _outer(o) (static_cast<SQOuter*>((o)._unVal.pRefCounted))
