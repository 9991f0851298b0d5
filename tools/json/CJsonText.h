#ifndef TANDRIL_TOOLS_CJSONTEXT_H
#define TANDRIL_TOOLS_CJSONTEXT_H

#include "json/CJsonSource.h"

#include <string>

namespace tandril::tools
{

//! JSON text for people: one field per line, indented with tabs, with
//! arrays of plain values (vectors, colours, matrices) kept on one line.
/** Appends straight to one string: a description of a million nodes must
not cost a temporary string (or a serializer) per value. */
class CJsonText
{
public:
	static std::string format(const json& value);

private:
	explicit CJsonText(std::string& out);

	void write(const json& value, size_t depth);
	//! Exactly what dump() gives for a value that is no object or array.
	void scalar(const json& value);
	//! Keys of plain printable ASCII need no escaping; any other goes the
	//! library's way, which also refuses invalid UTF-8.
	void key(const std::string& name);

	std::string& Out;
	nlohmann::detail::serializer<json> Scalars;
};

} // namespace tandril::tools

#endif
