#ifndef TANDRIL_DOCUMENT_CVORNSCENEGRAPHWRITER_H
#define TANDRIL_DOCUMENT_CVORNSCENEGRAPHWRITER_H

#include <irrTypes.h>

namespace irr::scene
{
class ISceneManager;
class ISceneNode;
class ISceneNodeAnimator;
} // namespace irr::scene

namespace tandril
{

class CVornSerializer;

//! Writes a scene's node tree as node records, the mirror of
//! CVornSceneGraphReader. Each writes the content of its chunk; the caller
//! begins and ends the chunk.
class CVornSceneGraphWriter
{
public:
	//! The content of a scene graph (chunk 8): the record of root with the
	//! manager's ambient light, and below it every child of root.
	static void writeSceneGraph(CVornSerializer* writer, irr::scene::ISceneNode* root,
		irr::scene::ISceneManager* manager);

	//! The content of one node record (chunk 9) with its payload, materials,
	//! metadata, behaviours and children. Nodes of other than the document's
	//! types get the fixed fields and their children only.
	static void writeNode(CVornSerializer* writer, irr::scene::ISceneNode* node);

	//! The content of a behaviour record (chunk 25): the type and, for the
	//! system's own behaviours, their payload.
	static void writeBehaviour(CVornSerializer* writer, irr::scene::ISceneNodeAnimator* behaviour);

	//! The document's culling value for an engine culling state.
	static irr::s32 encodeCullingState(irr::u32 state);

private:
	static void writeRecordFields(CVornSerializer* writer, irr::scene::ISceneNode* node, irr::s32 id);
	static void writeChildren(CVornSerializer* writer, irr::scene::ISceneNode* node);
};

} // namespace tandril

#endif
