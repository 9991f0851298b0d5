/*
 * A scene node that draws a screen rectangle with an optional fill, image and text during the
 * overlay pass. The rectangle is held either in pixels or as fractions of the viewport;
 * getScreenRect turns either form into pixels. render draws from that rectangle, and isHovered
 * tests the cursor against it to pick the hover colours and image. The node holds references on
 * the textures, the font, the font source and the cursor through setters, so each replacement
 * balances grab and drop. Two paths read and write the node: describe for record fields, followed
 * by afterRead, and the attribute pair, which writes only the fields that apply.
 */
#include "nodes/CVorn2DOverlayNode.h"

#include "format/IVornRecordFields.h"
#include "nodes/CVornFontManager.h"
#include "nodes/CVornNodeAttributes.h"
#include "nodes/EVornNodeType.h"
#include "nodes/SVornFontDescription.h"
#include "scene/CVornSceneManagerExtension.h"

#include <IAttributes.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <cmath>
#include <new>

using namespace irr;

namespace tandril
{

namespace
{

// Null-terminated lists as addEnum expects. Index 0 of the position list is pixel mode, so
// serialization writes 0 when PixelMode is set.
const c8* const PositionModeNames[] = {"absolute (pixels)", "relative (percent)", 0};
// Index 1 is the centred alignment that render tests for; every other value draws from the top
// left.
const c8* const AlignmentNames[] = {"top left", "center", 0};

// Bytes stand for the code points of the same value: the document's texts
// are single-byte, and a plain conversion would sign-extend 0x80 to 0xFF.
core::stringw toWide(const core::stringc& text, u32 maxLength)
{
	// Each byte maps to the code point of the same value, for example 0xE9 to U+00E9. The length
	// is capped, so a 5000-byte text with a limit of 4096 yields 4096 characters.
	const u32 length = core::min_(text.size(), maxLength);
	core::stringw wide;
	wide.reserve(length + 1);
	for (u32 i = 0; i < length; ++i)
		wide.append(static_cast<wchar_t>(static_cast<u8>(text[i])));
	return wide;
}

void takeTexture(video::ITexture*& member, video::ITexture* texture)
{
	// An equal pointer returns at once, so reassigning the held texture cannot drop its last
	// reference. Otherwise the new texture is grabbed before the old one is released, and either
	// side may be null.
	if (member == texture)
		return;
	if (texture)
		texture->grab();
	if (member)
		member->drop();
	member = texture;
}

// Far outside any screen, yet small enough that corners and sizes added up
// (here and in the engine's drawing) stay ints: a document or a script may
// ask for any position.
const f64 PixelLimit = f64(1 << 24);

//! A screen coordinate from any number: clamped, 0 for not a number.
s32 toPixel(f64 value)
{
	// NaN has no ordering for clamp to act on, so it is mapped to 0. Any other value is bounded to
	// ±16777216; for example, 1e12 becomes 16777216.
	if (std::isnan(value))
		return 0;
	return s32(core::clamp(value, -PixelLimit, PixelLimit));
}

core::rect<s32> scaledRect(const core::rect<s32>& r, const core::vector2df& ratio)
{
	// Each corner is multiplied on its own. For example, (10,20)-(110,70) with ratio (2,1) gives
	// (20,20)-(220,70).
	return core::rect<s32>(toPixel(f64(r.UpperLeftCorner.X) * ratio.X), toPixel(f64(r.UpperLeftCorner.Y) * ratio.Y),
		toPixel(f64(r.LowerRightCorner.X) * ratio.X), toPixel(f64(r.LowerRightCorner.Y) * ratio.Y));
}

} // namespace

CVorn2DOverlayNode::CVorn2DOverlayNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id,
	gui::IGUIEnvironment* environment, gui::ICursorControl* cursor, const core::vector3df& position)
	: ISceneNode(parent, manager, id, position), GUIEnvironment(environment),
	  CursorControl(cursor), Box(core::vector3df(0.f, 0.f, 0.f))
{
	// The node grabs the cursor here and drops it in the destructor. A null cursor simply disables
	// hover.
	if (CursorControl)
		CursorControl->grab();
	if (GUIEnvironment)
		setFont(GUIEnvironment->getBuiltInFont());
	// The zero box means nothing to a frustum test, so culling is switched off and the overlay
	// always reaches registration.
	setAutomaticCulling(scene::EAC_OFF);
}

CVorn2DOverlayNode::~CVorn2DOverlayNode()
{
	// Passing null to each setter releases the reference that setter took.
	takeTexture(Image, nullptr);
	takeTexture(HoverImage, nullptr);
	setFont(nullptr);
	setFontSource(nullptr);
	if (CursorControl)
		CursorControl->drop();
}

IReferenceCounted* CVorn2DOverlayNode::create(const SVornCreation& creation)
{
	gui::IGUIEnvironment* environment = creation.Device ? creation.Device->getGUIEnvironment() : nullptr;
	gui::ICursorControl* cursor = creation.CursorControl;
	// A cursor passed in the creation data wins over the device's own cursor.
	if (!cursor && creation.Device)
		cursor = creation.Device->getCursorControl();
	// With nothrow, an allocation failure returns null to the registry instead of throwing.
	CVorn2DOverlayNode* node = new (std::nothrow)
		CVorn2DOverlayNode(nullptr, creation.SceneManager, creation.Id, environment, cursor, creation.Position);
	if (node)
		node->setFontSource(creation.Fonts);
	return node;
}

void CVorn2DOverlayNode::describe(IVornRecordFields& f)
{
	f.reserved();
	// PixelMode is read before the rectangle because it decides which of the two rectangles the
	// record carries.
	PixelMode = f.bool8("PixelMode", PixelMode);
	if (PixelMode)
		f.object("PixelRect", [&] {
			PixelRect[0] = f.int32("X", PixelRect[0]);
			PixelRect[1] = f.int32("Y", PixelRect[1]);
			PixelRect[2] = f.int32("Width", PixelRect[2]);
			PixelRect[3] = f.int32("Height", PixelRect[3]);
		});
	else
		f.object("RelativeRect", [&] {
			RelativeRect[0] = f.float32("X", RelativeRect[0]);
			RelativeRect[1] = f.float32("Y", RelativeRect[1]);
			RelativeRect[2] = f.float32("Width", RelativeRect[2]);
			RelativeRect[3] = f.float32("Height", RelativeRect[3]);
		});
	DrawBackground = f.bool8("DrawBackground", DrawBackground);
	BackgroundColor = f.colour("BackgroundColor", BackgroundColor.color);
	// The textures go through the setters, so a read texture is grabbed and the previous one is
	// dropped.
	setImage(f.texture("Image", Image));
	setHoverImage(f.texture("HoverImage", HoverImage));
	KeepAspectRatio = f.bool8("KeepAspectRatio", KeepAspectRatio);
	DrawText = f.bool8("DrawText", DrawText);
	Alignment = f.byte8("Alignment", u8(Alignment));
	Text = f.string("Text", Text);
	FontDescription = f.string("FontDescription", FontDescription);
	TextColor = f.colour("TextColor", TextColor.color);
	HoverAnimate = f.bool8("HoverAnimate", HoverAnimate);
	HoverSetTextColor = f.bool8("HoverSetTextColor", HoverSetTextColor);
	HoverTextColor = f.colour("HoverTextColor", HoverTextColor.color);
	HoverSetBackgroundColor = f.bool8("HoverSetBackgroundColor", HoverSetBackgroundColor);
	HoverBackgroundColor = f.colour("HoverBackgroundColor", HoverBackgroundColor.color);
	HoverShowImage = f.bool8("HoverShowImage", HoverShowImage);
}

void CVorn2DOverlayNode::afterRead(CVornDeserializer*)
{
	// The font is loaded only when text will actually be drawn.
	if (DrawText && !Text.empty())
		updateFont();
}

void CVorn2DOverlayNode::setText(const c8* text)
{
	if (text)
		Text = text;
}

void CVorn2DOverlayNode::setImage(video::ITexture* texture)
{
	takeTexture(Image, texture);
}

void CVorn2DOverlayNode::setHoverImage(video::ITexture* texture)
{
	takeTexture(HoverImage, texture);
}

void CVorn2DOverlayNode::setFont(gui::IGUIFont* font)
{
	if (font == Font)
		return;
	if (font)
		font->grab();
	if (Font)
		Font->drop();
	Font = font;
}

void CVorn2DOverlayNode::setFontSource(IVornFontSource* fonts)
{
	if (fonts == Fonts)
		return;
	if (fonts)
		fonts->grab();
	if (Fonts)
		Fonts->drop();
	Fonts = fonts;
}

void CVorn2DOverlayNode::updateFont()
{
	if (!GUIEnvironment || !DrawText)
		return;
	// The font manager is made lazily on first need. Its creation reference is the one Fields
	// keeps, and setFontSource(nullptr) in the destructor releases it.
	if (!Fonts)
	{
		video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
		Fonts = new CVornFontManager(driver, GUIEnvironment);
	}
	// A null result keeps the current font, so a description that cannot be resolved leaves the
	// text readable.
	if (gui::IGUIFont* font = Fonts->getFont(FontDescription.c_str()))
		setFont(font);
}

core::vector2df CVorn2DOverlayNode::getScreenRatio() const
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	// Both early returns give a neutral ratio; the second also avoids dividing by a zero viewport
	// size.
	if (!driver)
		return core::vector2df(1.f, 1.f);
	const core::rect<s32>& view = driver->getViewPort();
	const core::dimension2du screen = driver->getScreenSize();
	const s32 vw = view.getWidth();
	const s32 vh = view.getHeight();
	if (vw == 0 || vh == 0)
		return core::vector2df(1.f, 1.f);
	return core::vector2df(f32(s32(screen.Width) / vw), f32(s32(screen.Height) / vh));
}

core::rect<s32> CVorn2DOverlayNode::getScreenRect(bool scaled) const
{
	// The pixel values are the default; relative mode replaces all four below.
	s32 x = toPixel(PixelRect[0]), y = toPixel(PixelRect[1]);
	s32 w = toPixel(PixelRect[2]), h = toPixel(PixelRect[3]);
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	s32 vw = 0, vh = 0;
	// Without a driver the viewport counts as 0 by 0, so a relative rectangle collapses to an
	// empty one at the origin.
	if (driver)
	{
		vw = driver->getViewPort().getWidth();
		vh = driver->getViewPort().getHeight();
	}
	if (!PixelMode)
	{
		// For example, with an 800x600 viewport and the default fractions {0.5, 0.5, 0.16666667,
		// 0.16666667}, x=400, y=300, w=133 (133.33 truncated) and h=100.
		x = toPixel(f64(RelativeRect[0]) * vw);
		y = toPixel(f64(RelativeRect[1]) * vh);
		w = toPixel(f64(RelativeRect[2]) * vw);
		h = toPixel(f64(RelativeRect[3]) * vh);
	}
	if (scaled && vw != 0 && vh != 0)
	{
		const core::vector2df ratio = getScreenRatio();
		x = toPixel(f64(x) * ratio.X);
		w = toPixel(f64(w) * ratio.X);
		y = toPixel(f64(y) * ratio.Y);
		h = toPixel(f64(h) * ratio.Y);
	}
	// Each part is clamped to 2^24, so x + w stays within an int.
	return core::rect<s32>(x, y, x + w, y + h);
}

bool CVorn2DOverlayNode::isPointInside(const core::position2di& p) const
{
	const core::rect<s32> r = getScreenRect(false);
	// The edges count as inside; for example, (0,0)-(10,10) contains (10,10).
	return r.UpperLeftCorner.X <= p.X && p.X <= r.LowerRightCorner.X && r.UpperLeftCorner.Y <= p.Y &&
		p.Y <= r.LowerRightCorner.Y;
}

bool CVorn2DOverlayNode::isHovered(const core::rect<s32>& area) const
{
	// Hover is off when it is disabled, when there is no cursor or when there is no driver, so the
	// hover styles never apply.
	if (!CursorControl || !HoverAnimate || !SceneManager || !SceneManager->getVideoDriver())
		return false;
	const core::dimension2du screen = SceneManager->getVideoDriver()->getScreenSize();
	const core::position2df relative = CursorControl->getRelativePosition();
	// The cursor's relative position (0..1) is scaled by the full screen size. It is then compared
	// with the rectangle it is given, which render passes as the scaled one.
	const s32 x = toPixel(f64(screen.Width) * relative.X);
	const s32 y = toPixel(f64(screen.Height) * relative.Y);
	return area.UpperLeftCorner.X <= x && x <= area.LowerRightCorner.X && area.UpperLeftCorner.Y <= y &&
		y <= area.LowerRightCorner.Y;
}

core::rect<s32> CVorn2DOverlayNode::fitKeepingAspect(const core::dimension2du& size, const core::rect<s32>& area)
{
	const s32 bw = area.getWidth();
	const s32 bh = area.getHeight();
	// An empty source or area gives a zero-size rectangle at the area's corner.
	if (size.Width == 0 || size.Height == 0 || bw <= 0 || bh <= 0)
		return core::rect<s32>(area.UpperLeftCorner, area.UpperLeftCorner);
	f32 width = f32(bw);
	// The image first takes the full width, then shrinks to fit the height. For example, 200x100
	// in a 100x100 area stays 100x50, while 100x200 needs 200 high, shrinks by 0.5 and becomes
	// 50x100.
	f32 height = f32(bw) * (f32(size.Height) / f32(size.Width));
	if (f32(bh) < height)
	{
		const f32 shrink = f32(bh) / height;
		width *= shrink;
		height *= shrink;
	}
	return core::rect<s32>(area.UpperLeftCorner,
		area.UpperLeftCorner + core::position2di(toPixel(width), toPixel(height)));
}

void CVorn2DOverlayNode::OnRegisterSceneNode()
{
	// Returning early also skips the base call, so the children of a hidden overlay are not
	// registered either.
	if (!IsVisible)
		return;
	// Without the scene manager extension the overlay itself is not drawn, but its children are
	// still registered.
	if (CVornSceneManagerExtension* extension = CVornSceneManagerExtension::get(SceneManager))
		extension->registerNodeForOverlay(this);
	ISceneNode::OnRegisterSceneNode();
}

void CVorn2DOverlayNode::render()
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	const core::rect<s32> scaled = getScreenRect(true);
	// The fill, the plain image and the hover test use the scaled rectangle. Emptiness, aspect
	// fitting and text use the unscaled one.
	core::rect<s32> area = getScreenRect(false);
	// Zero or negative sizes have nothing to show.
	if (area.getWidth() <= 0 || area.getHeight() <= 0)
		return;
	const bool hovered = isHovered(scaled);

	if (hovered && HoverSetBackgroundColor)
		driver->draw2DRectangle(HoverBackgroundColor, scaled);
	else if (DrawBackground)
		driver->draw2DRectangle(BackgroundColor, scaled);

	// The hover image replaces the normal image only when one is set.
	video::ITexture* image = hovered && HoverShowImage && HoverImage ? HoverImage : Image;
	if (image)
	{
		const core::dimension2du& size = image->getOriginalSize();
		const core::rect<s32> source(0, 0, s32(size.Width), s32(size.Height));
		if (!KeepAspectRatio)
			driver->draw2DImage(image, scaled, source, 0, 0, true);
		else
		{
			// The fit is computed in unscaled coordinates and scaled only for drawing. area then
			// holds the fitted rectangle, so the text below is laid out and clipped inside the
			// image.
			area = fitKeepingAspect(size, area);
			if (area.getWidth() > 0 && area.getHeight() > 0)
				driver->draw2DImage(image, scaledRect(area, getScreenRatio()), source, 0, 0, true);
		}
	}

	if (DrawText && Font && !Text.empty())
	{
		const video::SColor color = hovered && HoverSetTextColor ? HoverTextColor : TextColor;
		const bool centre = Alignment == 1;
		// The alignment centres both horizontally and vertically. The same rectangle is passed as
		// the clip, so text that overflows is cut at its edges.
		Font->draw(toWide(Text, MaxDrawnTextLength), area, color, centre, centre, &area);
	}
}

scene::ESCENE_NODE_TYPE CVorn2DOverlayNode::getType() const
{
	return static_cast<scene::ESCENE_NODE_TYPE>(EVNT_2D_OVERLAY);
}

scene::ISceneNode* CVorn2DOverlayNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager)
{
	if (!newParent)
		newParent = Parent;
	if (!newManager)
		newManager = SceneManager;
	CVorn2DOverlayNode* node = new CVorn2DOverlayNode(newParent, newManager, ID, GUIEnvironment, CursorControl,
		getPosition());
	// The setters below grab the shared textures, font and font source, so both nodes hold their
	// own references.
	node->cloneMembers(this, newManager);
	node->PixelMode = PixelMode;
	for (u32 i = 0; i < 4; ++i)
	{
		node->PixelRect[i] = PixelRect[i];
		node->RelativeRect[i] = RelativeRect[i];
	}
	node->DrawBackground = DrawBackground;
	node->BackgroundColor = BackgroundColor;
	node->setImage(Image);
	node->setHoverImage(HoverImage);
	node->KeepAspectRatio = KeepAspectRatio;
	node->DrawText = DrawText;
	node->Alignment = Alignment;
	node->Text = Text;
	node->FontDescription = FontDescription;
	node->TextColor = TextColor;
	node->HoverAnimate = HoverAnimate;
	node->HoverSetTextColor = HoverSetTextColor;
	node->HoverTextColor = HoverTextColor;
	node->HoverSetBackgroundColor = HoverSetBackgroundColor;
	node->HoverBackgroundColor = HoverBackgroundColor;
	node->HoverShowImage = HoverShowImage;
	node->setFont(Font);
	node->setFontSource(Fonts);
	// With a parent, the parent's reference keeps the clone alive, so the creation reference is
	// dropped; without a parent, the caller owns it.
	if (newParent)
		node->drop();
	return node;
}

void CVorn2DOverlayNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	CVornNodeAttributes::writeBase(this, out, false);
	// Only fields that apply are written: one rectangle, and colours and images only when their
	// switch is on. Relative values are shown as percent, so 0.5 is written as 50.
	out->addEnum("Position Mode", PixelMode ? 0 : 1, PositionModeNames);
	if (PixelMode)
	{
		out->addInt("Pos X (pixels)", PixelRect[0]);
		out->addInt("Pos Y (pixels)", PixelRect[1]);
		out->addInt("Width (pixels)", PixelRect[2]);
		out->addInt("Height (pixels)", PixelRect[3]);
	}
	else
	{
		out->addFloat("Pos X (percent)", RelativeRect[0] * 100.f);
		out->addFloat("Pos Y (percent)", RelativeRect[1] * 100.f);
		out->addFloat("Width (percent)", RelativeRect[2] * 100.f);
		out->addFloat("Height (percent)", RelativeRect[3] * 100.f);
	}
	out->addBool("Draw Background", DrawBackground);
	if (DrawBackground)
	{
		out->addColor("Background Color", BackgroundColor);
		// The alpha is exposed separately as an integer from 0 to 255.
		out->addInt("Alpha", s32(BackgroundColor.getAlpha()));
	}
	out->addTexture("Image", Image);
	if (Image)
		out->addBool("Keep Aspect Ratio", KeepAspectRatio);
	out->addBool("Draw Text", DrawText);
	if (DrawText)
	{
		out->addString("Text", Text.c_str());
		out->addEnum("Alignment", Alignment == 1 ? 1 : 0, AlignmentNames);
		out->addColor("TextColor", TextColor);
		out->addString("Font", SVornFontDescription::toDisplayForm(FontDescription.c_str()).c_str());
	}
	out->addBool("OnHover Animate", HoverAnimate);
	if (!HoverAnimate)
		return;
	out->addBool("OnHover Set TextColor", HoverSetTextColor);
	if (HoverSetTextColor)
		out->addColor("OnHover TextColor", HoverTextColor);
	out->addBool("OnHover Set BackgroundColor", HoverSetBackgroundColor);
	if (HoverSetBackgroundColor)
		out->addColor("OnHover BackgroundColor", HoverBackgroundColor);
	out->addBool("OnHover Show Image", HoverShowImage);
	if (HoverShowImage)
		out->addTexture("OnHover Image", HoverImage);
}

void CVorn2DOverlayNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	// Each attribute below is read only when present, so absent ones leave the field unchanged.
	CVornNodeAttributes::readBase(this, in, false);

	// Without a mode attribute, the current mode is kept.
	const bool pixelMode = in->existsAttribute("Position Mode")
		? in->getAttributeAsEnumeration("Position Mode", PositionModeNames) == 0
		: PixelMode;
	if (pixelMode == PixelMode)
	{
		if (PixelMode)
		{
			const char* names[] = {"Pos X (pixels)", "Pos Y (pixels)", "Width (pixels)", "Height (pixels)"};
			for (u32 i = 0; i < 4; ++i)
				if (in->existsAttribute(names[i]))
					PixelRect[i] = in->getAttributeAsInt(names[i]);
		}
		else
		{
			const char* names[] = {"Pos X (percent)", "Pos Y (percent)", "Width (percent)", "Height (percent)"};
			for (u32 i = 0; i < 4; ++i)
				if (in->existsAttribute(names[i]))
					RelativeRect[i] = in->getAttributeAsFloat(names[i]) * 0.01f;
		}
	}
	else
	{
		// A changed mode keeps the overlay where it is on the screen.
		const core::rect<s32> r = getScreenRect(false);
		video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
		const s32 vw = driver ? driver->getViewPort().getWidth() : 0;
		const s32 vh = driver ? driver->getViewPort().getHeight() : 0;
		// For example, a pixel rectangle 80,60,160,120 on an 800x600 viewport becomes 0.1, 0.1,
		// 0.2, 0.2. Without a viewport size, the previous fractions are kept.
		if (pixelMode)
		{
			PixelRect[0] = r.UpperLeftCorner.X;
			PixelRect[1] = r.UpperLeftCorner.Y;
			PixelRect[2] = r.getWidth();
			PixelRect[3] = r.getHeight();
		}
		else if (vw != 0 && vh != 0)
		{
			RelativeRect[0] = f32(r.UpperLeftCorner.X) / f32(vw);
			RelativeRect[1] = f32(r.UpperLeftCorner.Y) / f32(vh);
			RelativeRect[2] = f32(r.getWidth()) / f32(vw);
			RelativeRect[3] = f32(r.getHeight()) / f32(vh);
		}
		PixelMode = pixelMode;
	}

	if (in->existsAttribute("Draw Background"))
		DrawBackground = in->getAttributeAsBool("Draw Background");
	// The colour is read only while the fill is drawn, and an Alpha attribute overrides its alpha;
	// for example, 300 clamps to 255.
	if (DrawBackground && in->existsAttribute("Background Color"))
	{
		BackgroundColor = in->getAttributeAsColor("Background Color");
		if (in->existsAttribute("Alpha"))
			BackgroundColor.setAlpha(u32(core::clamp(in->getAttributeAsInt("Alpha"), 0, 255)));
	}
	if (in->existsAttribute("Image"))
		setImage(in->getAttributeAsTexture("Image"));
	if (in->existsAttribute("Keep Aspect Ratio"))
		KeepAspectRatio = in->getAttributeAsBool("Keep Aspect Ratio");

	// These snapshots are taken before any reads so that changes can be detected afterwards.
	const core::stringc oldDescription = FontDescription;
	const bool oldFontSwitch = DrawText && Alignment != 1;
	if (in->existsAttribute("Draw Text"))
		DrawText = in->getAttributeAsBool("Draw Text");
	if (DrawText)
	{
		if (in->existsAttribute("Text"))
			Text = in->getAttributeAsString("Text");
		if (in->existsAttribute("Alignment"))
			Alignment = in->getAttributeAsEnumeration("Alignment", AlignmentNames) == 1 ? 1 : 0;
		if (in->existsAttribute("TextColor"))
		{
			TextColor = in->getAttributeAsColor("TextColor");
			// Text colours are always forced opaque.
			TextColor.setAlpha(255);
		}
		if (in->existsAttribute("Font"))
			FontDescription = SVornFontDescription::fromDisplayForm(in->getAttributeAsString("Font").c_str()).c_str();
	}
	// The font is reloaded only when the description changes or when the flag built from drawing
	// text and a non-centred alignment flips.
	if (FontDescription != oldDescription || (DrawText && Alignment != 1) != oldFontSwitch)
		updateFont();

	if (in->existsAttribute("OnHover Animate"))
		HoverAnimate = in->getAttributeAsBool("OnHover Animate");
	// With hover off, the remaining hover fields are not read, matching what serializeAttributes
	// writes.
	if (!HoverAnimate)
		return;
	if (in->existsAttribute("OnHover Set TextColor"))
		HoverSetTextColor = in->getAttributeAsBool("OnHover Set TextColor");
	if (HoverSetTextColor && in->existsAttribute("OnHover TextColor"))
	{
		HoverTextColor = in->getAttributeAsColor("OnHover TextColor");
		HoverTextColor.setAlpha(255);
	}
	if (in->existsAttribute("OnHover Set BackgroundColor"))
		HoverSetBackgroundColor = in->getAttributeAsBool("OnHover Set BackgroundColor");
	if (HoverSetBackgroundColor && in->existsAttribute("OnHover BackgroundColor"))
	{
		HoverBackgroundColor = in->getAttributeAsColor("OnHover BackgroundColor");
		// The hover fill takes the alpha of the normal fill.
		HoverBackgroundColor.setAlpha(BackgroundColor.getAlpha());
	}
	if (in->existsAttribute("OnHover Show Image"))
		HoverShowImage = in->getAttributeAsBool("OnHover Show Image");
	// A missing attribute clears the hover image, since it is written only while HoverShowImage is
	// set.
	setHoverImage(in->existsAttribute("OnHover Image") ? in->getAttributeAsTexture("OnHover Image") : nullptr);
}

} // namespace tandril
