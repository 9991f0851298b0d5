// Classes and their instances. A class maps member names to slots: fields are
// copied into each instance, methods and static members stay in the class.
#pragma once
#include "sqobject.h"
#include "sqtable.h"
#include <vector>

// Metamethod slots of a class; MT_LAST is their count and sizes SQClass::MetaMethods.
enum SQMetaMethod
{
	MT_ADD,
	MT_SUB,
	MT_MUL,
	MT_DIV,
	MT_UNM,
	MT_MODULO,
	MT_SET,
	MT_GET,
	MT_TYPEOF,
	MT_NEXTI,
	MT_CMP,
	MT_CALL,
	MT_CLONED,
	MT_NEWSLOT,
	MT_DELSLOT,
	MT_TOSTRING,
	MT_NEWMEMBER,
	MT_INHERITED,
	MT_LAST
};

struct SQClassMember
{
	SQObjectPtr Val;
	SQObjectPtr Attrs;
};

// Member index encoding stored in SQClass::Members values.
inline SQInteger sqMemberField(SQInteger i)
{
	// Fields are stored odd and methods even: field 3 encodes as 7 and method 3 as 6, and
	// sqMemberIndex shifts either one back to 3.
	return (i << 1) | 1;
}
inline SQInteger sqMemberMethod(SQInteger i)
{
	return i << 1;
}
inline bool sqIsField(SQInteger m)
{
	return (m & 1) != 0;
}
inline SQInteger sqMemberIndex(SQInteger m)
{
	return m >> 1;
}

struct SQClass : public SQCollectable
{
	SQClass* Base = nullptr;
	SQTable* Members = nullptr;
	std::vector<SQClassMember> Fields;
	std::vector<SQClassMember> Methods;
	SQObjectPtr Attributes;
	SQObjectPtr MetaMethods[MT_LAST];
	// Index into Methods; -1 means no constructor, and getConstructor then returns false without
	// touching c.
	SQInteger ConstructorIdx = -1;
	SQUserPointer TypeTag = nullptr;
	SQRELEASEHOOK Hook = nullptr;
	SQInteger UDSize = 0;
	bool Locked = false;

	static SQClass* create(SQSharedState* ss, SQClass* base);
	explicit SQClass(SQSharedState* ss) : SQCollectable(ss) {}
	~SQClass() override;
	// Adds or replaces a member; false when the class is locked against new members.
	bool newSlot(SQSharedState* ss, const SQObject& key, const SQObject& val, bool isStatic);
	bool get(const SQObject& key, SQObjectPtr& val) const;
	bool setMember(const SQObject& key, const SQObject& val);
	// The walk starts at this class itself, so every class counts as derived from itself.
	bool isDerivedFrom(const SQClass* c) const
	{
		for (const SQClass* p = this; p; p = p->Base)
			if (p == c)
				return true;
		return false;
	}
	bool getConstructor(SQObjectPtr& c) const
	{
		if (ConstructorIdx < 0)
			return false;
		c = Methods[ConstructorIdx].Val;
		return true;
	}
	void mark(SQGcMarker& m) override;
	void finalize() override;
};

struct SQInstance : public SQCollectable
{
	SQClass* Class = nullptr;
	SQUserPointer Up = nullptr;
	SQRELEASEHOOK Hook = nullptr;
	SQInteger NumValues = 0;
	SQObjectPtr* Values = nullptr;
	void* UserData = nullptr;
	static SQInstance* create(SQSharedState* ss, SQClass* cls);
	explicit SQInstance(SQSharedState* ss) : SQCollectable(ss) {}
	~SQInstance() override;
	bool get(const SQObject& key, SQObjectPtr& val) const;
	bool set(const SQObject& key, const SQObject& val);
	SQInstance* cloneInstance(SQSharedState* ss) const;
	// An instance with no class is an instance of nothing.
	bool instanceOf(const SQClass* c) const { return Class && Class->isDerivedFrom(c); }
	void mark(SQGcMarker& m) override;
	void finalize() override;
};

#define _class(o) (static_cast<SQClass*>((o)._unVal.pRefCounted))
#define _instance(o) (static_cast<SQInstance*>((o)._unVal.pRefCounted))
