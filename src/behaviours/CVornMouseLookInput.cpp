/*
 * Keeps the shared mouse-look state in relative window coordinates and holds one reference to the
 * cursor control for its lifetime. Mouse events update the cursor, the look position and the press
 * point, while recentre and readCursor bring the stored cursor back in line with the real one.
 */
#include "behaviours/CVornMouseLookInput.h"

#include <ICursorControl.h>

#include <cmath>

using namespace irr;

namespace tandril
{

CVornMouseLookInput::CVornMouseLookInput(gui::ICursorControl* cursor) : Cursor(cursor)
{
	if (Cursor)
		Cursor->grab();
}

CVornMouseLookInput::~CVornMouseLookInput()
{
	if (Cursor)
		Cursor->drop();
}

core::position2df CVornMouseLookInput::relativeCursor() const
{
	// Without a cursor control the last stored position is used, so events still update the state.
	return Cursor ? Cursor->getRelativePosition() : CursorPosition;
}

bool CVornMouseLookInput::onMouseEvent(const SEvent::SMouseInput& event, bool lookOnlyWhenMouseDown)
{
	switch (event.Event)
	{
	case EMIE_MOUSE_MOVED:
		CursorPosition = relativeCursor();
		return true;
	case EMIE_LMOUSE_PRESSED_DOWN:
	{
		const bool wasDown = MouseIsDown;
		MouseDown = relativeCursor();
		PressedAt = MouseDown;
		MouseIsDown = true;
		// A second press while the button is already down is not consumed.
		return !wasDown && lookOnlyWhenMouseDown;
	}
	case EMIE_LMOUSE_LEFT_UP:
	{
		const bool wasDown = MouseIsDown;
		MouseIsDown = false;
		// Measured from the press, not from the per-frame look position,
		// so that a slow drag is still a drag when the button comes up.
		const bool dragged = std::fabs(PressedAt.X - CursorPosition.X) > DragThreshold
			&& std::fabs(PressedAt.Y - CursorPosition.Y) > DragThreshold;
		// Both axes must pass DragThreshold (about 0.0033): a release 0.1 away in X but only 0.001
		// in Y is not a drag.
		return wasDown && lookOnlyWhenMouseDown && dragged;
	}
	default:
		return false;
	}
}

void CVornMouseLookInput::recentre()
{
	if (!Cursor)
		return;
	Cursor->setPosition(0.5f, 0.5f);
	Centre = Cursor->getRelativePosition();
	CursorPosition = Centre;
}

void CVornMouseLookInput::readCursor()
{
	if (Cursor)
		CursorPosition = Cursor->getRelativePosition();
}

} // namespace tandril
