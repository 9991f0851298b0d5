/*
 * Turns a file Assimp can read into a serialized static or skinned mesh record. read prepares a
 * fresh Assimp importer, confined to the asset's folder and capped in mesh size, and loads the
 * scene. It then rejects refused references, incomplete scenes and counts above the caps, and
 * turns PLY data Z-up. importStatic bakes node transforms into the vertices and writes one buffer
 * per triangle mesh. importSkinned builds one joint per node, a buffer with bone weights per mesh,
 * and animation keys laid out one animation after another as named ranges, then finalizes and
 * writes the mesh. Both import paths convert coordinates through the X mirror helpers. The scene
 * belongs to the Importer member and stays valid only until the next read.
 */
#include "import/CAssimpMeshImport.h"

#include "format/CVornSerializer.h"
#include "import/CConfinedIOSystem.h"
#include "import/CPlyHeaderCheck.h"
#include "scene/CReferenceHolder.h"
#include "scene/CVornMeshWriter.h"
#include "scene/CVornSkinnedMesh.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <irrlicht.h>

#include <cctype>
#include <cmath>
#include <map>

using namespace irr;

namespace tandril::tools
{

namespace
{

//! Every texture a material names, wherever the importer put it.
bool checkTextures(const aiScene* scene, const CAssetFolder& folder)
{
	// Walks every material and every texture type. The first reference the folder refuses returns
	// false, and the refusal stays in the folder for read to report.
	for (unsigned m = 0; m < scene->mNumMaterials; ++m)
		for (int type = aiTextureType_NONE; type <= AI_TEXTURE_TYPE_MAX; ++type)
		{
			const aiTextureType kind = aiTextureType(type);
			const unsigned count = scene->mMaterials[m]->GetTextureCount(kind);
			for (unsigned t = 0; t < count; ++t)
			{
				aiString texture;
				if (scene->mMaterials[m]->GetTexture(kind, t, &texture) == AI_SUCCESS &&
					!folder.allowsReference(texture.C_Str()))
					return false;
			}
		}
	return true;
}

//! Node nesting beyond which joints are refused: the engine walks joints
//! recursively.
constexpr unsigned MaxNodeDepth = 256;

// Triangulation plus sorting, with points and lines removed, leaves triangle meshes. Splitting
// keeps each mesh within the per-buffer cap set in read. Missing normals are generated and UVs are
// flipped.
constexpr unsigned CommonFlags = aiProcess_ValidateDataStructure | aiProcess_Triangulate | aiProcess_SortByPType |
	aiProcess_JoinIdenticalVertices | aiProcess_SplitLargeMeshes | aiProcess_GenNormals | aiProcess_FlipUVs |
	aiProcess_FindInvalidData;

// These checks refuse NaN and infinity before the values reach engine meshes or matrices.
bool finite(float value)
{
	return std::isfinite(value);
}

bool finite(const aiVector3D& v)
{
	return finite(v.x) && finite(v.y) && finite(v.z);
}

bool finite(const aiMatrix4x4& m)
{
	for (unsigned r = 0; r < 4; ++r)
		for (unsigned c = 0; c < 4; ++c)
			if (!finite(m[r][c]))
				return false;
	return true;
}

// Assimp's scenes are right-handed with column vectors; the engine's are
// left-handed with row vectors. Mirroring X converts one into the other.
core::vector3df position(const aiVector3D& v)
{
	// (1, 2, 3) becomes (-1, 2, 3).
	return core::vector3df(-v.x, v.y, v.z);
}

core::matrix4 matrix(const aiMatrix4x4& m)
{
	const f32 sign[4] = {-1.f, 1.f, 1.f, 1.f};
	core::matrix4 out(core::matrix4::EM4CONST_NOTHING);
	for (unsigned r = 0; r < 4; ++r)
		for (unsigned c = 0; c < 4; ++c)
			out[r * 4 + c] = sign[r] * sign[c] * m[c][r];
	return out;
}

//! The engine keeps a rotation key as the quaternion whose transposed
//! matrix is the rotation (row vectors).
core::quaternion rotation(const aiQuaternion& q)
{
	const aiMatrix3x3 m = q.GetMatrix();
	const f32 sign[3] = {-1.f, 1.f, 1.f};
	core::matrix4 out;
	for (unsigned r = 0; r < 3; ++r)
		for (unsigned c = 0; c < 3; ++c)
			out[r * 4 + c] = sign[r] * sign[c] * m[r][c];
	core::quaternion result(out);
	result.normalize();
	return result;
}

//! Documents made with the engine's own PLY loader read PLY files as Z-up
//! (their y and z swapped); turning the file's axes so that the X mirror
//! below yields (x, z, y) keeps those documents' meshes upright.
void makeZUp(const aiScene* scene)
{
	// (x, y, z) becomes (-x, z, y); position() then negates x again, which gives (x, z, y).
	// Normals are turned the same way.
	auto turn = [](aiVector3D& v) { v = aiVector3D(-v.x, v.z, v.y); };
	for (unsigned m = 0; m < scene->mNumMeshes; ++m)
	{
		aiMesh* mesh = scene->mMeshes[m];
		for (unsigned v = 0; v < mesh->mNumVertices; ++v)
		{
			turn(mesh->mVertices[v]);
			if (mesh->mNormals)
				turn(mesh->mNormals[v]);
		}
	}
}

std::string baseName(const std::string& path)
{
	// Both separators count: "tex\\wood.png" and "tex/wood.png" both give "wood.png".
	const size_t slash = path.find_last_of("/\\");
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

//! Checks the counts of the scene against the caps before anything is built from it.
bool checkCounts(const aiScene* scene, std::string& error)
{
	// Totals are summed as unsigned long long so that many 32-bit counts cannot overflow. Each
	// mesh's vertex count is checked on its own before it is added.
	if (scene->mNumMeshes == 0)
	{
		error = "holds no mesh";
		return false;
	}
	if (scene->mNumMeshes > CAssimpMeshImport::MaxMeshes)
	{
		error = "holds " + std::to_string(scene->mNumMeshes) + " meshes, more than the " +
			std::to_string(CAssimpMeshImport::MaxMeshes) + " an import takes";
		return false;
	}
	unsigned long long vertices = 0, faces = 0, weights = 0, bones = 0, keys = 0;
	for (unsigned m = 0; m < scene->mNumMeshes; ++m)
	{
		const aiMesh* mesh = scene->mMeshes[m];
		if (mesh->mNumVertices > CAssimpMeshImport::MaxVerticesPerBuffer)
		{
			error = "mesh " + std::to_string(m) +
				" has more than 65536 vertices, which a document cannot hold; split the mesh";
			return false;
		}
		vertices += mesh->mNumVertices;
		faces += mesh->mNumFaces;
		bones += mesh->mNumBones;
		for (unsigned b = 0; b < mesh->mNumBones; ++b)
			weights += mesh->mBones[b]->mNumWeights;
	}
	// The animation count is capped before the loop that walks every channel of every animation.
	if (scene->mNumAnimations > CAssimpMeshImport::MaxAnimations)
	{
		error = "holds more than " + std::to_string(CAssimpMeshImport::MaxAnimations) + " animations";
		return false;
	}
	for (unsigned a = 0; a < scene->mNumAnimations; ++a)
		for (unsigned c = 0; c < scene->mAnimations[a]->mNumChannels; ++c)
		{
			const aiNodeAnim* channel = scene->mAnimations[a]->mChannels[c];
			keys += channel->mNumPositionKeys + channel->mNumRotationKeys + channel->mNumScalingKeys;
		}
	const struct
	{
		unsigned long long Count;
		unsigned Limit;
		const char* What;
	} totals[] = {{vertices, CAssimpMeshImport::MaxTotalVertices, "vertices"},
		{faces, CAssimpMeshImport::MaxTotalFaces, "triangles"}, {bones, CAssimpMeshImport::MaxBones, "bones"},
		{weights, CAssimpMeshImport::MaxWeights, "bone weights"}, {keys, CAssimpMeshImport::MaxKeys, "animation keys"}};
	for (const auto& total : totals)
		if (total.Count > total.Limit)
		{
			error = "holds " + std::to_string(total.Count) + " " + total.What + ", more than the " +
				std::to_string(total.Limit) + " an import takes";
			return false;
		}
	return true;
}

} // namespace

CAssimpMeshImport::CAssimpMeshImport(IrrlichtDevice* device, const std::set<std::string>& embeddedTextures)
	: Device(device), EmbeddedTextures(embeddedTextures)
{
}

CAssimpMeshImport::~CAssimpMeshImport() = default;

// Decides from the extension alone, dot included, such as ".fbx"; no file is read.
bool CAssimpMeshImport::canRead(const std::string& path)
{
	const size_t dot = path.rfind('.');
	if (dot == std::string::npos)
		return false;
	Assimp::Importer importer;
	return importer.IsExtensionSupported(path.substr(dot));
}

const aiScene* CAssimpMeshImport::read(const std::string& path, unsigned flags, std::string& error)
{
	const size_t dot = path.rfind('.');
	std::string extension = dot == std::string::npos ? "" : path.substr(dot);
	// Lowercased so that ".PLY" also gets the header check and the Z-up turn.
	for (char& c : extension)
		c = char(std::tolower(static_cast<unsigned char>(c)));
	// The PLY header is checked before Assimp sees the file.
	if (extension == ".ply" && !CPlyHeaderCheck::check(path, error))
		return nullptr;
	// The scene lives as long as its importer.
	Importer = std::make_unique<Assimp::Importer>();
	Assimp::Importer& importer = *Importer;
	// Owned by the importer.
	CConfinedIOSystem* files = new CConfinedIOSystem(path);
	importer.SetIOHandler(files);
	// Both split limits use the per-buffer vertex cap, so each split mesh stays within it in
	// vertices and in triangles.
	importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, int(MaxVerticesPerBuffer));
	importer.SetPropertyInteger(AI_CONFIG_PP_SLM_TRIANGLE_LIMIT, int(MaxVerticesPerBuffer));
	// Four weights per vertex take effect only with aiProcess_LimitBoneWeights, which
	// importSkinned passes.
	importer.SetPropertyInteger(AI_CONFIG_PP_LBW_MAX_WEIGHTS, 4);
	importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
	const aiScene* scene = importer.ReadFile(path, flags);
	// A reference refused fails the import, whatever the importer made of
	// the file it did not get.
	const CAssetFolder& folder = files->folder();
	// Texture references can only be checked after reading, once the materials exist.
	// checkTextures leaves its refusal in the folder, so error takes it from there.
	if (!folder.refusal().empty() || (scene && !checkTextures(scene, folder)))
	{
		error = folder.refusal();
		return nullptr;
	}
	// An incomplete scene or one without a root fails the import, with Assimp's message when it
	// gave one.
	if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode)
	{
		const std::string reason = importer.GetErrorString();
		error = reason.empty() ? "holds no mesh Assimp can import" : "cannot be imported: " + reason;
		return nullptr;
	}
	// The counts are checked before makeZUp, so no oversized scene is walked.
	if (!checkCounts(scene, error))
		return nullptr;
	if (extension == ".ply")
		makeZUp(scene);
	return scene;
}

namespace
{

//! Fills a buffer's vertices, indices and material from an Assimp mesh.
template <typename TBuffer>
bool fillBuffer(TBuffer& buffer, core::array<video::S3DVertex>& vertices, const aiMesh* mesh, std::string& error)
{
	// The vertex array is passed separately because static and skinned buffers keep their vertices
	// in different members.
	vertices.reallocate(mesh->mNumVertices);
	for (unsigned v = 0; v < mesh->mNumVertices; ++v)
	{
		// A mesh without normals gets (0, 1, 0) and one without UVs gets (0, 0).
		const aiVector3D normal = mesh->HasNormals() ? mesh->mNormals[v] : aiVector3D(0.f, 1.f, 0.f);
		const aiVector3D uv = mesh->HasTextureCoords(0) ? mesh->mTextureCoords[0][v] : aiVector3D();
		if (!finite(mesh->mVertices[v]) || !finite(normal) || !finite(uv))
		{
			error = "vertex " + std::to_string(v) + " holds a value that is not a finite number";
			return false;
		}
		video::SColor colour(255, 255, 255, 255);
		if (mesh->HasVertexColors(0))
		{
			const aiColor4D& c = mesh->mColors[0][v];
			// Clamped to 0..1 and rounded: 0.5 gives 128, and a non-finite channel becomes 255.
			auto channel = [](float x)
			{ return u32(std::isfinite(x) ? core::clamp(x, 0.f, 1.f) * 255.f + 0.5f : 255.f); };
			colour = video::SColor(channel(c.a), channel(c.r), channel(c.g), channel(c.b));
		}
		video::S3DVertex vertex(position(mesh->mVertices[v]), position(normal), colour, core::vector2df(uv.x, uv.y));
		vertices.push_back(vertex);
	}
	buffer.Indices.reallocate(mesh->mNumFaces * 3);
	for (unsigned f = 0; f < mesh->mNumFaces; ++f)
	{
		const aiFace& face = mesh->mFaces[f];
		// Faces that are not triangles are skipped rather than refused.
		if (face.mNumIndices != 3)
			continue;
		// Mirroring turns the winding; swapping two corners turns it back.
		const unsigned corners[3] = {face.mIndices[0], face.mIndices[2], face.mIndices[1]};
		for (unsigned index : corners)
		{
			// An out-of-range index is refused before it is narrowed to u16.
			if (index >= mesh->mNumVertices)
			{
				error = "triangle " + std::to_string(f) + " names vertex " + std::to_string(index) + " of " +
					std::to_string(mesh->mNumVertices);
				return false;
			}
			buffer.Indices.push_back(u16(index));
		}
	}
	return true;
}

//! Builds the material of an Assimp mesh; textures bind by file name to
//! the embedded textures.
video::SMaterial material(IrrlichtDevice* device, const std::set<std::string>& embedded, const aiScene* scene,
	unsigned index, std::vector<std::string>& warnings, const std::string& asset)
{
	video::SMaterial result;
	// A material index outside the scene yields the default material.
	if (index >= scene->mNumMaterials)
		return result;
	const aiMaterial* source = scene->mMaterials[index];
	aiColor4D diffuse;
	if (source->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse) == AI_SUCCESS)
	{
		auto channel = [](float x) { return u32(std::isfinite(x) ? core::clamp(x, 0.f, 1.f) * 255.f + 0.5f : 255.f); };
		result.DiffuseColor =
			video::SColor(channel(diffuse.a), channel(diffuse.r), channel(diffuse.g), channel(diffuse.b));
	}
	aiString texture;
	// The diffuse slot is tried first, then base colour.
	if (source->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS ||
		source->GetTexture(aiTextureType_BASE_COLOR, 0, &texture) == AI_SUCCESS)
	{
		const std::string name = baseName(texture.C_Str());
		// Textures bind by base name only, and only to names in the embedded set. Any other
		// texture is dropped with a warning while the import goes on.
		if (embedded.count(name) > 0)
			result.TextureLayer[0].Texture = device->getVideoDriver()->findTexture(name.c_str());
		else
			warnings.push_back(asset + ": texture \"" + name + "\" of material " + std::to_string(index) +
				" is not embedded and was dropped (embed it under that name)");
	}
	return result;
}

} // namespace

bool CAssimpMeshImport::importStatic(const std::string& path, SImportResult& result, std::string& error)
{
	// Pre-transforming bakes node transforms into the vertices, so no node hierarchy is kept.
	const aiScene* scene = read(path, CommonFlags | aiProcess_PreTransformVertices, error);
	if (!scene)
		return false;
	CReferenceHolder<scene::SMesh> mesh(new scene::SMesh());
	for (unsigned m = 0; m < scene->mNumMeshes; ++m)
	{
		const aiMesh* source = scene->mMeshes[m];
		// Meshes with no triangles or no vertices are skipped, not refused; only a scene left with
		// no buffer fails.
		if (!(source->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) || source->mNumVertices == 0)
			continue;
		CReferenceHolder<scene::SMeshBuffer> buffer(new scene::SMeshBuffer());
		if (!fillBuffer(*buffer.get(), buffer->Vertices, source, error))
		{
			error = "mesh " + std::to_string(m) + ": " + error;
			return false;
		}
		buffer->Material = material(Device, EmbeddedTextures, scene, source->mMaterialIndex, result.Warnings, path);
		buffer->recalculateBoundingBox();
		mesh->addMeshBuffer(buffer.get());
	}
	if (mesh->getMeshBufferCount() == 0)
	{
		error = "holds no triangles";
		return false;
	}
	mesh->recalculateBoundingBox();
	CReferenceHolder<CVornSerializer> writer(new CVornSerializer());
	CVornMeshWriter::writeStaticMesh(writer.get(), mesh.get());
	// A failed write is reported as an error, and no record is returned.
	if (writer->hasFailed())
	{
		error = "could not be written as a static mesh";
		return false;
	}
	result.Record = writer->getBuffer();
	return true;
}

namespace
{

//! Drops every key whose neighbours on both sides hold its value.
template <typename TKey, typename TValue>
void dropMiddleKeys(core::array<TKey>& keys, TValue TKey::*value)
{
	// Keeps the first and last key of each run of equal values. For A A A B, the key at index 1 is
	// erased, leaving A A B; i stays put so the new triple is checked again.
	for (u32 i = 0; i + 2 < keys.size();)
		if (keys[i].*value == keys[i + 1].*value && keys[i + 1].*value == keys[i + 2].*value)
			keys.erase(i + 1);
		else
			++i;
}

void dropKeysBetweenEqualKeys(scene::ISkinnedMesh* mesh)
{
	// The engine drops such keys before it pads each key list to the
	// animation's end, so a padded list would shrink once more when the
	// player reads the record; dropping them again writes it as it is read.
	core::array<scene::ISkinnedMesh::SJoint*>& joints = mesh->getAllJoints();
	for (u32 j = 0; j < joints.size(); ++j)
	{
		dropMiddleKeys(joints[j]->PositionKeys, &scene::ISkinnedMesh::SPositionKey::position);
		dropMiddleKeys(joints[j]->ScaleKeys, &scene::ISkinnedMesh::SScaleKey::scale);
		dropMiddleKeys(joints[j]->RotationKeys, &scene::ISkinnedMesh::SRotationKey::rotation);
	}
}

} // namespace

bool CAssimpMeshImport::importSkinned(const std::string& path, SImportResult& result, std::string& error)
{
	// LimitBoneWeights applies the 4-weight cap set in read.
	const aiScene* scene = read(path, CommonFlags | aiProcess_LimitBoneWeights, error);
	if (!scene)
		return false;
	scene::ISkinnedMesh* engineMesh = Device->getSceneManager()->createSkinnedMesh();
	if (!engineMesh)
	{
		error = "no skinned mesh could be made";
		return false;
	}
	CReferenceHolder<scene::ISkinnedMesh> holder(engineMesh);

	// One joint per node, parents first; nodes walked without recursion.
	std::map<std::string, scene::ISkinnedMesh::SJoint*> jointsByName;
	std::vector<std::pair<const aiNode*, scene::ISkinnedMesh::SJoint*>> nodes;
	struct SPending
	{
		const aiNode* Node;
		scene::ISkinnedMesh::SJoint* Parent;
		unsigned Depth;
	};
	// An explicit stack: children are pushed in reverse, so they are visited in stored order. A
	// parent's joint exists before its children are taken.
	std::vector<SPending> pending = {{scene->mRootNode, nullptr, 0}};
	while (!pending.empty())
	{
		const SPending next = pending.back();
		pending.pop_back();
		// The caps are checked before each node is made, so a deep or huge hierarchy fails before
		// it can exhaust memory.
		if (nodes.size() >= MaxNodes || next.Depth > MaxNodeDepth)
		{
			error = "holds more than " + std::to_string(MaxNodes) + " nodes or nodes nested more than " +
				std::to_string(MaxNodeDepth) + " deep";
			return false;
		}
		if (!finite(next.Node->mTransformation))
		{
			error = "node \"" + std::string(next.Node->mName.C_Str()) + "\" has a transformation that is not finite";
			return false;
		}
		scene::ISkinnedMesh::SJoint* joint = engineMesh->addJoint(next.Parent);
		joint->Name = next.Node->mName.C_Str();
		joint->LocalMatrix = matrix(next.Node->mTransformation);
		// The animated position, scale and rotation start from the node's rest transform.
		joint->Animatedposition = joint->LocalMatrix.getTranslation();
		joint->Animatedscale = joint->LocalMatrix.getScale();
		joint->Animatedrotation = core::quaternion(joint->LocalMatrix);
		// emplace keeps the first joint when two nodes share a name; bones and channels then bind
		// to that joint.
		jointsByName.emplace(next.Node->mName.C_Str(), joint);
		nodes.push_back({next.Node, joint});
		for (unsigned c = next.Node->mNumChildren; c > 0; --c)
			pending.push_back({next.Node->mChildren[c - 1], joint, next.Depth + 1});
	}

	// Buffers: one per mesh, weighted by its bones or carried by its node.
	std::vector<scene::SSkinMeshBuffer*> buffers(scene->mNumMeshes, nullptr);
	for (unsigned m = 0; m < scene->mNumMeshes; ++m)
	{
		const aiMesh* source = scene->mMeshes[m];
		scene::SSkinMeshBuffer* buffer = engineMesh->addMeshBuffer();
		buffers[m] = buffer;
		// A mesh without triangles stays an empty buffer.
		if (!(source->mPrimitiveTypes & aiPrimitiveType_TRIANGLE))
			continue;
		if (!fillBuffer(*buffer, buffer->Vertices_Standard, source, error))
		{
			error = "mesh " + std::to_string(m) + ": " + error;
			return false;
		}
		buffer->Material = material(Device, EmbeddedTextures, scene, source->mMaterialIndex, result.Warnings, path);
		buffer->recalculateBoundingBox();
		for (unsigned b = 0; b < source->mNumBones; ++b)
		{
			const aiBone* bone = source->mBones[b];
			const auto found = jointsByName.find(bone->mName.C_Str());
			if (found == jointsByName.end() || !finite(bone->mOffsetMatrix))
			{
				error = "bone \"" + std::string(bone->mName.C_Str()) + "\" has no node or an offset that is not finite";
				return false;
			}
			// A bone found in several meshes has its inverse matrix set again each time, and the
			// last mesh wins.
			found->second->GlobalInversedMatrix = matrix(bone->mOffsetMatrix);
			for (unsigned w = 0; w < bone->mNumWeights; ++w)
			{
				const aiVertexWeight& weight = bone->mWeights[w];
				if (weight.mVertexId >= source->mNumVertices || !finite(weight.mWeight))
				{
					error = "bone \"" + std::string(bone->mName.C_Str()) + "\" weighs a vertex that is not there";
					return false;
				}
				scene::ISkinnedMesh::SWeight* added = engineMesh->addWeight(found->second);
				added->buffer_id = u16(m);
				added->vertex_id = weight.mVertexId;
				added->strength = weight.mWeight;
			}
		}
	}
	// Meshes without bones move with their node's joint; meshes with bones follow their weights. A
	// node's out-of-range mesh index is skipped.
	for (const auto& [node, joint] : nodes)
		for (unsigned i = 0; i < node->mNumMeshes; ++i)
			if (node->mMeshes[i] < scene->mNumMeshes && scene->mMeshes[node->mMeshes[i]]->mNumBones == 0)
				joint->AttachedMeshes.push_back(node->mMeshes[i]);

	// Animations one after another on the frame line, each a named range.
	std::vector<SNamedAnimationRange> ranges;
	// Each animation starts one frame after the previous one ends. Durations of 10 and 20 give the
	// ranges 0 to 10 and 11 to 31.
	f32 start = 0.f;
	// One speed serves the whole mesh. It is taken from the first animation when its tick rate is
	// positive and below 1e6, and is 25 otherwise.
	f32 speed = 25.f;
	for (unsigned a = 0; a < scene->mNumAnimations; ++a)
	{
		const aiAnimation* animation = scene->mAnimations[a];
		if (!std::isfinite(animation->mDuration) || animation->mDuration < 0. || animation->mDuration > 1e6)
		{
			error = "animation " + std::to_string(a) + " has a duration out of range";
			return false;
		}
		if (a == 0 && animation->mTicksPerSecond > 0. && animation->mTicksPerSecond < 1e6)
			speed = f32(animation->mTicksPerSecond);
		for (unsigned c = 0; c < animation->mNumChannels; ++c)
		{
			const aiNodeAnim* channel = animation->mChannels[c];
			const auto found = jointsByName.find(channel->mNodeName.C_Str());
			// Channels that name no node are ignored.
			if (found == jointsByName.end())
				continue;
			// Key times are clamped into the animation's duration and then shifted to its start. A
			// key at 12 in a 10-tick animation starting at 11 lands on 21.
			auto frameOf = [&](double time) { return start + f32(core::clamp(time, 0., animation->mDuration)); };
			for (unsigned k = 0; k < channel->mNumPositionKeys; ++k)
			{
				const aiVectorKey& key = channel->mPositionKeys[k];
				// Keys with non-finite values or times are dropped without failing the import.
				if (!finite(key.mValue) || !std::isfinite(key.mTime))
					continue;
				scene::ISkinnedMesh::SPositionKey* added = engineMesh->addPositionKey(found->second);
				added->frame = frameOf(key.mTime);
				added->position = position(key.mValue);
			}
			for (unsigned k = 0; k < channel->mNumScalingKeys; ++k)
			{
				const aiVectorKey& key = channel->mScalingKeys[k];
				if (!finite(key.mValue) || !std::isfinite(key.mTime))
					continue;
				scene::ISkinnedMesh::SScaleKey* added = engineMesh->addScaleKey(found->second);
				added->frame = frameOf(key.mTime);
				// Scale is not mirrored: the X mirror flips directions, not magnitudes.
				added->scale = core::vector3df(key.mValue.x, key.mValue.y, key.mValue.z);
			}
			for (unsigned k = 0; k < channel->mNumRotationKeys; ++k)
			{
				const aiQuatKey& key = channel->mRotationKeys[k];
				if (!finite(key.mValue.w) || !finite(key.mValue.x) || !finite(key.mValue.y) || !finite(key.mValue.z) ||
					!std::isfinite(key.mTime))
					continue;
				scene::ISkinnedMesh::SRotationKey* added = engineMesh->addRotationKey(found->second);
				added->frame = frameOf(key.mTime);
				added->rotation = rotation(key.mValue);
			}
		}
		SNamedAnimationRange range;
		range.Name =
			animation->mName.length > 0 ? animation->mName.C_Str() : ("animation " + std::to_string(a)).c_str();
		range.FirstFrame = start;
		range.LastFrame = start + f32(animation->mDuration);
		range.Speed = 0.f;
		ranges.push_back(range);
		start = range.LastFrame + 1.f;
	}
	engineMesh->setAnimationSpeed(speed);
	// Keys are dropped after finalize, for the reason given below.
	engineMesh->finalize();
	dropKeysBetweenEqualKeys(engineMesh);
	// The animation ranges travel with the wrapped mesh into the written record.
	CReferenceHolder<CVornSkinnedMesh> wrapped(new CVornSkinnedMesh(engineMesh));
	for (const SNamedAnimationRange& range : ranges)
		wrapped->addAnimationRange(range);
	CReferenceHolder<CVornSerializer> writer(new CVornSerializer());
	CVornMeshWriter::writeSkinnedMesh(writer.get(), wrapped.get());
	if (writer->hasFailed())
	{
		error = "could not be written as a skinned mesh";
		return false;
	}
	result.Record = writer->getBuffer();
	return true;
}

} // namespace tandril::tools
