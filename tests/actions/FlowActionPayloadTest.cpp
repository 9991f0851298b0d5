// The application and flow actions read from payloads assembled by hand from
// their record tables, written back byte for byte, cloned and exchanged as
// attributes.
#include "actions/CActionFixtures.h"
#include "actions/CTDActionExecuteJavaScript.h"
#include "actions/CTDActionHandler.h"
#include "actions/CTDActionOpenWebpage.h"
#include "actions/CTDActionPlaySound.h"
#include "actions/CTDActionQuitApplication.h"
#include "actions/CTDActionRestartBehaviors.h"
#include "actions/CTDActionSetOverlayText.h"
#include "actions/CTDActionStopSound.h"
#include "actions/CTDActionSwitchToScene.h"
#include "actions/ETDActionType.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "player/CRecordingSoundEngine.h"
#include "scene/CVornAttributes.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"
#include "support/CRegisteredTypes.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using A = CActionFixtures;
using Bytes = CVornFixtures::Bytes;

namespace
{

//! One payload as the document stores it and what its action holds.
struct SPayloadCase
{
	const char* Name;
	// The action type number that A::action writes ahead of the payload; the read action's
	// getType() must give it back unchanged.
	s32 Type;
	// Only the action's own content bytes, without the type; a clone's writeContent must reproduce
	// exactly these bytes.
	Bytes Payload;
	// Asserts the fields the payload should have set; it runs once on the action that was read and
	// once on its clone.
	std::function<void(ITDAction*)> Check;
};

// Fills a fresh builder through the callback and returns its bytes, so each case can spell out its
// fields inline in the order they are stored.
Bytes payload(const std::function<void(CByteBuilder&)>& fill)
{
	CByteBuilder out;
	fill(out);
	return out.bytes();
}

// A dynamic_cast that also records a test failure when the action is not a T; it still returns
// nullptr in that case, and the caller gets that value unchanged.
template <class T> T* as(ITDAction* action)
{
	T* typed = dynamic_cast<T*>(action);
	EXPECT_NE(typed, nullptr);
	return typed;
}

// One case per action kind; a field's position in each payload is what its Check relies on, e.g.
// the two sound cases differ only in values, not in layout.
std::vector<SPayloadCase> payloadCases()
{
	return {
		{"SwitchToScene", 10, payload([](CByteBuilder& b) { b.string("Cellar").s32(0); }),
			[](ITDAction* a) { EXPECT_EQ(as<CTDActionSwitchToScene>(a)->SceneName, "Cellar"); }},
		{"QuitApplication", 14, payload([](CByteBuilder& b) { b.s32(0); }), [](ITDAction*) {}},
		{"PlaySound2D", 5,
			payload([](CByteBuilder& b) {
				// After the leading s32 and the file name, the order is min distance, max
				// distance, volume, 2D flag, relative node id, current-node flag. So 100 and -1
				// land in MinDistance and MaxDistance, 0.75 in Volume, 1 in PlayAs2D and -1 in
				// Relative.Id.
				b.s32(0).string("bell.ogg").f32(100.f).f32(-1.f).f32(0.75f).u8(1).s32(-1).u8(0);
				// The three position floats are stored even for a 2D sound; without them the
				// following action would be read from the wrong offset.
				b.f32(0.f).f32(0.f).f32(0.f);
			}),
			[](ITDAction* a) {
				const CTDActionPlaySound* s = as<CTDActionPlaySound>(a);
				EXPECT_EQ(s->SoundFileName, "bell.ogg");
				EXPECT_FLOAT_EQ(s->Volume, 0.75f);
				EXPECT_TRUE(s->PlayAs2D);
				EXPECT_EQ(s->Relative.Id, -1);
				EXPECT_FALSE(s->Looped);
			}},
		{"PlaySound3D", 5,
			payload([](CByteBuilder& b) {
				// Same layout as the 2D case: 25 and 400 are the distances, 1 the volume, 0 clears
				// PlayAs2D, 42 is the relative id and the final u8 1 sets UseCurrentNode.
				b.s32(0).string("drip.wav").f32(25.f).f32(400.f).f32(1.f).u8(0).s32(42).u8(1);
				b.f32(10.f).f32(-2.f).f32(3.5f);
			}),
			[](ITDAction* a) {
				const CTDActionPlaySound* s = as<CTDActionPlaySound>(a);
				EXPECT_EQ(s->SoundFileName, "drip.wav");
				EXPECT_FLOAT_EQ(s->MinDistance, 25.f);
				EXPECT_FLOAT_EQ(s->MaxDistance, 400.f);
				EXPECT_FALSE(s->PlayAs2D);
				EXPECT_EQ(s->Relative.Id, 42);
				EXPECT_TRUE(s->Relative.UseCurrentNode);
				// The last three floats, 10, -2 and 3.5, fill Position in x, y, z order.
				EXPECT_EQ(s->Position, core::vector3df(10.f, -2.f, 3.5f));
			}},
		{"StopSound", 6, payload([](CByteBuilder& b) { b.s32(1); }),
			[](ITDAction* a) { EXPECT_EQ(as<CTDActionStopSound>(a)->StopMode, 1); }},
		{"SetOverlayText", 15, payload([](CByteBuilder& b) { b.s32(0).s32(17).u8(0).string("Score: $score$"); }),
			[](ITDAction* a) {
				const CTDActionSetOverlayText* t = as<CTDActionSetOverlayText>(a);
				// The s32 17 after the leading s32 is the target id; the u8 0 that follows is the
				// current-node flag.
				EXPECT_EQ(t->Target.Id, 17);
				EXPECT_FALSE(t->Target.UseCurrentNode);
				// The text keeps its $score$ placeholder just as it was stored.
				EXPECT_EQ(t->Text, "Score: $score$");
			}},
		{"RestartBehaviors", 18, payload([](CByteBuilder& b) { b.s32(-1).u8(1).s32(0); }),
			[](ITDAction* a) {
				const CTDActionRestartBehaviors* r = as<CTDActionRestartBehaviors>(a);
				// The id stays -1 while the u8 1 sets UseCurrentNode; the two fields are read
				// separately.
				EXPECT_EQ(r->Target.Id, -1);
				EXPECT_TRUE(r->Target.UseCurrentNode);
			}},
		{"OpenWebpage", 8, payload([](CByteBuilder& b) { b.s32(0).string("http://example.org/").string("_self"); }),
			[](ITDAction* a) {
				const CTDActionOpenWebpage* w = as<CTDActionOpenWebpage>(a);
				// URL and window target are two strings in a row, each read in full.
				EXPECT_EQ(w->URL, "http://example.org/");
				EXPECT_EQ(w->Target, "_self");
			}},
		{"ExecuteJavaScript", 7, payload([](CByteBuilder& b) { b.s32(0).string("alert('hi');"); }),
			[](ITDAction* a) { EXPECT_EQ(as<CTDActionExecuteJavaScript>(a)->Script, "alert('hi');"); }},
	};
}

//! A named source and nothing else.
class CNamedSource : public audrel::ISoundSource
{
public:
	// Copies the name into a std::string, so the pointer getName returns stays valid as long as
	// the source exists.
	explicit CNamedSource(const char* name) : Name(name) {}
	// Only the name matters to these tests; every other member returns a fixed value and ignores
	// its setter.
	const char* getName() const override { return Name.c_str(); }
	void setStreamMode(audrel::EStreamMode) override {}
	audrel::EStreamMode getStreamMode() const override { return audrel::ESM_AUTO_DETECT; }
	void setDefaultVolume(float) override {}
	float getDefaultVolume() const override { return 1.f; }
	void setDefaultMinDistance(float) override {}
	float getDefaultMinDistance() const override { return 1.f; }
	void setDefaultMaxDistance(float) override {}
	float getDefaultMaxDistance() const override { return 1.f; }
	void setForcedStreamingThreshold(int) override {}
	int getForcedStreamingThreshold() const override { return 0; }
	// A value-initialized format, since no test reads it.
	audrel::SAudioStreamFormat getAudioFormat() const override { return {}; }

private:
	std::string Name;
};

//! An engine whose sources are two named ones.
class CEngineWithSources : public CRecordingSoundEngine
{
public:
	// Releases the reference each source was created with by new in Named's initializer.
	~CEngineWithSources() override
	{
		for (CNamedSource* source : Named)
			source->drop();
	}
	// Indices outside 0..size-1 give nullptr; with the two sources here, -1 and 2 both do.
	audrel::ISoundSource* getSourceByIndex(int index) override
	{
		return index >= 0 && index < int(Named.size()) ? Named[size_t(index)] : nullptr;
	}
	// Two, for as long as Named is left as initialized.
	int getSourceCount() override { return int(Named.size()); }

	// Index order is the order the sound file enumeration lists them in: bell.ogg at index 0,
	// drip.wav at index 1.
	std::vector<CNamedSource*> Named = {new CNamedSource("bell.ogg"), new CNamedSource("drip.wav")};
};

class FlowActionPayloadTest : public CNullDeviceTest
{
protected:
	// Drops List only when a test left it set; tests that drop it themselves reset it to nullptr,
	// so it is not dropped a second time here.
	void TearDown() override
	{
		if (List)
			List->drop();
		CNullDeviceTest::TearDown();
	}

	// Reads one action list from bytes. The types are registered so each action type number can
	// create its action; the sound engine, when given, is passed to the deserializer for the sound
	// actions.
	void read(const Bytes& bytes, audrel::ISoundEngine* soundEngine = nullptr)
	{
		io::IReadFile* file = createReadFile(bytes);
		CVornDeserializer* reader = new CVornDeserializer(file, Device, soundEngine);
		reader->setTypes(&registeredTypes());
		// The reader is still asked for its file after this drop, so the reader holds its own
		// reference to it.
		file->drop();
		// Assigns List without dropping an earlier one, so a test reading more than once must drop
		// and clear List first.
		List = new CTDActionHandler(nullptr, nullptr);
		List->readContent(reader);
		// How far the reader got; equal to the byte count only when the list was consumed exactly.
		Position = reader->getFile()->getPos();
		reader->drop();
	}

	CVornAttributes* createAttributes()
	{
		// An empty Irrlicht attribute set that the wrapper below exposes to the actions.
		io::IAttributes* inner = Device->getFileSystem()->createEmptyAttributes();
		CVornAttributes* attributes = new CVornAttributes(inner);
		// The wrapper goes on being used after this drop, so it keeps its own reference to inner.
		inner->drop();
		return attributes;
	}

	// The list from the last read, owned by the fixture until dropped.
	CTDActionHandler* List = nullptr;
	// File position after the last read, in bytes.
	long Position = 0;
};

// Each case is read, checked, written back and cloned.
TEST_F(FlowActionPayloadTest, EachPayloadIsReadExactlyAndWrittenBackByteForByte)
{
	for (const SPayloadCase& c : payloadCases())
	{
		SCOPED_TRACE(c.Name);
		// A set action behind each one shows the payload was consumed exactly.
		const Bytes bytes = A::list({A::action(c.Type, c.Payload), A::set("after", 0, 0, "1")});
		read(bytes);
		// A payload read short or long would leave the set action misaligned and this position off
		// the total.
		EXPECT_EQ(Position, long(bytes.size()));
		ASSERT_EQ(List->getActionCount(), 2);
		EXPECT_EQ(List->getAction(0)->getType(), c.Type);
		EXPECT_EQ(List->getAction(1)->getType(), ETAT_SET_OR_CHANGE_A_VARIABLE);
		c.Check(List->getAction(0));

		// Writing the whole list must give the exact input bytes, type numbers and the following
		// set action included.
		CVornSerializer writer;
		List->writeContent(&writer);
		ASSERT_FALSE(writer.hasFailed());
		EXPECT_EQ(writer.getBuffer(), bytes);

		// The clone holds the same settings: it writes the same bytes.
		ITDAction* copy = List->getAction(0)->clone();
		ASSERT_NE(copy, nullptr);
		// The clone must be a new object, not the original.
		EXPECT_NE(copy, List->getAction(0));
		c.Check(copy);
		CVornSerializer copyWriter;
		copy->writeContent(&copyWriter);
		CVornSerializer originalWriter;
		List->getAction(0)->writeContent(&originalWriter);
		EXPECT_EQ(copyWriter.getBuffer(), originalWriter.getBuffer());
		// The clone's content is compared with the bare payload, since writeContent writes no type
		// number.
		EXPECT_EQ(copyWriter.getBuffer(), c.Payload);
		copy->drop();
		// Cleared so the next read and TearDown do not drop this list again.
		List->drop();
		List = nullptr;
	}
}

TEST_F(FlowActionPayloadTest, NewActionsHoldTheDefaultsOfTheRecordTables)
{
	// Actions built directly, with no payload, hold these values.
	CTDActionSwitchToScene scene;
	EXPECT_EQ(scene.SceneName, "");
	CTDActionPlaySound sound;
	EXPECT_EQ(sound.SoundFileName, "");
	// These distance defaults, 100 and -1, are the same values the 2D payload above stores.
	EXPECT_FLOAT_EQ(sound.MinDistance, 100.f);
	EXPECT_FLOAT_EQ(sound.MaxDistance, -1.f);
	EXPECT_FLOAT_EQ(sound.Volume, 1.f);
	EXPECT_TRUE(sound.PlayAs2D);
	EXPECT_EQ(sound.Relative.Id, -1);
	EXPECT_FALSE(sound.Relative.UseCurrentNode);
	EXPECT_EQ(sound.Position, core::vector3df(0, 0, 0));
	EXPECT_FALSE(sound.Looped);
	CTDActionStopSound stop;
	EXPECT_EQ(stop.StopMode, 0);
	CTDActionSetOverlayText text;
	EXPECT_EQ(text.Target.Id, -1);
	EXPECT_FALSE(text.Target.UseCurrentNode);
	EXPECT_EQ(text.Text, "");
	CTDActionRestartBehaviors restart;
	EXPECT_EQ(restart.Target.Id, -1);
	CTDActionOpenWebpage web;
	// The URL default is the scheme alone.
	EXPECT_EQ(web.URL, "http://");
	EXPECT_EQ(web.Target, "_blank");
	CTDActionExecuteJavaScript script;
	EXPECT_EQ(script.Script, "");
}

TEST_F(FlowActionPayloadTest, TheSoundActionsTakeTheListsSoundEngineAndItsClonesShareIt)
{
	// Starts with the test's single reference.
	CRecordingSoundEngine* engine = new CRecordingSoundEngine();
	read(A::list({A::action(5, payload([](CByteBuilder& b) {
		b.s32(0).string("a.ogg").f32(1.f).f32(2.f).f32(1.f).u8(1).s32(-1).u8(0).f32(0).f32(0).f32(0);
	}))}),
		engine);
	ASSERT_EQ(List->getActionCount(), 1);
	CTDActionPlaySound* sound = as<CTDActionPlaySound>(List->getAction(0));
	ASSERT_NE(sound, nullptr);
	// The action holds the engine that the deserializer was given.
	EXPECT_EQ(sound->getSoundEngine(), engine);
	ITDAction* copy = sound->clone();
	EXPECT_EQ(as<CTDActionPlaySound>(copy)->getSoundEngine(), engine);
	// Counts the references held by the test, the original action and the copy.
	const s32 held = engine->getReferenceCount();
	copy->drop();
	// Dropping the copy releases exactly one reference, so the clone took its own hold on the
	// engine.
	EXPECT_EQ(engine->getReferenceCount(), held - 1);
	List->drop();
	List = nullptr;
	// With both actions gone only the test's reference is left.
	EXPECT_EQ(engine->getReferenceCount(), 1);
	engine->drop();
}

TEST_F(FlowActionPayloadTest, AClonedOverlayActionIsIndependentOfItsOriginal)
{
	CTDActionSetOverlayText original;
	original.Target.Id = 12;
	original.Text = "before";
	// Cloned before the original changes; the later edits must not reach the copy.
	ITDAction* copy = original.clone();
	original.Text = "after";
	original.Target.UseCurrentNode = true;
	CTDActionSetOverlayText* typed = as<CTDActionSetOverlayText>(copy);
	EXPECT_EQ(typed->Text, "before");
	EXPECT_EQ(typed->Target.Id, 12);
	EXPECT_FALSE(typed->Target.UseCurrentNode);
	copy->drop();
}

TEST_F(FlowActionPayloadTest, AttributesOfTheSceneOverlayRestartAndStoredOnlyActions)
{
	scene::ISceneManager* manager = Device->getSceneManager();
	// Id 33 and the name "panel" are what the overlay attribute shows and matches.
	scene::ISceneNode* panel = manager->addEmptySceneNode(nullptr, 33);
	panel->setName("panel");
	CVornAttributes* attributes = createAttributes();

	CTDActionSwitchToScene scene;
	scene.SceneName = "Hall";
	scene.writeAttributes(attributes, manager);
	// The scene name goes out and back as a plain string under "Scene".
	EXPECT_EQ(attributes->getAttributeAsString("Scene"), "Hall");
	attributes->setAttribute("Scene", "Roof");
	scene.readAttributes(attributes, manager);
	EXPECT_EQ(scene.SceneName, "Roof");

	CTDActionSetOverlayText text;
	text.Target.Id = 33;
	text.Text = "Lives: $lives$";
	text.writeAttributes(attributes, manager);
	// The target is shown as an enumeration holding the node's name, not its id.
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("Change which Overlay"), "panel");
	EXPECT_EQ(attributes->getAttributeAsString("Text"), "Lives: $lives$");
	CTDActionSetOverlayText textRead;
	textRead.readAttributes(attributes, manager);
	EXPECT_EQ(textRead.Text, "Lives: $lives$");
	EXPECT_EQ(textRead.Target.Id, -1) << "a name of a node not chosen before chooses nothing";
	// An id written as text selects the node with that id.
	attributes->setAttribute("Change which Overlay", "33");
	textRead.readAttributes(attributes, manager);
	EXPECT_EQ(textRead.Target.Id, 33);

	CTDActionRestartBehaviors restart;
	restart.Target.UseCurrentNode = true;
	restart.writeAttributes(attributes, manager);
	// The current-node choice is shown as this literal instead of a name.
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("Change which SceneNode"), "[the current scene node]");
	CTDActionRestartBehaviors restartRead;
	restartRead.readAttributes(attributes, manager);
	EXPECT_TRUE(restartRead.Target.UseCurrentNode);

	CTDActionOpenWebpage web;
	web.URL = "http://example.org/";
	web.writeAttributes(attributes, manager);
	EXPECT_EQ(attributes->getAttributeAsString("URL"), "http://example.org/");
	// The default window target is written even though it was never set.
	EXPECT_EQ(attributes->getAttributeAsString("Target"), "_blank");
	attributes->setAttribute("Target", "_top");
	CTDActionOpenWebpage webRead;
	webRead.readAttributes(attributes, manager);
	EXPECT_EQ(webRead.URL, "http://example.org/");
	EXPECT_EQ(webRead.Target, "_top");

	CTDActionExecuteJavaScript script;
	script.Script = "go()";
	script.writeAttributes(attributes, manager);
	EXPECT_EQ(attributes->getAttributeAsString("JavaScript"), "go()");
	CTDActionExecuteJavaScript scriptRead;
	scriptRead.readAttributes(attributes, manager);
	EXPECT_EQ(scriptRead.Script, "go()");

	// The quit and stop actions exchange nothing.
	CVornAttributes* empty = createAttributes();
	CTDActionQuitApplication().writeAttributes(empty, manager);
	CTDActionStopSound().writeAttributes(empty, manager);
	// Neither action adds an attribute, so the set stays empty.
	EXPECT_EQ(empty->getAttributeCount(), 0u);
	empty->drop();
	attributes->drop();
}

TEST_F(FlowActionPayloadTest, TheSoundFileIsChosenAmongTheEnginesSources)
{
	CEngineWithSources* engine = new CEngineWithSources();
	// The action is given the engine directly, without a deserializer.
	CTDActionPlaySound sound(engine);
	sound.SoundFileName = "drip.wav";
	CVornAttributes* attributes = createAttributes();
	// No scene manager is passed: the file list comes from the engine's sources alone.
	sound.writeAttributes(attributes, nullptr);
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("SoundFileName"), "drip.wav");
	core::array<core::stringc> literals;
	attributes->getAttributeEnumerationLiteralsOfEnumeration("SoundFileName", literals);
	// An empty entry and "<select>" come first, then each source name in index order, so two
	// sources give four literals.
	ASSERT_EQ(literals.size(), 4u);
	EXPECT_EQ(literals[0], "");
	EXPECT_EQ(literals[1], "<select>");
	EXPECT_EQ(literals[2], "bell.ogg");
	EXPECT_EQ(literals[3], "drip.wav");
	attributes->setAttribute("SoundFileName", "bell.ogg");
	// The chosen literal becomes the file name.
	sound.readAttributes(attributes, nullptr);
	EXPECT_EQ(sound.SoundFileName, "bell.ogg");
	attributes->drop();
	engine->drop();
}

TEST_F(FlowActionPayloadTest, PlaySoundAttributesShowThe3DGroupOnlyFor3DSounds)
{
	scene::ISceneManager* manager = Device->getSceneManager();
	CVornAttributes* attributes = createAttributes();
	CTDActionPlaySound sound;
	sound.SoundFileName = "bell.ogg";
	sound.Volume = 0.5f;
	sound.Looped = true;
	sound.writeAttributes(attributes, manager);
	EXPECT_EQ(attributes->getAttributeAsString("SoundFileName"), "bell.ogg");
	// Volume is shown as a whole percentage: 0.5 becomes 50.
	EXPECT_EQ(attributes->getAttributeAsInt("Volume"), 50);
	EXPECT_TRUE(attributes->getAttributeAsBool("Looped"));
	EXPECT_TRUE(attributes->getAttributeAsBool("PlayAs2D"));
	// For a 2D sound neither the radius nor the relative-node attributes are written.
	EXPECT_FALSE(attributes->existsAttribute("3DRadius"));
	EXPECT_FALSE(attributes->existsAttribute("Relative to Scene Node"));
	attributes->drop();

	attributes = createAttributes();
	sound.PlayAs2D = false;
	sound.MinDistance = 30.f;
	sound.Position = core::vector3df(1, 2, 3);
	sound.writeAttributes(attributes, manager);
	// The radius shows MinDistance.
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("3DRadius"), 30.f);
	EXPECT_EQ(attributes->getAttributeAsVector3d("3DPosition"), core::vector3df(1, 2, 3));
	EXPECT_FALSE(attributes->getAttributeAsBool("Relative to Scene Node"));
	// With Relative.Id at its default of -1 the node enumeration holds an empty string.
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("Relative to which SceneNode"), "");

	// Volume is a percentage, clamped to 0..100 when read.
	const struct
	{
		s32 Percent;
		f32 Volume;
	} volumes[] = {{50, 0.5f}, {0, 0.f}, {100, 1.f}, {250, 1.f}, {-20, 0.f}};
	for (const auto& v : volumes)
	{
		SCOPED_TRACE(v.Percent);
		attributes->setAttribute("Volume", v.Percent);
		// A fresh action each time; all its fields except the volume come from the 3D attributes
		// written above, which stay the same.
		CTDActionPlaySound read;
		read.readAttributes(attributes, manager);
		EXPECT_FLOAT_EQ(read.Volume, v.Volume);
		EXPECT_FALSE(read.PlayAs2D);
		EXPECT_FLOAT_EQ(read.MinDistance, 30.f);
		EXPECT_EQ(read.Position, core::vector3df(1, 2, 3));
		EXPECT_TRUE(read.Looped);
	}

	// Relative cleared keeps the choice; set without the node attribute it
	// chooses the current node.
	CTDActionPlaySound chosen;
	// Set before reading, to show a cleared relative flag leaves the id alone.
	chosen.Relative.Id = 55;
	chosen.readAttributes(attributes, manager);
	EXPECT_EQ(chosen.Relative.Id, 55);
	attributes->setAttribute("Relative to Scene Node", true);
	// With the flag set, the id written as text selects node 77.
	attributes->setAttribute("Relative to which SceneNode", "77");
	chosen.readAttributes(attributes, manager);
	EXPECT_EQ(chosen.Relative.Id, 77);
	attributes->drop();

	attributes = createAttributes();
	// Only the two flags exist here, with no node attribute at all.
	attributes->addBool("PlayAs2D", false);
	attributes->addBool("Relative to Scene Node", true);
	CTDActionPlaySound current;
	current.readAttributes(attributes, manager);
	EXPECT_TRUE(current.Relative.UseCurrentNode);
	attributes->drop();
}

} // namespace
