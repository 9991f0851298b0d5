#ifndef TANDRIL_BEHAVIOURS_CVORNMOUSELOOKINPUT_H
#define TANDRIL_BEHAVIOURS_CVORNMOUSELOOKINPUT_H

#include <IEventReceiver.h>
#include <position2d.h>

namespace irr::gui
{
class ICursorControl;
}

namespace tandril
{

//! The mouse state the camera controllers share: the cursor control (one
//! reference held), the window centre, the cursor and the left-button drag,
//! all in relative window coordinates.
class CVornMouseLookInput
{
public:
	//! A release farther than this (times the window's 600-unit reference
	//! height) from its press on both axes is a drag.
	static constexpr irr::f32 DragThreshold = 2.f / 600.f;

	explicit CVornMouseLookInput(irr::gui::ICursorControl* cursor);
	~CVornMouseLookInput();
	CVornMouseLookInput(const CVornMouseLookInput&) = delete;
	CVornMouseLookInput& operator=(const CVornMouseLookInput&) = delete;

	irr::gui::ICursorControl* getCursorControl() const { return Cursor; }

	//! Whether a mouse event is consumed: every move; a press that starts a
	//! look when looking only with the button down; the release of a drag.
	bool onMouseEvent(const irr::SEvent::SMouseInput& event, bool lookOnlyWhenMouseDown);

	//! Puts the cursor in the window's middle; centre and cursor follow.
	void recentre();
	//! The cursor position becomes the cursor control's.
	void readCursor();

	const irr::core::position2df& getCentre() const { return Centre; }
	const irr::core::position2df& getCursor() const { return CursorPosition; }
	const irr::core::position2df& getMouseDown() const { return MouseDown; }
	void setMouseDown(const irr::core::position2df& position) { MouseDown = position; }
	bool isMouseDown() const { return MouseIsDown; }

private:
	irr::core::position2df relativeCursor() const;

	irr::gui::ICursorControl* Cursor;
	irr::core::position2df Centre{0.5f, 0.5f};
	irr::core::position2df CursorPosition{0.5f, 0.5f};
	//! Follows the cursor while the view turns with the button held.
	irr::core::position2df MouseDown;
	//! Where the button went down; decides whether a release ends a drag.
	irr::core::position2df PressedAt;
	bool MouseIsDown = false;
};

} // namespace tandril

#endif
