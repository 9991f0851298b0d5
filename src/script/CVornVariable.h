/*
 * Declares the tagged variable kept by the player's variable store: a name and three value fields,
 * of which Type marks the current one.
 */
#ifndef TANDRIL_SCRIPT_CVORNVARIABLE_H
#define TANDRIL_SCRIPT_CVORNVARIABLE_H

#include "script/ITDVariable.h"

namespace tandril
{

class CVornVariable : public ITDVariable
{
public:
	// The tag that selects which value field the getters convert from.
	enum EType
	{
		EVT_STRING = 0,
		EVT_INT = 1,
		EVT_FLOAT = 2
	};

	const irr::c8* getName() const override { return Name.c_str(); }
	const irr::core::stringc& getNameString() const override { return Name; }
	bool isString() const override { return Type == EVT_STRING; }
	bool isInt() const override { return Type == EVT_INT; }
	bool isFloat() const override { return Type == EVT_FLOAT; }
	void setValueFrom(const ITDVariable* other) override;
	const irr::c8* getValueAsString() override;
	irr::s32 getValueAsInt() const override;
	irr::f32 getValueAsFloat() const override;
	void setValueAsString(const irr::c8* text) override;
	void setValueAsInt(irr::s32 value) override;
	void setValueAsFloat(irr::f32 value) override;
	void setName(const irr::c8* name) override;

private:
	irr::core::stringc Name;
	// A new variable starts as the integer 0.
	EType Type = EVT_INT;
	// For integer and float variables, holds the last text getValueAsString produced.
	irr::core::stringc StringValue;
	irr::s32 IntValue = 0;
	irr::f32 FloatValue = 0.f;
};

} // namespace tandril

#endif
