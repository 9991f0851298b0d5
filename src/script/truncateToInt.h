#ifndef TANDRIL_SCRIPT_TRUNCATETOINT_H
#define TANDRIL_SCRIPT_TRUNCATETOINT_H

#include <irrTypes.h>

#include <cmath>

namespace tandril
{

//! Truncates toward zero, saturating where the value leaves the int32 range
//! (and giving 0 for NaN) instead of the undefined conversion.
inline irr::s32 truncateToInt(irr::f64 value)
{
	if (std::isnan(value))
		return 0;
	if (value >= 2147483647.0)
		return 2147483647;
	if (value <= -2147483648.0)
		return -2147483647 - 1;
	return irr::s32(value);
}

} // namespace tandril

#endif
