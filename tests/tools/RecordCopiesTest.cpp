// Every registered node, behaviour and action type, read from a payload in
// which each field differs from a new object's: a clone must carry every
// field over, except the fields its type starts afresh by design.
#include "actions/ITDAction.h"
#include "format/CMemoryReadFile.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "format/CVornTypeRegistry.h"
#include "format/IVornSerializationSupport.h"
#include "json/CRecordDecoder.h"
#include "json/CRecordTypes.h"
#include "support/CNullDeviceTest.h"
#include "support/CVaryingFields.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using json = nlohmann::json;

namespace
{

//! The fields a clone does not take over, by type name, each with why.
const std::map<std::string, std::vector<std::string>> CloneResets = {
	// The bounds follow the mesh.
	{"fmsh", {"Box"}},
	// A sky box takes over only its materials and mesh.
	{"fsky", {"Box", "Collision", "ExtraFlag", "OccludesLight"}},
	// A copy never takes over as the start camera, and fits its aspect to the screen.
	{"fcam", {"Active", "Aspect"}},
	// A copy plays at its own distance (-1: the sound's) and starts its own sound.
	{"f3ds", {"MaxDistance"}},
	// The bounds follow the size, as for a billboard facing the camera.
	{"fbll", {"Box"}},
	// A copy watches with the default condition until it is set again.
	{"OnCollide", {"Distance", "NearNodeId", "NearToWhat", "TriggeredWhen"}},
	// The stored spare vector has no use and is not copied.
	{"CollisionResponse", {"Reserved"}},
	// Only the rotation speed is copied; the orbit starts from the defaults.
	{"CameraModelViewer", {"LookOnlyWhenMouseDown", "NoVerticalMovement", "Radius"}},
	// A copy turns at the default pace; its run-time state starts fresh.
	{"GameAI", {"TurnTime"}},
};

//! Types without a clone: a copy of a node with one is made without it.
const std::vector<std::string> NotCloneable = {"hspt"};

class RecordCopiesTest : public tandril::test::CNullDeviceTest
{
protected:
	IReferenceCounted* create(E_VORN_RECORD_FAMILY family, u32 type) const
	{
		SVornCreation creation;
		creation.Device = Device;
		creation.SceneManager = Device->getSceneManager();
		creation.CursorControl = Device->getCursorControl();
		return tools::CRecordTypes::get().create(family, type, creation);
	}

	static std::vector<u8> payloadOf(const IReferenceCounted* object)
	{
		CVornSerializer writer;
		dynamic_cast<const IVornSerializationSupport*>(object)->writeContent(&writer);
		return writer.getBuffer();
	}

	//! A new object of the type read, as the player reads it, from a payload
	//! whose every field differs from a new object's.
	IReferenceCounted* createVaried(E_VORN_RECORD_FAMILY family, u32 type) const
	{
		IReferenceCounted* source = create(family, type);
		tandril::test::CVaryingFields varying;
		dynamic_cast<IVornSerializationSupport*>(source)->describe(varying);
		const std::vector<u8> bytes = payloadOf(source);
		source->drop();

		IReferenceCounted* object = create(family, type);
		auto* file = new CMemoryReadFile(bytes, "payload");
		CVornDeserializer reader(file, Device, nullptr);
		dynamic_cast<IVornSerializationSupport*>(object)->readContent(&reader);
		file->drop();
		return object;
	}

	//! The payload under the JSON form's field names.
	static json fields(E_VORN_RECORD_FAMILY family, u32 type, const IReferenceCounted* object)
	{
		tools::CRecordDecoder decoder(payloadOf(object));
		return decoder.decodeRecord(family, type);
	}

	IReferenceCounted* cloneOf(E_VORN_RECORD_FAMILY family, IReferenceCounted* original) const
	{
		scene::ISceneManager* manager = Device->getSceneManager();
		if (family == EVRF_NODE)
			return dynamic_cast<scene::ISceneNode*>(original)->clone(nullptr, manager);
		if (family == EVRF_BEHAVIOUR)
			return dynamic_cast<scene::ISceneNodeAnimator*>(original)->createClone(nullptr, manager);
		return dynamic_cast<ITDAction*>(original)->clone();
	}
};

TEST_F(RecordCopiesTest, AClonedRecordCarriesEveryFieldItsTypeDoesNotReset)
{
	u32 checked = 0;
	for (E_VORN_RECORD_FAMILY family : {EVRF_NODE, EVRF_BEHAVIOUR, EVRF_ACTION})
		for (u32 i = 0; i < tools::CRecordTypes::get().count(family); ++i)
		{
			const CVornTypeRegistry::SEntry* entry = tools::CRecordTypes::get().get(family, i);
			if (!entry->Create)
				continue;
			const std::string name = entry->Name;
			SCOPED_TRACE(name);
			IReferenceCounted* original = createVaried(family, entry->Type);
			IReferenceCounted* clone = cloneOf(family, original);
			if (std::find(NotCloneable.begin(), NotCloneable.end(), name) != NotCloneable.end())
				EXPECT_EQ(clone, nullptr);
			else if (clone)
			{
				json expected = fields(family, entry->Type, original);
				json cloned = fields(family, entry->Type, clone);
				if (const auto resets = CloneResets.find(name); resets != CloneResets.end())
					for (const std::string& field : resets->second)
					{
						// A listed reset must be a field that was there to copy.
						EXPECT_TRUE(expected.contains(field)) << field;
						EXPECT_NE(cloned.value(field, json()), expected.value(field, json())) << field;
						expected.erase(field);
						cloned.erase(field);
					}
				std::string differences;
				for (const json& change : json::diff(expected, cloned))
					differences += change.dump() + "\n";
				EXPECT_EQ(cloned, expected) << differences;
			}
			else
				ADD_FAILURE() << "no clone";
			if (clone)
				clone->drop();
			original->drop();
			++checked;
		}
	EXPECT_GE(checked, 40u);
}

} // namespace
