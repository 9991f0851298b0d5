#ifndef TANDRIL_TOOLS_CREPORTSTREAM_H
#define TANDRIL_TOOLS_CREPORTSTREAM_H

#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>

namespace tandril::tools
{

//! Prints a report object by object, as indented text or as JSON indented
//! by two, so that a report of a large document never exists whole: each
//! object is its plain members and at most one list of objects, the last
//! member, whose items are printed by a callback.
class CReportStream
{
public:
	CReportStream(std::ostream& out, bool json);

	//! Prints head's members, then, when listKey is given, the list of
	//! listSize objects that writeItems prints by calling writeObject once
	//! for each. Inside writeItems, an object is an item of that list.
	void writeObject(const nlohmann::ordered_json& head, const char* listKey = nullptr, size_t listSize = 0,
		const std::function<void()>& writeItems = {});

private:
	void beginItem(bool empty);
	void writeMember(const char* key, const nlohmann::ordered_json& value);
	void writeList(const char* key, size_t size, const std::function<void()>& writeItems);
	void printText(const std::string& key, const nlohmann::ordered_json& value, size_t indent);
	void indent(size_t count);

	std::ostream& Out;
	bool Json;
	nlohmann::detail::serializer<nlohmann::ordered_json> Scalars;
	//! JSON: the column of the current object's closing brace; text: the
	//! level of the current object's members.
	size_t Indent = 0;
	//! Lists the current object is inside; zero for the report itself.
	size_t Depth = 0;
	//! Items of the innermost list printed so far.
	size_t Items = 0;
	//! Members of the current object printed so far (JSON separators).
	size_t Members = 0;
};

} // namespace tandril::tools

#endif
