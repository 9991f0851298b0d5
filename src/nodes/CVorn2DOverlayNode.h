#ifndef TANDRIL_NODES_CVORN2DOVERLAYNODE_H
#define TANDRIL_NODES_CVORN2DOVERLAYNODE_H

#include "format/IVornFontSource.h"
#include "format/IVornSerializationSupport.h"
#include "format/SVornCreation.h"

#include <ICursorControl.h>
#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <ISceneNode.h>
#include <ITexture.h>

namespace tandril
{

//! A screen rectangle with a fill, a picture and a text ("f2do").
/** Positioned in pixels or as fractions of the viewport; drawn in the overlay
pass after every 3D pass. While the mouse is over it (with the hover state
enabled) it may change its fill, text colour and picture. */
class CVorn2DOverlayNode : public irr::scene::ISceneNode, public IVornSerializationSupport
{
public:
	//! Texts longer than this many bytes are drawn cut off: the font walks
	//! every character of a text on each frame.
	static constexpr irr::u32 MaxDrawnTextLength = 4096;

	//! environment and cursor may be null (no font, no hover).
	CVorn2DOverlayNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager, irr::s32 id,
		irr::gui::IGUIEnvironment* environment, irr::gui::ICursorControl* cursor,
		const irr::core::vector3df& position = irr::core::vector3df(0, 0, 0));
	~CVorn2DOverlayNode() override;

	//! The factory of the type registry: an overlay without a parent.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	void OnRegisterSceneNode() override;
	void render() override;
	const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return Box; }
	irr::scene::ESCENE_NODE_TYPE getType() const override;
	irr::scene::ISceneNode* clone(irr::scene::ISceneNode* newParent = 0,
		irr::scene::ISceneManager* newManager = 0) override;
	void serializeAttributes(irr::io::IAttributes* out,
		irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	void describe(IVornRecordFields& fields) override;

	//! The rectangle on the screen; scaled by the screen-to-viewport ratio
	//! when scaled is set. The viewport's offset is not added.
	irr::core::rect<irr::s32> getScreenRect(bool scaled) const;
	//! Whether the screen point lies in the unscaled rectangle, edges included.
	bool isPointInside(const irr::core::position2di& point) const;

	//! A null text is ignored.
	void setText(const irr::c8* text);
	const irr::core::stringc& getText() const { return Text; }
	void setImage(irr::video::ITexture* texture);
	void setHoverImage(irr::video::ITexture* texture);
	irr::video::ITexture* getImage() const { return Image; }
	irr::video::ITexture* getHoverImage() const { return HoverImage; }
	irr::gui::IGUIFont* getFont() const { return Font; }
	//! Asks the font source for the font of the description; keeps the
	//! current font when it cannot make one.
	void updateFont();
	//! The player's font source (held by reference; may be null). Without
	//! one the overlay makes a font manager of its own when it needs one.
	void setFontSource(IVornFontSource* fonts);
	IVornFontSource* getFontSource() const { return Fonts; }

	//! The rectangle an image of original size fills inside area keeping its
	//! proportions, anchored at area's top-left; empty when nothing fits.
	static irr::core::rect<irr::s32> fitKeepingAspect(const irr::core::dimension2du& size,
		const irr::core::rect<irr::s32>& area);

	bool PixelMode = false;
	irr::s32 PixelRect[4] = {100, 100, 128, 64}; //!< x, y, width, height
	irr::f32 RelativeRect[4] = {0.5f, 0.5f, 0.16666667f, 0.16666667f};
	bool DrawBackground = true;
	irr::video::SColor BackgroundColor = irr::video::SColor(0x80808080);
	bool KeepAspectRatio = false;
	bool DrawText = false;
	irr::s32 Alignment = 1;
	irr::core::stringc Text;
	irr::core::stringc FontDescription = "#fnt_10;Default;Arial;Normal;Normal;False";
	irr::video::SColor TextColor = irr::video::SColor(0xFFFFFFFF);
	bool HoverAnimate = false;
	bool HoverSetTextColor = true;
	irr::video::SColor HoverTextColor = irr::video::SColor(0xFF808080);
	bool HoverSetBackgroundColor = true;
	irr::video::SColor HoverBackgroundColor = irr::video::SColor(0x80C8C8C8);
	bool HoverShowImage = false;

protected:
	void afterRead(CVornDeserializer* reader) override;

private:
	void setFont(irr::gui::IGUIFont* font);
	bool isHovered(const irr::core::rect<irr::s32>& area) const;
	irr::core::vector2df getScreenRatio() const;

	irr::video::ITexture* Image = nullptr;
	irr::video::ITexture* HoverImage = nullptr;
	irr::gui::IGUIFont* Font = nullptr;
	IVornFontSource* Fonts = nullptr;
	irr::gui::IGUIEnvironment* GUIEnvironment;
	irr::gui::ICursorControl* CursorControl;
	irr::core::aabbox3d<irr::f32> Box;
};

} // namespace tandril

#endif
