#include "nodes/CVornFontManager.h"

#include "nodes/CMemoryFileArchive.h"
#include "nodes/CVornFontImageBuilder.h"
#include "platform/CFreeTypeFont.h"

#include <IFileSystem.h>
#include <IGUIFontBitmap.h>
#include <IGUISpriteBank.h>

#include <algorithm>

using irr::s32;
using irr::u32;

namespace tandril
{

CVornFontManager::CVornFontManager(irr::video::IVideoDriver* driver, irr::gui::IGUIEnvironment* environment,
	irr::ILogger* logger, CFontFaceLookup* faces)
	: Driver(driver), Environment(environment), Logger(logger), Faces(faces)
{
	if (Driver)
		Driver->grab();
	if (Environment)
		Environment->grab();
	if (Logger)
		Logger->grab();
	if (Faces)
		Faces->grab();
	else
		Faces = new CFontFaceLookup(Logger);
}

CVornFontManager::~CVornFontManager()
{
	Faces->drop();
	if (Logger)
		Logger->drop();
	if (Environment)
		Environment->drop();
	if (Driver)
		Driver->drop();
}

s32 CVornFontManager::getDrawnPointSize(s32 points)
{
	if (points < 1)
		return DefaultPointSize;
	return points > MaxPointSize ? MaxPointSize : points;
}

u32 CVornFontManager::getPixelHeight(s32 points)
{
	// MulDiv(points, 96, 72): rounded half away from zero.
	return u32((irr::s64(points) * DotsPerInch + 36) / 72);
}

std::string CVornFontManager::getImageName(const std::string& key)
{
	static const char Hex[] = "0123456789abcdef";
	std::string name = "tandril-font-";
	for (const char c : key)
	{
		const unsigned char b = static_cast<unsigned char>(c);
		if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_' || b == '-')
			name.push_back(c);
		else
		{
			name.push_back('%');
			name.push_back(Hex[b >> 4]);
			name.push_back(Hex[b & 0xF]);
		}
	}
	return name + ".tga";
}

irr::gui::IGUIFont* CVornFontManager::getFont(const std::string& description)
{
	if (!Environment)
		return nullptr;
	const std::string key = SVornFontDescription::makeKey(description);
	// A key not registered yet is also tried as a file name, and the engine
	// logs that no such file exists: a lookup, not a failure worth a line.
	const irr::ELOG_LEVEL level = Logger ? Logger->getLogLevel() : irr::ELL_NONE;
	if (Logger)
		Logger->setLogLevel(irr::ELL_NONE);
	irr::gui::IGUIFont* cached = Environment->getFont(key.c_str());
	if (Logger)
		Logger->setLogLevel(level);
	if (cached)
		return cached;
	SVornFontDescription fields;
	if (!SVornFontDescription::parse(description, fields))
	{
		log("Font description needs six fields separated by ';':", key, irr::ELL_WARNING);
		return nullptr;
	}
	return createFont(fields, key);
}

irr::gui::IGUIFont* CVornFontManager::createFont(const SVornFontDescription& fields, const std::string& key)
{
	const s32 points = getDrawnPointSize(fields.Size);
	if (points != fields.Size)
		log("Font size out of range, drawn at " + std::to_string(points) + " points:", key, irr::ELL_WARNING);

	SFontFaceFile file;
	if (!Faces->find(fields.Face, fields.Bold, fields.Italic, file))
	{
		log("No font file found for:", key, irr::ELL_ERROR);
		return nullptr;
	}
	// A renderer's textures may be smaller than the builder's images.
	u32 maxHeight = CVornFontImageBuilder::MaxHeight;
	if (Driver && Driver->getMaxTextureSize().Height > 0)
		maxHeight = std::min(maxHeight, Driver->getMaxTextureSize().Height);
	CFreeTypeFont face;
	if (face.open(file, getPixelHeight(points)))
	{
		SVornFontImage image;
		if (CVornFontImageBuilder::build(face, image, maxHeight))
			return loadFont(CVornFontImageBuilder::encodeTga(image), key);
		// Too tall for one image: the glyphs go on several, which the
		// engine's XML font description ties together.
		std::vector<SVornFontImage> pages;
		if (CVornFontImageBuilder::buildPages(face, pages, maxHeight))
			return loadPagedFont(pages, key);
	}
	log("Font could not be rasterised from " + file.Path + ":", key, irr::ELL_ERROR);
	return nullptr;
}

irr::gui::IGUIFont* CVornFontManager::loadPagedFont(const std::vector<SVornFontImage>& pages, const std::string& key)
{
	irr::io::IFileSystem* fileSystem = Environment->getFileSystem();
	const std::string name = getImageName(key);
	const std::string stem = name.substr(0, name.size() - 4);
	std::vector<std::string> pageNames;
	for (size_t i = 0; i < pages.size(); ++i)
		pageNames.push_back(stem + "-" + std::to_string(i) + ".tga");
	const std::string description = stem + ".xml";
	CMemoryFileArchive* archive =
		new CMemoryFileArchive(fileSystem, description.c_str(), CVornFontImageBuilder::encodeXml(pages, pageNames));
	for (size_t i = 0; i < pages.size(); ++i)
		archive->addFile(pageNames[i].c_str(), CVornFontImageBuilder::encodeTga(pages[i]));
	return registerFont(archive, description, key);
}

irr::gui::IGUIFont* CVornFontManager::loadFont(const std::vector<irr::u8>& image, const std::string& key)
{
	// The GUI environment loads fonts only by file name: it gets the image
	// from an archive in memory that exists for this one call.
	irr::io::IFileSystem* fileSystem = Environment->getFileSystem();
	const std::string name = getImageName(key);
	return registerFont(new CMemoryFileArchive(fileSystem, name.c_str(), image), name, key);
}

irr::gui::IGUIFont* CVornFontManager::registerFont(
	CMemoryFileArchive* archive, const std::string& name, const std::string& key)
{
	irr::io::IFileSystem* fileSystem = Environment->getFileSystem();
	// The file system takes over the creation reference without grabbing
	// and drops it on removal.
	if (!fileSystem->addFileArchive(archive))
	{
		archive->drop();
		return nullptr;
	}
	irr::gui::IGUIFont* font = Environment->getFont(name.c_str());
	fileSystem->removeFileArchive(archive);
	if (!font)
		return nullptr;

	// Register it under the key instead of the image name.
	font->grab();
	Environment->removeFont(font);
	Environment->addFont(key.c_str(), font);
	font->drop();
	if (Driver && font->getType() == irr::gui::EGFT_BITMAP)
	{
		irr::gui::IGUISpriteBank* bank = static_cast<irr::gui::IGUIFontBitmap*>(font)->getSpriteBank();
		for (u32 i = 0; bank && i < bank->getTextureCount(); ++i)
			if (bank->getTexture(i))
				Driver->renameTexture(
					bank->getTexture(i), i == 0 ? key.c_str() : (key + "#page" + std::to_string(i)).c_str());
	}
	return font;
}

void CVornFontManager::log(const std::string& text, const std::string& hint, irr::ELOG_LEVEL level) const
{
	if (Logger)
		Logger->log(text.c_str(), hint.c_str(), level);
}

} // namespace tandril
