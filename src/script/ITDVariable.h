#ifndef TANDRIL_SCRIPT_ITDVARIABLE_H
#define TANDRIL_SCRIPT_ITDVARIABLE_H

#include <IReferenceCounted.h>
#include <irrString.h>

namespace tandril
{

//! A named run-time value of a presentation: a string, an integer or a float.
class ITDVariable : public irr::IReferenceCounted
{
public:
	virtual const irr::c8* getName() const = 0;
	virtual const irr::core::stringc& getNameString() const = 0;
	virtual bool isString() const = 0;
	virtual bool isInt() const = 0;
	virtual bool isFloat() const = 0;
	//! Copies type and all three values, not the name; null changes nothing.
	virtual void setValueFrom(const ITDVariable* other) = 0;
	//! Valid until the variable changes.
	virtual const irr::c8* getValueAsString() = 0;
	virtual irr::s32 getValueAsInt() const = 0;
	virtual irr::f32 getValueAsFloat() const = 0;
	virtual void setValueAsString(const irr::c8* text) = 0;
	virtual void setValueAsInt(irr::s32 value) = 0;
	virtual void setValueAsFloat(irr::f32 value) = 0;
	virtual void setName(const irr::c8* name) = 0;
};

} // namespace tandril

#endif
