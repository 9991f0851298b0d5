/*
 * Keeps a list of points in the node's own coordinates and evaluates a cubic Hermite curve through
 * them. getPointOnPath turns t into a span index and a fraction, picks four neighbouring points
 * (wrapped on a closed path, clamped on an open one) and blends them; render samples it into
 * yellow lines. render only runs when debug data is visible, because OnRegisterSceneNode registers
 * the node only then. describe reads the record fields in the order box, tightness, closed flag,
 * reserved slot, points, and writeContent writes them in that same order by hand.
 */
#include "nodes/CVornPathSceneNode.h"

#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "format/IVornRecordFields.h"
#include "nodes/CVornNodeAttributes.h"
#include "nodes/EVornNodeType.h"

#include <IAttributes.h>
#include <ILogger.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <cmath>
#include <new>
#include <string>

using namespace irr;

namespace tandril
{

namespace
{
//! Segments drawn per point when the debug data shows the curve.
const u32 DebugSegmentsPerPoint = 8;

//! floor(s) as a 32-bit integer; values beyond its range, and NaN, are
//! pinned so that a wild parameter still names some point.
s32 floorToInt(f32 s)
{
	// The floor is taken in double so that values near the s32 limits compare exactly. The negated
	// test on the next line is also true for NaN, because every comparison with NaN is false. For
	// example, 2.7 gives 2 and -0.3 gives -1.
	const f64 i = std::floor(static_cast<f64>(s));
	if (!(i > -2147483648.0))
		return INT32_MIN;
	if (i > 2147483647.0)
		return INT32_MAX;
	return static_cast<s32>(i);
}
} // namespace

// The three initial points make a visible arch until a document replaces them.
CVornPathSceneNode::CVornPathSceneNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id,
	const core::vector3df& position)
	: scene::ISceneNode(parent, manager, id, position),
	  Points{core::vector3df(0.f, 0.f, 0.f), core::vector3df(10.f, 5.f, 5.f), core::vector3df(20.f, 0.f, 0.f)}
{
	// The box starts at the first point and grows to enclose the others, here giving
	// (0,0,0)-(20,5,5).
	Box.reset(Points[0]);
	for (const core::vector3df& point : Points)
		Box.addInternalPoint(point);
}

void CVornPathSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;
	// Without debug data nothing is drawn, but the base call still registers the children.
	if (DebugDataVisible)
		SceneManager->registerNodeForRendering(this);
	ISceneNode::OnRegisterSceneNode();
}

void CVornPathSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver || Points.size() < 2)
		return;
	// The world transform is identity because getPointOnPath with relative false already returns
	// world coordinates.
	driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
	video::SMaterial material;
	material.Lighting = false;
	driver->setMaterial(material);
	// With 3 points this draws 24 lines from t = 0 to t = 1; on a closed path t = 1 is the first
	// point again, so the closing span is drawn too.
	const u32 segments = getPointCount() * DebugSegmentsPerPoint;
	core::vector3df from = getPointOnPath(0.f, false);
	for (u32 i = 1; i <= segments; ++i)
	{
		const core::vector3df to = getPointOnPath(static_cast<f32>(i) / static_cast<f32>(segments), false);
		driver->draw3DLine(from, to, video::SColor(0xFFFFFF00u));
		from = to;
	}
}

core::vector3df CVornPathSceneNode::getPathPoint(u32 index) const
{
	// An index out of range gives the untransformed origin.
	if (index >= Points.size())
		return core::vector3df(0.f, 0.f, 0.f);
	core::vector3df point = Points[index];
	AbsoluteTransformation.transformVect(point);
	return point;
}

core::vector3df CVornPathSceneNode::getPointOnPath(f32 t, bool relative) const
{
	// An open path of n points has n-1 spans and its t is clamped to [0,1]; a closed one has n
	// spans and an unclamped t. For example, with n = 3 and an open path, t = 0.75 gives s = 1.5.
	const s32 n = static_cast<s32>(Points.size());
	f32 s;
	if (IsClosedCircle)
		s = static_cast<f32>(n) * t;
	else
		s = static_cast<f32>(n - 1) * core::clamp(t, 0.f, 1.f);
	// This check comes after s is computed; fewer than two points give the origin.
	if (n < 2)
		return core::vector3df(0.f, 0.f, 0.f);

	const s32 i = floorToInt(s);
	const f32 f = s - static_cast<f32>(i);
	// On an open path with t = 1, s = n-1, so k = n-1 and f = 0. The clamped indices become {n-2,
	// n-1, n-1, n-1}, and the result is exactly the last point.
	const s32 k = static_cast<s32>(static_cast<u32>(i) % static_cast<u32>(n));
	s32 index[4] = {k - 1, k, k + 1, k + 2};
	for (s32& p : index)
	{
		// Since k lies in [0,n) and n >= 2, the indices run from -1 to n+1, so one addition or
		// subtraction of n brings each into range.
		if (IsClosedCircle)
			p = p < 0 ? p + n : (p >= n ? p - n : p);
		else
			p = core::clamp(p, 0, n - 1);
	}
	const core::vector3df& p0 = Points[index[0]];
	const core::vector3df& p1 = Points[index[1]];
	const core::vector3df& p2 = Points[index[2]];
	const core::vector3df& p3 = Points[index[3]];
	// Each tangent is the difference of the two neighbouring points scaled by Tightness; the
	// default 0.5 gives the Catmull-Rom form.
	const core::vector3df t1 = (p2 - p0) * Tightness;
	const core::vector3df t2 = (p3 - p1) * Tightness;

	const f32 f2 = f * f;
	const f32 f3 = f2 * f;
	// Hermite basis: at f = 0 only h1 is 1, and at f = 1 only h2 is 1, so the curve passes through
	// every point.
	const f32 h1 = 2.f * f3 - 3.f * f2 + 1.f;
	const f32 h2 = 3.f * f2 - 2.f * f3;
	const f32 h3 = f3 - 2.f * f2 + f;
	const f32 h4 = f3 - f2;
	core::vector3df result = p1 * h1 + p2 * h2 + t1 * h3 + t2 * h4;
	if (!relative)
		AbsoluteTransformation.transformVect(result);
	return result;
}

const core::aabbox3d<f32>& CVornPathSceneNode::getBoundingBox() const
{
	return Box;
}

scene::ESCENE_NODE_TYPE CVornPathSceneNode::getType() const
{
	// The node type is the four-character code of the document format.
	return static_cast<scene::ESCENE_NODE_TYPE>(EVNT_PATH);
}

scene::ISceneNode* CVornPathSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager)
{
	if (!newParent)
		newParent = Parent;
	if (!newManager)
		newManager = SceneManager;

	// The clone is placed at this node's relative translation; tightness, closed flag, points and
	// box are copied after cloneMembers.
	CVornPathSceneNode* node = new CVornPathSceneNode(newParent, newManager, ID, RelativeTranslation);
	node->cloneMembers(this, newManager);
	node->Tightness = Tightness;
	node->IsClosedCircle = IsClosedCircle;
	node->Points = Points;
	node->Box = Box;

	// A parent keeps its own reference, so the creation reference is dropped; without a parent the
	// caller owns the node.
	if (newParent)
		node->drop();
	return node;
}

// Only the base attributes, the closed flag and the tightness are written; the points are not.
void CVornPathSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	CVornNodeAttributes::writeBase(this, out, true);
	out->addBool("IsClosedCircle", IsClosedCircle);
	out->addFloat("Tightness", Tightness);
}

void CVornPathSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	CVornNodeAttributes::readBase(this, in, true);
	// Attributes that are absent leave the current values unchanged.
	if (in->existsAttribute("IsClosedCircle"))
		IsClosedCircle = in->getAttributeAsBool("IsClosedCircle");
	if (in->existsAttribute("Tightness"))
		Tightness = in->getAttributeAsFloat("Tightness");
}

IReferenceCounted* CVornPathSceneNode::create(const SVornCreation& creation)
{
	// Returns null on allocation failure; the node starts without a parent.
	return new (std::nothrow) CVornPathSceneNode(nullptr, creation.SceneManager, creation.Id, creation.Position);
}

void CVornPathSceneNode::describe(IVornRecordFields& f)
{
	// Each field call takes the current value and returns the value to store. The order must match
	// writeContent.
	Box = f.box("Box", Box);
	Tightness = f.float32("Tightness", Tightness);
	IsClosedCircle = f.bool8("IsClosedCircle", IsClosedCircle);
	// This reserved slot pairs with the zero int that writeContent writes.
	f.reserved();
	// The stored points replace the initial ones; the list is read as far
	// as the payload holds points.
	std::vector<core::vector3df> points;
	f.list("Points", [&] {
		// Each read point falls back to the current point at the same position, or to zero past
		// the end of the current list.
		const core::vector3df fallback = points.size() < Points.size() ? Points[points.size()] : core::vector3df();
		points.push_back(f.vector3(nullptr, fallback));
	});
	// The read list replaces the old one wholesale; an empty list leaves the path with no points.
	Points.swap(points);
}

void CVornPathSceneNode::writeContent(CVornSerializer* writer) const
{
	if (!writer)
		return;
	writer->writeBox(Box);
	writer->writeFloat(Tightness);
	writer->writeBool(IsClosedCircle);
	// Reserved slot; the point count must come before the points.
	writer->writeInt(0);
	writer->writeInt(static_cast<s32>(Points.size()));
	for (const core::vector3df& point : Points)
		writer->writeVector3(point);
}

void CVornPathSceneNode::afterRead(CVornDeserializer* reader)
{
	if (Points.size() >= 2)
		return;
	IrrlichtDevice* device = reader ? reader->getDevice() : nullptr;
	// Without a device or a logger the warning is skipped silently.
	if (!device || !device->getLogger())
		return;
	const std::string line = "Path node \"" + std::string(getName()) + "\" has " + std::to_string(Points.size()) +
		" point(s): every position on it is (0, 0, 0)";
	device->getLogger()->log(line.c_str(), ELL_WARNING);
}

} // namespace tandril
