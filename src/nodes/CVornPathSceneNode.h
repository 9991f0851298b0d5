#ifndef TANDRIL_NODES_CVORNPATHSCENENODE_H
#define TANDRIL_NODES_CVORNPATHSCENENODE_H

#include "format/IVornSerializationSupport.h"
#include "format/SVornCreation.h"

#include <ISceneNode.h>

#include <vector>

namespace tandril
{

//! A list of points ("fpth") with a smooth curve through them, which the
//! follow-path behaviour moves nodes along. It draws nothing unless the
//! engine's debug data is switched on for it.
/** The curve is a cubic Hermite spline: between two points its tangents are
the differences of the neighbouring points scaled by Tightness. An open path
runs from the first point (t = 0) to the last (t = 1); a closed one returns
to the first point at t = 1 and wraps around beyond. */
class CVornPathSceneNode : public irr::scene::ISceneNode, public IVornSerializationSupport
{
public:
	CVornPathSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager, irr::s32 id,
		const irr::core::vector3df& position);

	void OnRegisterSceneNode() override;
	void render() override;
	const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override;
	irr::scene::ESCENE_NODE_TYPE getType() const override;
	irr::scene::ISceneNode* clone(irr::scene::ISceneNode* newParent = 0,
		irr::scene::ISceneManager* newManager = 0) override;
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	irr::u32 getPointCount() const { return static_cast<irr::u32>(Points.size()); }
	//! Point index in world space; (0, 0, 0) for an index out of range.
	irr::core::vector3df getPathPoint(irr::u32 index) const;
	//! The curve at t: in the node's own coordinates when relative, else in
	//! world space; (0, 0, 0) on a path of fewer than two points.
	irr::core::vector3df getPointOnPath(irr::f32 t, bool relative) const;

	//! The points in the node's own coordinates.
	const std::vector<irr::core::vector3df>& getPoints() const { return Points; }
	void setPoints(const std::vector<irr::core::vector3df>& points) { Points = points; }
	irr::f32 getTightness() const { return Tightness; }
	void setTightness(irr::f32 tightness) { Tightness = tightness; }
	bool isClosedCircle() const { return IsClosedCircle; }
	void setClosedCircle(bool closed) { IsClosedCircle = closed; }

	//! The factory of the type registry: the three initial points.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;
	//! Written by hand: the field writer cannot count a bound list.
	void writeContent(CVornSerializer* writer) const override;

protected:
	void afterRead(CVornDeserializer* reader) override;

private:
	irr::core::aabbox3d<irr::f32> Box;
	irr::f32 Tightness = 0.5f;
	bool IsClosedCircle = false;
	std::vector<irr::core::vector3df> Points;
};

} // namespace tandril

#endif
