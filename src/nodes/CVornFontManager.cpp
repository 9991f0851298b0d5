#include "nodes/CVornFontManager.h"

#include "nodes/CMemoryFileArchive.h"
#include "nodes/CVornFontImageBuilder.h"
#include "platform/CFreeTypeFont.h"

#include <IFileSystem.h>
#include <IGUIFontBitmap.h>
#include <IGUISpriteBank.h>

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
	if (irr::gui::IGUIFont* font = Environment->getFont(key.c_str()))
		return font;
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
	CFreeTypeFont face;
	SVornFontImage image;
	if (!face.open(file, getPixelHeight(points)) || !CVornFontImageBuilder::build(face, image))
	{
		log("Font could not be rasterised from " + file.Path + ":", key, irr::ELL_ERROR);
		return nullptr;
	}
	return loadFont(CVornFontImageBuilder::encodeTga(image), key);
}

irr::gui::IGUIFont* CVornFontManager::loadFont(const std::vector<irr::u8>& image, const std::string& key)
{
	// The GUI environment loads fonts only by file name: it gets the image
	// from an archive in memory that exists for this one call.
	irr::io::IFileSystem* fileSystem = Environment->getFileSystem();
	const std::string name = getImageName(key);
	CMemoryFileArchive* archive = new CMemoryFileArchive(fileSystem, name.c_str(), image);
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
		if (bank && bank->getTextureCount() > 0 && bank->getTexture(0))
			Driver->renameTexture(bank->getTexture(0), key.c_str());
	}
	return font;
}

void CVornFontManager::log(const std::string& text, const std::string& hint, irr::ELOG_LEVEL level) const
{
	if (Logger)
		Logger->log(text.c_str(), hint.c_str(), level);
}

} // namespace tandril
