/*
 * Provides the fixture behind the physics tests. SetUp records the device's log through
 * CPhysicsLog at warning level and builds a manual clock with an ODE simulation on it; run then
 * advances that clock and updates the simulation frame by frame. The world helpers turn triangle
 * lists into an engine mesh, wrap it in the scene manager's selector and hand it to the
 * simulation. restart and TearDown drop both the clock and the simulation; the clock is created
 * first because the simulation is given it.
 */
#include "physics/CPhysicsTest.h"

#include <ILogger.h>
#include <ISceneManager.h>
#include <SMesh.h>
#include <SMeshBuffer.h>

#include <cmath>

using namespace irr;

namespace tandril::test
{

bool CPhysicsLog::OnEvent(const SEvent& event)
{
	// Only log text events are kept; true is returned for every event, text or not.
	if (event.EventType == EET_LOG_TEXT_EVENT)
		Lines.push_back(event.LogEvent.Text);
	return true;
}

bool CPhysicsLog::contains(const std::string& text) const
{
	// Matches substrings, so part of a message is enough; with nothing logged the answer is false.
	for (const std::string& line : Lines)
		if (line.find(text) != std::string::npos)
			return true;
	return false;
}

void CPhysicsTest::SetUp()
{
	CNullDeviceTest::SetUp();
	Device->setEventReceiver(&Log);
	// Lines below warning level are not logged, so Lines holds only warnings and errors.
	Device->getLogger()->setLogLevel(ELL_WARNING);
	// Both pointers are still null here, so restart only builds.
	restart();
}

void CPhysicsTest::TearDown()
{
	// Both objects are dropped before the base tears the device down, since the simulation was
	// built on Device.
	if (Simulation)
		Simulation->drop();
	if (Clock)
		Clock->drop();
	Simulation = nullptr;
	Clock = nullptr;
	// Log is a member of this fixture, so the device must stop pointing at it before the fixture
	// goes.
	if (Device)
		Device->setEventReceiver(nullptr);
	CNullDeviceTest::TearDown();
}

void CPhysicsTest::restart()
{
	if (Simulation)
		Simulation->drop();
	if (Clock)
		Clock->drop();
	// A new clock starts at 0, so after restart time begins again from zero.
	Clock = new CManualClock();
	Simulation = new CODEPhysicsSimulation(Device, Clock);
}

void CPhysicsTest::run(int frames, u32 frameMs)
{
	for (int i = 0; i < frames; ++i)
	{
		// The clock moves before each update, so every update sees frameMs elapsed; run(3) with
		// the default 17 moves the clock 51 ms.
		Clock->advance(frameMs);
		Simulation->update();
	}
}

scene::ITriangleSelector* CPhysicsTest::createMeshSelector(const Triangles& triangles)
{
	scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
	for (const core::triangle3df& triangle : triangles)
		for (const core::vector3df& corner : {triangle.pointA, triangle.pointB, triangle.pointC})
		{
			// Each corner gets its own vertex, so the indices count 0, 1, 2 and so on; u16 indices
			// cover at most 65536 vertices, which is 21845 triangles.
			buffer->Indices.push_back(u16(buffer->Vertices.size()));
			buffer->Vertices.push_back(video::S3DVertex(corner, core::vector3df(0, 1, 0), video::SColor(255, 255, 255, 255),
				core::vector2df(0, 0)));
		}
	buffer->recalculateBoundingBox();
	scene::SMesh* mesh = new scene::SMesh();
	mesh->addMeshBuffer(buffer);
	// The mesh now holds the buffer, so dropping here leaves the mesh as its only owner.
	buffer->drop();
	mesh->recalculateBoundingBox();
	scene::ITriangleSelector* selector = Device->getSceneManager()->createTriangleSelector(mesh, nullptr);
	// The selector is returned to the caller, who must drop it.
	mesh->drop();
	return selector;
}

void CPhysicsTest::setWorld(const Triangles& triangles)
{
	scene::ITriangleSelector* selector = createMeshSelector(triangles);
	Simulation->setWorld(selector);
	// The simulation keeps its own reference to the world, so this drop does not destroy the
	// selector.
	selector->drop();
}

CPhysicsTest::Triangles CPhysicsTest::quad(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c,
	const core::vector3df& d)
{
	// The two triangles share the diagonal a to c and keep the winding of a b c d.
	return {core::triangle3df(a, b, c), core::triangle3df(a, c, d)};
}

CPhysicsTest::Triangles CPhysicsTest::floor(f32 y, f32 halfSize)
{
	const f32 h = halfSize;
	// Seen from above, the corners (-h,-h), (-h,h), (h,h), (h,-h) run clockwise, so the square
	// faces up.
	return quad(core::vector3df(-h, y, -h), core::vector3df(-h, y, h), core::vector3df(h, y, h), core::vector3df(h, y, -h));
}

CPhysicsTest::Triangles CPhysicsTest::slope(f32 degrees, f32 halfSize)
{
	const f32 h = halfSize;
	// With 45 degrees and h 50, rise is 50: the -x edge sits at y 50 and the +x edge at y -50, a
	// drop of 100 over a run of 100.
	const f32 rise = h * std::tan(degrees * core::DEGTORAD);
	return quad(core::vector3df(-h, rise, -h), core::vector3df(-h, rise, h), core::vector3df(h, -rise, h),
		core::vector3df(h, -rise, -h));
}

} // namespace tandril::test
