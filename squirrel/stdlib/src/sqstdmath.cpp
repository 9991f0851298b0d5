// Math library: C math functions over Squirrel floats, plus rand/srand/abs.
#include "sqstdmath.h"

#include "SqstdRegistration.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace
{

// Reads argument idx as a float. The ".n" masks also let integers through, and sq_getfloat
// converts them.
SQFloat floatArg(HSQUIRRELVM v, SQInteger idx)
{
	SQFloat f = 0;
	sq_getfloat(v, idx, &f);
	return f;
}

// Turns a double(double) function into a native closure that takes one number and returns a float.
template <double (*Fn)(double)>
SQInteger unary(HSQUIRRELVM v)
{
	sq_pushfloat(v, static_cast<SQFloat>(Fn(floatArg(v, 2))));
	return 1;
}

// Two-argument form: argument 2 becomes the first parameter, so atan2 takes y from argument 2 and
// x from argument 3.
template <double (*Fn)(double, double)>
SQInteger binary(HSQUIRRELVM v)
{
	sq_pushfloat(v, static_cast<SQFloat>(Fn(floatArg(v, 2), floatArg(v, 3))));
	return 1;
}

SQInteger mathSrand(HSQUIRRELVM v)
{
	SQInteger seed = 0;
	sq_getinteger(v, 2, &seed);
	// Seeds the C library generator, which is shared by the whole process and therefore by every
	// VM in it.
	srand(static_cast<unsigned int>(seed));
	return 0;
}

SQInteger mathRand(HSQUIRRELVM v)
{
	// Returns a value from 0 to RAND_MAX.
	sq_pushinteger(v, rand());
	return 1;
}

SQInteger mathAbs(HSQUIRRELVM v)
{
	SQInteger n = 0;
	sq_getinteger(v, 2, &n);
	// The most negative integer has no positive counterpart; it stays as it is
	// instead of overflowing.
	sq_pushinteger(v, n < 0 && n != INT_MIN ? -n : n);
	return 1;
}

double callSqrt(double x)
{
	return std::sqrt(x);
}
double callFabs(double x)
{
	return std::fabs(x);
}
double callSin(double x)
{
	return std::sin(x);
}
double callCos(double x)
{
	return std::cos(x);
}
double callTan(double x)
{
	return std::tan(x);
}
double callAsin(double x)
{
	return std::asin(x);
}
double callAcos(double x)
{
	return std::acos(x);
}
double callAtan(double x)
{
	return std::atan(x);
}
double callLog(double x)
{
	return std::log(x);
}
double callLog10(double x)
{
	return std::log10(x);
}
double callExp(double x)
{
	return std::exp(x);
}
double callFloor(double x)
{
	return std::floor(x);
}
double callCeil(double x)
{
	return std::ceil(x);
}
double callAtan2(double y, double x)
{
	return std::atan2(y, x);
}
double callPow(double x, double y)
{
	return std::pow(x, y);
}

// Argument counts include this, so one-number functions take 2 and two-number functions take 3.
// rand has a null mask, so its argument types are not checked.
const SQRegFunction MathFunctions[] = {{"sqrt", unary<callSqrt>, 2, ".n"}, {"fabs", unary<callFabs>, 2, ".n"},
	{"sin", unary<callSin>, 2, ".n"}, {"cos", unary<callCos>, 2, ".n"}, {"tan", unary<callTan>, 2, ".n"},
	{"asin", unary<callAsin>, 2, ".n"}, {"acos", unary<callAcos>, 2, ".n"}, {"atan", unary<callAtan>, 2, ".n"},
	{"log", unary<callLog>, 2, ".n"}, {"log10", unary<callLog10>, 2, ".n"}, {"exp", unary<callExp>, 2, ".n"},
	{"floor", unary<callFloor>, 2, ".n"}, {"ceil", unary<callCeil>, 2, ".n"}, {"atan2", binary<callAtan2>, 3, ".nn"},
	{"pow", binary<callPow>, 3, ".nn"}, {"srand", mathSrand, 2, ".n"}, {"rand", mathRand, 1, nullptr},
	{"abs", mathAbs, 2, ".n"}, {nullptr, nullptr, 0, nullptr}};

} // namespace

SQRESULT sqstd_register_mathlib(HSQUIRRELVM v)
{
	sqstd::registerFunctions(v, MathFunctions);
	// Each constant is pushed as a key and a value, then added with sq_newslot to the table that
	// was on the stack top at entry.
	sq_pushstring(v, "RAND_MAX", -1);
	sq_pushinteger(v, RAND_MAX);
	sq_newslot(v, -3, SQFalse);
	sq_pushstring(v, "PI", -1);
	sq_pushfloat(v, static_cast<SQFloat>(3.14159265358979323846));
	sq_newslot(v, -3, SQFalse);
	return SQ_OK;
}
