/*
 * Streams a report as nested objects. Each object is a set of scalar members followed by at most
 * one list of objects, whose items a callback writes by calling writeObject again. Four counters
 * carry the nesting: Indent, Depth and Items are saved and restored around each list, and Members
 * around each object, so JSON commas and text indentation come out right at any depth. The
 * nlohmann serializer Scalars prints the member values, once any strings holding high bytes have
 * been converted from the document's 8-bit text.
 */
#include "inspect/CReportStream.h"

#include "format/CLatin1Text.h"

#include <algorithm>

using nlohmann::ordered_json;

namespace tandril::tools
{

namespace
{

// An empty array counts as scalar, so an empty list prints on one line as [].
bool isScalarArray(const ordered_json& value)
{
	for (const ordered_json& item : value)
		if (item.is_structured())
			return false;
	return true;
}

//! Whether a string in value holds a byte above 0x7F.
bool holdsHighBytes(const ordered_json& value)
{
	if (value.is_string())
	{
		for (const char c : value.get_ref<const std::string&>())
			if (static_cast<unsigned char>(c) >= 0x80)
				return true;
		return false;
	}
	// Only values are visited: iterating an object yields its values. Numbers, booleans and null
	// hold no bytes.
	if (value.is_structured())
		for (const ordered_json& item : value)
			if (holdsHighBytes(item))
				return true;
	return false;
}

//! The report's strings are the document's 8-bit text; printed as UTF-8.
void textToUtf8(ordered_json& value)
{
	// Rewrites every string value in place, recursing through arrays and objects.
	if (value.is_string())
		value = CLatin1Text::toUtf8(value.get_ref<const std::string&>());
	else if (value.is_structured())
		for (ordered_json& item : value)
			textToUtf8(item);
}

} // namespace

// Scalars writes straight to out and indents with spaces. The replace handler makes dump
// substitute invalid UTF-8 instead of throwing.
CReportStream::CReportStream(std::ostream& out, bool json)
	: Out(out), Json(json),
	  Scalars(nlohmann::detail::output_adapter<char>(out), ' ', ordered_json::error_handler_t::replace)
{
}

void CReportStream::writeObject(
	const ordered_json& head, const char* listKey, size_t listSize, const std::function<void()>& writeItems)
{
	// An object is empty only when it has no members and no list. A list with zero items still
	// prints as key: [], so that object is not empty.
	const bool empty = head.empty() && !listKey;
	// Inside a list, beginItem first writes the JSON separator and indent, or the text "-:"
	// marker.
	if (Depth > 0)
		beginItem(empty);
	// An empty JSON object is written inline as {}. In text, the "-: {}" marker already shows it,
	// and an empty object at depth zero prints nothing.
	if (Json && empty)
	{
		Out << "{}";
		return;
	}
	// Members counts this object's members so commas go in the right places. It is saved and
	// restored so the enclosing object's count survives this item.
	const size_t outerMembers = Members;
	Members = 0;
	if (Json)
		Out << "{\n";
	// Most heads are plain ASCII and are printed without a copy.
	ordered_json converted;
	const ordered_json* members = &head;
	if (holdsHighBytes(head))
	{
		converted = head;
		textToUtf8(converted);
		members = &converted;
	}
	for (auto it = members->begin(); it != members->end(); ++it)
		writeMember(it.key().c_str(), it.value());
	// The list is written after the plain members, because it is always the object's last member.
	if (listKey)
		writeList(listKey, listSize, writeItems);
	if (Json)
	{
		Out << "\n";
		indent(Indent);
		Out << "}";
		// Only the top-level object ends with a newline. An item's line ends with the next item's
		// ",\n" or with the closing of its list.
		if (Depth == 0)
			Out << "\n";
	}
	Members = outerMembers;
}

void CReportStream::beginItem(bool empty)
{
	if (Json)
	{
		// The first item follows "[\n" directly; every later item is preceded by a comma.
		if (Items > 0)
			Out << ",\n";
		indent(Indent);
	}
	else
	{
		// Text items sit one level left of their members. Inside one list Indent is 2, so the
		// marker is at column 2, the members at column 4 and the list's key at column 0.
		indent(2 * (Indent - 1));
		Out << "-:" << (empty ? " {}" : "") << "\n";
	}
	++Items;
}

void CReportStream::writeMember(const char* key, const ordered_json& value)
{
	if (!Json)
	{
		printText(key, value, Indent);
		return;
	}
	// The post-increment puts a comma before every member except the first.
	if (Members++ > 0)
		Out << ",\n";
	indent(Indent + 2);
	Out << '"' << key << "\": ";
	// A pretty dump with an indent step of 2, starting from Indent + 2, lays out a member's nested
	// arrays and objects under its key. ensure_ascii is off, so UTF-8 passes through unescaped.
	Scalars.dump(value, true, false, 2, unsigned(Indent + 2));
}

void CReportStream::writeList(const char* key, size_t size, const std::function<void()>& writeItems)
{
	// An empty list prints as a plain member, key: [], in both forms, and writeItems is never
	// called.
	if (size == 0)
	{
		writeMember(key, ordered_json::array());
		return;
	}
	if (Json)
	{
		if (Members++ > 0)
			Out << ",\n";
		indent(Indent + 2);
		Out << '"' << key << "\": [\n";
	}
	else
	{
		indent(2 * Indent);
		Out << key << ": " << size << "\n";
	}
	// Indent, Items and Depth are saved around writeItems and restored after it, so nested lists
	// leave the outer list's state untouched.
	const size_t outerIndent = Indent, outerItems = Items;
	// In JSON, at Indent 0 the key is at column 2, each item's braces at column 4 and the item's
	// members at column 6; the closing ] returns to column 2.
	Indent += Json ? 4 : 2;
	Items = 0;
	++Depth;
	writeItems();
	--Depth;
	Indent = outerIndent;
	Items = outerItems;
	if (Json)
	{
		Out << "\n";
		indent(Indent + 2);
		Out << "]";
	}
}

//! Objects as a heading and their members one level in, lists of objects as
//! their count and their items as "-", anything else on one line.
void CReportStream::printText(const std::string& key, const ordered_json& value, size_t level)
{
	indent(2 * level);
	if (value.is_object())
	{
		// A nested object's members print one level deeper; an empty object shows as key: {}.
		Out << key << ":" << (value.empty() ? " {}" : "") << "\n";
		for (auto it = value.begin(); it != value.end(); ++it)
			printText(it.key(), it.value(), level + 1);
	}
	else if (value.is_array() && !isScalarArray(value))
	{
		// An array holding any object or array prints its count, then each element as a "-" entry.
		// A scalar array stays on one line.
		Out << key << ": " << value.size() << "\n";
		for (const ordered_json& item : value)
			printText("-", item, level + 1);
	}
	else
	{
		Out << key << ": ";
		// A compact dump with no indent keeps the value on the key's line.
		Scalars.dump(value, false, false, 0);
		Out << "\n";
	}
}

void CReportStream::indent(size_t count)
{
	static const char Spaces[] = "                                ";
	for (size_t left = count; left > 0;)
	{
		// Writes the count in chunks the length of the literal, without its terminator, so any
		// count works without allocating.
		const size_t part = std::min(left, sizeof(Spaces) - 1);
		Out.write(Spaces, std::streamsize(part));
		left -= part;
	}
}

} // namespace tandril::tools
