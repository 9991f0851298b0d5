/*
 * Builds Result from a printf-like format by copying plain characters and, for each directive,
 * rebuilding its text (flags, width, precision, conversion) and passing it to snprintf with one
 * argument converted to int, unsigned or double. %s is padded by hand instead. Arguments are taken
 * in order. The first error goes through fail(), which leaves Result empty and Error set.
 * Arguments left over at the end are not an error.
 */
#include "CFormatter.h"

#include <cmath>
#include <cstdio>
#include <climits>
#include <vector>

namespace sqstd
{

namespace
{
const int MaxSpecDigits = 2;

bool isFlag(char c)
{
	return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

bool isDigit(char c)
{
	return c >= '0' && c <= '9';
}

//! Float to integer without undefined behaviour for out-of-range values.
int clampToInt(float f)
{
	if (std::isnan(f))
		return 0;
	if (f >= 2147483647.f)
		return INT_MAX;
	if (f <= -2147483648.f)
		return INT_MIN;
	return static_cast<int>(f);
}

template <typename T>
void appendPrintf(std::string& out, const std::string& directive, T value)
{
	// A first call with a null buffer only measures. For example, "%5d" with 42 needs 5
	// characters, so the buffer holds 6 with the terminator. An encoding error or empty output
	// appends nothing.
	const int needed = std::snprintf(nullptr, 0, directive.c_str(), value);
	if (needed <= 0)
		return;
	std::vector<char> buffer(static_cast<size_t>(needed) + 1);
	std::snprintf(buffer.data(), buffer.size(), directive.c_str(), value);
	out.append(buffer.data(), static_cast<size_t>(needed));
}
} // namespace

bool CFormatter::fail(const char* message)
{
	Error = message;
	Result.clear();
	return false;
}

void CFormatter::appendPadded(const char* text, size_t length, int width, bool leftAlign)
{
	// The pad is width minus the text length. For example, width 6 and "ab" give 4 spaces. A zero
	// width or a longer text gives none.
	const size_t pad = width > 0 && static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
	if (!leftAlign)
		Result.append(pad, ' ');
	Result.append(text, length);
	if (leftAlign)
		Result.append(pad, ' ');
}

bool CFormatter::format(const char* fmt, size_t length, const SFormatArgument* args, int argCount)
{
	Result.clear();
	Error.clear();
	int next = 0;
	size_t i = 0;
	while (i < length)
	{
		const char c = fmt[i++];
		if (c != '%')
		{
			Result.push_back(c);
			continue;
		}
		// "%%" yields a literal percent sign and takes no argument.
		if (i < length && fmt[i] == '%')
		{
			Result.push_back('%');
			++i;
			continue;
		}

		std::string directive = "%";
		bool leftAlign = false;
		// Flags are copied into the directive for snprintf. leftAlign is tracked only because %s
		// is padded here rather than by snprintf.
		while (i < length && isFlag(fmt[i]))
		{
			leftAlign = leftAlign || fmt[i] == '-';
			directive.push_back(fmt[i++]);
		}
		int width = 0;
		int digits = 0;
		// At most two digits are accepted, so the width stays within 0 to 99, and "%100d" fails.
		while (i < length && isDigit(fmt[i]))
		{
			if (++digits > MaxSpecDigits)
				return fail("width format too long");
			width = width * 10 + (fmt[i] - '0');
			directive.push_back(fmt[i++]);
		}
		int precision = -1;
		if (i < length && fmt[i] == '.')
		{
			directive.push_back(fmt[i++]);
			// A dot with no digits means precision 0, as in printf.
			precision = 0;
			digits = 0;
			while (i < length && isDigit(fmt[i]))
			{
				if (++digits > MaxSpecDigits)
					return fail("precision format too long");
				precision = precision * 10 + (fmt[i] - '0');
				directive.push_back(fmt[i++]);
			}
		}
		// The format ended after '%', its flags, width or precision, with no conversion letter.
		if (i >= length)
			return fail("incomplete format specifier");
		const char conversion = fmt[i++];
		if (conversion == '*')
			return fail("'*' is not supported in format");

		switch (conversion)
		{
		case 'd':
		case 'i':
		case 'o':
		case 'u':
		case 'x':
		case 'X':
		case 'c':
		case 'e':
		case 'E':
		case 'f':
		case 'g':
		case 'G':
		case 's':
			break;
		default:
			return fail("invalid format");
		}
		// An argument is consumed only once the conversion letter is known to be valid.
		if (next >= argCount)
			return fail("wrong number of parameters");
		const SFormatArgument& arg = args[next++];
		directive.push_back(conversion);

		switch (conversion)
		{
		case 'd':
		case 'i':
		case 'c':
		case 'o':
		case 'u':
		case 'x':
		case 'X':
		{
			int value = 0;
			// Floats are clamped to the int range, then truncated toward zero. For example, 3.9
			// gives 3, NaN gives 0 and 1e10 gives INT_MAX.
			if (arg.Kind == EFAK_INTEGER)
				value = arg.Integer;
			else if (arg.Kind == EFAK_FLOAT)
				value = clampToInt(arg.Float);
			else
				return fail("integer expected for the specified format");
			if (conversion == 'd' || conversion == 'i' || conversion == 'c')
				appendPrintf(Result, directive, value);
			else
				appendPrintf(Result, directive, static_cast<unsigned int>(value));
			break;
		}
		case 's':
		{
			if (arg.Kind != EFAK_STRING)
				return fail("string expected for the specified format");
			// The text is bounded by arg.Length rather than a terminator. A precision cuts it, so
			// "%.2s" on "hello" gives "he". Padding is always spaces.
			size_t len = static_cast<size_t>(arg.Length);
			if (precision >= 0 && static_cast<size_t>(precision) < len)
				len = static_cast<size_t>(precision);
			appendPadded(arg.Text, len, width, leftAlign);
			break;
		}
		default:
		{
			// The remaining conversions are e E f g G, and an integer argument is widened to
			// double for them.
			double value = 0.0;
			if (arg.Kind == EFAK_FLOAT)
				value = arg.Float;
			else if (arg.Kind == EFAK_INTEGER)
				value = arg.Integer;
			else
				return fail("float expected for the specified format");
			appendPrintf(Result, directive, value);
			break;
		}
		}
	}
	return true;
}

} // end namespace sqstd
