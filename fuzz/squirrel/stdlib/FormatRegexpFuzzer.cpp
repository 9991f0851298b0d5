// libFuzzer target for the format and regular expression engines.
// Input layout: first byte selects the engine; for regexp the rest is
// "pattern\0text", for format the rest is the format string.
#include "CFormatter.h"
#include "CRegexp.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{

void fuzzRegexp(const char* data, size_t size)
{
	const char* split = static_cast<const char*>(std::memchr(data, 0, size));
	const size_t patternLength = split ? static_cast<size_t>(split - data) : size;
	const char* text = split ? split + 1 : data;
	const size_t textLength = split ? size - patternLength - 1 : size;

	sqstd::CRegexp re;
	if (!re.compile(data, patternLength))
		return;
	// A small budget keeps each run fast; running out must end in an error, not a hang.
	re.setStepLimit(200000);
	if (re.search(text, textLength, 0) == sqstd::ERR_MATCH)
	{
		for (int i = 0; i < re.getSubExpCount(); ++i)
		{
			const sqstd::SRegexpMatch m = re.getSubExp(i);
			if (m.Begin > m.End || m.End > static_cast<int>(textLength))
				__builtin_trap();
		}
	}
	re.match(text, textLength);
}

void fuzzFormat(const char* data, size_t size)
{
	static const char Word[] = "word";
	sqstd::SFormatArgument args[4];
	args[0].Kind = sqstd::EFAK_INTEGER;
	args[0].Integer = -123456;
	args[1].Kind = sqstd::EFAK_FLOAT;
	args[1].Float = 3.5e30f;
	args[2].Kind = sqstd::EFAK_STRING;
	args[2].Text = Word;
	args[2].Length = 4;
	args[3].Kind = sqstd::EFAK_OTHER;
	sqstd::CFormatter f;
	f.format(data, size, args, 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	const char* rest = reinterpret_cast<const char*>(data + 1);
	if (data[0] & 1)
		fuzzRegexp(rest, size - 1);
	else
		fuzzFormat(rest, size - 1);
	return 0;
}
