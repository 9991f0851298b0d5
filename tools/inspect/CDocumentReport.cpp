/*
 * Builds the JSON description of a loaded document and streams it out scene by scene. describe
 * collects the document-wide facts (settings, start scene, embedded files and the first script
 * line) into one object. write hands that object to CReportStream and adds the scenes as a
 * trailing member whose content callbacks produce. Each scene is described by describeScene and
 * its nodes by writeNode, which recurses through the children, so only the chain from the document
 * down to the current node is held at once. Node payloads depend on the node's concrete class;
 * behaviours and authored properties come from CBehaviourReport.
 */
#include "inspect/CDocumentReport.h"

#include "inspect/CBehaviourReport.h"
#include "inspect/CReportStream.h"

#include "document/CVornDocument.h"
#include "nodes/CVorn2DOverlayNode.h"
#include "nodes/CVorn3DSoundSceneNode.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornHotspotNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/CVornPathSceneNode.h"
#include "scene/CVornSkinnedMesh.h"
#include "document/CVorn3DScene.h"
#include "document/CVornPanoramaScene.h"

#include <IMeshCache.h>
#include <ISceneManager.h>
#include <ITexture.h>

#include <cstdio>
#include <string>

using namespace irr;
using nlohmann::ordered_json;

namespace tandril::tools
{

namespace
{

// A JSON array [X, Y, Z].
ordered_json vector(const core::vector3df& v)
{
	return ordered_json::array({v.X, v.Y, v.Z});
}

std::string hexColor(u32 color)
{
	// Room for "0x", eight hex digits and the terminating zero; for example, 255 prints as
	// 0x000000FF.
	char text[11];
	std::snprintf(text, sizeof(text), "0x%08X", color);
	return text;
}

//! Four characters, first in the lowest byte; other values in hexadecimal.
std::string typeName(u32 type)
{
	// Example: 0x44434241 reads as "ABCD". 0x00000041 has zero bytes, which are not printable, so
	// it prints as 0x00000041.
	std::string name;
	for (u32 i = 0; i < 4; ++i)
	{
		const char c = char((type >> (8 * i)) & 0xFF);
		if (c < 0x20 || c > 0x7E)
			return hexColor(type);
		name += c;
	}
	return name;
}

// N is taken from the array's type, so every element of a fixed-size settings array is copied.
template <std::size_t N> ordered_json values(const s32 (&array)[N])
{
	return ordered_json(std::vector<s32>(array, array + N));
}

template <std::size_t N> ordered_json flags(const bool (&array)[N])
{
	return ordered_json(std::vector<bool>(array, array + N));
}

ordered_json meshSummary(scene::IMesh* mesh)
{
	if (!mesh)
		return nullptr;
	// Totals over all buffers, summed in u32.
	u32 vertices = 0, indices = 0;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		vertices += mesh->getMeshBuffer(i)->getVertexCount();
		indices += mesh->getMeshBuffer(i)->getIndexCount();
	}
	return {{"buffers", mesh->getMeshBufferCount()}, {"vertices", vertices}, {"indices", indices}};
}

ordered_json payload(scene::ISceneNode* node)
{
	// The first matching class wins; a node of any other class gets an empty object.
	if (auto* mesh = dynamic_cast<CVornMeshSceneNode*>(node))
		return {{"mesh", meshSummary(mesh->getMesh())}, {"collision", mesh->getCollision()}};
	// getFOV is in radians, and RADTODEG turns 1.0 into about 57.3 degrees. The aspect ratio is
	// "automatic" when the camera sets it itself; otherwise it is the stored ratio.
	if (auto* camera = dynamic_cast<CVornCameraSceneNode*>(node))
		return {{"target", vector(camera->getTarget())}, {"fieldOfViewDegrees", camera->getFOV() * core::RADTODEG},
			{"aspectRatio", camera->isAutomaticAspect() ? ordered_json("automatic") : ordered_json(camera->getAspectRatio())},
			{"near", camera->getNearValue()}, {"far", camera->getFarValue()}, {"active", camera->isActive()}};
	if (auto* path = dynamic_cast<CVornPathSceneNode*>(node))
	{
		ordered_json points = ordered_json::array();
		for (const core::vector3df& point : path->getPoints())
			points.push_back(vector(point));
		return {{"tightness", path->getTightness()}, {"closed", path->isClosedCircle()}, {"points", points}};
	}
	// Nodes without geometry are best told by the properties an author sets.
	if (dynamic_cast<CVorn2DOverlayNode*>(node) || dynamic_cast<CVornHotspotNode*>(node)
		|| dynamic_cast<CVorn3DSoundSceneNode*>(node))
		return {{"properties", CBehaviourReport::describeProperties(node)}};
	return ordered_json::object();
}

//! The node's own facts; its children are printed after them.
ordered_json describeNode(scene::ISceneNode* node, const CVornTypeRegistry& types)
{
	return {{"type", typeName(u32(node->getType()))}, {"id", node->getID()}, {"name", node->getName()},
		{"position", vector(node->getPosition())}, {"rotation", vector(node->getRotation())},
		{"scale", vector(node->getScale())}, {"visible", node->isVisible()},
		{"materials", node->getMaterialCount()}, {"payload", payload(node)},
		{"behaviours", CBehaviourReport::describe(node, types)}};
}

//! One node at a time: only the nodes on the way down to it are described
//! at once.
void writeNode(scene::ISceneNode* node, const CVornTypeRegistry& types, CReportStream& stream)
{
	// The child count is passed together with the described node, and the callback then writes
	// each child recursively inside it. Recursion depth equals the depth of the tree.
	const scene::ISceneNodeList& children = node->getChildren();
	stream.writeObject(describeNode(node, types), "children", children.size(), [&] {
		for (scene::ISceneNode* child : children)
			writeNode(child, types, stream);
	});
}

ordered_json describeScene(s32 index, CVornScene* scene)
{
	scene::ISceneManager* manager = scene->getSceneManager();
	// Scene type 1 is reported as "panorama" and any other value as "3D".
	ordered_json out = {{"index", index}, {"type", scene->getSceneType() == 1 ? "panorama" : "3D"},
		{"name", scene->getName().c_str()}, {"background", hexColor(scene->getBackgroundColor().color)}};
	// Ambient light needs the scene manager, so a scene without one omits this member.
	if (manager)
	{
		const video::SColorf ambient = manager->getAmbientLight();
		out["ambientLight"] = {ambient.r, ambient.g, ambient.b, ambient.a};
	}
	if (auto* scene3D = dynamic_cast<CVorn3DScene*>(scene))
	{
		out["defaultCamera"] = {{"position", vector(scene3D->getDefaultCameraPosition())},
			{"target", vector(scene3D->getDefaultCameraTarget())}};
		const CVorn3DScene::SStoredValues& stored = scene3D->getStoredValues();
		out["storedValues"] = {stored.Value1, stored.Value2, stored.Value3, stored.Value4, stored.Value5, stored.Flag1,
			stored.Flag2};
	}
	if (auto* panorama = dynamic_cast<CVornPanoramaScene*>(scene))
	{
		const CVornPanoramaScene::SStoredValues& stored = panorama->getStoredValues();
		out["storedValues"] = {stored.Value1, stored.Value2, stored.Value3, stored.Value4, stored.Flag};
		// A missing box node or texture becomes null rather than dropping the key.
		out["box"] = panorama->getBoxNode() ? ordered_json(panorama->getBoxNode()->getName()) : ordered_json(nullptr);
		out["hotspots"] = panorama->getHotspots().size();
		out["texture"] = panorama->getPanoramaTexture()
			? ordered_json(panorama->getPanoramaTexture()->getName().getPath().c_str())
			: ordered_json(nullptr);
	}
	return out;
}

void writeScene(s32 index, CVornScene* scene, const CVornTypeRegistry& types, CReportStream& stream)
{
	scene::ISceneManager* manager = scene->getSceneManager();
	// Only the root's direct children are listed here; writeNode reaches the rest. A scene without
	// a manager is given a count of zero.
	const scene::ISceneNodeList* nodes = manager ? &manager->getRootSceneNode()->getChildren() : nullptr;
	stream.writeObject(describeScene(index, scene), "nodes", nodes ? nodes->size() : 0, [&] {
		for (scene::ISceneNode* node : *nodes)
			writeNode(node, types, stream);
	});
}

ordered_json kinds(s32 flags)
{
	ordered_json out = ordered_json::array();
	// The bits are tested independently, so a file can list several kinds or none; the raw flags
	// are kept beside this list in kindFlags.
	if (flags & CVornDocument::TextureKind)
		out.push_back("texture");
	if (flags & CVornDocument::SoundKind)
		out.push_back("sound");
	if (flags & CVornDocument::MeshKind)
		out.push_back("mesh");
	return out;
}

//! Joints, frames and the named animation ranges of an embedded mesh.
ordered_json skinnedMeshSummary(CVornSkinnedMesh* mesh)
{
	ordered_json ranges = ordered_json::array();
	for (u32 i = 0; i < mesh->getAnimationRangeCount(); ++i)
	{
		const SNamedAnimationRange* range = mesh->getAnimationRange(i);
		ranges.push_back({{"name", range->Name.c_str()}, {"firstFrame", range->FirstFrame},
			{"lastFrame", range->LastFrame}, {"speed", range->Speed}});
	}
	// joints comes from the engine mesh this one wraps, and frames from the wrapper itself.
	return {{"joints", mesh->getEngineMesh()->getJointCount()}, {"frames", mesh->getFrameCount()},
		{"animations", ranges}};
}

} // namespace

ordered_json CDocumentReport::describe(const CVornDocument& document, scene::IMeshCache* meshes)
{
	const SDocumentSettings& s = document.getSettings();
	ordered_json settings = {{"settingsValue", s.SettingsValue}, {"target21", values(s.Target21Values)},
		{"target21Flags", flags(s.Target21Flags)}, {"target22", values(s.Target22Values)},
		{"target22Texture", s.Target22TextureName.c_str()}, {"target35", values(s.Target35Values)},
		{"target35Value", s.Target35Value}, {"target35Text", s.Target35Text.c_str()},
		{"target36", values(s.Target36Values)}, {"target36Flags", flags(s.Target36Flags)}};

	ordered_json files = ordered_json::array();
	const core::array<CVornDocument::SEmbeddedFile>& embedded = document.getEmbeddedFiles();
	for (u32 i = 0; i < embedded.size(); ++i)
	{
		const CVornDocument::SEmbeddedFile& file = embedded[i];
		// A negative size is reported as null.
		ordered_json entry = {{"name", file.Name.c_str()}, {"kind", kinds(file.Kind)}, {"kindFlags", file.Kind},
			{"size", file.Size < 0 ? ordered_json(nullptr) : ordered_json(file.Size)}, {"registered", file.Registered}};
		// Only a registered mesh file is looked up by its name in the cache. The cast skips any
		// mesh there that is not a CVornSkinnedMesh, and update merges joints, frames and
		// animations into this entry.
		if ((file.Kind & CVornDocument::MeshKind) && file.Registered && meshes)
			if (auto* skinned = dynamic_cast<CVornSkinnedMesh*>(meshes->getMeshByName(file.Name)))
				entry.update(skinnedMeshSummary(skinned));
		files.push_back(entry);
	}

	ordered_json startScene = nullptr;
	if (const CVornScene* start = document.getStartScene())
		startScene = {{"index", document.getStartSceneIndex()}, {"name", start->getName().c_str()}};

	// The first line tells which script a document carries without listing it.
	const std::string script = document.getGlobalScript().c_str();
	// Without a newline, find returns npos and substr takes the whole script. A CRLF ending leaves
	// a carriage return, which is removed next.
	std::string firstLine = script.substr(0, script.find('\n'));
	if (!firstLine.empty() && firstLine.back() == '\r')
		firstLine.pop_back();

	return {{"title", s.Title.c_str()}, {"settings", settings}, {"startScene", startScene},
		{"globalScriptBytes", document.getGlobalScript().size()}, {"globalScriptFirstLine", firstLine},
		{"embeddedFiles", files}};
}

void CDocumentReport::write(const ordered_json& report, const CVornDocument* document, CReportStream& stream)
{
	if (!document)
	{
		// Without a document only the report object is written, with no scenes member.
		stream.writeObject(report);
		return;
	}
	// The scene count goes ahead of the callback, which writes scene i with the document's type
	// registry for naming behaviours.
	stream.writeObject(report, "scenes", size_t(document->getSceneCount()), [&] {
		for (s32 i = 0; i < document->getSceneCount(); ++i)
			writeScene(i, document->getScene(i), document->getTypes(), stream);
	});
}

} // namespace tandril::tools
