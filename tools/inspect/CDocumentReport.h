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

class CReportStream;

//! Describes a loaded document: settings, start scene, embedded files and
//! every scene with its node tree. Text and JSON are printed from the same
//! description, so both always show the same facts.
class CDocumentReport
{
public:
	//! The document's facts but its scenes, which write prints node by node.
	//! meshes, when given, is where the document put its embedded meshes; an
	//! embedded skinned mesh then shows its joints and named animation ranges.
	static nlohmann::ordered_json describe(const CVornDocument& document, irr::scene::IMeshCache* meshes = nullptr);

	//! Prints report, then, when document is given, its scenes as the last
	//! member, one node at a time.
	static void write(const nlohmann::ordered_json& report, const CVornDocument* document, CReportStream& stream);
};

} // namespace tandril::tools

#endif
