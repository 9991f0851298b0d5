/*
 * Builds a JSON snapshot of a player's state and writes it to a file in one piece. write gathers
 * the current scene's name, the active camera and its target, every node below the scene manager's
 * root (depth-first, with overlay text, animation frame or sound state where the node has that
 * kind), the frame count and virtual time, the debug console's lines and the variables. It then
 * formats the JSON and commits it through CAtomicFile. Text taken from the document passes through
 * CLatin1Text on the way in, one byte to one character.
 */
#include "run/CRunReport.h"

#include "common/CAtomicFile.h"
#include "document/CVornDocument.h"
#include "document/CVornScene.h"
#include "format/CLatin1Text.h"
#include "json/CJsonText.h"
#include "nodes/CVorn2DOverlayNode.h"
#include "nodes/CVorn3DSoundSceneNode.h"
#include "nodes/CVornAnimatedMeshSceneNode.h"
#include "player/CPlayer.h"
#include "script/ITDVariable.h"

#include <audrel/audrel.h>
#include <irrlicht.h>

using namespace irr;

namespace tandril::tools
{

namespace
{

// Console lines are wide text: the document's bytes widened one by one, or
// the engine's own messages.
std::string narrow(const wchar_t* text)
{
	// Each wide character is taken as one code point and appended through CLatin1Text::appendUtf8;
	// a null text gives an empty string.
	std::string result;
	for (; text && *text; ++text)
		CLatin1Text::appendUtf8(result, char32_t(u32(*text)));
	return result;
}

// The document's 8-bit text as the report's UTF-8.
json documentText(const char* bytes)
{
	// A null name becomes an empty string before it reaches the conversion.
	return CLatin1Text::toUtf8(bytes ? bytes : "");
}

// Engine and document node types alike are four characters, the first in the
// lowest byte.
std::string typeName(u32 type)
{
	std::string name;
	for (u32 i = 0; i < 4; ++i)
	{
		// Byte i is bits 8i to 8i+7, so 0x64636261 reads "abcd"; any byte outside printable ASCII
		// shows as '?'.
		const char c = char((type >> (8 * i)) & 0xFF);
		name += (c >= 32 && c < 127) ? c : '?';
	}
	return name;
}

json vector(const core::vector3df& v)
{
	return json::array({v.X, v.Y, v.Z});
}

// The nodes under node, depth-first in child order.
void listNodes(const scene::ISceneNode* node, json& nodes)
{
	// Only descendants are listed, never node itself, so the scene root does not appear; each
	// child is pushed before the recursion, so it comes before its own children.
	for (const scene::ISceneNode* child : node->getChildren())
	{
		json entry = json::object();
		entry["name"] = documentText(child->getName());
		entry["type"] = typeName(u32(child->getType()));
		entry["position"] = vector(child->getAbsolutePosition());
		entry["visible"] = child->isVisible();
		// What an overlay shows is what actions and scripts wrote into it.
		if (const CVorn2DOverlayNode* overlay = dynamic_cast<const CVorn2DOverlayNode*>(child))
			entry["text"] = documentText(overlay->getText().c_str());
		// Where an animation stands, and whether a sound node is heard.
		if (const CVornAnimatedMeshSceneNode* animated = dynamic_cast<const CVornAnimatedMeshSceneNode*>(child))
		{
			entry["animation"] = documentText(animated->getAnimationName());
			entry["frame"] = animated->getFrameNr();
		}
		// A sound node counts as playing only when it has a sound that is neither finished nor
		// paused; with no sound the value is false.
		if (const CVorn3DSoundSceneNode* sound = dynamic_cast<const CVorn3DSoundSceneNode*>(child))
			entry["playing"] = sound->getSound() && !sound->getSound()->isFinished() && !sound->getSound()->getIsPaused();
		nodes.push_back(entry);
		listNodes(child, nodes);
	}
}

json variableList(const CPlayer& player)
{
	json variables = json::array();
	// Variables follow the player's index order; anything neither integer nor float is written as
	// a string.
	for (u32 i = 0; i < player.getVariableCount(); ++i)
	{
		ITDVariable* variable = player.getVariableByIndex(i);
		json entry = json::object();
		entry["name"] = documentText(variable->getName());
		if (variable->isInt())
		{
			entry["type"] = "integer";
			entry["value"] = variable->getValueAsInt();
		}
		else if (variable->isFloat())
		{
			entry["type"] = "float";
			entry["value"] = variable->getValueAsFloat();
		}
		else
		{
			entry["type"] = "string";
			entry["value"] = documentText(variable->getValueAsString());
		}
		variables.push_back(entry);
	}
	return variables;
}

} // namespace

std::string CRunReport::currentSceneName(const CPlayer& player)
{
	const CVornDocument* document = player.getDocument();
	// The player gives the current scene manager, not the scene, so the scene is found by matching
	// managers; with no document or no match the name is empty.
	for (s32 i = 0; document && i < document->getSceneCount(); ++i)
		if (document->getScene(i)->getSceneManager() == player.getCurrentSceneManager())
			return document->getScene(i)->getName().c_str();
	return "";
}

bool CRunReport::write(const CPlayer& player, u32 framesDrawn, u32 timeMs, const std::string& path, std::string& error)
{
	json report = json::object();
	const std::string scene = currentSceneName(player);
	// An empty name, whether nothing matched or the scene itself is named "", is written as null.
	report["scene"] = scene.empty() ? json() : documentText(scene.c_str());
	scene::ISceneManager* manager = player.getCurrentSceneManager();
	// Without a scene manager or an active camera, camera and cameraTarget are both null and no
	// nodes are listed.
	scene::ICameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
	report["camera"] = camera ? documentText(camera->getName()) : json();
	report["cameraTarget"] = camera ? vector(camera->getTarget()) : json();
	json nodes = json::array();
	if (manager)
		listNodes(manager->getRootSceneNode(), nodes);
	report["nodes"] = nodes;
	report["frames"] = framesDrawn;
	report["time"] = timeMs;
	json lines = json::array();
	// The loop starts at index 1, so the console's first item never reaches the report.
	if (gui::IGUIListBox* console = player.getDebugConsole())
		for (u32 i = 1; i < console->getItemCount(); ++i)
			lines.push_back(narrow(console->getListItem(i)));
	report["console"] = lines;
	report["variables"] = variableList(player);
	const std::string text = CJsonText::format(report);
	CAtomicFile out(path);
	// The conditions are checked left to right: nothing is written if the file did not open, and
	// commit with mode 0644 runs only after the whole text was written; any failure takes its
	// message from CAtomicFile.
	if (!out.isOpen() || !out.write(text.data(), text.size()) || !out.commit(0644))
	{
		error = out.error();
		return false;
	}
	return true;
}

} // namespace tandril::tools
