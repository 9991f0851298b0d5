#ifndef TANDRIL_TOOLS_IASSETSOURCE_H
#define TANDRIL_TOOLS_IASSETSOURCE_H

#include "json/CJsonValues.h"

#include <irrTypes.h>

#include <string>
#include <vector>

namespace tandril::tools
{

//! Where the encoder gets the files a JSON description names. Each
//! operation throws CJsonError (with the pointer it was given) when the file
//! is missing or unusable.
class IAssetSource
{
public:
	virtual ~IAssetSource() = default;

	//! The bytes of a static mesh record (the content of a mesh node's
	//! chunk 14) from a mesh file: ours (.tmesh) or any that pack imports.
	virtual std::vector<irr::u8> staticMesh(const std::string& path, const std::string& pointer) = 0;

	//! The content of an embedded file of the given kind bits, as its JSON
	//! entry names it (a path, or an object with "path" and import options).
	virtual std::vector<irr::u8> embeddedFile(irr::s32 kind, const std::string& name, const json& entry,
		const std::string& pointer) = 0;

	//! A text file's content.
	virtual std::string text(const std::string& path, const std::string& pointer) = 0;
};

} // namespace tandril::tools

#endif
