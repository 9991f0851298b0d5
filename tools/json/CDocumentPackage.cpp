/*
 * Builds a document from a JSON description and turns a document back into a description, checking
 * both ways. pack parses the description and refuses a repeated embedded name. It collects the
 * embedded texture names, which both the asset library and the unembedded-texture warnings use. It
 * then encodes through CRecordEncoder and reloads the bytes with the player's loader in check.
 * unpack runs CRecordDecoder through decode, optionally streaming the text, and only warns on
 * repeated names. readAny chooses between pack and a plain file read by the path's extension.
 */
#include "json/CDocumentPackage.h"

#include "document/CVornDocument.h"
#include "format/CLatin1Text.h"
#include "json/CAssetLibrary.h"
#include "json/CDocumentFile.h"
#include "json/CJsonTextStream.h"
#include "json/CJsonValues.h"
#include "format/CMemoryReadFile.h"
#include "json/CRecordDecoder.h"
#include "json/CRecordEncoder.h"

#include <irrlicht.h>

#include <map>
#include <set>
#include <utility>

using namespace irr;

namespace tandril::tools
{

namespace
{

std::string folderOf(const std::string& path)
{
	const size_t slash = path.rfind('/');
	// A leading slash is kept: "/a.json" gives "/", "dir/a.json" gives "dir", and a bare "a.json"
	// gives ".", so asset paths resolve against the current folder.
	return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

//! The kind bits of an embedded file's entry; -1 when they are not given
//! in a form the encoder takes.
s32 embeddedKind(const json& entry)
{
	// A missing kind gives 0, which embeddedTextureNames counts as a texture; an integer kind is
	// passed on unchecked.
	if (!entry.contains("kind"))
		return 0;
	const json& kind = entry["kind"];
	if (kind.is_number_integer())
		return kind.get<s32>();
	if (kind == "texture")
		return CVornDocument::TextureKind;
	if (kind == "sound")
		return CVornDocument::SoundKind;
	if (kind == "mesh")
		return CVornDocument::MeshKind;
	return -1;
}

//! The names of the textures the description embeds.
std::set<std::string> embeddedTextureNames(const json& root)
{
	std::set<std::string> names;
	if (!root.is_object() || !root.contains("EmbeddedFiles") || !root["EmbeddedFiles"].is_array())
		return names;
	std::string name;
	// An entry without a readable name, or with another kind (an unknown kind name gives -1), is
	// left out.
	for (const json& entry : root["EmbeddedFiles"])
		if (entry.is_object() && entry.contains("name") && CJsonValues::toBytes(entry["name"], name)
			&& (embeddedKind(entry) == 0 || embeddedKind(entry) == CVornDocument::TextureKind))
			names.insert(name);
	return names;
}

//! The first embedded file whose kind and name an earlier one already has:
//! the player keeps only one file of a kind under a name, and its names end
//! at a NUL. False when there
//! is none; else pointer and message say which.
bool findDuplicateEmbeddedName(const json& root, std::string& pointer, std::string& message)
{
	if (!root.is_object() || !root.contains("EmbeddedFiles") || !root["EmbeddedFiles"].is_array())
		return false;
	const json& entries = root["EmbeddedFiles"];
	std::map<std::pair<s32, std::string>, size_t> seen;
	std::string name;
	for (size_t i = 0; i < entries.size(); ++i)
	{
		const json& entry = entries[i];
		if (!entry.is_object() || !entry.contains("name") || !CJsonValues::toBytes(entry["name"], name))
			continue;
		// The key is the kind with the name cut at its first NUL, so "a" and "a\0b" of one kind
		// collide while different kinds may share a name; the map keeps the first index, which the
		// message names.
		const auto [at, added] = seen.emplace(std::make_pair(embeddedKind(entry), name.substr(0, name.find('\0'))), i);
		if (added)
			continue;
		pointer = "/EmbeddedFiles/" + std::to_string(i) + "/name";
		message = "the name " + entry["name"].dump() + " is already used by /EmbeddedFiles/"
			+ std::to_string(at->second) + " of the same kind (names end at a NUL); the player keeps only one file of a "
			"kind per name";
		return true;
	}
	return false;
}

} // namespace

bool CDocumentPackage::isJsonPath(const std::string& path)
{
	return path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

bool CDocumentPackage::pack(const std::string& jsonPath, std::vector<u8>& document, std::ostream& log,
	std::string& error, std::set<std::string>* files, bool warningsAreErrors)
{
	// Set before anything can fail, so a caller watching files sees the description even when it
	// does not parse.
	if (files)
		*files = {jsonPath};
	CJsonSource source;
	if (!source.load(jsonPath))
	{
		error = source.error();
		return false;
	}
	std::string pointer;
	std::string message;
	// Checked before encoding, so the error names the repeat's place in the JSON.
	if (findDuplicateEmbeddedName(source.root(), pointer, message))
	{
		error = source.where(pointer) + ": " + pointer + ": " + message;
		return false;
	}
	const std::set<std::string> textures = embeddedTextureNames(source.root());
	// The same texture set decides below which texture references get a warning.
	CAssetLibrary assets(folderOf(jsonPath), textures, log);
	bool encoded = false;
	size_t warnings = 0;
	try
	{
		CRecordEncoder encoder(source.root(), assets);
		document = encoder.encode();
		// Each texture reference whose name is not embedded is logged at its JSON place and
		// counted.
		for (const auto& [name, pointer] : encoder.getTextureReferences())
			if (textures.count(name) == 0)
			{
				log << source.where(pointer) << ": warning: texture \"" << CLatin1Text::toUtf8(name)
					<< "\" is not embedded; the player will look for a file of that name" << std::endl;
				++warnings;
			}
		encoded = true;
	}
	catch (const CJsonError& e)
	{
		// The pointer and text offset narrow the place to a value or to one character of a string;
		// with an empty pointer only the place is given.
		error = source.where(e.Pointer, e.TextOffset) + ": " + (e.Pointer.empty() ? "" : e.Pointer + ": ") + e.what();
	}
	// Merged even when encoding failed, so a watcher still sees every asset the description asked
	// for.
	if (files)
		files->insert(assets.getFilesAskedFor().begin(), assets.getFilesAskedFor().end());
	if (!encoded)
		return false;
	// Asset warnings join the count; for example, 2 unembedded textures and 1 asset warning give
	// "3 warning(s)" when warningsAreErrors.
	for (const std::string& warning : assets.getWarnings())
		log << "warning: " << warning << std::endl;
	warnings += assets.getWarnings().size();
	if (warningsAreErrors && warnings > 0)
	{
		error = jsonPath + ": " + std::to_string(warnings) + " warning(s), which are errors here";
		return false;
	}
	// An encoded document must also load through the player's loader.
	return check(document, jsonPath, error);
}

bool CDocumentPackage::check(const std::vector<u8>& document, const std::string& jsonPath, std::string& error)
{
	// A null driver with logging off lets the player's loader run without a window.
	SIrrlichtCreationParameters params;
	params.DriverType = video::EDT_NULL;
	params.LoggingLevel = ELL_NONE;
	IrrlichtDevice* device = createDeviceEx(params);
	if (!device)
	{
		error = "no engine device to check the document with";
		return false;
	}
	// Each of these objects is dropped once below, whatever the result.
	CMemoryReadFile* file = new CMemoryReadFile(document, "archive");
	CVornDocument* loaded = new CVornDocument(device, nullptr);
	const s32 result = loaded->load(file);
	bool ok = result == CVornDocument::ELR_LOADED;
	if (!ok)
		error = jsonPath + ": the written document does not load (result " + std::to_string(result) + ")";
	// Runs only after a successful load; the first texture or mesh the loader left unregistered
	// sets the error and ends the loop.
	for (u32 i = 0; ok && i < loaded->getEmbeddedFiles().size(); ++i)
	{
		const CVornDocument::SEmbeddedFile& entry = loaded->getEmbeddedFiles()[i];
		if ((entry.Kind == CVornDocument::TextureKind || entry.Kind == CVornDocument::MeshKind) && !entry.Registered)
		{
			error = jsonPath + ": embedded " + (entry.Kind == CVornDocument::TextureKind ? "texture" : "mesh") + " \""
				+ entry.Name.c_str() + "\" cannot be decoded (or its name is used twice)";
			ok = false;
		}
	}
	loaded->drop();
	file->drop();
	device->drop();
	return ok;
}

bool CDocumentPackage::unpack(const std::vector<u8>& document, bool inlineMeshes, json& description,
	std::map<std::string, std::vector<u8>>& files, std::vector<std::string>& warnings, std::string& error)
{
	return decode(document, inlineMeshes, nullptr, description, files, warnings, error);
}

bool CDocumentPackage::unpack(std::vector<u8> document, bool inlineMeshes, std::ostream& text,
	std::map<std::string, std::vector<u8>>& files, std::vector<std::string>& warnings, std::string& error)
{
	CJsonTextStream stream(text);
	// When nothing was streamed, finish writes the whole description; otherwise it only ends the
	// text already written.
	json description;
	if (!decode(std::move(document), inlineMeshes, &stream, description, files, warnings, error))
		return false;
	if (!stream.finish(description))
	{
		error = "cannot write the description";
		return false;
	}
	return true;
}

bool CDocumentPackage::decode(std::vector<u8> document, bool inlineMeshes, CJsonTextStream* stream,
	json& description, std::map<std::string, std::vector<u8>>& files, std::vector<std::string>& warnings,
	std::string& error)
{
	try
	{
		// The bytes are moved in, so the streaming unpack never holds the document twice.
		CRecordDecoder decoder(std::move(document));
		decoder.setInlineMeshes(inlineMeshes);
		decoder.setStream(stream);
		description = decoder.decode();
		files = decoder.getFiles();
		warnings = decoder.getWarnings();
		// The embedded files follow the scene graph, so a stream has not let
		// them go.
		std::string pointer;
		std::string message;
		// Here a repeat is only a warning, so an existing document can still be unpacked.
		if (findDuplicateEmbeddedName(description, pointer, message))
			warnings.push_back(pointer + ": " + message + "; pack refuses the description until one is renamed");
	}
	catch (const CJsonError& e)
	{
		error = e.what();
		return false;
	}
	return true;
}

bool CDocumentPackage::readAny(const std::string& path, std::vector<u8>& document, std::ostream& log,
	std::string& error, std::set<std::string>* files)
{
	// Chosen by extension alone: a path ending in ".json" is packed, any other is read as a
	// document file or program.
	if (isJsonPath(path))
		return pack(path, document, log, error, files);
	if (files)
		*files = {path};
	return CDocumentFile::read(path, document, error);
}

} // namespace tandril::tools
