#ifndef TANDRIL_NODES_CVORNFONTMANAGER_H
#define TANDRIL_NODES_CVORNFONTMANAGER_H

#include "format/IVornFontSource.h"
#include "nodes/SVornFontDescription.h"
#include "platform/CFontFaceLookup.h"

#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <ILogger.h>
#include <IReferenceCounted.h>
#include <IVideoDriver.h>

#include <string>
#include <vector>

namespace tandril
{

class CMemoryFileArchive;
struct SVornFontImage;

//! Turns font descriptions into the GUI environment's bitmap fonts.
/** A font is rasterised with FreeType (faces found through fontconfig) into
an image in the engine's bitmap-font layout, which the GUI environment's own
font loader reads from memory; no file is written. The font (and its texture)
is registered under the description's key, the trimmed lower-cased
description, so the cache is the GUI environment's font list and any number
of managers over the same environment share it. */
class CVornFontManager : public IVornFontSource
{
public:
	//! Sizes are clamped to this many points (at 96 dots per inch); from
	//! about 72 points on the glyphs need more than one image.
	static constexpr irr::s32 MaxPointSize = 200;
	//! Sizes below 1 point are drawn at the size a description without a
	//! number gets.
	static constexpr irr::s32 DefaultPointSize = 12;
	static constexpr irr::u32 DotsPerInch = 96;

	//! Any argument may be null. Each non-null one is held by reference.
	//! Without a face lookup the manager makes its own; share one to log
	//! each missing face only once.
	CVornFontManager(irr::video::IVideoDriver* driver, irr::gui::IGUIEnvironment* environment,
		irr::ILogger* logger = nullptr, CFontFaceLookup* faces = nullptr);
	~CVornFontManager() override;

	CVornFontManager(const CVornFontManager&) = delete;
	CVornFontManager& operator=(const CVornFontManager&) = delete;

	//! The font of a description, owned by the GUI environment (grab it to
	//! keep it); null without a GUI environment, for a description with
	//! fewer than five ";" separators, or when no face can be rasterised.
	irr::gui::IGUIFont* getFont(const std::string& description) override;

	//! The size drawn for a size as written: clamped to 1..MaxPointSize,
	//! below 1 the default.
	static irr::s32 getDrawnPointSize(irr::s32 points);

	//! The em height in pixels of a size in points, rounded as the Windows
	//! screen reports it (MulDiv).
	static irr::u32 getPixelHeight(irr::s32 points);

	//! The name under which the image is offered to the GUI environment's
	//! loader: path-safe whatever the key holds.
	static std::string getImageName(const std::string& key);

private:
	irr::gui::IGUIFont* createFont(const SVornFontDescription& fields, const std::string& key);
	irr::gui::IGUIFont* loadFont(const std::vector<irr::u8>& image, const std::string& key);
	irr::gui::IGUIFont* loadPagedFont(const std::vector<SVornFontImage>& pages, const std::string& key);
	//! Loads the font file name from the archive (taking its reference) and
	//! registers the font and its textures under key.
	irr::gui::IGUIFont* registerFont(CMemoryFileArchive* archive, const std::string& name, const std::string& key);
	void log(const std::string& text, const std::string& hint, irr::ELOG_LEVEL level) const;

	irr::video::IVideoDriver* Driver;
	irr::gui::IGUIEnvironment* Environment;
	irr::ILogger* Logger;
	CFontFaceLookup* Faces;
};

} // namespace tandril

#endif
