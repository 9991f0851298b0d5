#ifndef TANDRIL_FORMAT_CVORNRECORDDESCRIPTIONS_H
#define TANDRIL_FORMAT_CVORNRECORDDESCRIPTIONS_H

#include "format/IVornRecordFields.h"

namespace tandril
{

//! The descriptions of the document's records, by family and type.
/** Each record type registers its description in a file of its own beside
its reader and writer (CVornCameraSceneNodeJson.cpp next to
CVornCameraSceneNode.cpp) with a static SRegistrar. Nothing else lists the
types: the authoring tool finds every description here. */
class CVornRecordDescriptions
{
public:
	using FDescribe = void (*)(IVornRecordFields& fields);

	struct SDescription
	{
		E_VORN_RECORD_FAMILY Family;
		irr::u32 Type;
		//! The type's name in JSON ("fcam", "3d", "OnClick"); may be null.
		const char* Name;
		FDescribe Describe;
	};

	//! Registers a description while the program starts.
	struct SRegistrar
	{
		SRegistrar(E_VORN_RECORD_FAMILY family, irr::u32 type, const char* name, FDescribe describe);
	};

	static const SDescription* find(E_VORN_RECORD_FAMILY family, irr::u32 type);
	//! By the registered name; null when none has it.
	static const SDescription* findByName(E_VORN_RECORD_FAMILY family, const char* name);

	//! Walks the description of a type; false when none is registered.
	static bool describe(IVornRecordFields& fields, E_VORN_RECORD_FAMILY family, irr::u32 type);

	//! How many descriptions a family has, for tests that cover each.
	static irr::u32 count(E_VORN_RECORD_FAMILY family);
	static const SDescription* get(E_VORN_RECORD_FAMILY family, irr::u32 index);
};

} // namespace tandril

#endif
