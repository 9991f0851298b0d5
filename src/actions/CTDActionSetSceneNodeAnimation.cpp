/*
 * Chooses a frame range on a skinned animated mesh node and then sets its loop flag. The range is
 * one named in the document's own skinned mesh, all frames, or none. The target is resolved
 * through CTDTargetNode, and both execute and writeAttributes pass it through CTDNodeChecks and
 * skinnedMeshOf, so only skinned meshes are changed or offer their range names. readAttributes
 * keeps the stored values for attributes that are absent.
 */
#include "actions/CTDActionSetSceneNodeAnimation.h"

#include "actions/CTDNodeChecks.h"
#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"
#include "scene/CVornSkinnedMesh.h"

#include <IAnimatedMeshSceneNode.h>
#include <IAttributes.h>
#include <ISceneManager.h>

#include <new>
#include <vector>

using namespace irr;

namespace tandril
{

namespace
{

//! The target's mesh when it is skinned, else null.
scene::IAnimatedMesh* skinnedMeshOf(scene::IAnimatedMeshSceneNode* node)
{
	scene::IAnimatedMesh* mesh = node ? node->getMesh() : nullptr;
	return mesh && mesh->getMeshType() == scene::EAMT_SKINNED ? mesh : nullptr;
}

} // namespace

s32 CTDActionSetSceneNodeAnimation::getType() const
{
	return ETAT_SET_SCENE_NODE_ANIMATION;
}

ITDAction* CTDActionSetSceneNodeAnimation::clone() const
{
	CTDActionSetSceneNodeAnimation* copy = new CTDActionSetSceneNodeAnimation();
	copy->Target = Target;
	copy->Loop = Loop;
	copy->AnimationName = AnimationName;
	return copy;
}

void CTDActionSetSceneNodeAnimation::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	if (!current || !context.SceneManager)
		return;
	scene::ISceneNode* found = Target.resolve(current, context.SceneManager);
	if (!found)
	{
		// Only a missing node is reported; a node that is not a skinned animated mesh is skipped
		// silently.
		CTDNodeChecks::reportMissingTarget(context, "SetSceneNodeAnimation", MissingTargetReported);
		return;
	}
	scene::IAnimatedMeshSceneNode* node = CTDNodeChecks::asAnimatedMesh(found);
	scene::IAnimatedMesh* mesh = skinnedMeshOf(node);
	if (!mesh)
		return;
	// Only our own skinned meshes carry named ranges.
	const CVornSkinnedMesh* named = dynamic_cast<const CVornSkinnedMesh*>(mesh);
	// The named range is looked up first, so a range called "All" or "None" wins over the built-in
	// choices.
	if (const SNamedAnimationRange* range = named ? named->findAnimationRange(AnimationName.c_str()) : nullptr)
	{
		node->setFrameLoop(s32(range->FirstFrame), s32(range->LastFrame));
		// A range speed of 0 keeps the node's current animation speed.
		if (range->Speed != 0.f)
			node->setAnimationSpeed(range->Speed);
	}
	else if (AnimationName.equals_ignore_case("All"))
	{
		// Example: a mesh of 120 frames loops frames 0 to 120.
		node->setFrameLoop(0, s32(mesh->getFrameCount()));
		if (mesh->getAnimationSpeed() != 0.f)
			node->setAnimationSpeed(mesh->getAnimationSpeed());
	}
	else if (AnimationName.equals_ignore_case("None"))
		node->setFrameLoop(0, 0);
	else
		return;
	// An unknown name has already returned, so frames and loop mode stay untouched in that case.
	node->setLoopMode(Loop);
}

void CTDActionSetSceneNodeAnimation::writeAttributes(io::IAttributes* out, scene::ISceneManager* manager) const
{
	Target.writeAttribute(out, "Change which SceneNode", manager);
	out->addBool("Loop", Loop);
	const CVornSkinnedMesh* named = nullptr;
	// With UseCurrentNode no node is known while editing, so the name is written as plain text.
	if (manager && !Target.UseCurrentNode)
		named = dynamic_cast<const CVornSkinnedMesh*>(
			skinnedMeshOf(CTDNodeChecks::asAnimatedMesh(Target.resolve(nullptr, manager))));
	if (!named)
	{
		out->addString("Animation Name", AnimationName.c_str());
		return;
	}
	// The literals point into the mesh's range names and must stay valid until addEnum returns.
	// The list ends with null.
	std::vector<const c8*> literals;
	for (u32 i = 0; i < named->getAnimationRangeCount(); ++i)
		literals.push_back(named->getAnimationRange(i)->Name.c_str());
	literals.push_back(nullptr);
	out->addEnum("Animation Name", AnimationName.c_str(), literals.data());
}

void CTDActionSetSceneNodeAnimation::readAttributes(io::IAttributes* in, scene::ISceneManager* manager)
{
	Target.readAttribute(in, "Change which SceneNode", manager);
	if (in->existsAttribute("Loop"))
		Loop = in->getAttributeAsBool("Loop");
	if (in->existsAttribute("Animation Name"))
		AnimationName = in->getAttributeAsString("Animation Name");
}

void CTDActionSetSceneNodeAnimation::describe(IVornRecordFields& f)
{
	// Unlike most of these actions, the reserved field comes last; the order is the record layout.
	Target.describe(f, "TargetId", "UseCurrentNode");
	Loop = f.bool8("Loop", Loop);
	AnimationName = f.string("AnimationName", AnimationName);
	f.reserved();
}

IReferenceCounted* CTDActionSetSceneNodeAnimation::create(const SVornCreation&)
{
	return new (std::nothrow) CTDActionSetSceneNodeAnimation();
}

} // namespace tandril
