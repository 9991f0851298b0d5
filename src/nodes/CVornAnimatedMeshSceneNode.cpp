/*
 * Plays an animated mesh's frame loop by itself. OnAnimate records the time and, while the node is
 * visible, frameAt turns the time since BeginFrameTime into CurrentFrameNr. render then poses a
 * skinned mesh at that fractional frame, or picks a whole frame from other meshes, and draws only
 * the buffers whose material belongs to the current pass. setFrameLoop orders and clamps the
 * range, and setCurrentFrame moves BeginFrameTime back so that the clock reaches the chosen frame.
 * The mesh, timer and end callback are grabbed when taken and dropped when replaced or destroyed.
 */
#include "nodes/CVornAnimatedMeshSceneNode.h"

#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "format/IVornRecordFields.h"
#include "nodes/CVornNodeAttributes.h"
#include "nodes/CVornNodeMaterials.h"
#include "nodes/EVornNodeType.h"
#include "scene/CVornMeshReader.h"
#include "scene/CVornSkinnedMesh.h"

#include <IAttributes.h>
#include <IMeshCache.h>
#include <ISceneManager.h>
#include <ITimer.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <cmath>
#include <new>
#include <utility>
#include <vector>

using namespace irr;

namespace tandril
{

namespace
{

// Choices offered by the "Animation" enum; deserializeAttributes acts on "All" and "None" and
// ignores any other name that is not a range.
const c8* const EditName = "<edit>";
const c8* const AllName = "All";
const c8* const NoneName = "None";

// Named ranges exist only on skinned meshes of this class; other meshes, including skinned ones
// that fail the cast, give null.
const CVornSkinnedMesh* rangesOf(scene::IAnimatedMesh* mesh)
{
	if (!mesh || mesh->getMeshType() != scene::EAMT_SKINNED)
		return nullptr;
	return dynamic_cast<const CVornSkinnedMesh*>(mesh);
}

} // namespace

// Timer is stored and grabbed before setMesh runs, because setMesh reaches now() through
// setFrameLoop and setCurrentFrame.
CVornAnimatedMeshSceneNode::CVornAnimatedMeshSceneNode(scene::IAnimatedMesh* mesh, scene::ISceneNode* parent,
													   scene::ISceneManager* manager, s32 id, ITimer* timer,
													   const core::vector3df& position,
													   const core::vector3df& rotation, const core::vector3df& scale)
	: scene::IAnimatedMeshSceneNode(parent, manager, id, position, rotation, scale), Mesh(0), Timer(timer),
	  EndCallback(0), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f), BeginFrameTime(timer ? timer->getTime() : 0),
	  LastTimeMs(BeginFrameTime), StartFrame(0), EndFrame(0), FramesPerSecond(0.25f), CurrentFrameNr(0.f),
	  TransitionTime(0), JointMode(0), Looping(true), ReadOnlyMaterials(false), RenderFromIdentity(false)
{
	if (Timer)
		Timer->grab();
	setMesh(mesh);
}

CVornAnimatedMeshSceneNode::~CVornAnimatedMeshSceneNode()
{
	if (EndCallback)
		EndCallback->drop();
	if (Mesh)
		Mesh->drop();
	if (Timer)
		Timer->drop();
}

// Without a timer, the time falls back to the last value OnAnimate received.
u32 CVornAnimatedMeshSceneNode::now() const
{
	return Timer ? Timer->getTime() : LastTimeMs;
}

// The new mesh is grabbed before the old one is dropped, so setting the same mesh again cannot
// free it. Materials come from frame 0, and the loop is reset to the whole mesh: the end of
// frameCount is clamped to frameCount - 1.
void CVornAnimatedMeshSceneNode::setMesh(scene::IAnimatedMesh* mesh)
{
	if (!mesh)
		return;
	mesh->grab();
	if (Mesh)
		Mesh->drop();
	Mesh = mesh;
	Box = Mesh->getBoundingBox();

	CVornNodeMaterials::copyFrom(Mesh->getMesh(0), Materials);
	setFrameLoop(0, s32(Mesh->getFrameCount()));
	if (Mesh->getMeshType() == scene::EAMT_SKINNED && Mesh->getAnimationSpeed() != 0.f)
		setAnimationSpeed(Mesh->getAnimationSpeed());
}

scene::IAnimatedMesh* CVornAnimatedMeshSceneNode::getMesh()
{
	return Mesh;
}

// A reversed pair is swapped. Example with 10 frames (last = 9): setFrameLoop(12, 3) gives Start 3
// and End clamp(12, 3, 9) = 9. The current frame always restarts at Start.
bool CVornAnimatedMeshSceneNode::setFrameLoop(s32 begin, s32 end)
{
	if (!Mesh)
		return false;
	const s32 last = s32(Mesh->getFrameCount()) - 1;
	if (end < begin)
	{
		StartFrame = core::s32_clamp(end, 0, last);
		EndFrame = core::s32_clamp(begin, StartFrame, last);
	}
	else
	{
		StartFrame = core::s32_clamp(begin, 0, last);
		EndFrame = core::s32_clamp(end, StartFrame, last);
	}
	setCurrentFrame(f32(StartFrame));
	return true;
}

void CVornAnimatedMeshSceneNode::setCurrentFrame(f32 frame)
{
	// Offsets are in milliseconds because the speed is in frames per millisecond. Example: Start
	// 0, frame 5 and speed 0.25 give an offset of 20, so BeginFrameTime = now - 20 and
	// frameAt(now) = 0 + 20 × 0.25 = 5.
	CurrentFrameNr = std::isfinite(frame) ? core::clamp(frame, f32(StartFrame), f32(EndFrame)) : f32(StartFrame);
	// A speed of 0 shows the frame without moving: nothing to offset. A tiny
	// speed puts the start as far back as the clock reaches.
	const f32 offset = isMoving() ? (CurrentFrameNr - f32(StartFrame)) / FramesPerSecond : 0.f;
	// The offset is clamped to the s32 range before the cast, and the unsigned subtraction wraps
	// instead of failing.
	BeginFrameTime = now() - u32(s32(core::clamp(f64(offset), -2147483647.0, 2147483647.0)));
}

bool CVornAnimatedMeshSceneNode::isMoving() const
{
	// A speed that is not a finite number (a document's, say) stands still.
	return FramesPerSecond != 0.f && std::isfinite(FramesPerSecond);
}

f32 CVornAnimatedMeshSceneNode::frameAt(u32 timeMs)
{
	if (StartFrame == EndFrame || !isMoving())
		return f32(StartFrame);

	// Unsigned subtraction still gives the right elapsed time after the clock wraps.
	const u32 elapsed = timeMs - BeginFrameTime;
	if (Looping)
	{
		// Truncated to whole milliseconds; a loop longer than the clock's
		// range lasts as long as the range.
		const f32 span = std::fabs(f32(EndFrame - StartFrame) / FramesPerSecond);
		// Example: Start 0, End 10 and speed 0.25 give a span of 40 ms. At 50 ms elapsed, d = 10
		// and the frame is 2.5.
		const u32 length = span >= 4294967296.f ? 0xFFFFFFFFu : u32(span);
		// A loop that lasts less than a millisecond stands on Start, which also keeps the modulo
		// from dividing by zero.
		if (length == 0)
			return f32(StartFrame);
		const u32 d = elapsed % length;
		if (FramesPerSecond > 0.f)
			return f32(StartFrame) + f32(d) * FramesPerSecond;
		// A negative speed plays backward from End.
		return f32(EndFrame) - f32(d) * -FramesPerSecond;
	}

	if (FramesPerSecond > 0.f)
	{
		const f32 frame = f32(StartFrame) + f32(elapsed) * FramesPerSecond;
		if (frame <= f32(EndFrame))
			return frame;
		// Once past the end, the callback is told on every step that reaches this point, not only
		// on the first one.
		if (EndCallback)
			EndCallback->OnAnimationEnd(this);
		return f32(EndFrame);
	}
	const f32 frame = f32(EndFrame) - f32(elapsed) * -FramesPerSecond;
	if (frame >= f32(StartFrame))
		return frame;
	if (EndCallback)
		EndCallback->OnAnimationEnd(this);
	return f32(StartFrame);
}

void CVornAnimatedMeshSceneNode::OnAnimate(u32 timeMs)
{
	// LastTimeMs is kept even while the node is hidden. Because the clock keeps running, a hidden
	// animation jumps ahead when it is shown again.
	LastTimeMs = timeMs;
	if (IsVisible)
		CurrentFrameNr = frameAt(timeMs);
	ISceneNode::OnAnimate(timeMs);
}

void CVornAnimatedMeshSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;
	CVornNodeMaterials::registerForRendering(
		this, SceneManager, Materials.size(), [this](u32 i) { return &Materials[i]; });
	ISceneNode::OnRegisterSceneNode();
}

scene::IMesh* CVornAnimatedMeshSceneNode::currentFrameMesh()
{
	if (!Mesh)
		return 0;
	if (Mesh->getMeshType() == scene::EAMT_SKINNED)
	{
		// Joints at the fractional frame, as the engine's own node poses
		// them: a slow animation moves at every frame drawn, not only when
		// it reaches the next whole frame. Frame -1 asks for the mesh as posed.
		scene::ISkinnedMesh* skinned = static_cast<scene::ISkinnedMesh*>(Mesh);
		skinned->animateMesh(CurrentFrameNr, 1.f);
		skinned->skinMesh();
		return Mesh->getMesh(-1);
	}
	// Non-skinned meshes are given the frame truncated to a whole number, full detail, and the
	// loop bounds.
	return Mesh->getMesh(s32(CurrentFrameNr), 255, StartFrame, EndFrame);
}

void CVornAnimatedMeshSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	scene::IMesh* mesh = driver ? currentFrameMesh() : 0;
	if (!mesh)
		return;
	// The box follows the posed mesh, so it changes from frame to frame.
	Box = mesh->getBoundingBox();

	const bool transparentPass = SceneManager->getSceneNodeRenderPass() == scene::ESNRP_TRANSPARENT;
	scene::ISkinnedMesh* skinned =
		Mesh->getMeshType() == scene::EAMT_SKINNED ? static_cast<scene::ISkinnedMesh*>(Mesh) : 0;
	const core::matrix4 base = RenderFromIdentity ? core::IdentityMatrix : AbsoluteTransformation;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i);
		// A buffer without a material, or whose material's transparency does not match the pass,
		// is skipped; each buffer is drawn in only one of the two passes.
		if (!buffer || i >= Materials.size() ||
			CVornNodeMaterials::isTransparent(driver, Materials[i]) != transparentPass)
			continue;
		core::matrix4 world = base;
		// Skinned buffers add their own transformation on top of the node's.
		if (skinned && i < skinned->getMeshBuffers().size() && skinned->getMeshBuffers()[i])
			world = base * skinned->getMeshBuffers()[i]->Transformation;
		driver->setTransform(video::ETS_WORLD, world);
		driver->setMaterial(Materials[i]);
		driver->drawMeshBuffer(buffer);
	}
	// Restores the node's transform so that later drawing does not inherit a buffer's transform.
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
}

const core::aabbox3d<f32>& CVornAnimatedMeshSceneNode::getBoundingBox() const
{
	return Box;
}

video::SMaterial& CVornAnimatedMeshSceneNode::getMaterial(u32 i)
{
	// An index out of range gets ScratchMaterial rather than an error.
	return CVornNodeMaterials::at(Materials, i, ScratchMaterial);
}

u32 CVornAnimatedMeshSceneNode::getMaterialCount() const
{
	return Materials.size();
}

scene::ESCENE_NODE_TYPE CVornAnimatedMeshSceneNode::getType() const
{
	return static_cast<scene::ESCENE_NODE_TYPE>(EVNT_ANIMATED_MESH);
}

void CVornAnimatedMeshSceneNode::setAnimationSpeed(f32 framesPerSecond)
{
	// Not a number or infinite (from a script, say): refused, the speed stays.
	if (std::isfinite(framesPerSecond))
		FramesPerSecond = framesPerSecond;
}

f32 CVornAnimatedMeshSceneNode::getAnimationSpeed() const
{
	return FramesPerSecond;
}

scene::IShadowVolumeSceneNode* CVornAnimatedMeshSceneNode::addShadowVolumeSceneNode(const scene::IMesh*, s32, bool,
																					  f32)
{
	return 0;
}

scene::IBoneSceneNode* CVornAnimatedMeshSceneNode::getJointNode(const c8*)
{
	return 0;
}

scene::IBoneSceneNode* CVornAnimatedMeshSceneNode::getJointNode(u32)
{
	return 0;
}

u32 CVornAnimatedMeshSceneNode::getJointCount() const
{
	// Joint counts come only from skinned meshes; any other mesh reports none.
	if (!Mesh || Mesh->getMeshType() != scene::EAMT_SKINNED)
		return 0;
	return static_cast<scene::ISkinnedMesh*>(Mesh)->getJointCount();
}

bool CVornAnimatedMeshSceneNode::setMD2Animation(scene::EMD2_ANIMATION_TYPE)
{
	return false;
}

bool CVornAnimatedMeshSceneNode::setMD2Animation(const c8*)
{
	return false;
}

f32 CVornAnimatedMeshSceneNode::getFrameNr() const
{
	return CurrentFrameNr;
}

s32 CVornAnimatedMeshSceneNode::getStartFrame() const
{
	return StartFrame;
}

s32 CVornAnimatedMeshSceneNode::getEndFrame() const
{
	return EndFrame;
}

void CVornAnimatedMeshSceneNode::setLoopMode(bool playAnimationLooped)
{
	Looping = playAnimationLooped;
}

bool CVornAnimatedMeshSceneNode::getLoopMode() const
{
	return Looping;
}

void CVornAnimatedMeshSceneNode::setAnimationEndCallback(scene::IAnimationEndCallBack* callback)
{
	if (callback == EndCallback)
		return;
	if (callback)
		callback->grab();
	if (EndCallback)
		EndCallback->drop();
	EndCallback = callback;
}

void CVornAnimatedMeshSceneNode::setReadOnlyMaterials(bool readonly)
{
	ReadOnlyMaterials = readonly;
}

bool CVornAnimatedMeshSceneNode::isReadOnlyMaterials() const
{
	return ReadOnlyMaterials;
}

const scene::SMD3QuaternionTag* CVornAnimatedMeshSceneNode::getMD3TagTransformation(const core::stringc&)
{
	return 0;
}

void CVornAnimatedMeshSceneNode::setJointMode(scene::E_JOINT_UPDATE_ON_RENDER mode)
{
	JointMode = u8(mode);
}

void CVornAnimatedMeshSceneNode::setTransitionTime(f32 seconds)
{
	// Example: 0.0125 s gives floor(12.5) = 12 ms. Negative values give 0.
	const f32 ms = std::floor(seconds * 1000.f);
	TransitionTime = ms > 0.f ? u32(ms) : 0;
	setJointMode(scene::EJUOR_CONTROL);
}

// The flag is ignored; the joints are posed at the current frame.
void CVornAnimatedMeshSceneNode::animateJoints(bool)
{
	if (Mesh && Mesh->getMeshType() == scene::EAMT_SKINNED)
		static_cast<scene::ISkinnedMesh*>(Mesh)->animateMesh(CurrentFrameNr, 1.f);
}

void CVornAnimatedMeshSceneNode::setRenderFromIdentity(bool on)
{
	RenderFromIdentity = on;
}

const SNamedAnimationRange* CVornAnimatedMeshSceneNode::findCurrentNamedAnimation() const
{
	const CVornSkinnedMesh* ranges = rangesOf(Mesh);
	if (!ranges)
		return nullptr;
	const s32 last = s32(Mesh->getFrameCount()) - 1;
	for (u32 i = 0; i < ranges->getAnimationRangeCount(); ++i)
	{
		const SNamedAnimationRange* range = ranges->getAnimationRange(i);
		s32 begin = s32(range->FirstFrame);
		s32 end = s32(range->LastFrame);
		if (end < begin)
			std::swap(begin, end);
		// Each range is normalized as setFrameLoop would normalize it, so a range that was clamped
		// when set still matches. The first match wins.
		const s32 start = core::s32_clamp(begin, 0, last);
		if (start == StartFrame && core::s32_clamp(end, start, last) == EndFrame)
			return range;
	}
	return nullptr;
}

scene::ISceneNode* CVornAnimatedMeshSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager)
{
	if (!newParent)
		newParent = Parent;
	if (!newManager)
		newManager = SceneManager;

	// The constructor's setMesh resets the loop and materials, so the copied fields below must be
	// assigned after it. The end callback is not carried over.
	CVornAnimatedMeshSceneNode* node = new CVornAnimatedMeshSceneNode(Mesh, newParent, newManager, ID, Timer,
																	  RelativeTranslation, RelativeRotation,
																	  RelativeScale);
	node->cloneMembers(this, newManager);
	node->Materials = Materials;
	node->Box = Box;
	node->BeginFrameTime = BeginFrameTime;
	node->LastTimeMs = LastTimeMs;
	node->StartFrame = StartFrame;
	node->EndFrame = EndFrame;
	node->FramesPerSecond = FramesPerSecond;
	node->CurrentFrameNr = CurrentFrameNr;
	node->JointMode = JointMode;
	node->TransitionTime = TransitionTime;
	node->Looping = Looping;
	node->ReadOnlyMaterials = ReadOnlyMaterials;
	node->RenderFromIdentity = RenderFromIdentity;

	// A parent holds its own reference, so the one from new is released. Without a parent, the
	// caller keeps it.
	if (newParent)
		node->drop();
	return node;
}

void CVornAnimatedMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	CVornNodeAttributes::writeBase(this, out, true);
	out->addBool("Looping", Looping);
	// Written per second (×1000); deserializeAttributes scales it back by 0.001.
	out->addFloat("FramesPerSecond", FramesPerSecond * 1000.f);

	std::vector<const c8*> names;
	if (const CVornSkinnedMesh* ranges = rangesOf(Mesh))
		for (u32 i = 0; i < ranges->getAnimationRangeCount(); ++i)
			names.push_back(ranges->getAnimationRange(i)->Name.c_str());
	names.push_back(EditName);
	names.push_back(AllName);
	names.push_back(NoneName);
	// addEnum needs a null-terminated list. The name pointers point into the mesh's ranges.
	names.push_back(0);

	out->addEnum("Animation", getAnimationName(), names.data());
}

const c8* CVornAnimatedMeshSceneNode::getAnimationName() const
{
	const SNamedAnimationRange* current = findCurrentNamedAnimation();
	// A loop that matches no range reads "All" whenever it spans more than one frame, even when it
	// does not cover the whole mesh.
	return current ? current->Name.c_str() : (StartFrame != EndFrame ? AllName : NoneName);
}

void CVornAnimatedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	CVornNodeAttributes::readBase(this, in, true);
	if (in->existsAttribute("Looping"))
		Looping = in->getAttributeAsBool("Looping");
	if (in->existsAttribute("FramesPerSecond"))
		setAnimationSpeed(in->getAttributeAsFloat("FramesPerSecond") * 0.001f);
	if (!in->existsAttribute("Animation"))
		return;

	const core::stringc name = in->getAttributeAsString("Animation");
	const CVornSkinnedMesh* ranges = rangesOf(Mesh);
	const SNamedAnimationRange* range = ranges ? ranges->findAnimationRange(name.c_str()) : nullptr;
	if (range)
	{
		// The current range is left alone, because setFrameLoop would restart it at its first
		// frame.
		if (range == findCurrentNamedAnimation())
			return;
		if (range->Speed != 0.f)
			setAnimationSpeed(range->Speed);
		setFrameLoop(s32(range->FirstFrame), s32(range->LastFrame));
	}
	else if (name == NoneName)
	{
		// The loop becomes frame 0 alone, which frameAt shows without moving.
		setFrameLoop(0, 0);
	}
	else if (name == AllName && ranges)
	{
		const s32 last = s32(Mesh->getFrameCount()) - 1;
		if (StartFrame == 0 && EndFrame == last)
			return;
		if (Mesh->getAnimationSpeed() != 0.f)
			setAnimationSpeed(Mesh->getAnimationSpeed());
		setFrameLoop(0, last);
	}
}

// The order written here is the order readContent reads and describe lists; the two zero ints fill
// the reserved slots.
void CVornAnimatedMeshSceneNode::writeContent(CVornSerializer* writer) const
{
	if (!writer)
		return;
	writer->writeBox(Box);
	writer->writeBool(ReadOnlyMaterials);
	writer->writeInt(0);
	writer->writeInt(StartFrame);
	writer->writeInt(EndFrame);
	writer->writeFloat(FramesPerSecond);
	writer->writeByte(JointMode);
	writer->writeBool(Looping);
	writer->writeInt(0);
	core::stringc meshName;
	// With no mesh or no cache, an empty name is written.
	if (Mesh && SceneManager && SceneManager->getMeshCache())
		meshName = SceneManager->getMeshCache()->getMeshName(Mesh).getPath();
	writer->writeMeshReference(meshName);
}

void CVornAnimatedMeshSceneNode::readContent(CVornDeserializer* reader)
{
	if (!reader)
		return;
	Box = reader->readBox();
	ReadOnlyMaterials = reader->readBool();
	reader->readInt();
	const s32 start = reader->readInt();
	const s32 end = reader->readInt();
	const f32 speed = reader->readFloat();
	JointMode = reader->readByte();
	Looping = reader->readBool();
	reader->readInt();
	// The mesh is set before the loop: setFrameLoop needs a mesh to clamp against, and setMesh
	// would reset the loop.
	setMesh(CVornMeshReader::readMeshReference(reader));
	setFrameLoop(start, end);
	// Assigned directly, after the loop is set. A non-finite value is kept here, and isMoving
	// treats it as standing still.
	FramesPerSecond = speed;
}

IReferenceCounted* CVornAnimatedMeshSceneNode::create(const SVornCreation& creation)
{
	// Returns null if allocation fails. With no mesh, the frames stay 0 until readContent supplies
	// one.
	return new (std::nothrow) CVornAnimatedMeshSceneNode(nullptr, nullptr, creation.SceneManager, creation.Id,
		creation.Device ? creation.Device->getTimer() : nullptr, creation.Position, creation.Rotation, creation.Scale);
}

void CVornAnimatedMeshSceneNode::describe(IVornRecordFields& f)
{
	// The mesh is a record of its own, found by name: readContent resolves it
	// and applies the loop; this list is what the authoring tool walks.
	Box = f.box("Box", Box);
	ReadOnlyMaterials = f.bool8("ReadOnlyMaterials", ReadOnlyMaterials);
	// Matches the first reserved int in writeContent.
	f.reserved();
	StartFrame = f.int32("StartFrame", StartFrame);
	EndFrame = f.int32("EndFrame", EndFrame);
	FramesPerSecond = f.float32("FramesPerSecond", FramesPerSecond);
	JointMode = f.byte8("JointMode", JointMode);
	Looping = f.bool8("Looping", Looping);
	f.reserved();
	// Only the name is listed; the mesh is read as a record of its own.
	f.meshReference("Mesh");
}

} // namespace tandril
