// State shared by a VM and all its threads: interned strings, the object
// chain of the cycle collector, default delegates and host callbacks.
#pragma once
#include "sqobject.h"
#include "sqstring.h"
#include "sqclass.h"
#include <vector>

struct SQTable;
struct SQVM;

struct SQSharedState
{
	SQStringTable Strings;
	SQCollectable* GcChain = nullptr;
	SQVM* MainVM = nullptr;
	SQObjectPtr Registry;
	SQObjectPtr ConstTable;
	SQObjectPtr RefsTable; // objects pinned by sq_addref -> count
	SQObjectPtr MetaNames[MT_LAST];
	SQObjectPtr ConstructorName;
	SQObjectPtr TableDelegate, ArrayDelegate, StringDelegate, NumberDelegate, ClosureDelegate, GeneratorDelegate,
		ThreadDelegate, ClassDelegate, InstanceDelegate, WeakRefDelegate;
	SQObjectPtr ErrorHandler;
	SQObjectPtr DebugHook;
	SQDEBUGHOOK NativeDebugHook = nullptr;
	SQPRINTFUNCTION PrintFunc = nullptr;
	SQPRINTFUNCTION ErrorFunc = nullptr;
	SQCOMPILERERROR CompilerErrorHandler = nullptr;
	SQUserPointer SharedForeignPtr = nullptr;
	SQRELEASEHOOK SharedReleaseHook = nullptr;
	bool DebugInfo = true;
	bool NotifyAllExceptions = false;
	SQUnsignedInteger InstructionBudget = 0; // 0: unlimited
	bool BudgetActive = false;
	SQWATCHDOG Watchdog = nullptr; // see sq_setwatchdog
	SQUserPointer WatchdogUser = nullptr;
	SQUnsignedInteger WatchdogInterval = 0;
	SQUnsignedInteger WatchdogCountdown = 0; // checks left before the watchdog is asked
	std::vector<char> Scratch;
	bool Closing = false;
	// Interpreter and native-call invocations nested on the C stack, summed
	// over all threads: a thread calling a thread nests like a native call.
	SQInteger NativeNesting = 0;

	SQSharedState();
	~SQSharedState();
	void init();
	SQString* str(const char* s, SQInteger len = -1) { return SQString::create(this, s, len); }
	// Breaks unreachable cycles; returns the number of objects freed.
	SQInteger collectGarbage(SQVM* vm, SQObjectPtr* resurrected = nullptr);
	void finalizeAll();
	SQObjectPtr& defaultDelegate(SQObjectType t);
};

void sqRegisterBaseLib(SQVM* v);
