// libFuzzer target for the JSON reader of descriptions and input files:
// parsing, the place of every value, and the text form of what was read.
#include "json/CJsonSource.h"
#include "json/CJsonText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace tandril::tools;

namespace
{

//! Pointers of values reached from the root, breadth first, up to a bound.
std::vector<std::string> somePointers(const json& root)
{
	std::vector<std::pair<const json*, std::string>> queue = {{&root, ""}};
	for (size_t i = 0; i < queue.size() && queue.size() < 256; ++i)
	{
		const json& value = *queue[i].first;
		if (value.is_array())
			for (size_t k = 0; k < value.size() && queue.size() < 256; ++k)
				queue.push_back({&value[k], queue[i].second + "/" + std::to_string(k)});
		else if (value.is_object())
			for (auto it = value.begin(); it != value.end() && queue.size() < 256; ++it)
			{
				std::string token;
				for (char c : it.key())
					token += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
				queue.push_back({&it.value(), queue[i].second + "/" + token});
			}
	}
	std::vector<std::string> pointers;
	for (const auto& entry : queue)
		pointers.push_back(entry.second);
	pointers.push_back("/no/such/value");
	return pointers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	CJsonSource source;
	if (!source.parse("fuzz.json", std::string(reinterpret_cast<const char*>(data), size)))
	{
		if (source.error().rfind("fuzz.json:", 0) != 0)
			__builtin_trap();
		return 0;
	}
	for (const std::string& pointer : somePointers(source.root()))
	{
		if (source.where(pointer).rfind("fuzz.json", 0) != 0)
			__builtin_trap();
		// Places of characters inside strings walk the literal's escapes.
		for (size_t offset : {size_t(0), size_t(1), size_t(3), size_t(7)})
			if (source.where(pointer, offset).rfind("fuzz.json", 0) != 0)
				__builtin_trap();
	}
	const std::string text = CJsonText::format(source.root());
	CJsonSource again;
	if (!again.parse("again.json", text) || again.root() != source.root())
		__builtin_trap();
	return 0;
}
