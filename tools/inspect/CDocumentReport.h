#ifndef TANDRIL_TOOLS_CDOCUMENTREPORT_H
#define TANDRIL_TOOLS_CDOCUMENTREPORT_H

#include <nlohmann/json.hpp>

namespace tandril
{
class CVornDocument;
}

namespace tandril::tools
{

//! Describes a loaded document as JSON: settings, start scene, embedded
//! files and every scene with its node tree. The text form is printed from
//! the same description, so both always show the same facts.
class CDocumentReport
{
public:
	static nlohmann::ordered_json describe(const CVornDocument& document);

	//! The description as indented text.
	static void printText(const nlohmann::ordered_json& report, std::ostream& out);
};

} // namespace tandril::tools

#endif
