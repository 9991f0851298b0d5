#ifndef TANDRIL_DOCUMENT_CVORNSCENE_H
#define TANDRIL_DOCUMENT_CVORNSCENE_H

#include <IReferenceCounted.h>
#include <SColor.h>
#include <irrString.h>

namespace irr::scene
{
class ICameraSceneNode;
class IMetaTriangleSelector;
class ISceneManager;
} // namespace irr::scene

namespace tandril
{

class IVornRecordFields;

class CVornDeserializer;
class CVornSerializer;

//! One page of a presentation: a named node tree in a scene manager of its own.
/** The scene holds no per-frame logic; the player draws its scene manager.
The background colour lives in the scene manager's extension. */
class CVornScene : public irr::IReferenceCounted
{
public:
	//! The fields every scene record starts with, for the type registry.
	static void describeBaseRecord(IVornRecordFields& fields);

	//! Chunk tags of the scene record.

	//! Takes a reference to the scene manager (may be null) and gives it the
	//! engine additions when it has none yet.
	explicit CVornScene(irr::scene::ISceneManager* sceneManager);
	~CVornScene() override;

	CVornScene(const CVornScene&) = delete;
	CVornScene& operator=(const CVornScene&) = delete;

	//! 0 for a 3D scene, 1 for a panorama.
	virtual irr::s32 getSceneType() const;

	//! Empties the scene: every node and the active camera go.
	virtual void resetScene();

	//! Writes the scene record (the children of the document's scene chunk).
	virtual void writeScene(CVornSerializer* writer);

	//! Reads the base record: the name chunk when it comes next. With
	//! keepSettings the name and colour are read and thrown away.
	virtual void readScene(CVornDeserializer* reader, bool keepSettings);

	irr::scene::ISceneManager* getSceneManager() const { return SceneManager; }
	const irr::core::stringc& getName() const { return Name; }

	//! The scene manager's background colour, 0 without a scene manager.
	irr::video::SColor getBackgroundColor() const;
	void setBackgroundColor(irr::video::SColor color);

	//! The meta selector over the colliding mesh nodes (one reference for the
	//! caller), null without a scene manager. With setNodeSelectors, a node
	//! without a selector of its own gets the one made for it.
	irr::scene::IMetaTriangleSelector* buildCollisionWorld(bool setNodeSelectors);

	//! The first camera node, depth-first, that is marked to start; null when none.
	irr::scene::ICameraSceneNode* findStartCamera() const;

protected:
	//! The scene graph chunk, whose header has just been read.
	void readSceneGraph(CVornDeserializer* reader);
	void writeSceneGraph(CVornSerializer* writer);

	irr::core::stringc Name;
	irr::scene::ISceneManager* SceneManager;
};

} // namespace tandril

#endif
