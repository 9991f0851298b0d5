#ifndef TANDRIL_TOOLS_CDOCUMENTREPORT_H
#define TANDRIL_TOOLS_CDOCUMENTREPORT_H

#include <nlohmann/json.hpp>

namespace irr::scene
{
class IMeshCache;
}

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
	//! meshes, when given, is where the document put its embedded meshes; an
	//! embedded skinned mesh then shows its joints and named animation ranges.
	static nlohmann::ordered_json describe(const CVornDocument& document, irr::scene::IMeshCache* meshes = nullptr);

	//! The description as indented text.
	static void printText(const nlohmann::ordered_json& report, std::ostream& out);
};

} // namespace tandril::tools

#endif
