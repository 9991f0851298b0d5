#ifndef TANDRIL_NODES_CVORNNODEATTRIBUTES_H
#define TANDRIL_NODES_CVORNNODEATTRIBUTES_H

namespace irr
{
namespace io
{
class IAttributes;
}
namespace scene
{
class ISceneNode;
}
} // namespace irr

namespace tandril
{

//! The property set every own node type starts with: "Name", "Position",
//! "Rotation", "Scale", "Visible".
/** Scripts exchange single properties through these attributes, so the set
is deliberately smaller than Irrlicht's own (no id, no culling state): a
script changing one property must not touch the others. Types without a
transformation of their own expose only "Name" and "Visible". */
class CVornNodeAttributes
{
public:
	static void writeBase(const irr::scene::ISceneNode* node, irr::io::IAttributes* out, bool withTransformation);

	//! Applies the attributes that are present, then recomputes the node's
	//! absolute transformation.
	static void readBase(irr::scene::ISceneNode* node, irr::io::IAttributes* in, bool withTransformation);
};

} // namespace tandril

#endif
