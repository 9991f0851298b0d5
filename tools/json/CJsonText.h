#ifndef TANDRIL_TOOLS_CJSONTEXT_H
#define TANDRIL_TOOLS_CJSONTEXT_H

#include "json/CJsonSource.h"

#include <ostream>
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
	//! The same text written to sink as it is made, a part at a time, so
	//! that a large description is never held twice; false when sink fails.
	static bool write(const json& value, std::ostream& sink);

private:
	friend class CJsonTextStream;

	//! Parts this large go to the sink.
	static constexpr size_t PartSize = 1 << 16;

	CJsonText(std::string& out, std::ostream* sink);

	void writeValue(const json& value, size_t depth);
	//! Hands Out to the sink once it holds a part.
	void flush();
	//! Exactly what dump() gives for a value that is no object or array.
	void scalar(const json& value);
	//! Keys of plain printable ASCII need no escaping; any other goes the
	//! library's way, which also refuses invalid UTF-8.
	void key(const std::string& name);

	std::string& Out;
	//! Null: everything stays in Out.
	std::ostream* Sink;
	nlohmann::detail::serializer<json> Scalars;
};

} // namespace tandril::tools

#endif
