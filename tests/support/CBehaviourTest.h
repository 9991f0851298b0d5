#ifndef TANDRIL_TESTS_SUPPORT_CBEHAVIOURTEST_H
#define TANDRIL_TESTS_SUPPORT_CBEHAVIOURTEST_H

#include "support/CNullDeviceTest.h"

#include <ICursorControl.h>
#include <position2d.h>
#include <vector3d.h>

#include <string>
#include <vector>

namespace irr::scene
{
class ISceneManager;
class ISceneNode;
} // namespace irr::scene

namespace tandril
{
class CManualClock;
class CTDActionHandler;
class CVornCameraSceneNode;
class CVornMeshSceneNode;
class CVornSceneManagerExtension;
} // namespace tandril

namespace tandril::test
{

//! What counting actions saw: one entry per run, the current node's name.
struct SActionLog
{
	std::vector<std::string> CurrentNodes;
	std::vector<const irr::scene::ISceneManager*> Managers;
	std::size_t count() const { return CurrentNodes.size(); }
};

//! A cursor that stays where the test puts it.
class CTestCursor : public irr::gui::ICursorControl
{
public:
	void setVisible(bool visible) override { Visible = visible; }
	bool isVisible() const override { return Visible; }
	void setPosition(const irr::core::position2d<irr::f32>&) override {}
	void setPosition(irr::f32, irr::f32) override {}
	void setPosition(const irr::core::position2d<irr::s32>& position) override { Position = position; }
	void setPosition(irr::s32 x, irr::s32 y) override { Position = irr::core::position2d<irr::s32>(x, y); }
	const irr::core::position2d<irr::s32>& getPosition() override { return Position; }
	irr::core::position2d<irr::f32> getRelativePosition() override { return {0.f, 0.f}; }
	void setReferenceRect(irr::core::rect<irr::s32>* = 0) override {}

private:
	bool Visible = true;
	irr::core::position2d<irr::s32> Position;
};

//! A scene manager of its own with the extension on a manual clock and an
//! active camera at (0, 0, -20) looking at the origin.
class CBehaviourTest : public CNullDeviceTest
{
protected:
	//! Real time at the start; 0 would read as "no event".
	static constexpr irr::u32 StartRealTime = 50000;

	void SetUp() override;
	void TearDown() override;

	//! A mesh node with a cube of the given edge at position, under the root.
	CVornMeshSceneNode* addCube(const char* name, const irr::core::vector3df& position, irr::f32 size = 2.f);
	//! A square of edge size facing -z (towards the camera), at position.
	CVornMeshSceneNode* addWall(
		const char* name, const irr::core::vector3df& position, irr::f32 size, bool facingCamera = true);
	//! A right triangle filling the lower left half of a size-square facing -z.
	CVornMeshSceneNode* addTriangle(const char* name, const irr::core::vector3df& position, irr::f32 size);

	//! One frame of the scene manager through the extension.
	void frame();
	void advance(irr::u32 milliseconds);
	//! Where a world point appears on the screen (after a frame).
	irr::core::position2di screenOf(const irr::core::vector3df& point);
	//! The given mouse event at a position, through the extension.
	bool postMouse(irr::EMOUSE_INPUT_EVENT kind, irr::core::position2di at = {0, 0});
	bool postKey(irr::EKEY_CODE key, bool pressedDown);
	void setEditorMode(bool on);

	//! A new list with `count` counting actions writing to log.
	CTDActionHandler* countingList(SActionLog& log, int count = 1);

	irr::scene::ISceneManager* Manager = nullptr;
	CVornSceneManagerExtension* Extension = nullptr;
	CManualClock* Clock = nullptr;
	CVornCameraSceneNode* Camera = nullptr;
};

} // namespace tandril::test

#endif
