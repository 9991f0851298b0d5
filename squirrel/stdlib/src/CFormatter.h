#ifndef SQSTD_C_FORMATTER_H
#define SQSTD_C_FORMATTER_H

#include "SFormatArgument.h"

#include <cstddef>
#include <string>

namespace sqstd
{

//! printf-style formatting over typed arguments.
/** Conversions d i o u x X c e E f g G s and %%, with the flags - + space # 0,
a width and a precision of up to two digits each. '*' and length modifiers are
refused. Integers convert to floats and back where a conversion asks for it;
%s takes strings only. */
class CFormatter
{
public:
	//! Returns false and sets the error text on a bad format or argument.
	bool format(const char* fmt, size_t length, const SFormatArgument* args, int argCount);

	const std::string& getResult() const { return Result; }
	const std::string& getError() const { return Error; }

private:
	bool fail(const char* message);
	void appendPadded(const char* text, size_t length, int width, bool leftAlign);

	std::string Result;
	std::string Error;
};

} // end namespace sqstd

#endif
