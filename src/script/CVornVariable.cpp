/*
 * Holds one variable's value under a type tag that marks which of the string, integer and float
 * fields is current. The setters switch the tag and leave the other fields as they were. Reads
 * convert from the current field, and getValueAsString also caches its text in the string field,
 * so the pointer it returns lasts until the next change.
 */
#include "script/CVornVariable.h"

#include "script/truncateToInt.h"

#include <fast_atof.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace irr;

namespace tandril
{

void CVornVariable::setValueFrom(const ITDVariable* other)
{
	// The same class copies every field directly, stale ones included.
	const CVornVariable* source = dynamic_cast<const CVornVariable*>(other);
	if (source)
	{
		Type = source->Type;
		StringValue = source->StringValue;
		IntValue = source->IntValue;
		FloatValue = source->FloatValue;
		return;
	}
	if (!other)
		return;
	// Another implementation: take its value through the interface.
	if (other->isString())
		setValueAsString(const_cast<ITDVariable*>(other)->getValueAsString());
	else if (other->isFloat())
		setValueAsFloat(other->getValueAsFloat());
	else
		setValueAsInt(other->getValueAsInt());
}

const c8* CVornVariable::getValueAsString()
{
	if (Type == EVT_INT)
	{
		// Not the engine's integer constructor: it negates the value first,
		// which turns the smallest int32 into garbage.
		c8 buffer[16];
		std::snprintf(buffer, sizeof(buffer), "%d", int(IntValue));
		StringValue = buffer;
	}
	else if (Type == EVT_FLOAT)
	{
		// For example, 3.0 gives "3", -2.5 gives "-2.500000" and 5e9 gives "5000000000".
		const f32 remainder = f32(std::fmod(f64(FloatValue), 1.0));
		c8 buffer[400];
		// A remainder within 1e-6 of zero counts as a whole number.
		const bool wholeNumber = remainder >= -1e-6f && remainder <= 1e-6f;
		if (wholeNumber && std::fabs(f64(FloatValue)) < 2147483648.0)
			std::snprintf(buffer, sizeof(buffer), "%d", int(truncateToInt(FloatValue)));
		else if (wholeNumber)
			// Whole numbers outside the int32 range keep all their digits.
			std::snprintf(buffer, sizeof(buffer), "%.0f", std::trunc(f64(FloatValue)));
		else
			std::snprintf(buffer, sizeof(buffer), "%f", f64(FloatValue));
		StringValue = buffer;
	}
	return StringValue.c_str();
}

s32 CVornVariable::getValueAsInt() const
{
	switch (Type)
	{
	case EVT_STRING:
		// atoi reads leading digits: "12abc" gives 12, and text without a leading number gives 0.
		return std::atoi(StringValue.c_str());
	case EVT_FLOAT:
		return truncateToInt(FloatValue);
	default:
		return IntValue;
	}
}

f32 CVornVariable::getValueAsFloat() const
{
	switch (Type)
	{
	case EVT_STRING:
		// Strings are parsed with Irrlicht's fast_atof.
		return core::fast_atof(StringValue.c_str());
	case EVT_FLOAT:
		return FloatValue;
	default:
		return f32(IntValue);
	}
}

void CVornVariable::setValueAsString(const c8* text)
{
	Type = EVT_STRING;
	StringValue = text ? text : "";
}

void CVornVariable::setValueAsInt(s32 value)
{
	Type = EVT_INT;
	IntValue = value;
}

void CVornVariable::setValueAsFloat(f32 value)
{
	Type = EVT_FLOAT;
	FloatValue = value;
}

void CVornVariable::setName(const c8* name)
{
	Name = name ? name : "";
}

} // namespace tandril
