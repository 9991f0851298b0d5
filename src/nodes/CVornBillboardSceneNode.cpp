/*
 * Draws a quad that always faces the active camera. Each render rebuilds the four corners in world
 * space from the camera's view and up vectors, then draws two indexed triangles with an identity
 * world transform. setSize sets both the drawn size, where a zero side becomes 1, and the culling
 * box, which depends on the upright flag. Corners 1 and 2 carry the top colour and corners 0 and 3
 * the bottom colour. The attribute interface writes the size and flags separately; the record
 * packs the two flags into one byte.
 */
#include "nodes/CVornBillboardSceneNode.h"

#include "format/IVornRecordFields.h"
#include "nodes/CVornNodeAttributes.h"
#include "nodes/EVornNodeType.h"

#include <IAttributes.h>
#include <ICameraSceneNode.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <new>

using namespace irr;

namespace tandril
{

namespace
{
// Bits in the "Flags" byte that describe reads and writes.
const u8 OccludesLightBit = 1;
const u8 IsVerticalBit = 2;
} // namespace

CVornBillboardSceneNode::CVornBillboardSceneNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id,
												 const core::vector3df& position,
												 const core::dimension2d<f32>& size, video::SColor topColour,
												 video::SColor bottomColour)
	: scene::IBillboardSceneNode(parent, manager, id, position)
{
	// The box uses IsVertical as it stands when setSize runs.
	setSize(size);
	Vertices[0].TCoords.set(1.f, 1.f);
	Vertices[1].TCoords.set(1.f, 0.f);
	Vertices[2].TCoords.set(0.f, 0.f);
	Vertices[3].TCoords.set(0.f, 1.f);
	setColor(topColour, bottomColour);
}

void CVornBillboardSceneNode::OnRegisterSceneNode()
{
	if (IsVisible)
	{
		SceneManager->registerNodeForRendering(this);
		ISceneNode::OnRegisterSceneNode();
	}
}

void CVornBillboardSceneNode::faceCamera(const scene::ICameraSceneNode& camera)
{
	const core::vector3df position = getAbsolutePosition();
	const core::vector3df cameraPosition = camera.getAbsolutePosition();
	core::vector3df view = camera.getTarget() - cameraPosition;
	view.normalize();

	const core::vector3df up = camera.getUpVector();
	// A view parallel to the up vector gives a zero cross product, so swapped components of up are
	// used instead. Example: up (0, 1, 0) becomes (1, 0, 0).
	core::vector3df horizontal = up.crossProduct(view);
	if (horizontal.getLength() == 0.f)
		horizontal.set(up.Y, up.X, up.Z);
	horizontal.normalize();
	horizontal *= 0.5f * Size.Width;

	core::vector3df vertical;
	// An upright billboard keeps its vertical edges along world Y; otherwise the edges are
	// perpendicular to both the horizontal and the view.
	if (IsVertical)
		vertical.set(0.f, -0.5f * Size.Height, 0.f);
	else
	{
		vertical = horizontal.crossProduct(view);
		vertical.normalize();
		vertical *= 0.5f * Size.Height;
	}

	for (video::S3DVertex& vertex : Vertices)
		vertex.Normal = -view;
	Vertices[0].Pos = position + horizontal + vertical;
	Vertices[1].Pos = position + horizontal - vertical;
	Vertices[2].Pos = position - horizontal - vertical;
	Vertices[3].Pos = position - horizontal + vertical;
}

void CVornBillboardSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!driver || !camera)
		return;

	// The corners depend on the camera, so they are rebuilt on every draw. The identity transform
	// is needed because they are already in world space.
	faceCamera(*camera);
	driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
	driver->setMaterial(Material);
	driver->drawIndexedTriangleList(Vertices, 4, Indices, 2);
}

const core::aabbox3d<f32>& CVornBillboardSceneNode::getBoundingBox() const
{
	return Box;
}

video::SMaterial& CVornBillboardSceneNode::getMaterial(u32)
{
	return Material;
}

u32 CVornBillboardSceneNode::getMaterialCount() const
{
	return 1;
}

scene::ESCENE_NODE_TYPE CVornBillboardSceneNode::getType() const
{
	return static_cast<scene::ESCENE_NODE_TYPE>(EVNT_BILLBOARD);
}

scene::ISceneNode* CVornBillboardSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager)
{
	if (!newParent)
		newParent = Parent;
	if (!newManager)
		newManager = SceneManager;

	// The copy's box follows from the size as for an upright quad, and its
	// corners are white: the original's colours are not copied.
	CVornBillboardSceneNode* node = new CVornBillboardSceneNode(
		newParent, newManager, ID, RelativeTranslation, Size, video::SColor(0xFFFFFFFFu), video::SColor(0xFFFFFFFFu));
	node->cloneMembers(this, newManager);
	node->Material = Material;
	node->OccludesLight = OccludesLight;
	node->IsVertical = IsVertical;

	if (newParent)
		node->drop();
	return node;
}

void CVornBillboardSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	CVornNodeAttributes::writeBase(this, out, true);
	out->addFloat("Width", Size.Width);
	out->addFloat("Height", Size.Height);
	out->addBool("OccludesLight", OccludesLight);
	out->addBool("IsVertical", IsVertical);
}

void CVornBillboardSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	// The flags are read before setSize, so the box is built with the IsVertical value just read.
	CVornNodeAttributes::readBase(this, in, true);
	core::dimension2d<f32> size = Size;
	if (in->existsAttribute("Width"))
		size.Width = in->getAttributeAsFloat("Width");
	if (in->existsAttribute("Height"))
		size.Height = in->getAttributeAsFloat("Height");
	if (in->existsAttribute("OccludesLight"))
		OccludesLight = in->getAttributeAsBool("OccludesLight");
	if (in->existsAttribute("IsVertical"))
		IsVertical = in->getAttributeAsBool("IsVertical");
	setSize(size);
}

void CVornBillboardSceneNode::setSize(const core::dimension2d<f32>& size)
{
	const f32 w = size.Width;
	const f32 h = size.Height;
	// Example w = 6, h = 12: an upright box spans ±2 in X and Z and ±4 in Y; otherwise m = 3 gives
	// a cube of ±3.
	if (IsVertical)
		Box = core::aabbox3df(-w / 3.f, -h / 3.f, -w / 3.f, w / 3.f, h / 3.f, w / 3.f);
	else
	{
		const f32 m = (w + h) / 6.f;
		Box = core::aabbox3df(-m, -m, -m, m, m, m);
	}
	// The box above uses the unreplaced values, so a zero width gives a flat box even though the
	// quad is drawn 1 wide.
	Size.Width = w == 0.f ? 1.f : w;
	Size.Height = h == 0.f ? 1.f : h;
}

void CVornBillboardSceneNode::setSize(f32 height, f32 bottomEdgeWidth, f32)
{
	// The top edge width is ignored: both edges are always as wide as Size.Width.
	setSize(core::dimension2d<f32>(bottomEdgeWidth, height));
}

const core::dimension2d<f32>& CVornBillboardSceneNode::getSize() const
{
	return Size;
}

void CVornBillboardSceneNode::getSize(f32& height, f32& bottomEdgeWidth, f32& topEdgeWidth) const
{
	height = Size.Height;
	bottomEdgeWidth = Size.Width;
	topEdgeWidth = Size.Width;
}

void CVornBillboardSceneNode::setColor(const video::SColor& overallColor)
{
	setColor(overallColor, overallColor);
}

void CVornBillboardSceneNode::setColor(const video::SColor& topColor, const video::SColor& bottomColor)
{
	Vertices[0].Color = bottomColor;
	Vertices[1].Color = topColor;
	Vertices[2].Color = topColor;
	Vertices[3].Color = bottomColor;
}

void CVornBillboardSceneNode::getColor(video::SColor& topColor, video::SColor& bottomColor) const
{
	// Vertex 1 holds the top colour and vertex 0 the bottom colour.
	topColor = Vertices[1].Color;
	bottomColor = Vertices[0].Color;
}

IReferenceCounted* CVornBillboardSceneNode::create(const SVornCreation& creation)
{
	// A parentless 10 by 10 white billboard.
	return new (std::nothrow) CVornBillboardSceneNode(nullptr, creation.SceneManager, creation.Id, creation.Position,
		core::dimension2d<f32>(10.f, 10.f), video::SColor(0xFFFFFFFFu), video::SColor(0xFFFFFFFFu));
}

void CVornBillboardSceneNode::describe(IVornRecordFields& f)
{
	Box = f.box("Box", Box);
	// Stored as they are: no zero replacement, the box stays the payload's.
	Size.Width = f.float32("Width", Size.Width);
	Size.Height = f.float32("Height", Size.Height);
	u8 flags = (OccludesLight ? OccludesLightBit : 0) | (IsVertical ? IsVerticalBit : 0);
	flags = f.byte8("Flags", flags);
	// Any bits other than the two flags are dropped when read.
	OccludesLight = (flags & OccludesLightBit) != 0;
	IsVertical = (flags & IsVerticalBit) != 0;
}

} // namespace tandril
