#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATORFOLLOWPATH_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATORFOLLOWPATH_H

#include "behaviours/CVornAnimator.h"
#include "format/SVornCreation.h"

#include <irrString.h>
#include <vector3d.h>

namespace tandril
{

class CVornPathSceneNode;

//! Moves its node along a path node found by name in TimeNeeded virtual
//! milliseconds (type 106), optionally turning it (or a camera's target)
//! into the direction of travel.
/** At the end of an open path it starts again, stops, or stops and makes a
named camera active once per pass over the end. A camera that only moves
while it is the active camera waits at the path's first point and starts
from the beginning each time it becomes active. The path is looked up by
name on every pass, so a path added or renamed later is picked up. */
class CVornAnimatorFollowPath : public CVornAnimator
{
public:
	//! What happens when an open path's end is reached.
	enum E_END_ACTION : irr::s32
	{
		EEA_START_AGAIN = 0,
		EEA_STOP = 1,
		EEA_SWITCH_TO_CAMERA = 2
	};

	explicit CVornAnimatorFollowPath(irr::scene::ISceneManager* manager);
	~CVornAnimatorFollowPath() override;

	// ISceneNodeAnimator
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override;
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	irr::s32 getTimeNeeded() const { return TimeNeeded; }
	void setTimeNeeded(irr::s32 milliseconds) { TimeNeeded = milliseconds; }
	bool getLookIntoMovementDirection() const { return LookIntoMovementDirection; }
	void setLookIntoMovementDirection(bool look) { LookIntoMovementDirection = look; }
	const irr::core::stringc& getPathToFollow() const { return PathToFollow; }
	void setPathToFollow(const irr::core::stringc& name) { PathToFollow = name; }
	bool getOnlyMoveWhenCameraActive() const { return OnlyMoveWhenCameraActive; }
	void setOnlyMoveWhenCameraActive(bool only) { OnlyMoveWhenCameraActive = only; }
	const irr::core::vector3df& getAdditionalRotation() const { return AdditionalRotation; }
	void setAdditionalRotation(const irr::core::vector3df& degrees) { AdditionalRotation = degrees; }
	irr::s32 getWhenEndReached() const { return WhenEndReached; }
	void setWhenEndReached(irr::s32 action) { WhenEndReached = action; }
	const irr::core::stringc& getCamera() const { return Camera; }
	void setCamera(const irr::core::stringc& name) { Camera = name; }
	irr::s32 getTimeDisplacement() const { return TimeDisplacement; }
	void setTimeDisplacement(irr::s32 milliseconds) { TimeDisplacement = milliseconds; }
	//! The path node followed, if one was found yet.
	CVornPathSceneNode* getPath() const { return Path; }

protected:
	void afterRead(CVornDeserializer* reader) override;

private:
	//! Holds the path named PathToFollow when there is one.
	void resolvePath();
	void setPath(CVornPathSceneNode* path);
	//! The path parameter for now, after the end rule of an open path.
	irr::f32 pathParameter(irr::u32 now);
	void switchCamera();
	void look(irr::scene::ISceneNode* node, irr::f32 f, const irr::core::vector3df& p) const;

	irr::s32 TimeNeeded = 5000;
	bool LookIntoMovementDirection = false;
	irr::core::stringc PathToFollow;
	bool OnlyMoveWhenCameraActive = true;
	irr::core::vector3df AdditionalRotation;
	irr::s32 WhenEndReached = EEA_START_AGAIN;
	irr::core::stringc Camera;
	irr::s32 TimeDisplacement = 0;

	//! Only compared, never dereferenced: a new node restarts the set-up.
	irr::scene::ISceneNode* Node = nullptr;
	bool NodeIsCamera = false;
	CVornPathSceneNode* Path = nullptr;
	irr::u32 StartTime = 0;
	bool Inactive = false;
	bool EndHandled = false;
};

} // namespace tandril

#endif
