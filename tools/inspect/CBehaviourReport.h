#ifndef TANDRIL_TOOLS_CBEHAVIOURREPORT_H
#define TANDRIL_TOOLS_CBEHAVIOURREPORT_H

#include <nlohmann/json.hpp>

namespace irr::scene
{
class ISceneNode;
}

namespace tandril
{
class CVornTypeRegistry;
}

namespace tandril::tools
{

//! Describes a node's behaviours as JSON: each one's type, kind and
//! settings as it exchanges them with the authoring tool, with its action
//! lists spelled out action by action (nested lists included).
class CBehaviourReport
{
public:
	//! Kinds are the names types has for them; the engine's own animators
	//! are "engine".
	static nlohmann::ordered_json describe(irr::scene::ISceneNode* node, const CVornTypeRegistry& types);

	//! A node's own properties as it exchanges them with the authoring tool
	//! (textures by name); an empty object without a scene manager.
	static nlohmann::ordered_json describeProperties(irr::scene::ISceneNode* node);
};

} // namespace tandril::tools

#endif
