#ifndef TANDRIL_DOCUMENT_CVORNSCENEGRAPHREADER_H
#define TANDRIL_DOCUMENT_CVORNSCENEGRAPHREADER_H

#include <irrString.h>
#include <irrTypes.h>
#include <vector3d.h>

namespace irr::scene
{
class ISceneManager;
class ISceneNode;
} // namespace irr::scene

namespace tandril
{

class IVornRecordFields;

class CVornDeserializer;

//! Reads a scene's node records into its scene manager: nodes, their
//! materials, behaviours and metadata, and the root's ambient light.
/** Each reader starts right after the header of its chunk and reads up to
that chunk's end. */
class CVornSceneGraphReader
{
public:
	//! Field lists of the scene-graph records, for the type registry: a node record,
	static void describeNodeRecord(IVornRecordFields& fields);
	//! the root node record,
	static void describeRootNodeRecord(IVornRecordFields& fields);
	//! a material,
	static void describeMaterial(IVornRecordFields& fields);
	//! a static mesh,
	static void describeStaticMesh(IVornRecordFields& fields);
	//! a mesh buffer.
	static void describeMeshBuffer(IVornRecordFields& fields);

	//! Record depth below which node records are read; deeper records are
	//! skipped, so that neither this reader nor the engine's own recursion
	//! over the tree can exhaust the stack.
	static constexpr irr::s32 MaxNodeDepth = 256;

	//! Node records (chunk 9) among the children of a scene graph (chunk 8);
	//! the first level describes root itself.
	static void readSceneGraph(CVornDeserializer* reader, irr::scene::ISceneNode* root,
		irr::scene::ISceneManager* manager);

	//! One node record: creates the node of a known type under parent (or,
	//! for other types, reads the children into parent). At depth 0 the record
	//! describes parent itself and may carry the ambient light.
	static void readNode(CVornDeserializer* reader, irr::scene::ISceneNode* parent,
		irr::scene::ISceneManager* manager, irr::s32 depth);

	//! One behaviour record (chunk 25) for node; skipped without a node.
	static void readBehaviour(CVornDeserializer* reader, irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* manager);

	//! The engine's culling state for a document culling value (0 off,
	//! 1 box, 2 frustum box, 3 frustum sphere; others as they stand).
	static irr::u32 decodeCullingState(irr::s32 value);

private:
	//! The log line for the child records of a known type's record that
	//! yielded no node.
	static void logChildrenSkipped(CVornDeserializer* reader, irr::u32 type, const irr::core::stringc& name);
	//! A new node of one of the document's types, not yet attached; null for
	//! a type this player does not create.
	static irr::scene::ISceneNode* createNode(CVornDeserializer* reader, irr::u32 type, irr::scene::ISceneManager* manager, irr::s32 id,
		const irr::core::vector3df& position, const irr::core::vector3df& rotation, const irr::core::vector3df& scale);
};

} // namespace tandril

#endif
