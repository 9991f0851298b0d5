#include "json/CAssetLibrary.h"

#include "common/CInputFile.h"
#include "document/CVornDocument.h"
#include "format/CLatin1Text.h"
#include "format/CVornSerializer.h"
#include "import/CAssimpMeshImport.h"
#include "import/CConfinedArchive.h"
#include "import/CIsolatedImport.h"
#include "import/CMeshRecordCheck.h"
#include "import/CTextureConversion.h"
#include "scene/CReferenceHolder.h"
#include "scene/CVornSkinnedMesh.h"
#include "scene/CVornMeshWriter.h"

#include <irrlicht.h>


using namespace irr;

namespace tandril::tools
{

namespace
{

// Lowers only the text's ASCII capitals, so tail must be given in lower case. For example,
// "Hero.B3D" ends with ".b3d".
bool endsWith(const std::string& text, const std::string& tail)
{
	if (text.size() < tail.size())
		return false;
	for (size_t i = 0; i < tail.size(); ++i)
	{
		char c = text[text.size() - tail.size() + i];
		if (c >= 'A' && c <= 'Z')
			c = char(c - 'A' + 'a');
		if (c != tail[i])
			return false;
	}
	return true;
}

// Compares raw bytes at offset and is false when bytes is too short. A 10-byte file cannot hold
// "WAVE" at 8, since 8 + 4 exceeds 10.
bool startsWith(const std::vector<u8>& bytes, const char* magic, size_t offset = 0)
{
	const std::string m(magic);
	if (bytes.size() < offset + m.size())
		return false;
	for (size_t i = 0; i < m.size(); ++i)
		if (bytes[offset + i] != u8(m[i]))
			return false;
	return true;
}

// Keeps what follows the last slash or backslash, so both Windows and POSIX texture paths reduce
// to a file name.
std::string baseName(const std::string& path)
{
	const size_t slash = path.find_last_of("/\\");
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

//! What kind of image the bytes hold, or empty.
bool isImage(const std::vector<u8>& bytes, const std::string& path)
{
	// Recognises PNG, JPEG by its first two bytes and BMP by signature, but TGA only by extension,
	// because TGA files have no leading signature.
	return startsWith(bytes, "\x89PNG") || (bytes.size() > 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
		|| startsWith(bytes, "BM") || endsWith(path, ".tga");
}

bool isSound(const std::vector<u8>& bytes)
{
	// A WAV file needs RIFF at 0 and WAVE at 8; Ogg is recognised by its page signature alone.
	return (startsWith(bytes, "RIFF") && startsWith(bytes, "WAVE", 8)) || startsWith(bytes, "OggS");
}

} // namespace

CAssetLibrary::CAssetLibrary(const std::string& baseFolder, const std::set<std::string>& embeddedTextures,
	std::ostream& progress)
	: BaseFolder(baseFolder), EmbeddedTextures(embeddedTextures), Progress(progress)
{
}

CAssetLibrary::~CAssetLibrary()
{
	// The device exists only if device() was ever called.
	if (Device)
		Device->drop();
}

std::string CAssetLibrary::resolve(const std::string& path)
{
	// An empty path, an absolute path or an empty base folder leaves the path as given. Otherwise
	// base "scenes" and "tex/a.png" give "scenes/tex/a.png".
	const std::string resolved = path.empty() || path[0] == '/' || BaseFolder.empty() ? path : BaseFolder + "/" + path;
	// The path is recorded before any read, so a missing or refused file is still watched.
	if (!resolved.empty())
		FilesAskedFor.insert(resolved);
	return resolved;
}

std::vector<u8> CAssetLibrary::readFile(const std::string& path, const std::string& pointer, size_t limit,
	const std::string& what)
{
	const std::string resolved = resolve(path);
	std::vector<u8> bytes;
	std::string error;
	// CInputFile::read applies the limit and puts a message naming what into error, which becomes
	// a CJsonError at pointer.
	if (!CInputFile::read(resolved, limit, what, bytes, error))
		throw CJsonError(pointer, error);
	// The progress line rounds down to whole KiB; for example, a 1.5 MiB file prints 1536 KiB.
	if (bytes.size() >= ProgressThreshold)
		Progress << "embedding " << path << " (" << bytes.size() / 1024 << " KiB)" << std::endl;
	return bytes;
}

IrrlichtDevice* CAssetLibrary::device()
{
	// The device is created on first use, so a description without meshes never starts an engine.
	if (!Device)
	{
		SIrrlichtCreationParameters params;
		params.DriverType = video::EDT_NULL;
		params.LoggingLevel = ELL_NONE;
		Device = createDeviceEx(params);
		if (!Device)
			throw CJsonError("", "no engine device to import meshes with");
		// Stand-ins carrying the embedded textures' names: records name
		// textures only, and the checks read them back by name.
		video::IVideoDriver* driver = Device->getVideoDriver();
		for (const std::string& name : EmbeddedTextures)
		{
			video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(1, 1));
			driver->addTexture(name.c_str(), image);
			image->drop();
		}
	}
	return Device;
}

void CAssetLibrary::bindTextures(scene::IMesh* mesh, const std::string& asset, std::vector<std::string>& warnings)
{
	video::IVideoDriver* driver = device()->getVideoDriver();
	// Visits every texture layer of every buffer. A name that matches an embedded texture points
	// the layer at that texture, and any other name clears it to null with a warning.
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		video::SMaterial& material = mesh->getMeshBuffer(b)->getMaterial();
		for (u32 t = 0; t < video::MATERIAL_MAX_TEXTURES; ++t)
		{
			video::ITexture* texture = material.TextureLayer[t].Texture;
			if (!texture)
				continue;
			// Only the file name counts: "models/skin.png" binds to an embedded "skin.png".
			std::string name = baseName(texture->getName().getPath().c_str());
			// Embedded names are document text; the asset's own are UTF-8.
			CLatin1Text::fromUtf8(name, name);
			video::ITexture* bound = nullptr;
			if (EmbeddedTextures.count(name) > 0)
				bound = driver->findTexture(name.c_str());
			else
			{
				warnings.push_back(asset + ": texture \"" + CLatin1Text::toUtf8(name)
					+ "\" of buffer " + std::to_string(b) + " is not embedded and was dropped (embed it under that name)");
			}
			material.TextureLayer[t].Texture = bound;
		}
	}
}

std::vector<u8> CAssetLibrary::staticMesh(const std::string& path, const std::string& pointer)
{
	const std::string resolved = resolve(path);
	// .tmesh files are already records, so they are checked, not imported, and are not cached.
	if (endsWith(path, ".tmesh"))
	{
		std::vector<u8> record = readFile(path, pointer, MaxMeshFileSize, "mesh record");
		if (!CMeshRecordCheck::isStaticMesh(device(), record))
			throw CJsonError(pointer, "\"" + resolved + "\" is not a whole static mesh record (it is damaged, or "
					"names a texture that is not embedded)");
		return record;
	}
	// Imported meshes are cached by resolved path, so two nodes naming the same file import it
	// once. resolve has already noted the path as asked for.
	if (const auto cached = StaticMeshes.find(resolved); cached != StaticMeshes.end())
		return cached->second;
	const std::vector<u8> bytes = importIsolated(path, false, pointer);
	// The record is read back in this process before it is cached, so a failing record is never
	// stored.
	if (!CMeshRecordCheck::isStaticMesh(device(), bytes))
		throw CJsonError(pointer, "\"" + resolved + "\": the imported mesh does not read back as the record written");
	StaticMeshes[resolved] = bytes;
	return bytes;
}

bool CAssetLibrary::isEngineFormat(const std::string& path)
{
	// Decided by extension alone, ignoring case.
	return endsWith(path, ".b3d") || endsWith(path, ".x") || endsWith(path, ".ms3d");
}

std::vector<u8> CAssetLibrary::importIsolated(const std::string& path, bool skinned, const std::string& pointer)
{
	const std::string resolved = resolve(path);
	std::string error;
	// Size and kind are checked before the child starts, so an oversized or missing file fails
	// without an import.
	if (!CInputFile::check(resolved, MaxMeshFileSize, "mesh", error))
		throw CJsonError(pointer, error);
	Progress << "importing " << path << std::endl;
	IrrlichtDevice* engine = device();
	const bool byEngine = isEngineFormat(path);
	if (!byEngine && !CAssimpMeshImport::canRead(path))
		throw CJsonError(pointer, "\"" + resolved + "\" is not in a mesh format pack imports (glTF, FBX, Collada, "
				"OBJ, 3DS, PLY, STL, B3D, X, MS3D, ...)");
	SImportResult imported;
	const bool done = CIsolatedImport::run(
		[&](SImportResult& result, std::string& failure) {
			if (byEngine)
				return engineImport(resolved, path, skinned, result, failure);
			CAssimpMeshImport importer(engine, EmbeddedTextures);
			return skinned ? importer.importSkinned(resolved, result, failure)
						   : importer.importStatic(resolved, result, failure);
		},
		MaxMeshFileSize, imported, error);
	if (!done)
		throw CJsonError(pointer, "\"" + resolved + "\" " + error + "; nothing was written");
	// The child's warnings, such as dropped textures, are kept for getWarnings.
	Warnings.insert(Warnings.end(), imported.Warnings.begin(), imported.Warnings.end());
	return imported.Record;
}

bool CAssetLibrary::engineImport(const std::string& resolved, const std::string& path, bool skinned,
	SImportResult& result, std::string& error)
{
	// Runs in the import's child: the confinement stays there.
	io::IFileSystem* fileSystem = device()->getFileSystem();
	// The file system takes over our reference (it does not grab its own).
	CConfinedArchive* files = new CConfinedArchive(fileSystem, resolved);
	fileSystem->addFileArchive(files);
	// The mesh loads through the confined archive. A refusal recorded while loading fails the
	// import even when a mesh came back.
	scene::IAnimatedMesh* animated = device()->getSceneManager()->getMesh(resolved.c_str());
	if (!files->folder().refusal().empty())
	{
		error = files->folder().refusal();
		return false;
	}
	// Only frame 0 is used, both for the checks and for the static record.
	scene::IMesh* mesh = animated ? animated->getMesh(0) : nullptr;
	if (!mesh || mesh->getMeshBufferCount() == 0)
	{
		error = "holds no mesh the engine can import";
		return false;
	}
	// Every buffer must use 16-bit indices; a buffer loaded with any other index type fails the
	// import.
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		if (mesh->getMeshBuffer(b)->getIndexType() != video::EIT_16BIT)
		{
			error = "has a buffer " + std::to_string(b)
				+ " with more than 65536 vertices, which a document cannot hold; split the mesh";
			return false;
		}
	CReferenceHolder<CVornSerializer> writer(new CVornSerializer());
	if (skinned)
	{
		// The mesh type is checked before the static_cast below.
		if (animated->getMeshType() != scene::EAMT_SKINNED)
		{
			error = "is not a skinned mesh; import it as a mesh node's \"Mesh\" instead";
			return false;
		}
		scene::ISkinnedMesh* engineMesh = static_cast<scene::ISkinnedMesh*>(animated);
		bindTextures(engineMesh, path, result.Warnings);
		CReferenceHolder<CVornSkinnedMesh> wrapped(new CVornSkinnedMesh(engineMesh));
		CVornMeshWriter::writeSkinnedMesh(writer.get(), wrapped.get());
	}
	else
	{
		bindTextures(mesh, path, result.Warnings);
		CVornMeshWriter::writeStaticMesh(writer.get(), mesh);
	}
	// hasFailed covers both writers, skinned and static.
	if (writer->hasFailed())
	{
		error = "could not be written as a record";
		return false;
	}
	result.Record = writer->getBuffer();
	return true;
}

std::vector<u8> CAssetLibrary::importSkinnedMesh(const std::string& path, const json& entry, const std::string& pointer)
{
	const std::string resolved = resolve(path);
	// The record comes from the child; read back through the player's
	// reader, it takes the description's speed and ranges.
	CReferenceHolder<CVornSkinnedMesh> mesh(
		CMeshRecordCheck::readSkinnedMesh(device(), importIsolated(path, true, pointer)));
	// A null mesh means the record did not read back through the player's reader.
	if (!mesh)
		throw CJsonError(pointer, "\"" + resolved + "\": the imported mesh does not read back as the record written");
	// AnimationSpeed is optional. When present it must be a number, and it is set before any range
	// is added.
	if (entry.is_object() && entry.contains("AnimationSpeed"))
	{
		if (!entry["AnimationSpeed"].is_number())
			throw CJsonError(pointer + "/AnimationSpeed", "expected a number");
		mesh->setAnimationSpeed(entry["AnimationSpeed"].get<f32>());
	}
	if (entry.is_object() && entry.contains("animations"))
	{
		const json& ranges = entry["animations"];
		if (!ranges.is_array())
			throw CJsonError(pointer + "/animations", "expected an array of animation ranges");
		for (size_t i = 0; i < ranges.size(); ++i)
		{
			const json& r = ranges[i];
			const std::string at = pointer + "/animations/" + std::to_string(i);
			// Unknown keys are reported before the shape check, so the error names the exact
			// field. A range that is not an object skips this loop and fails the shape check.
			for (auto it = r.begin(); r.is_object() && it != r.end(); ++it)
				if (it.key() != "Name" && it.key() != "FirstFrame" && it.key() != "LastFrame" && it.key() != "Speed")
					throw CJsonError(at + "/" + it.key(), "unknown field \"" + it.key() + "\"");
			if (!r.is_object() || !r.contains("Name") || !r["Name"].is_string() || !r.contains("FirstFrame")
				|| !r["FirstFrame"].is_number() || !r.contains("LastFrame") || !r["LastFrame"].is_number()
				|| (r.contains("Speed") && !r["Speed"].is_number()))
				throw CJsonError(at, "expected {\"Name\": TEXT, \"FirstFrame\": N, \"LastFrame\": N, \"Speed\": N}");
			SNamedAnimationRange range;
			range.Name = r["Name"].get<std::string>().c_str();
			range.FirstFrame = r["FirstFrame"].get<f32>();
			range.LastFrame = r["LastFrame"].get<f32>();
			// A missing Speed is stored as 0.
			range.Speed = r.contains("Speed") ? r["Speed"].get<f32>() : 0.f;
			const f32 last = f32(mesh->getFrameCount());
			// Requires 0 <= FirstFrame <= LastFrame <= frame count. With 40 frames, 10 to 40
			// passes, while 30 to 41 and 20 to 10 are refused.
			if (range.FirstFrame < 0.f || range.LastFrame < range.FirstFrame || range.LastFrame > last)
				throw CJsonError(at, "the range " + std::to_string(range.FirstFrame) + " to "
						+ std::to_string(range.LastFrame) + " lies outside the mesh's frames 0 to "
						+ std::to_string(last));
			mesh->addAnimationRange(range);
		}
	}
	// The mesh is written again with its speed and ranges, then checked as a skinned record before
	// it is returned.
	CReferenceHolder<CVornSerializer> writer(new CVornSerializer());
	CVornMeshWriter::writeSkinnedMesh(writer.get(), mesh.get());
	if (writer->hasFailed() || !CMeshRecordCheck::isSkinnedMesh(device(), writer->getBuffer()))
		throw CJsonError(pointer, "\"" + resolved + "\" could not be written as a skinned mesh");
	return writer->getBuffer();
}

std::vector<u8> CAssetLibrary::embeddedFile(s32 kind, const std::string& name, const json& entry,
	const std::string& pointer)
{
	std::string path;
	// The entry is either a bare path string or an object holding a string "path".
	if (entry.is_string())
		path = entry.get<std::string>();
	else if (entry.is_object() && entry.contains("path") && entry["path"].is_string())
		path = entry["path"].get<std::string>();
	else
		throw CJsonError(pointer, "expected a file name or {\"path\": FILE, ...}");
	if (entry.is_object())
	{
		// Only imported meshes, not .tskin records, accept "animations" and "AnimationSpeed"; any
		// other key besides "path" is an error. {"path": "hero.tskin", "animations": []} therefore
		// fails at /animations.
		const bool importOptions = kind == CVornDocument::MeshKind && !endsWith(path, ".tskin");
		for (auto it = entry.begin(); it != entry.end(); ++it)
			if (it.key() != "path" && !(importOptions && (it.key() == "animations" || it.key() == "AnimationSpeed")))
				throw CJsonError(pointer + "/" + it.key(), "unknown field \"" + it.key() + "\""
						+ (kind == CVornDocument::MeshKind ? " (an imported mesh takes \"animations\" and \"AnimationSpeed\")" : ""));
	}
	// For the mesh kind, a .tskin file is a record read and checked as it is; any other extension
	// is imported as skinned.
	if (kind == CVornDocument::MeshKind && !endsWith(path, ".tskin"))
		return importSkinnedMesh(path, entry, pointer);
	if (kind == CVornDocument::MeshKind)
	{
		std::vector<u8> record = readFile(path, pointer, MaxMeshFileSize, "mesh record");
		if (!CMeshRecordCheck::isSkinnedMesh(device(), record))
			throw CJsonError(pointer, "\"" + resolve(path) + "\" is not a whole skinned mesh record (it is damaged, "
					"or names a texture that is not embedded)");
		return record;
	}
	const bool texture = kind == CVornDocument::TextureKind;
	const bool sound = kind == CVornDocument::SoundKind;
	// The size limit and the word used in errors follow the kind: 64 MiB for textures, 256 MiB for
	// sounds and for other files.
	std::vector<u8> bytes = readFile(path, pointer, texture ? MaxTextureSize : sound ? MaxSoundSize : MaxOtherFileSize,
		texture ? "texture" : sound ? "sound" : "embedded file");
	// Textures whose signature is not recognised go to conversion; other kinds are embedded
	// exactly as read.
	if (kind == CVornDocument::TextureKind && !isImage(bytes, path))
		return convertedTexture(bytes, name, path, pointer);
	if (kind == CVornDocument::SoundKind && !isSound(bytes))
		throw CJsonError(pointer, "sound \"" + CLatin1Text::toUtf8(name) + "\": \"" + resolve(path) + "\" is not a WAV or Ogg Vorbis sound");
	return bytes;
}

std::vector<u8> CAssetLibrary::convertedTexture(const std::vector<u8>& bytes, const std::string& name,
	const std::string& path, const std::string& pointer)
{
	// The player decodes only PNG, JPEG, BMP and TGA, with checked decoders.
	const std::string format = CTextureConversion::formatOf(bytes);
	const std::string place = "texture \"" + CLatin1Text::toUtf8(name) + "\": \"" + resolve(path) + "\" ";
	// An empty format means the bytes were not identified as any image the conversion reads.
	if (format.empty())
		throw CJsonError(pointer, place + "is not an image pack can read (PNG, JPEG, BMP, TGA, GIF, TIFF, WebP, PSD, "
				"PCX, PPM, SGI)");
	std::vector<u8> png;
	std::string error;
	// toPng fills either png or error, and the converted bytes replace the file's own.
	if (!CTextureConversion::toPng(bytes, png, error))
		throw CJsonError(pointer, place + "(" + format + ") " + error + "; nothing was written");
	Progress << "converted " << path << " from " << format << " to PNG" << std::endl;
	return png;
}

std::string CAssetLibrary::text(const std::string& path, const std::string& pointer)
{
	// Script text is returned byte for byte, with no encoding conversion.
	const std::vector<u8> bytes = readFile(path, pointer, MaxScriptSize, "script");
	return std::string(bytes.begin(), bytes.end());
}

} // namespace tandril::tools
